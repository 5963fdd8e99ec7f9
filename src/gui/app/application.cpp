#include "gui/app/application.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "core/text/cp1252.h"
#include "gui/app/desktop_services.h"
#include "gui/app/fonts.h"
#include "gui/app/locale_watcher.h"
#include "gui/app/program_icon.h"

// The pictures and icons live in a static library: register them by hand.
void InitResources() {
  Q_INIT_RESOURCE(tovycalc);
}

void DesktopApplication::Initialize() {
  // Qt gets only the program's name.
  static int argc = 1;
  static char name[] = "tovycalc";
  static char* argv[] = {name, nullptr};
  Initialize(argc, argv);
}

namespace {

// Qt's messages while the application object starts: held back, so that a
// platform that cannot start is told in one line of the program's own, and
// passed on in their order once it stands.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage> held_messages;
QtMessageHandler qt_handler = nullptr;

// Qt could not reach a display server: the X connection failed (xcb: "could
// not connect to display"), or there is no Wayland display to connect to.
bool DisplayUnreachable() {
  for (const HeldMessage& message : held_messages) {
    if (message.text.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive) ||
        message.text.contains(QLatin1String("Failed to create wl_display"))) {
      return true;
    }
  }
  return false;
}

// Qt's reason why no platform started, in one line: the first warning of the
// plugin loader or a platform plugin (a file it could not open, an unknown
// platform), which comes before and explains the fatal message; else the
// fatal message itself. Each is taken at its first line that is not blank.
QString StartFailure(const QString& fatal) {
  QString reason = fatal;
  for (const HeldMessage& message : held_messages) {
    const bool platform =
        message.category.startsWith("qt.qpa") || message.category.startsWith("qt.core.plugin");
    if (platform && message.type != QtDebugMsg && message.type != QtInfoMsg) {
      reason = message.text;
      break;
    }
  }
  for (const QString& line : reason.split(QLatin1Char('\n'))) {
    if (!line.trimmed().isEmpty()) return line.trimmed();
  }
  return reason.trimmed();
}

void StartingHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // No platform plugin could start: nothing has been written yet.
    if (DisplayUnreachable()) {
      std::fputs(
          "tovycalc: no display to show the window on (DISPLAY or WAYLAND_DISPLAY unset or "
          "not reachable).\n",
          stderr);
    } else {
      const QString line = QStringLiteral("tovycalc: ") + StartFailure(text) + QLatin1Char('\n');
      std::fputs(line.toLocal8Bit().constData(), stderr);
    }
    std::_Exit(1);
  }
  held_messages.push_back({type, QByteArray(context.category), text});
}

// Starts the application object; once it stands, the messages held back go
// where Qt would have put them.
void StartQApplication(int& argc, char** argv) {
  qt_handler = qInstallMessageHandler(StartingHandler);
  new QApplication(argc, argv);
  qInstallMessageHandler(qt_handler);
  for (const HeldMessage& message : held_messages) {
    if (qt_handler == nullptr) break;
    const char* category = message.category.isNull() ? nullptr : message.category.constData();
    const QMessageLogContext context(nullptr, 0, nullptr, category);
    qt_handler(message.type, context, message.text);
  }
  held_messages.clear();
}

// Calls `then` once from the event loop, after `window` is first painted, or
// a second after it is made if the window is never painted (started
// minimised, say). Owned by the window.
class AfterFirstPaint : public QObject {
 public:
  AfterFirstPaint(QWidget& window, std::function<void()> then)
      : QObject(&window), then_(std::move(then)) {
    window.installEventFilter(this);
    QTimer::singleShot(1000, this, [this] { Fire(); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] { Fire(); });
    }
    return false;
  }

 private:
  void Fire() {
    if (!then_) return;
    std::function<void()> then = std::move(then_);
    then_ = nullptr;
    then();
  }

  std::function<void()> then_;
};

