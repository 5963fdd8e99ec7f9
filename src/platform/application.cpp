#include "platform/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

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

void TApplication::Initialize(int& argc, char** argv) {
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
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
