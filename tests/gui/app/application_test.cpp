// The application object: the default error report for platform errors that
// end a handler, and the main window it keeps.
#include "gui/app/application.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <string>
#include <string_view>

#include "core/text/number_text.h"
#include "core/text/real48.h"
#include "support/modal.h"

class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { application_ = std::make_unique<DesktopApplication>(); }
  void cleanup() {
    TestingSupport::CancelModalAnswers();
    application_.reset();
  }

  void fullStopIsAddedAfterLettersAndDigits_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Floating point overflow"
                            << "Floating point overflow.";
    QTest::newRow("quote") << "'abc' is x'"
                           << "'abc' is x'";
    QTest::newRow("digit") << "code 5"
                           << "code 5.";
    QTest::newRow("full stop") << "done."
                               << "done.";
    QTest::newRow("blank") << "done "
                           << "done ";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("NUL inside") << QString("'1.") + QChar(0) + "5' is x"
                                << "'1.<NUL>5' is x.";
    QTest::newRow("NUL last") << QString("code 5") + QChar(0) << "code 5<NUL>";
  }
  void fullStopIsAddedAfterLettersAndDigits() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorReportText(message), shown);
  }

  void aPlatformErrorEndsTheHandlerAndIsReported() {
    QStringList reports;
    application_->SetErrorPresenter(
        [&](const QString& title, const QString& text) { reports << title + "|" + text; });
    bool after = false;
    application_->Guard([&] {
      Runtime::StrToFloat("abc");
      after = true;
    });
    application_->Guard([&] { Runtime::Real48 r(1e39L); });
    QVERIFY(!after);
    QCOMPARE(reports, QStringList({"Tovycalc|'abc' is not a valid floating point value.",
                                   "Tovycalc|Floating point overflow."}));
  }

  void aNumberHoldingANulIsReportedWhole() {
    QStringList reports;
    application_->SetErrorPresenter(
        [&](const QString& title, const QString& text) { reports << title + "|" + text; });
    application_->Guard([] { Runtime::StrToFloat(std::string("1.") + '\0' + '5'); });
    QCOMPARE(reports, QStringList{"Tovycalc|'1.<NUL>5' is not a valid floating point value."});
  }

  void theMessageBoxShowsTheTextAsItStands_data() {
    QTest::addColumn<QByteArray>("box_text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("NUL") << QByteArray("1.") + '\0' + '5'
                         << "'1.<NUL>5' is not a valid floating point value.";
    QTest::newRow("markup") << QByteArray("<b>7</b>")
                            << "'<b>7</b>' is not a valid floating point value.";
  }

  void theMessageBoxShowsTheTextAsItStands() {
    QFETCH(QByteArray, box_text);
    QFETCH(QString, shown);
    application_->SetErrorPresenter(nullptr);
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    TestingSupport::WhenModalShows([&](QWidget* modal) {
      title = modal->windowTitle();
      if (auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        text = label->text();
        format = label->textFormat();
      }
      if (auto* box = qobject_cast<QMessageBox*>(modal)) box->button(QMessageBox::Ok)->click();
    });
    application_->Guard(
        [&] { Runtime::StrToFloat(std::string_view(box_text.constData(), box_text.size())); });
    TestingSupport::CancelModalAnswers();
    QCOMPARE(title, QString("Tovycalc"));
    QCOMPARE(text, shown);
    QCOMPARE(format, Qt::PlainText);
  }

  // A message too long for the screen (a megabyte pasted into a box) is
  // shown elided within the screen's width and a bounded height; the whole
  // text is the box's detailed text. A message that fits is shown as it
  // stands, with nothing more.
  void aMessageTooLongForTheScreenIsElidedAndKeptWhole_data() {
    QTest::addColumn<QByteArray>("box_text");
    QTest::addColumn<bool>("elided");
    const QByteArray megabyte(1024 * 1024, 'x');
    QByteArray words;
    while (words.size() < 1024 * 1024) words += "word ";
    QTest::newRow("short") << QByteArray("1x5") << false;
    // Several lines of the box: long, but shown whole.
    QTest::newRow("sixty words") << words.left(5 * 60) << false;
    QTest::newRow("one megabyte of x") << megabyte << true;
    QTest::newRow("one megabyte of words") << words << true;
    QTest::newRow("one megabyte and a NUL") << megabyte + '\0' + megabyte.left(10) << true;
  }
  void aMessageTooLongForTheScreenIsElidedAndKeptWhole() {
    QFETCH(QByteArray, box_text);
    QFETCH(bool, elided);
    application_->SetErrorPresenter(nullptr);
    // What the report says, built here: the box's text quoted, a NUL named.
    QString whole = QString::fromLatin1(box_text);
    whole.replace(QChar(u'\0'), QStringLiteral("<NUL>"));
    whole = "'" + whole + "' is not a valid floating point value.";
    QString shown, details, selectable;
    QSize size;
    QRect screen;
    QTextOption::WrapMode wrap = QTextOption::WordWrap;
    TestingSupport::WhenModalShows([&](QWidget* modal) {
      size = modal->frameGeometry().size();
      screen = modal->screen()->availableGeometry();
      if (auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        shown = label->text();
      }
      if (auto* edit = modal->findChild<QTextEdit*>()) {
        selectable = edit->toPlainText();
        wrap = edit->wordWrapMode();
      }
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        details = box->detailedText();
        box->button(QMessageBox::Ok)->click();
      }
    });
    application_->Guard(
        [&] { Runtime::StrToFloat(std::string_view(box_text.constData(), box_text.size())); });
    TestingSupport::CancelModalAnswers();
    QVERIFY2(size.width() <= screen.width(), qPrintable(QString("%1 wide").arg(size.width())));
    QVERIFY2(size.height() <= screen.height(), qPrintable(QString("%1 high").arg(size.height())));
    if (!elided) {
      QCOMPARE(shown, whole);
      QCOMPARE(details, QString());
      QCOMPARE(selectable, QString());
      return;
    }
    QCOMPARE(details, whole);
    // Shown, where it can be selected and copied, on "Show Details...";
    // wrapped anywhere, which Qt lays out in time linear in the length
    // (at word boundaries a megabyte-long word would take minutes).
    QCOMPARE(selectable, whole);
    QCOMPARE(wrap, QTextOption::WrapAnywhere);
    // Its beginning and its end, broken into lines, with "…" for what is
    // left out between them.
    QVERIFY2(shown.size() < 4096, qPrintable(QString::number(shown.size())));
    QString flat = shown;
    flat.remove('\n');
    const qsizetype gap = flat.indexOf(QChar(0x2026));
    QVERIFY(gap > 1);
    QVERIFY(whole.startsWith(flat.left(gap)));
    QVERIFY(whole.endsWith(flat.mid(gap + 1)));
    QVERIFY(flat.endsWith("' is not a valid floating point value."));
  }

  // The first form set stays the main window while it lives.
  void theFirstFormSetIsTheMainForm() {
    QVERIFY(application_->MainForm() == nullptr);
    auto first = std::make_unique<QWidget>();
    QWidget second;
    application_->SetMainForm(first.get());
    application_->SetMainForm(&second);
    QCOMPARE(application_->MainForm(), first.get());
    first.reset();
    QVERIFY(application_->MainForm() == nullptr);
    application_->SetMainForm(&second);
    QCOMPARE(application_->MainForm(), &second);
  }

 private:
  std::unique_ptr<DesktopApplication> application_;
};

QTEST_MAIN(ApplicationTest)
#include "application_test.moc"