// A report longer than this many lines of the box is shown as its first
// kHeadLines lines, a line "…" and its last kTailLines lines.
constexpr int kHeadLines = 6;
constexpr int kTailLines = 3;
// The most characters laid out from either end of a long report: far more
// than its head or tail lines hold, so that a megabyte is never laid out.
constexpr qsizetype kLaidOutEnd = 4096;

// `text` broken into the lines it takes at `width` pixels in `font`, at word
// boundaries where there are any; each line keeps its trailing blanks.
QStringList WrappedLines(const QString& text, const QFont& font, qreal width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    lines << text.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return lines;
}

// The report as its box shows it: `text` itself when it takes at most
// kHeadLines + 1 + kTailLines lines of `width` pixels; else its head and
// tail lines around "…", each on a line of its own, so that no line is wider than
// `width` (the box would grow to the screen's width for a long word) and
// the box stays a few lines high.
QString ShownReportText(const QString& text, const QFont& font, qreal width) {
  // The two ends laid out, neither cut within a surrogate pair.
  qsizetype head_end = std::min(text.size(), kLaidOutEnd);
  if (head_end < text.size() && text[head_end].isLowSurrogate()) --head_end;
  const QStringList head = WrappedLines(text.left(head_end), font, width);
  if (head_end == text.size() && head.size() <= kHeadLines + 1 + kTailLines) return text;
  qsizetype tail_start = std::max<qsizetype>(0, text.size() - kLaidOutEnd);
  if (tail_start > 0 && text[tail_start].isLowSurrogate()) ++tail_start;
  const QStringList tail =
      head_end == text.size() ? head : WrappedLines(text.mid(tail_start), font, width);
  QStringList shown = head.mid(0, kHeadLines);
  shown << QString(QChar(0x2026));
  shown << tail.mid(std::max<qsizetype>(0, tail.size() - kTailLines));
  return shown.join(QLatin1Char('\n'));
}

// The signals that ask a program to end, as a terminal, a session's end or
// `kill` send them.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The first end signal that came while the event loop ran, and the pipe
// through which the handler tells the loop: a handler may do next to
// nothing, and writing a byte is one of the few things it may.
volatile std::sig_atomic_t end_signal = 0;
int end_pipe[2] = {-1, -1};

void EndAsked(int signal) {
  const int saved_errno = errno;
  if (end_signal == 0) end_signal = signal;
  const char byte = 1;
  // A full pipe already holds the news.
  [[maybe_unused]] const ssize_t written = ::write(end_pipe[1], &byte, 1);
  errno = saved_errno;
}

// While it lives, the end signals call `quit` from the event loop instead of
// ending the program at once; a signal the program was started to ignore
// (nohup's SIGHUP, a background job's SIGINT) stays ignored. Afterwards the
// signals are as they were, and Arrived says which came first.
class EndSignalsQuit {
 public:
  explicit EndSignalsQuit(const std::function<void()>& quit) {
    end_signal = 0;
    // Without the pipe the signals keep ending the program at once.
    if (::pipe2(end_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(end_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [quit] {
      char bytes[16];
      while (::read(end_pipe[0], bytes, sizeof bytes) > 0) {
      }
      quit();
    });
    struct sigaction action {};
    action.sa_handler = EndAsked;
    // Restarted: a read or write the signal comes in finishes as it would.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
      sigaction(kEndSignals[i], nullptr, &previous_[i]);
      if (previous_[i].sa_handler == SIG_IGN) continue;
      sigaction(kEndSignals[i], &action, nullptr);
      installed_[i] = true;
    }
  }

  ~EndSignalsQuit() {
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
      if (installed_[i]) sigaction(kEndSignals[i], &previous_[i], nullptr);
    }
    notifier_.reset();
    if (end_pipe[0] >= 0) {
      ::close(end_pipe[0]);
      ::close(end_pipe[1]);
      end_pipe[0] = end_pipe[1] = -1;
    }
  }

  EndSignalsQuit(const EndSignalsQuit&) = delete;
  EndSignalsQuit& operator=(const EndSignalsQuit&) = delete;

