// The application object: the default error report for platform errors that
// end a handler, and the main window it keeps.
#include "gui/app/application.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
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
    testing_support::CancelModalAnswers();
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
      runtime::StrToFloat("abc");
      after = true;
    });
    application_->Guard([&] { runtime::Real48 r(1e39L); });
    QVERIFY(!after);
    QCOMPARE(reports, QStringList({"Tovycalc|'abc' is not a valid floating point value.",
                                   "Tovycalc|Floating point overflow."}));
  }

  void aNumberHoldingANulIsReportedWhole() {
    QStringList reports;
    application_->SetErrorPresenter(
        [&](const QString& title, const QString& text) { reports << title + "|" + text; });
    application_->Guard([] { runtime::StrToFloat(std::string("1.") + '\0' + '5'); });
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
    testing_support::WhenModalShows([&](QWidget* modal) {
      title = modal->windowTitle();
      if (auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        text = label->text();
        format = label->textFormat();
      }
      if (auto* box = qobject_cast<QMessageBox*>(modal)) box->button(QMessageBox::Ok)->click();
    });
    application_->Guard(
        [&] { runtime::StrToFloat(std::string_view(box_text.constData(), box_text.size())); });
    testing_support::CancelModalAnswers();
    QCOMPARE(title, QString("Tovycalc"));
    QCOMPARE(text, shown);
    QCOMPARE(format, Qt::PlainText);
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
