// The settings dialog through its real Qt form, offscreen: opened by the main
// window's Setup, typed into, saved and closed, every message answered.
#include "gui/windows/settings_dialog.h"

#include <QtTest>
#include <chrono>
#include <filesystem>
#include <functional>

#include "gui/windows/main_window.h"
#include "gui/windows/message_dialog.h"
#include "gui/app/application.h"
#include "gui/app/desktop_services.h"
#include "gui/app/fonts.h"
#include "core/text/format_settings.h"
#include "core/desktop/beep.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_editing.h"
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

Bytes BytesOf(const Options::TConfigRecord& record) {
  const Options::TConfigBytes b = Options::ToBytes(record);
  return Bytes(b.begin(), b.end());
}

Options::TConfigRecord RecordInFile() {
  const Bytes file = ReadBytes(kFile);
  Options::TConfigBytes bytes{};
  std::copy_n(file.begin(), std::min(file.size(), bytes.size()), bytes.begin());
  return Options::FromBytes(bytes);
}

long double Value(rtl::Real48 r) {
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

class OptoFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    InstallMessForm();
    rtl::SetBeepHandler([this](unsigned) { ++beeps_; });
    Application.SetErrorPresenter(
        [this](const QString& title, const QString& text) { reports_ << title + "|" + text; });
  }

  void init() {
    folder_ = std::make_unique<TempFolder>();
    Options::Config = {};
    rtl::FormatSettings() = {};
    ShowMess::MessAnswer = "";
    Application.CreateForm(FuelForm);  // creates the settings file with the defaults
    Application.CreateForm(OptoForm);
    FuelForm->show();
    QVERIFY(QTest::qWaitForWindowActive(FuelForm));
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
    delete FuelForm;
    FuelForm = nullptr;
    delete OptoForm;
    OptoForm = nullptr;
    rtl::FormatSettings() = {};
    folder_.reset();
  }

  void showsTheDefaultsCentredOverTheMainWindow() {
    QStringList texts;
    QWidget* focus = nullptr;
    QPoint offset;
    RunSetup([&] {
      for (QLineEdit* box : Boxes()) texts << box->text();
      texts << OptoForm->NameEdit->text() << OptoForm->CrcyEdit->text();
      for (QComboBox* list : Lists()) texts << list->currentText();
      texts << OptoForm->Panel4->text();
      focus = OptoForm->focusWidget();
      offset = OptoForm->pos() - FuelForm->pos();
    });
    const QString path = QDir::currentPath() + "/TovyV300.cfg";
    QCOMPARE(texts, QStringList({"55.00", "0.00", "40.00", "20.00", "2.00", "0.50", "1.50",
                                 "Mazda Bongo", "UK Sterling", "  Miles", "UK Gallons",
                                 "Total Fuel Cost", "Total Fuel Cost", path}));
    QCOMPARE(focus, OptoForm->MaxiEdit);
    QCOMPARE(offset, QPoint(36, 29));
    QCOMPARE(shown_, QStringList());
  }

  void layoutFollowsTheDesign() {
    QCOMPARE(OptoForm->size(), QSize(444, 304));
    QCOMPARE(OptoForm->windowTitle(), QString("  Change Default Settings"));
    QVERIFY(OptoForm->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(OptoForm->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(OptoForm->Panel4->geometry(), QRect(8, 24, 428, 24));
    QCOMPARE(OptoForm->Panel4->toolTip(), QString("Program and Configuration Folder."));
    QCOMPARE(OptoForm->GasPrice->geometry(), QRect(296, 228, 94, 22));
    QCOMPARE(OptoForm->TnkSize2->geometry(), QRect(140, 184, 94, 23));
    QCOMPARE(OptoForm->GalloPik->geometry(), QRect(140, 96, 93, 21));
    QCOMPARE(OptoForm->Cost2Pik->geometry(), QRect(140, 140, 94, 22));
    QCOMPARE(OptoForm->ExitBtn->geometry(), QRect(10, 272, 76, 26));
    QCOMPARE(OptoForm->SaveBtn->geometry(), QRect(186, 272, 76, 26));
    QCOMPARE(OptoForm->HelpBtn->geometry(), QRect(362, 272, 76, 26));
    for (QLineEdit* box : Boxes()) QCOMPARE(box->maxLength(), 8);
    QCOMPARE(OptoForm->NameEdit->maxLength(), 12);
    QCOMPARE(OptoForm->CrcyEdit->maxLength(), 12);
    QCOMPARE(OptoForm->GasPrice->toolTip(), QString("Current Commercial Pump Price per Litre."));
    QCOMPARE(OptoForm->TnkSize1->toolTip(), QString("Primary Tank Size."));
    QCOMPARE(OptoForm->TnkSize2->toolTip(), QString());
    QCOMPARE(OptoForm->SaveBtn->toolTip(), QString("Save Default Values."));
    QCOMPARE(OptoForm->HelpBtn->toolTip(), QString("Display Help."));
    QCOMPARE(OptoForm->MaxiEdit->font().pixelSize(), 12);
    QVERIFY(OptoForm->MaxiEdit->font().bold());
    QCOMPARE(OptoForm->Cost1Pik->font().pixelSize(), 11);
    QCOMPARE(OptoForm->DistaPik->itemText(1), QString("  Kilometres"));
    QCOMPARE(OptoForm->GalloPik->itemText(1), QString("US Gallons"));
    QCOMPARE(OptoForm->Cost1Pik->itemText(1), QString("Cost per Litre"));
    QCOMPARE(OptoForm->DistaPik->toolTip(), QString("Miles or Kilometres."));
    QCOMPARE(OptoForm->SaveBtn->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(OptoForm->DistaPik->cursor().shape(), Qt::PointingHandCursor);
    QStringList captions;
    for (QLabel* label : OptoForm->findChildren<QLabel*>()) {
      if (label != OptoForm->Panel4) captions << label->text();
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
        QTest::keyClick(OptoForm->focusWidget(), Qt::Key_Tab);
        visited << OptoForm->focusWidget();
      }
    });
    QCOMPARE(visited, QList<QWidget*>({OptoForm->MiniEdit, OptoForm->MaxiCost, OptoForm->MiniCost,
                                       OptoForm->GasPrice, OptoForm->SaveBtn, OptoForm->MaxiEdit}));
  }

  void allBoxesEmptiedThenSavedHoldTheDefaultTexts() {
    QStringList texts;
    RunSetup([&] {
      for (QLineEdit* box : AllBoxes()) TypeInto(box, "");
      OptoForm->SaveBtn->click();
      for (QLineEdit* box : AllBoxes()) texts << box->text();
      OptoForm->ExitBtn->click();
    });
    // In the dialog's order: TnkSize1, TnkSize2, MaxiEdit, MiniEdit, MaxiCost,
    // MiniCost, GasPrice, NameEdit, CrcyEdit.
    QCOMPARE(texts, QStringList({"5", "0", "100", "1", "100", "1", "1.5", "?", ""}));
    QCOMPARE(shown_, QStringList{Question()});
    const Options::TConfigRecord saved = RecordInFile();
    QCOMPARE(Value(saved.TankSize1), 5.0L);
    QCOMPARE(Value(saved.TankSize2), 0.0L);
    QCOMPARE(Value(saved.MinMpg), 1.0L);
    QCOMPARE(Value(saved.MaxMpg), 100.0L);
    QCOMPARE(Value(saved.MinCost), 1.0L);
    QCOMPARE(Value(saved.MaxCost), 100.0L);
    QCOMPARE(Value(saved.PumpPrice), 1.5L);
    QCOMPARE(saved.VehicleName.Text(), std::string("?"));
    QCOMPARE(saved.CurrencyName.Text(), std::string());
    QCOMPARE(FuelForm->NamePan->text(), QString("?"));
    QCOMPARE(FuelForm->Fdata_8->text(), QString("5.00"));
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
      TypeInto(OptoForm->TnkSize1, typed);
      OptoForm->SaveBtn->click();
      text = OptoForm->TnkSize1->text();
      focus = OptoForm->focusWidget();
      OptoForm->reject();
    });
    QCOMPARE(shown_, QStringList{Message(" Information.", "Tank Size 1 must be 5.00 to 999.99",
                                         "Tnput Data may be out of range.")});
    QCOMPARE(text, typed);
    QCOMPARE(focus, OptoForm->TnkSize1);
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
      TypeInto(OptoForm->MiniEdit, minimum);
      TypeInto(OptoForm->MaxiEdit, maximum);
      OptoForm->SaveBtn->click();
      focus = OptoForm->focusWidget();
      OptoForm->reject();
    });
    if (passes) {
      QCOMPARE(shown_, QStringList{Question()});
      QCOMPARE(Value(RecordInFile().MaxMpg), Value(rtl::Real48(3.9L)));
    } else {
      QCOMPARE(shown_, QStringList{Message(" Information.", "Maximum Must be Greater Than Minimum.",
                                           "Tnput Data may be out of range.")});
      QCOMPARE(focus, OptoForm->MaxiEdit);
      QCOMPARE(Value(RecordInFile().MaxMpg), 40.0L);
    }
  }

  void answerNoThenCloseClosesWithoutAQuestion() {
    const Bytes before = ReadBytes(kFile);
    answers_ << "No";
    bool open_after_no = false;
    RunSetup([&] {
      TypeInto(OptoForm->MaxiEdit, "45");
      OptoForm->SaveBtn->click();
      open_after_no = OptoForm->isVisible();
      OptoForm->ExitBtn->click();
    });
    QVERIFY(open_after_no);
    QVERIFY(!OptoForm->isVisible());
    QCOMPARE(shown_, QStringList{Question()});
    QCOMPARE(ReadBytes(kFile), before);
    QCOMPARE(Value(Options::Config.MaxMpg), 40.0L);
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
      TypeInto(OptoForm->NameEdit, "Van 2");
      TypeInto(OptoForm->CrcyEdit, "Euro");
      OptoForm->GalloPik->setFocus();
      QTest::keyClick(OptoForm->GalloPik, Qt::Key_Down);
      if (by_close_box) {
        OptoForm->close();
      } else {
        OptoForm->ExitBtn->click();
      }
    });
    QVERIFY(!OptoForm->isVisible());
    QCOMPARE(shown_, QStringList());
    QCOMPARE(ReadBytes(kFile), before);
    QVERIFY(std::filesystem::last_write_time(kFile) == mtime);
    QCOMPARE(FuelForm->NamePan->text(), QString("Mazda Bongo"));
  }

  void setupOpenedAndClosedWithoutAChangeWritesNothing() {
    const auto mtime = AgeSettingsFile();
    const Bytes before = ReadBytes(kFile);
    RunSetup([] { OptoForm->ExitBtn->click(); });
    RunSetup([] { OptoForm->close(); });
    QCOMPARE(shown_, QStringList());
    QCOMPARE(ReadBytes(kFile), before);
    QVERIFY(std::filesystem::last_write_time(kFile) == mtime);
    QCOMPARE(testing_support::NamesIn(), std::vector<std::string>{"TovyV300.cfg"});
  }

  void eachShowingStartsFromTheStoredSettings() {
    answers_ << "No";
    RunSetup([] {
      TypeInto(OptoForm->MaxiEdit, "45");
      TypeInto(OptoForm->NameEdit, "Van");
      OptoForm->ExitBtn->click();
    });
    QString again;
    bool changed = true;
    RunSetup([&] {
      again = OptoForm->MaxiEdit->text() + "|" + OptoForm->NameEdit->text();
      changed = Options::SettingsChanged;
      OptoForm->ExitBtn->click();
    });
    QCOMPARE(again, QString("40.00|Mazda Bongo"));
    QVERIFY(!changed);
    QCOMPARE(shown_, QStringList{Question()});
  }

  void aListWithNoSelectionSaves65535() {
    Options::Config.Cost2Mode = 7;
    Options::Config.GallonKind = 2;
    int cost2_index = 0;
    RunSetup([&] {
      cost2_index = OptoForm->Cost2Pik->currentIndex();
      OptoForm->SaveBtn->click();
      OptoForm->ExitBtn->click();
    });
    QCOMPARE(cost2_index, -1);
    const Bytes file = ReadBytes(kFile);
    QCOMPARE(Bytes(file.begin(), file.begin() + 8), Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  }

  void everyKeyIntoTheSevenBoxesSetsTheFlag() {
    QStringList flagged;
    QStringList unflagged;
    RunSetup([&] {
      for (KeyPressEdit* box : Boxes()) {
        const QString name = QString::number(Boxes().indexOf(box));
        box->setFocus();
        for (const char key : {'5', 'a', '-'}) {
          Options::SettingsChanged = false;
          QTest::keyClick(box, key);
          (Options::SettingsChanged ? flagged : unflagged) << name + key;
        }
        Options::SettingsChanged = false;
        QTest::keyClick(box, Qt::Key_Backspace);
        (Options::SettingsChanged ? flagged : unflagged) << name + " backspace";
      }
      Options::SettingsChanged = false;
      QTest::keyClicks(OptoForm->NameEdit, "x");
      QTest::keyClicks(OptoForm->CrcyEdit, "y");
      OptoForm->GalloPik->setFocus();
      QTest::keyClick(OptoForm->GalloPik, Qt::Key_Down);
      if (Options::SettingsChanged) flagged << "names or gallons";
      OptoForm->reject();
    });
    QCOMPARE(unflagged, QStringList());
    QCOMPARE(flagged.size(), 7 * 4);
    QCOMPARE(beeps_, 7 * 2);
  }

  void theUnitAndCostListsSetTheFlagWhenPicked() {
    QList<bool> flags;
    RunSetup([&] {
      for (QComboBox* list : {static_cast<QComboBox*>(OptoForm->DistaPik),
                              static_cast<QComboBox*>(OptoForm->Cost1Pik),
                              static_cast<QComboBox*>(OptoForm->Cost2Pik)}) {
        Options::SettingsChanged = false;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        flags << Options::SettingsChanged;
      }
      OptoForm->reject();
    });
    QCOMPARE(flags, QList<bool>({true, true, true}));
  }

  void nineThousandNineHundredNinetyNinePointNineNineIsTheLimit() {
    QStringList texts;
    RunSetup([&] {
      TypeInto(OptoForm->MaxiCost, "9999.99");
      texts << OptoForm->MaxiCost->text() << QString::number(beeps_);
      TypeInto(OptoForm->MaxiCost, "10000");
      texts << OptoForm->MaxiCost->text() << QString::number(beeps_);
      OptoForm->reject();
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
    rtl::ScopedFileSystem use(fs);
    RunSetup([] {
      TypeInto(OptoForm->TnkSize1, "70");
      OptoForm->ExitBtn->click();
    });
    QCOMPARE(shown_, QStringList({Question(), Message(" File System.", line1.toUtf8().constData(),
                                                      "TovyV300.cfg")}));
    QCOMPARE(ReadBytes(kFile), before);
    QCOMPARE(testing_support::NamesIn(), std::vector<std::string>{"TovyV300.cfg"});
    // The settings in memory keep the new values; the main window shows them.
    QCOMPARE(Value(Options::Config.TankSize1), 70.0L);
    QCOMPARE(FuelForm->Fdata_8->text(), QString("70.00"));
  }

  void theMainWindowTakesTheSavedSettingsWhenTheDialogCloses() {
    RunSetup([] {
      TypeInto(OptoForm->TnkSize1, "60");
      TypeInto(OptoForm->NameEdit, "Van 2");
      TypeInto(OptoForm->CrcyEdit, "Euro");
      OptoForm->DistaPik->setFocus();
      QTest::keyClick(OptoForm->DistaPik, Qt::Key_Down);
      OptoForm->close();  // the close box saves the changes first
    });
    QCOMPARE(shown_, QStringList{Question()});
    QCOMPARE(FuelForm->Fdata_8->text(), QString("60.00"));
    QCOMPARE(FuelForm->NamePan->text(), QString("Van 2"));
    QCOMPARE(FuelForm->CrcyPan->text(), QString("Euro"));
    QCOMPARE(FuelForm->DistaPick->currentText(), QString("  Kilometres"));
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
      TypeInto(OptoForm->TnkSize1, "3");
      if (by_close_box) {
        OptoForm->close();
      } else {
        OptoForm->ExitBtn->click();
      }
    });
    QVERIFY(!OptoForm->isVisible());
    QCOMPARE(shown_, QStringList{Message(" Information.", "Tank Size 1 must be 5.00 to 999.99",
                                         "Tnput Data may be out of range.")});
    QCOMPARE(ReadBytes(kFile), before);
  }

  void enterAndEscapeCloseNothingAndEnterPressesAFocusedButton() {
    bool still_open = false;
    RunSetup([&] {
      TypeInto(OptoForm->NameEdit, "Van");
      QTest::keyClick(OptoForm->NameEdit, Qt::Key_Return);
      QTest::keyClick(OptoForm->NameEdit, Qt::Key_Escape);
      QTest::keyClick(OptoForm->MaxiEdit, Qt::Key_Escape);
      still_open = OptoForm->isVisible() && shown_.isEmpty();
      answers_ << "No";
      OptoForm->SaveBtn->setFocus();
      QTest::keyClick(OptoForm->SaveBtn, Qt::Key_Return);
      OptoForm->reject();
    });
    QVERIFY(still_open);
    QCOMPARE(shown_, QStringList{Question()});
  }

  void aCommaLocaleShowsTypesAndSavesTheSameValues() {
    rtl::FormatSettings().DecimalSeparator = ",";
    rtl::FormatSettings().ThousandSeparator = ".";
    Options::Config.MaxCost = rtl::Real48(1234.5L);
    Options::Config.TankSize2 = rtl::Real48(1.0L / 3);
    const Options::TConfigRecord shown_record = Options::Config;
    QStringList texts;
    RunSetup([&] {
      texts << OptoForm->MaxiCost->text() << OptoForm->TnkSize2->text();
      OptoForm->SaveBtn->click();  // without an edit: the same record
      texts << QString::number(ReadBytes(kFile) == BytesOf(shown_record));
      TypeInto(OptoForm->MaxiEdit, "45.5");  // the point key types the locale's comma
      texts << OptoForm->MaxiEdit->text();
      OptoForm->ExitBtn->click();
    });
    QCOMPARE(texts, QStringList({"1.234,50", "0,33", "1", "45,5"}));
    QCOMPARE(Value(RecordInFile().MaxMpg), 45.5L);
    QCOMPARE(Value(RecordInFile().MaxCost), Value(rtl::Real48(1234.5L)));
    QCOMPARE(Value(RecordInFile().TankSize2), Value(rtl::Real48(1.0L / 3)));
  }

  void aNumberTooLargeIsReportedAndTheDialogStaysOpen() {
    bool open = false;
    RunSetup([&] {
      OptoForm->GasPrice->setText("1e39");  // pasted
      OptoForm->SaveBtn->click();
      open = OptoForm->isVisible();
      OptoForm->reject();
    });
    QVERIFY(open);
    QCOMPARE(reports_, QStringList{"Tovycalc|Floating point overflow."});
    QCOMPARE(Value(Options::Config.PumpPrice), 1.5L);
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
      OptoForm->HelpBtn->click();
      OptoForm->ExitBtn->click();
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
      OptoForm->HelpBtn->click();
      OptoForm->ExitBtn->click();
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
      OptoForm->HelpBtn->click();
      OptoForm->ExitBtn->click();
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
      location = OptoForm->Panel4->text();
      OptoForm->HelpBtn->click();
      OptoForm->ExitBtn->click();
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
  QList<KeyPressEdit*> Boxes() const {
    return {OptoForm->TnkSize1, OptoForm->TnkSize2, OptoForm->MaxiEdit, OptoForm->MiniEdit,
            OptoForm->MaxiCost, OptoForm->MiniCost, OptoForm->GasPrice};
  }
  QList<QLineEdit*> AllBoxes() const {
    QList<QLineEdit*> boxes;
    for (KeyPressEdit* box : Boxes()) boxes << box;
    return boxes << OptoForm->NameEdit << OptoForm->CrcyEdit;
  }
  QList<QComboBox*> Lists() const {
    return {OptoForm->DistaPik, OptoForm->GalloPik, OptoForm->Cost1Pik, OptoForm->Cost2Pik};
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
      if (OptoForm->isVisible()) OptoForm->reject();
    });
    FuelForm->OptoBtn->click();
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
      if (MessForm == nullptr || !MessForm->isVisible() ||
          QApplication::activeModalWidget() != MessForm) {
        return;
      }
      shown_ << QString("%1|%2|%3")
                    .arg(MessForm->windowTitle(), MessForm->MessPan1->text(),
                         MessForm->MessPan2->text());
      if (MessForm->YesBtn->isVisible()) {
        const QString answer = answers_.isEmpty() ? QString("Yes") : answers_.takeFirst();
        (answer == "No" ? MessForm->NoBtn : MessForm->YesBtn)->click();
      } else {
        MessForm->InfoBtn->click();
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

QTEST_MAIN(OptoFormTest)
#include "settings_dialog_test.moc"