  // The first end signal that came, or 0.
  int Arrived() const { return end_signal; }

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction previous_[std::size(kEndSignals)]{};
  bool installed_[std::size(kEndSignals)] = {};
};

}  // namespace

void DesktopApplication::Initialize(int& argc, char** argv) {
  if (QApplication::instance() == nullptr) StartQApplication(argc, argv);
  // The window class, as the desktop entry is named: docks tie the windows
  // to the menu entry that started them.
  QGuiApplication::setDesktopFileName(QStringLiteral("net.odrey.tovycalc"));
  // A name becomes single-byte text composed with Qt's Unicode tables: "e"
  // and a combining acute are stored as the one byte of "é".
  Runtime::SetTextComposer([](std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .normalized(QString::NormalizationForm_C)
        .toStdString();
  });
  InitResources();
  InstallFontSubstitutes();
  InstallLocaleWatcher();
  InstallDesktopBeep();
  InstallDesktopClipboard();
}

int DesktopApplication::Run() {
  // Every window takes the program's icon from the application, set once the
  // main window's first frame is painted: handing its sizes to the window
  // system need not hold up the first sight of the window.
  const auto set_icon = [] { QApplication::setWindowIcon(ProgramIcon()); };
  if (main_form_ != nullptr) {
    new AfterFirstPaint(*main_form_, set_icon);
    main_form_->show();
  } else {
    QTimer::singleShot(0, set_icon);
  }
  int code = 0;
  int ended_by = 0;
  {
    EndSignalsQuit end_signals([this] { Terminate(); });
    code = QApplication::exec();
    ended_by = end_signals.Arrived();
  }
  // Everything that quitting stops has stopped: the signal now ends the
  // program as it would have without the loop's handler (the one the
  // program started with is back).
  if (ended_by != 0) ::raise(ended_by);
  return code;
}

void DesktopApplication::SetStyleSheet(const QString& text) {
  // Qt takes a style sheet that begins with "file:///" for the name of a
  // file to read, which the command line keeps it from doing: a sheet
  // holding "file:///sheet.fifo" would hold the start on a FIFO of that name
  // in the current folder. A line break before it changes nothing else.
  const bool file_name = text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
  qApp->setStyleSheet(file_name ? QLatin1Char('\n') + text : text);
}

void DesktopApplication::Terminate() {
  terminated_ = true;
  QCoreApplication::quit();
}

QString ErrorReportText(const QString& message) {
  QString text = message;
  if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
  // A NUL (pasted into a box, say) cannot be seen: it is named instead.
  text.replace(QChar(u'\0'), QStringLiteral("<NUL>"));
  return text;
}

void DesktopApplication::ShowException(const Runtime::Exception& error) {
  // The whole message, with its length: what() would end at a NUL.
  const std::string& message = error.Message();
  const QString text =
      ErrorReportText(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
  if (presenter_) {
    presenter_(Title(), text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, Title(), text, QMessageBox::Ok, main_form_);
  // Shown as it stands: a box's text quoted in the message is never markup.
  box.setTextFormat(Qt::PlainText);
  // A message too long for the screen (a megabyte pasted into a box, say)
  // is shortened to lines of at most half the screen's width, Qt's own
  // width for a wrapped message; the whole of it is the detailed text,
  // where it can be read, selected and copied.
  const QScreen* screen = main_form_ != nullptr ? main_form_->screen() : box.screen();
  const qreal line_width = std::min(screen->availableGeometry().width() / 2, 500);
  const QString shown = ShownReportText(text, box.font(), line_width);
  if (shown != text) {
    box.setText(shown);
    box.setDetailedText(text);
    // Wrapped anywhere: Qt lays out a long word to be wrapped at word
    // boundaries in time that grows with its square (minutes for a
    // megabyte), and anywhere in time that grows with its length.
    if (auto* details = box.findChild<QTextEdit*>()) {
      details->setWordWrapMode(QTextOption::WrapAnywhere);
    }
  }
  box.exec();
}
