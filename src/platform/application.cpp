#include "platform/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

#include "platform/desktop.h"
#include "platform/fonts.h"
#include "platform/locale_settings.h"
#include "platform/program_icon.h"

TApplication Application;

// The pictures and icons live in a static library: register them by hand.
void InitResources() {
  Q_INIT_RESOURCE(tovycalc);
}

void TApplication::Initialize() {
  // Qt gets only the program's name.
  static int argc = 1;
  static char name[] = "tovycalc";
  static char* argv[] = {name, nullptr};
  Initialize(argc, argv);
}

namespace {

// Qt's platform messages while the application object starts: held back, so
// that a missing display is told in one line of the program's own.
std::vector<std::tuple<QtMsgType, QByteArray, QString>> held_messages;
QtMessageHandler qt_handler = nullptr;

void StartingHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // No platform plugin could start: nothing has been written yet.
    std::fputs(
        "tovycalc: no display to show the window on (DISPLAY or WAYLAND_DISPLAY unset or "
        "not reachable).\n",
        stderr);
    std::_Exit(1);
  }
  if (context.category != nullptr && std::strncmp(context.category, "qt.qpa", 6) == 0) {
    held_messages.emplace_back(type, QByteArray(context.category), text);
    return;
  }
  if (qt_handler != nullptr) qt_handler(type, context, text);
}

// Starts the application object; once it stands, the messages held back go
// where Qt would have put them.
void StartQApplication(int& argc, char** argv) {
  qt_handler = qInstallMessageHandler(StartingHandler);
  new QApplication(argc, argv);
  qInstallMessageHandler(qt_handler);
  for (const auto& [type, category, text] : held_messages) {
    if (qt_handler == nullptr) break;
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    qt_handler(type, context, text);
  }
  held_messages.clear();
}

}  // namespace

void TApplication::Initialize(int& argc, char** argv) {
  if (QApplication::instance() == nullptr) StartQApplication(argc, argv);
  // The window class, as the desktop entry is named: docks tie the windows
  // to the menu entry that started them.
  QGuiApplication::setDesktopFileName(QStringLiteral("net.odrey.tovycalc"));
  InitResources();
  InstallFontSubstitutes();
  InstallLocaleWatcher();
  InstallDesktopBeep();
  InstallDesktopClipboard();
}

int TApplication::Run() {
  if (main_form_ != nullptr) main_form_->show();
  // Every window takes the program's icon from the application, set once the
  // main window is on the screen: decoding its seven sizes need not hold up
  // the first sight of the window.
  QTimer::singleShot(0, [] { QApplication::setWindowIcon(ProgramIcon()); });
  return QApplication::exec();
}

void TApplication::Terminate() {
  terminated_ = true;
  QCoreApplication::quit();
}

QString ErrorReportText(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

void TApplication::ShowException(const rtl::Exception& error) {
  const QString text = ErrorReportText(QString::fromUtf8(error.what()));
  if (presenter_) {
    presenter_(Title(), text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, Title(), text, QMessageBox::Ok, main_form_);
  box.exec();
}
