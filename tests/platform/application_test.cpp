// The default error report for platform errors that end a handler.
#include "platform/application.h"

#include <QtTest>

#include "runtime/number_text.h"
#include "runtime/real48.h"

class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows turn on the message's last character: after a letter or digit a stop is added, while
  // a quote, a full stop, a blank or an empty message leaves the text unchanged.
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
  }
  void fullStopIsAddedAfterLettersAndDigits() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorReportText(message), shown);
  }

  // Guard ends the handler where StrToFloat throws, so the assignment after it never runs, yet
  // control returns here and the second Guard can still add its own report.
  void aPlatformErrorEndsTheHandlerAndIsReported() {
    QStringList reports;
    Application.SetErrorPresenter(
        [&](const QString& title, const QString& text) { reports << title + "|" + text; });
    bool after = false;
    Application.Guard([&] {
      rtl::StrToFloat("abc");
      after = true;
    });
    Application.Guard([&] { rtl::Real48 r(1e39L); });
    QVERIFY(!after);
    // StrToFloat's own message ends in a letter with no stop, so the stop expected here is the one
    // added for the report.
    QCOMPARE(reports, QStringList({"Tovycalc|'abc' is not a valid floating point value.",
                                   "Tovycalc|Floating point overflow."}));
  }
};

QTEST_MAIN(ApplicationTest)
#include "application_test.moc"
