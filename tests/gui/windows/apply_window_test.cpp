// Apply and the key filter through the real main window, offscreen: keys
// typed into the boxes, Apply clicked, dialogs answered.
#include <QClipboard>
#include <QtTest>

#include "core/desktop/beep.h"
#include "core/settings/settings_file.h"
#include "core/text/format_settings.h"
#include "gui/app/application.h"
#include "gui/app/desktop_services.h"
#include "gui/app/fonts.h"
#include "gui/windows/main_window.h"
#include "gui/windows/message_dialog.h"
#include "gui/windows/settings_dialog.h"
#include "support/modal.h"
#include "support/temp_folder.h"

using testing_support::TempFolder;
using testing_support::WhenModalShows;

class ApplyWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    InstallMessageDialog();
    InstallDesktopClipboard();
    runtime::SetBeepHandler([this](unsigned) { ++beeps_; });
    Application.SetErrorPresenter(
        [this](const QString& title, const QString& text) { reports_ << title + "|" + text; });
  }

  void init() {
    folder_ = std::make_unique<TempFolder>();
    Settings::CurrentSettings = {};
    runtime::FormatSettings() = {};
    Application.CreateForm(TheMainWindow);
    Application.CreateForm(TheSettingsDialog);
    TheMainWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(TheMainWindow));
    beeps_ = 0;
    reports_.clear();
    messages_.clear();
  }

  void cleanup() {
    delete TheMainWindow;
    TheMainWindow = nullptr;
    delete TheSettingsDialog;
    TheSettingsDialog = nullptr;
    folder_.reset();
  }

  void workedExamples_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QList<int>>("lists");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>(
        "panels");  // TotalCostPanel, SavingPanel, MilesPerGallonPanel .. TankLitresPanel
    QTest::newRow("fuel 1 only") << QStringList{"320", "40", "60", "0", "0"} << QList<int>{0, 0, 0}
                                 << QByteArray()
                                 << QStringList{"60.00", "0",     "36.37", "8.00", "12.87",
                                                "18.75", "11.65", "440",   "708",  "55.00"};
    QTest::newRow("fuel 1 only, US gallons")
        << QStringList{"320", "40", "60", "0", "0"} << QList<int>{0, 0, 0} << QByteArray("us")
        << QStringList{"60.00", "0",     "30.28", "8.00", "12.87",
                       "18.75", "11.65", "440",   "708",  "55.00"};
    QTest::newRow("both fuels, km, per litre, two tanks")
        << QStringList{"500", "30", "1.5", "20", "0.8"} << QList<int>{1, 1, 1}
        << QByteArray("tank2") << QStringList{"61.00", "14.00", "28.25", "6.21",  "10.00",
                                              "19.63", "12.20", "715",   "1,150", "115.00"};
    QTest::newRow("fuel 2 only") << QStringList{"310", "0", "0", "40", "30"} << QList<int>{0, 0, 0}
                                 << QByteArray()
                                 << QStringList{"30.00", "30.00", "35.23", "7.75", "12.47",
                                                "9.68",  "6.01",  "426",   "686",  "55.00"};
  }

  void workedExamples() {
    QFETCH(QStringList, typed);
    QFETCH(QList<int>, lists);
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, panels);
    if (settings == "us") Settings::CurrentSettings.GallonKind = 1;
    if (settings == "tank2") Settings::CurrentSettings.TankSize2 = runtime::Real48(60.0L);
    TheMainWindow->ShowSettings();

    const QList<FilteredBox*> boxes = Boxes();
    for (int i = 0; i < boxes.size(); ++i) TypeInto(boxes[i], typed[i]);
    TheMainWindow->DistanceUnitList->setCurrentIndex(lists[0]);
    TheMainWindow->Fuel1CostModeList->setCurrentIndex(lists[1]);
    TheMainWindow->Fuel2CostModeList->setCurrentIndex(lists[2]);
    ClickApply();

    const QList<QLabel*> shown = {
        TheMainWindow->TotalCostPanel,      TheMainWindow->SavingPanel,
        TheMainWindow->MilesPerGallonPanel, TheMainWindow->MilesPerLitrePanel,
        TheMainWindow->KmPerLitrePanel,     TheMainWindow->CostPer100MilesPanel,
        TheMainWindow->CostPer100KmPanel,   TheMainWindow->MilesPerTankPanel,
        TheMainWindow->KmPerTankPanel,      TheMainWindow->TankLitresPanel};
    QStringList got;
    for (QLabel* panel : shown) got << panel->text();
    QCOMPARE(got, panels);
    QCOMPARE(messages_, QStringList());
    QCOMPARE(beeps_, 0);
    QCOMPARE(TheMainWindow->focusWidget(), TheMainWindow->DistanceBox);
  }

  void zeroCostQuestionAnsweredByKeys() {
    for (const auto& [typed, key] :
         {std::pair{"320 40 0 0 0", Qt::Key_Escape}, std::pair{"320 40 0 0 0", Qt::Key_Return}}) {
      const QStringList values = QString(typed).split(' ');
      for (int i = 0; i < 5; ++i) TypeInto(Boxes()[i], values[i]);
      TheMainWindow->MilesPerGallonPanel->setText("0");
      messages_.clear();
      WhenModalShows([this, key = key](QWidget* modal) {
        messages_ << TheMessageDialog->FirstLinePanel->text();
        QTest::keyClick(modal, key);
        if (key == Qt::Key_Return) AnswerNext();  // the cost warning that follows
      });
      QTest::mouseClick(TheMainWindow->ApplyButton, Qt::LeftButton);
      QCOMPARE(messages_.value(0), QString("Calculate with ZERO fuel cost ?."));
      if (key == Qt::Key_Escape) {
        QCOMPARE(TheMainWindow->MilesPerGallonPanel->text(), QString("0"));
        QCOMPARE(TheMainWindow->focusWidget(), TheMainWindow->Fuel1CostBox);
      } else {
        QCOMPARE(TheMainWindow->MilesPerGallonPanel->text(), QString("36.37"));
        QCOMPARE(messages_.value(1), QString("Fuel Cost is below Expected Range."));
      }
    }
  }

  void anInputCheckIsAnsweredWithEnterAndFocusesItsBox() {
    TypeInto(TheMainWindow->DistanceBox, "320");
    TypeInto(TheMainWindow->Fuel1LitresBox, "0");
    TypeInto(TheMainWindow->Fuel1CostBox, "5");
    TypeInto(TheMainWindow->Fuel2LitresBox, "40");
    TypeInto(TheMainWindow->Fuel2CostBox, "30");
    ClickApply();
    QCOMPARE(messages_, QStringList{"Zero - Fuel 1 Used - is not valid."});
    QCOMPARE(TheMainWindow->focusWidget(), TheMainWindow->Fuel1LitresBox);
  }

  void platformErrorsAreReportedAndTheProgramGoesOn() {
    TheMainWindow->Fuel1CostBox->setText("abc");  // pasted with the mouse
    ClickApply();
    TheMainWindow->Fuel1CostBox->setText("60");
    TheMainWindow->Fuel2CostBox->setText("1e39");
    ClickApply();
    QCOMPARE(reports_, QStringList({"Tovycalc|'abc' is not a valid floating point value.",
                                    "Tovycalc|Floating point overflow."}));
    TheMainWindow->DistanceBox->setText("320");
    TheMainWindow->Fuel1LitresBox->setText("40");
    TheMainWindow->Fuel2CostBox->setText("0");
    ClickApply();
    QCOMPARE(TheMainWindow->MilesPerGallonPanel->text(), QString("36.37"));
  }

  void aPastedNulIsReportedWithTheWholeText() {
    // Pasted with the mouse (the context menu's Paste), past the key filter.
    QApplication::clipboard()->setText(QString("1.") + QChar(0) + "5");
    TheMainWindow->Fuel1CostBox->clear();
    TheMainWindow->Fuel1CostBox->paste();
    QCOMPARE(TheMainWindow->Fuel1CostBox->text().size(), 4);
    ClickApply();
    QCOMPARE(reports_, QStringList{"Tovycalc|'1.<NUL>5' is not a valid floating point value."});
    QCOMPARE(TheMainWindow->MilesPerGallonPanel->text(), QString("0"));
  }

  void keysIntoTheRealBoxes_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");  // -1: end; -2: all selected
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");
    QTest::newRow("point into empty") << 0 << "" << -1 << "."
                                      << "." << 0;
    QTest::newRow("digit into empty") << 0 << "" << -1 << "5"
                                      << "5" << 0;
    QTest::newRow("letter and minus") << 0 << "" << -1 << "a-"
                                      << "" << 2;
    QTest::newRow("second point") << 0 << "12.5" << -1 << ".7"
                                  << "12.57" << 1;
    QTest::newRow("above the limit") << 1 << "99999" << -1 << "9."
                                     << "99999." << 1;
    QTest::newRow("equal to the limit") << 3 << "99999.9" << -1 << "91"
                                        << "99999.99" << 1;
    QTest::newRow("selection is not judged") << 2 << "50000" << -2 << "7"
                                             << "50000" << 1;
    QTest::newRow("only twelve characters judged") << 4 << "99999.990000" << -1 << "55"
                                                   << "99999.99000055" << 0;
    QTest::newRow("maximum length seven") << 0 << "1.23456" << -1 << "7"
                                          << "1.23456" << 0;
    QTest::newRow("blank and comma") << 0 << "1" << -1 << " ,"
                                     << "1" << 2;
  }

  void keysIntoTheRealBoxes() {
    QFETCH(int, box);
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(int, beeps);
    FilteredBox* edit = Boxes()[box];
    edit->setText(before);
    edit->setFocus();
    if (caret == -2) edit->selectAll();
    beeps_ = 0;
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), after);
    QCOMPARE(beeps_, beeps);
  }

  void backspaceAlwaysPasses() {
    FilteredBox* edit = TheMainWindow->Fuel2LitresBox;
    edit->setText("99999.9");
    edit->setFocus();
    edit->setCursorPosition(6);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString("999999"));
    QCOMPARE(beeps_, 0);
  }

  void controlKeysAndEnterBeep() {
    QApplication::clipboard()->setText("123");
    FilteredBox* edit = TheMainWindow->DistanceBox;
    edit->setText("4");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(edit->text(), QString("4"));
    QCOMPARE(beeps_, 4);
    QTest::keyClick(edit, Qt::Key_Left);  // keys that type nothing pass silently
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), QString(""));
    QCOMPARE(beeps_, 4);
  }

  void aCommaLocaleTypesAndAppliesDecimals() {
    runtime::FormatSettings().DecimalSeparator = ",";
    runtime::FormatSettings().ThousandSeparator = ".";
    TypeInto(TheMainWindow->DistanceBox, "320.5");
    TypeInto(TheMainWindow->Fuel1LitresBox, "40,25");
    TypeInto(TheMainWindow->Fuel1CostBox, "60");
    QCOMPARE(TheMainWindow->DistanceBox->text(), QString("320,5"));
    QCOMPARE(TheMainWindow->Fuel1LitresBox->text(), QString("40,25"));
    ClickApply();
    QCOMPARE(reports_, QStringList());
    QCOMPARE(messages_, QStringList());
    QCOMPARE(TheMainWindow->MilesPerLitrePanel->text(), QString("7,96"));  // 320.5 / 40.25
    QCOMPARE(TheMainWindow->TotalCostPanel->text(), QString("60,00"));
  }

  void clipPlacesTheReportOnTheClipboard() {
    QApplication::clipboard()->setText("before");
    ClickClip();
    QCOMPARE(messages_, QStringList{"Nothing to COPY - Apply first."});
    QCOMPARE(QApplication::clipboard()->text(), QString("before"));

    Settings::CurrentSettings.CurrencyName.SetText("£ Sterling");
    TheMainWindow->ShowSettings();
    for (const auto& [box, text] : {std::pair{TheMainWindow->DistanceBox, "320"},
                                    {TheMainWindow->Fuel1LitresBox, "40"},
                                    {TheMainWindow->Fuel1CostBox, "60"}}) {
      TypeInto(box, text);
    }
    ClickApply();
    ClickClip();
    QCOMPARE(messages_, QStringList{"Results copied to clipboard."});
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    QCOMPARE(lines.size(), 16);  // 15 lines, each ended by CR LF
    QCOMPARE(lines[2], QString("Display Currency:   £ Sterling"));
    QCOMPARE(lines[8], QString("Miles Per Gallon:        36.37"));
    QCOMPARE(TheMainWindow->focusWidget(), TheMainWindow->DistanceBox);
  }

 private:
  void ClickClip() {
    messages_.clear();
    AnswerNext();
    QTest::mouseClick(TheMainWindow->ClipButton, Qt::LeftButton);
    testing_support::CancelModalAnswers();
  }

  QList<FilteredBox*> Boxes() const {
    return {TheMainWindow->DistanceBox, TheMainWindow->Fuel1LitresBox, TheMainWindow->Fuel1CostBox,
            TheMainWindow->Fuel2LitresBox, TheMainWindow->Fuel2CostBox};
  }

  // Clears a box as a person would (End, then Backspace) and types the text.
  void TypeInto(FilteredBox* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    while (!box->text().isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }

  // Answers every message that Apply shows with Enter, recording its first line.
  void AnswerNext() {
    WhenModalShows([this](QWidget*) {
      messages_ << TheMessageDialog->FirstLinePanel->text();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      AnswerNext();
    });
  }

  void ClickApply() {
    messages_.clear();
    AnswerNext();
    QTest::mouseClick(TheMainWindow->ApplyButton, Qt::LeftButton);
    testing_support::CancelModalAnswers();
  }

  int beeps_ = 0;
  QStringList reports_;
  QStringList messages_;
  std::unique_ptr<TempFolder> folder_;
};

QTEST_MAIN(ApplyWindowTest)
#include "apply_window_test.moc"
