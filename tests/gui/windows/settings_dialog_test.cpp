// The settings dialog through its real Qt form, offscreen: opened by the main
// window's Setup, typed into, saved and closed, every message answered.
#include "gui/windows/settings_dialog.h"

#include <QtTest>
#include <chrono>
#include <filesystem>
#include <functional>

#include "core/desktop/beep.h"
#include "core/settings/settings_editing.h"
#include "core/settings/settings_file.h"
#include "core/text/format_settings.h"
#include "gui/app/application.h"
#include "gui/app/desktop_services.h"
#include "gui/app/fonts.h"
#include "gui/windows/main_window.h"
#include "gui/windows/message_dialog.h"
#include "support/failing_file_system.h"
#include "support/modal.h"
#include "support/temp_folder.h"

using testing_support::FileStep;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WhenModalShows;
using Bytes = std::vector<std::uint8_t>;

namespace {

const std::filesystem::path kFile = "TovyV300.cfg";

Bytes BytesOf(const Settings::SettingsRecord& record) {
  const Settings::SettingsBytes b = Settings::ToBytes(record);
  return Bytes(b.begin(), b.end());
}

Settings::SettingsRecord RecordInFile() {
  const Bytes file = ReadBytes(kFile);
  Settings::SettingsBytes bytes{};
  std::copy_n(file.begin(), std::min(file.size(), bytes.size()), bytes.begin());
  return Settings::FromBytes(bytes);
}

long double Value(runtime::Real48 r) {
  return static_cast<long double>(r);
}

// A message as the message dialog showed it: caption, first and second line.
QString Message(const char* caption, const char* line1, const char* line2) {
  return QString("%1|%2|%3").arg(caption, line1, line2);
}
QString Question() {
  return Message("Confirmation.", "Do you want to Save changes ?.", "Confirm Yes or No.");
}

}  // namespace

class SettingsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    InstallMessageDialog();
    runtime::SetBeepHandler([this](unsigned) { ++beeps_; });
    Application.SetErrorPresenter(
        [this](const QString& title, const QString& text) { reports_ << title + "|" + text; });
  }

  void init() {
    folder_ = std::make_unique<TempFolder>();
    Settings::CurrentSettings = {};
    runtime::FormatSettings() = {};
    UserMessages::LastAnswer = "";
    Application.CreateForm(TheMainWindow);  // creates the settings file with the defaults
    Application.CreateForm(TheSettingsDialog);
    TheMainWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(TheMainWindow));
    beeps_ = 0;
    reports_.clear();
    shown_.clear();
    answers_.clear();
    StartAnswering();
  }

  void cleanup() {
    answerer_->stop();
    delete answerer_;
    testing_support::CancelModalAnswers();
    SetDocumentOpener({});
    SetDocumentViewerCheck({});
    delete TheMainWindow;
    TheMainWindow = nullptr;
    delete TheSettingsDialog;
    TheSettingsDialog = nullptr;
    runtime::FormatSettings() = {};
    folder_.reset();
  }

  void showsTheDefaultsCentredOverTheMainWindow() {
    QStringList texts;
    QWidget* focus = nullptr;
    QPoint offset;
    RunSetup([&] {
      for (QLineEdit* box : Boxes()) texts << box->text();
      texts << TheSettingsDialog->VehicleNameBox->text() << TheSettingsDialog->CurrencyBox->text();
      for (QComboBox* list : Lists()) texts << list->currentText();
      texts << TheSettingsDialog->SettingsPathPanel->text();
      focus = TheSettingsDialog->focusWidget();
      offset = TheSettingsDialog->pos() - TheMainWindow->pos();
    });
    const QString path = QDir::currentPath() + "/TovyV300.cfg";
    QCOMPARE(texts, QStringList({"55.00", "0.00", "40.00", "20.00", "2.00", "0.50", "1.50",
                                 "Mazda Bongo", "UK Sterling", "  Miles", "UK Gallons",
                                 "Total Fuel Cost", "Total Fuel Cost", path}));
    QCOMPARE(focus, TheSettingsDialog->MaxMpgBox);
    QCOMPARE(offset, QPoint(36, 29));
    QCOMPARE(shown_, QStringList());
  }

  void layoutFollowsTheDesign() {
    QCOMPARE(TheSettingsDialog->size(), QSize(444, 304));
    QCOMPARE(TheSettingsDialog->windowTitle(), QString("  Change Default Settings"));
    QVERIFY(TheSettingsDialog->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(TheSettingsDialog->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(TheSettingsDialog->SettingsPathPanel->geometry(), QRect(8, 24, 428, 24));
    QCOMPARE(TheSettingsDialog->SettingsPathPanel->toolTip(),
             QString("Program and Configuration Folder."));
    QCOMPARE(TheSettingsDialog->PumpPriceBox->geometry(), QRect(296, 228, 94, 22));
    QCOMPARE(TheSettingsDialog->Tank2SizeBox->geometry(), QRect(140, 184, 94, 23));
    QCOMPARE(TheSettingsDialog->GallonKindList->geometry(), QRect(140, 96, 93, 21));
    QCOMPARE(TheSettingsDialog->Fuel2CostModeList->geometry(), QRect(140, 140, 94, 22));
    QCOMPARE(TheSettingsDialog->ExitButton->geometry(), QRect(10, 272, 76, 26));
    QCOMPARE(TheSettingsDialog->SaveButton->geometry(), QRect(186, 272, 76, 26));
    QCOMPARE(TheSettingsDialog->HelpButton->geometry(), QRect(362, 272, 76, 26));
    for (QLineEdit* box : Boxes()) QCOMPARE(box->maxLength(), 8);
    QCOMPARE(TheSettingsDialog->VehicleNameBox->maxLength(), 12);
    QCOMPARE(TheSettingsDialog->CurrencyBox->maxLength(), 12);
    QCOMPARE(TheSettingsDialog->PumpPriceBox->toolTip(),
             QString("Current Commercial Pump Price per Litre."));
    QCOMPARE(TheSettingsDialog->Tank1SizeBox->toolTip(), QString("Primary Tank Size."));
    QCOMPARE(TheSettingsDialog->Tank2SizeBox->toolTip(), QString());
    QCOMPARE(TheSettingsDialog->SaveButton->toolTip(), QString("Save Default Values."));
    QCOMPARE(TheSettingsDialog->HelpButton->toolTip(), QString("Display Help."));
    QCOMPARE(TheSettingsDialog->MaxMpgBox->font().pixelSize(), 12);
    QVERIFY(TheSettingsDialog->MaxMpgBox->font().bold());
    QCOMPARE(TheSettingsDialog->Fuel1CostModeList->font().pixelSize(), 11);
    QCOMPARE(TheSettingsDialog->DistanceUnitList->itemText(1), QString("  Kilometres"));
    QCOMPARE(TheSettingsDialog->GallonKindList->itemText(1), QString("US Gallons"));
    QCOMPARE(TheSettingsDialog->Fuel1CostModeList->itemText(1), QString("Cost per Litre"));
    QCOMPARE(TheSettingsDialog->DistanceUnitList->toolTip(), QString("Miles or Kilometres."));
    QCOMPARE(TheSettingsDialog->SaveButton->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(TheSettingsDialog->DistanceUnitList->cursor().shape(), Qt::PointingHandCursor);
    QStringList captions;
    for (QLabel* label : TheSettingsDialog->findChildren<QLabel*>()) {
      if (label != TheSettingsDialog->SettingsPathPanel) captions << label->text();
    }
    QVERIFY(captions.contains("Current Program Location"));
    QVERIFY(captions.contains(" Tank Size 1 - Ltrs"));
    QVERIFY(captions.contains(" Fuel Cost 1"));
    QCOMPARE(captions.size(), 17);
  }

  void tabCyclesThroughFiveBoxesAndSave() {
    QList<QWidget*> visited;
    RunSetup([&] {
      for (int i = 0; i < 6; ++i) {
        QTest::keyClick(TheSettingsDialog->focusWidget(), Qt::Key_Tab);
        visited << TheSettingsDialog->focusWidget();
      }
    });
    QCOMPARE(visited,
             QList<QWidget*>({TheSettingsDialog->MinMpgBox, TheSettingsDialog->MaxCostBox,
                              TheSettingsDialog->MinCostBox, TheSettingsDialog->PumpPriceBox,
                              TheSettingsDialog->SaveButton, TheSettingsDialog->MaxMpgBox}));
  }

  void allBoxesEmptiedThenSavedHoldTheDefaultTexts() {
    QStringList texts;
    RunSetup([&] {
      for (QLineEdit* box : AllBoxes()) TypeInto(box, "");
      TheSettingsDialog->SaveButton->click();
      for (QLineEdit* box : AllBoxes()) texts << box->text();
      TheSettingsDialog->ExitButton->click();
    });
    // In the dialog's order: Tank1SizeBox, Tank2SizeBox, MaxMpgBox, MinMpgBox, MaxCostBox,
    // MinCostBox, PumpPriceBox, VehicleNameBox, CurrencyBox.
    QCOMPARE(texts, QStringList({"5", "0", "100", "1", "100", "1", "1.5", "?", ""}));
    QCOMPARE(shown_, QStringList{Question()});
    const Settings::SettingsRecord saved = RecordInFile();
    QCOMPARE(Value(saved.TankSize1), 5.0L);
    QCOMPARE(Value(saved.TankSize2), 0.0L);
    QCOMPARE(Value(saved.MinMpg), 1.0L);
    QCOMPARE(Value(saved.MaxMpg), 100.0L);
    QCOMPARE(Value(saved.MinCost), 1.0L);
    QCOMPARE(Value(saved.MaxCost), 100.0L);
    QCOMPARE(Value(saved.PumpPrice), 1.5L);
    QCOMPARE(saved.VehicleName.Text(), std::string("?"));
    QCOMPARE(saved.CurrencyName.Text(), std::string());
    QCOMPARE(TheMainWindow->VehicleNamePanel->text(), QString("?"));
    QCOMPARE(TheMainWindow->TankLitresPanel->text(), QString("5.00"));
  }

  void tankOneOutOfRange_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("4.99") << "4.99";
    QTest::newRow("1000") << "1000";
  }

  void tankOneOutOfRange() {
    QFETCH(QString, typed);
    const Bytes before = ReadBytes(kFile);
    QString text;
    QWidget* focus = nullptr;
    RunSetup([&] {
      TypeInto(TheSettingsDialog->Tank1SizeBox, typed);
      TheSettingsDialog->SaveButton->click();
      text = TheSettingsDialog->Tank1SizeBox->text();
      focus = TheSettingsDialog->focusWidget();
      TheSettingsDialog->reject();
    });
    QCOMPARE(shown_, QStringList{Message(" Information.", "Tank Size 1 must be 5.00 to 999.99",
                                         "Tnput Data may be out of range.")});
    QCOMPARE(text, typed);
    QCOMPARE(focus, TheSettingsDialog->Tank1SizeBox);
    QCOMPARE(ReadBytes(kFile), before);
  }

  void gapOfPointNineAsTyped_data() {
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<bool>("passes");
    QTest::newRow("1 to 1.9 fails") << "1"
                                    << "1.9" << false;
    QTest::newRow("3 to 3.9 passes") << "3"
                                     << "3.9" << true;
  }

  void gapOfPointNineAsTyped() {
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(bool, passes);
    QWidget* focus = nullptr;
    RunSetup([&] {
      TypeInto(TheSettingsDialog->MinMpgBox, minimum);
      TypeInto(TheSettingsDialog->MaxMpgBox, maximum);
      TheSettingsDialog->SaveButton->click();
      focus = TheSettingsDialog->focusWidget();
      TheSettingsDialog->reject();
    });
    if (passes) {
      QCOMPARE(shown_, QStringList{Question()});
      QCOMPARE(Value(RecordInFile().MaxMpg), Value(runtime::Real48(3.9L)));
    } else {
      QCOMPARE(shown_, QStringList{Message(" Information.", "Maximum Must be Greater Than Minimum.",
                                           "Tnput Data may be out of range.")});
      QCOMPARE(focus, TheSettingsDialog->MaxMpgBox);
      QCOMPARE(Value(RecordInFile().MaxMpg), 40.0L);
    }
  }

  void answerNoThenCloseClosesWithoutAQuestion() {
    const Bytes before = ReadBytes(kFile);
    answers_ << "No";
    bool open_after_no = false;
    RunSetup([&] {
      TypeInto(TheSettingsDialog->MaxMpgBox, "45");
      TheSettingsDialog->SaveButton->click();
      open_after_no = TheSettingsDialog->isVisible();
      TheSettingsDialog->ExitButton->click();
    });
    QVERIFY(open_after_no);
    QVERIFY(!TheSettingsDialog->isVisible());
    QCOMPARE(shown_, QStringList{Question()});
    QCOMPARE(ReadBytes(kFile), before);
    QCOMPARE(Value(Settings::CurrentSettings.MaxMpg), 40.0L);
  }

  void onlyNamesAndGallonsChangedThenCloseSavesNothing_data() {
    QTest::addColumn<bool>("by_close_box");
    QTest::newRow("Close button") << false;
    QTest::newRow("close box") << true;
  }

  void onlyNamesAndGallonsChangedThenCloseSavesNothing() {
    QFETCH(bool, by_close_box);
    const auto mtime = AgeSettingsFile();
    const Bytes before = ReadBytes(kFile);
    RunSetup([&] {
      TypeInto(TheSettingsDialog->VehicleNameBox, "Van 2");
      TypeInto(TheSettingsDialog->CurrencyBox, "Euro");
      TheSettingsDialog->GallonKindList->setFocus();
      QTest::keyClick(TheSettingsDialog->GallonKindList, Qt::Key_Down);
      if (by_close_box) {
        TheSettingsDialog->close();
      } else {
        TheSettingsDialog->ExitButton->click();
      }
    });
    QVERIFY(!TheSettingsDialog->isVisible());
    QCOMPARE(shown_, QStringList());
    QCOMPARE(ReadBytes(kFile), before);
    QVERIFY(std::filesystem::last_write_time(kFile) == mtime);
    QCOMPARE(TheMainWindow->VehicleNamePanel->text(), QString("Mazda Bongo"));
  }

  void setupOpenedAndClosedWithoutAChangeWritesNothing() {
    const auto mtime = AgeSettingsFile();
    const Bytes before = ReadBytes(kFile);
    RunSetup([] { TheSettingsDialog->ExitButton->click(); });
    RunSetup([] { TheSettingsDialog->close(); });
    QCOMPARE(shown_, QStringList());
    QCOMPARE(ReadBytes(kFile), before);
    QVERIFY(std::filesystem::last_write_time(kFile) == mtime);
    QCOMPARE(testing_support::NamesIn(), std::vector<std::string>{"TovyV300.cfg"});
  }

  void eachShowingStartsFromTheStoredSettings() {
    answers_ << "No";
    RunSetup([] {
      TypeInto(TheSettingsDialog->MaxMpgBox, "45");
      TypeInto(TheSettingsDialog->VehicleNameBox, "Van");
      TheSettingsDialog->ExitButton->click();
    });
    QString again;
    bool changed = true;
    RunSetup([&] {
      again =
          TheSettingsDialog->MaxMpgBox->text() + "|" + TheSettingsDialog->VehicleNameBox->text();
      changed = Settings::SettingsChanged;
      TheSettingsDialog->ExitButton->click();
    });
    QCOMPARE(again, QString("40.00|Mazda Bongo"));
    QVERIFY(!changed);
    QCOMPARE(shown_, QStringList{Question()});
  }

  void aListWithNoSelectionSaves65535() {
    Settings::CurrentSettings.Cost2Mode = 7;
    Settings::CurrentSettings.GallonKind = 2;
    int cost2_index = 0;
    RunSetup([&] {
      cost2_index = TheSettingsDialog->Fuel2CostModeList->currentIndex();
      TheSettingsDialog->SaveButton->click();
      TheSettingsDialog->ExitButton->click();
    });
    QCOMPARE(cost2_index, -1);
    const Bytes file = ReadBytes(kFile);
    QCOMPARE(Bytes(file.begin(), file.begin() + 8), Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  }

  void everyKeyIntoTheSevenBoxesSetsTheFlag() {
    QStringList flagged;
    QStringList unflagged;
    RunSetup([&] {
      for (FilteredBox* box : Boxes()) {
        const QString name = QString::number(Boxes().indexOf(box));
        box->setFocus();
        for (const char key : {'5', 'a', '-'}) {
          Settings::SettingsChanged = false;
          QTest::keyClick(box, key);
          (Settings::SettingsChanged ? flagged : unflagged) << name + key;
        }
        Settings::SettingsChanged = false;
        QTest::keyClick(box, Qt::Key_Backspace);
        (Settings::SettingsChanged ? flagged : unflagged) << name + " backspace";
      }
      Settings::SettingsChanged = false;
      QTest::keyClicks(TheSettingsDialog->VehicleNameBox, "x");
      QTest::keyClicks(TheSettingsDialog->CurrencyBox, "y");
      TheSettingsDialog->GallonKindList->setFocus();
      QTest::keyClick(TheSettingsDialog->GallonKindList, Qt::Key_Down);
      if (Settings::SettingsChanged) flagged << "names or gallons";
      TheSettingsDialog->reject();
    });
    QCOMPARE(unflagged, QStringList());
    QCOMPARE(flagged.size(), 7 * 4);
    QCOMPARE(beeps_, 7 * 2);
  }

  void theUnitAndCostListsSetTheFlagWhenPicked() {
    QList<bool> flags;
    RunSetup([&] {
      for (QComboBox* list : {static_cast<QComboBox*>(TheSettingsDialog->DistanceUnitList),
                              static_cast<QComboBox*>(TheSettingsDialog->Fuel1CostModeList),
                              static_cast<QComboBox*>(TheSettingsDialog->Fuel2CostModeList)}) {
        Settings::SettingsChanged = false;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        flags << Settings::SettingsChanged;
      }
      TheSettingsDialog->reject();
    });
    QCOMPARE(flags, QList<bool>({true, true, true}));
  }

  void nineThousandNineHundredNinetyNinePointNineNineIsTheLimit() {
    QStringList texts;
    RunSetup([&] {
      TypeInto(TheSettingsDialog->MaxCostBox, "9999.99");
      texts << TheSettingsDialog->MaxCostBox->text() << QString::number(beeps_);
      TypeInto(TheSettingsDialog->MaxCostBox, "10000");
      texts << TheSettingsDialog->MaxCostBox->text() << QString::number(beeps_);
      TheSettingsDialog->reject();
    });
    QCOMPARE(texts, QStringList({"9999.99", "0", "1000", "1"}));
  }

  void aSaveFailingAtAnyStepKeepsTheFileAndShowsAFileError_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("line1");
    QTest::newRow("create") << int(FileStep::CreateUnique) << "File Create Error";
    QTest::newRow("write") << int(FileStep::Write) << "File Write Error";
    QTest::newRow("flush") << int(FileStep::Flush) << "File Write Error";
    QTest::newRow("close") << int(FileStep::Close) << "File Close Error";
    QTest::newRow("replace") << int(FileStep::Replace) << "File Write Error";
  }

  void aSaveFailingAtAnyStepKeepsTheFileAndShowsAFileError() {
    QFETCH(int, step);
    QFETCH(QString, line1);
    const Bytes before = ReadBytes(kFile);
    testing_support::FailingFileSystem fs(static_cast<FileStep>(step));
    runtime::ScopedFileSystem use(fs);
    RunSetup([] {
      TypeInto(TheSettingsDialog->Tank1SizeBox, "70");
      TheSettingsDialog->ExitButton->click();
    });
    QCOMPARE(shown_, QStringList({Question(), Message(" File System.", line1.toUtf8().constData(),
                                                      "TovyV300.cfg")}));
    QCOMPARE(ReadBytes(kFile), before);
    QCOMPARE(testing_support::NamesIn(), std::vector<std::string>{"TovyV300.cfg"});
    // The settings in memory keep the new values; the main window shows them.
    QCOMPARE(Value(Settings::CurrentSettings.TankSize1), 70.0L);
    QCOMPARE(TheMainWindow->TankLitresPanel->text(), QString("70.00"));
  }

  void theMainWindowTakesTheSavedSettingsWhenTheDialogCloses() {
    RunSetup([] {
      TypeInto(TheSettingsDialog->Tank1SizeBox, "60");
      TypeInto(TheSettingsDialog->VehicleNameBox, "Van 2");
      TypeInto(TheSettingsDialog->CurrencyBox, "Euro");
      TheSettingsDialog->DistanceUnitList->setFocus();
      QTest::keyClick(TheSettingsDialog->DistanceUnitList, Qt::Key_Down);
      TheSettingsDialog->close();  // the close box saves the changes first
    });
    QCOMPARE(shown_, QStringList{Question()});
    QCOMPARE(TheMainWindow->TankLitresPanel->text(), QString("60.00"));
    QCOMPARE(TheMainWindow->VehicleNamePanel->text(), QString("Van 2"));
    QCOMPARE(TheMainWindow->CurrencyPanel->text(), QString("Euro"));
    QCOMPARE(TheMainWindow->DistanceUnitList->currentText(), QString("  Kilometres"));
    QCOMPARE(RecordInFile().VehicleName.Text(), std::string("Van 2"));
  }

  void closingWithAFailingCheckReportsOnceAndCloses_data() {
    QTest::addColumn<bool>("by_close_box");
    QTest::newRow("Close button") << false;
    QTest::newRow("close box") << true;
  }

  void closingWithAFailingCheckReportsOnceAndCloses() {
    QFETCH(bool, by_close_box);
    const Bytes before = ReadBytes(kFile);
    RunSetup([&] {
      TypeInto(TheSettingsDialog->Tank1SizeBox, "3");
      if (by_close_box) {
        TheSettingsDialog->close();
      } else {
        TheSettingsDialog->ExitButton->click();
      }
    });
    QVERIFY(!TheSettingsDialog->isVisible());
    QCOMPARE(shown_, QStringList{Message(" Information.", "Tank Size 1 must be 5.00 to 999.99",
                                         "Tnput Data may be out of range.")});
    QCOMPARE(ReadBytes(kFile), before);
  }

  void enterAndEscapeCloseNothingAndEnterPressesAFocusedButton() {
    bool still_open = false;
    RunSetup([&] {
      TypeInto(TheSettingsDialog->VehicleNameBox, "Van");
      QTest::keyClick(TheSettingsDialog->VehicleNameBox, Qt::Key_Return);
      QTest::keyClick(TheSettingsDialog->VehicleNameBox, Qt::Key_Escape);
      QTest::keyClick(TheSettingsDialog->MaxMpgBox, Qt::Key_Escape);
      still_open = TheSettingsDialog->isVisible() && shown_.isEmpty();
      answers_ << "No";
      TheSettingsDialog->SaveButton->setFocus();
      QTest::keyClick(TheSettingsDialog->SaveButton, Qt::Key_Return);
      TheSettingsDialog->reject();
    });
    QVERIFY(still_open);
    QCOMPARE(shown_, QStringList{Question()});
  }

  void aCommaLocaleShowsTypesAndSavesTheSameValues() {
    runtime::FormatSettings().DecimalSeparator = ",";
    runtime::FormatSettings().ThousandSeparator = ".";
    Settings::CurrentSettings.MaxCost = runtime::Real48(1234.5L);
    Settings::CurrentSettings.TankSize2 = runtime::Real48(1.0L / 3);
    const Settings::SettingsRecord shown_record = Settings::CurrentSettings;
    QStringList texts;
    RunSetup([&] {
      texts << TheSettingsDialog->MaxCostBox->text() << TheSettingsDialog->Tank2SizeBox->text();
      TheSettingsDialog->SaveButton->click();  // without an edit: the same record
      texts << QString::number(ReadBytes(kFile) == BytesOf(shown_record));
      TypeInto(TheSettingsDialog->MaxMpgBox, "45.5");  // the point key types the locale's comma
      texts << TheSettingsDialog->MaxMpgBox->text();
      TheSettingsDialog->ExitButton->click();
    });
    QCOMPARE(texts, QStringList({"1.234,50", "0,33", "1", "45,5"}));
    QCOMPARE(Value(RecordInFile().MaxMpg), 45.5L);
    QCOMPARE(Value(RecordInFile().MaxCost), Value(runtime::Real48(1234.5L)));
    QCOMPARE(Value(RecordInFile().TankSize2), Value(runtime::Real48(1.0L / 3)));
  }

  void aNumberTooLargeIsReportedAndTheDialogStaysOpen() {
    bool open = false;
    RunSetup([&] {
      TheSettingsDialog->PumpPriceBox->setText("1e39");  // pasted
      TheSettingsDialog->SaveButton->click();
      open = TheSettingsDialog->isVisible();
      TheSettingsDialog->reject();
    });
    QVERIFY(open);
    QCOMPARE(reports_, QStringList{"Tovycalc|Floating point overflow."});
    QCOMPARE(Value(Settings::CurrentSettings.PumpPrice), 1.5L);
  }

  void helpAsksTheDesktopForTheDocumentInTheCurrentFolder() {
    QStringList opened;
    QStringList viewer_asked;
    SetDocumentOpener([&](const QString& path) { opened << path; });
    SetDocumentViewerCheck([&](const QString& path) {
      viewer_asked << path;
      return true;
    });
    QFile document("Tovyhelp.chm");
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.close();
    RunSetup([] {
      TheSettingsDialog->HelpButton->click();
      TheSettingsDialog->ExitButton->click();
    });
    SetDocumentViewerCheck({});
    const QString path = QDir::currentPath() + "/Tovyhelp.chm";
    QCOMPARE(opened, QStringList{path});
    QCOMPARE(viewer_asked, QStringList{path});
    QVERIFY(QDir::isAbsolutePath(opened.value(0)));
    QCOMPARE(shown_, QStringList());
  }

  void helpWithoutTheDocumentSaysSoAndOpensNothing() {
    QStringList opened;
    SetDocumentOpener([&](const QString& path) { opened << path; });
    RunSetup([] {
      TheSettingsDialog->HelpButton->click();
      TheSettingsDialog->ExitButton->click();
    });
    QCOMPARE(opened, QStringList());
    QCOMPARE(shown_,
             QStringList{Message(" Information.", "No help file Tovyhelp.chm in this folder.",
                                 "Start Odrey from the menu or copy it here.")});
  }

  void helpWithoutAViewerSaysSoAndOpensNothing() {
    QStringList opened;
    SetDocumentOpener([&](const QString& path) { opened << path; });
    SetDocumentViewerCheck([](const QString&) { return false; });
    QFile document("Tovyhelp.chm");
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.close();
    RunSetup([] {
      TheSettingsDialog->HelpButton->click();
      TheSettingsDialog->ExitButton->click();
    });
    SetDocumentViewerCheck({});
    QCOMPARE(opened, QStringList());
    QCOMPARE(shown_, QStringList{Message(" Information.", "No viewer for CHM help files installed.",
                                         "Install one: sudo apt install xchm")});
  }

  // The folder the program runs in is removed while it runs: the location
  // line says so, and Help names the folder and opens nothing ("/Tovyhelp.chm"
  // least of all).
  void locationAndHelpWhenTheFolderWasRemoved() {
    QStringList opened;
    QStringList viewer_asked;
    SetDocumentOpener([&](const QString& path) { opened << path; });
    SetDocumentViewerCheck([&](const QString& path) {
      viewer_asked << path;
      return true;
    });
    const std::filesystem::path gone = folder_->path() / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    QString location;
    RunSetup([&] {
      location = TheSettingsDialog->SettingsPathPanel->text();
      TheSettingsDialog->HelpButton->click();
      TheSettingsDialog->ExitButton->click();
    });
    std::filesystem::current_path(folder_->path());
    SetDocumentViewerCheck({});
    QCOMPARE(location, QString("(the program's folder was removed)"));
    QCOMPARE(opened, QStringList());
    QCOMPARE(viewer_asked, QStringList());
    QCOMPARE(shown_, QStringList{Message(" Information.", "The folder Odrey runs in was removed.",
                                         "Start Odrey again from the menu.")});
  }

 private:
  QList<FilteredBox*> Boxes() const {
    return {TheSettingsDialog->Tank1SizeBox, TheSettingsDialog->Tank2SizeBox,
            TheSettingsDialog->MaxMpgBox,    TheSettingsDialog->MinMpgBox,
            TheSettingsDialog->MaxCostBox,   TheSettingsDialog->MinCostBox,
            TheSettingsDialog->PumpPriceBox};
  }
  QList<QLineEdit*> AllBoxes() const {
    QList<QLineEdit*> boxes;
    for (FilteredBox* box : Boxes()) boxes << box;
    return boxes << TheSettingsDialog->VehicleNameBox << TheSettingsDialog->CurrencyBox;
  }
  QList<QComboBox*> Lists() const {
    return {TheSettingsDialog->DistanceUnitList, TheSettingsDialog->GallonKindList,
            TheSettingsDialog->Fuel1CostModeList, TheSettingsDialog->Fuel2CostModeList};
  }

  // Clears a box as a person would (End, then Backspace) and types the text.
  static void TypeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    while (!box->text().isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }

  // Setup as the main window runs it; `act` runs once the dialog is up. A
  // dialog that `act` leaves open is hidden without closing steps.
  void RunSetup(const std::function<void()>& act) {
    WhenModalShows([&](QWidget*) {
      act();
      if (TheSettingsDialog->isVisible()) TheSettingsDialog->reject();
    });
    TheMainWindow->SetupButton->click();
  }

  // Dates the settings file an hour back, so that any rewrite shows.
  std::filesystem::file_time_type AgeSettingsFile() {
    const auto aged = std::filesystem::last_write_time(kFile) - std::chrono::hours(1);
    std::filesystem::last_write_time(kFile, aged);
    return aged;
  }

  // Answers every message: questions from answers_ (else "Yes"), others OK.
  void StartAnswering() {
    answerer_ = new QTimer;
    answerer_->setInterval(1);
    connect(answerer_, &QTimer::timeout, [this] {
      if (TheMessageDialog == nullptr || !TheMessageDialog->isVisible() ||
          QApplication::activeModalWidget() != TheMessageDialog) {
        return;
      }
      shown_ << QString("%1|%2|%3")
                    .arg(TheMessageDialog->windowTitle(), TheMessageDialog->FirstLinePanel->text(),
                         TheMessageDialog->SecondLinePanel->text());
      if (TheMessageDialog->YesButton->isVisible()) {
        const QString answer = answers_.isEmpty() ? QString("Yes") : answers_.takeFirst();
        (answer == "No" ? TheMessageDialog->NoButton : TheMessageDialog->YesButton)->click();
      } else {
        TheMessageDialog->OkButton->click();
      }
    });
    answerer_->start();
  }

  int beeps_ = 0;
  QStringList reports_;
  QStringList shown_;
  QStringList answers_;
  QTimer* answerer_ = nullptr;
  std::unique_ptr<TempFolder> folder_;
};

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
