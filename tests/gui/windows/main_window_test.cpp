// The main window through its real Qt form, offscreen.
#include "gui/windows/main_window.h"

#include <QtTest>
#include <filesystem>

#include "core/settings/settings_file.h"
#include "core/settings/settings_record.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/windows/message_dialog.h"
#include "gui/windows/settings_dialog.h"
#include "support/failing_file_system.h"
#include "support/modal.h"
#include "support/temp_folder.h"

using testing_support::TempFolder;
using testing_support::WhenModalShows;

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    InstallMessageDialog();
  }

  void init() {
    folder_ = std::make_unique<TempFolder>();
    Settings::CurrentSettings = {};
  }

  void cleanup() {
    delete TheMainWindow;
    TheMainWindow = nullptr;
    delete TheSettingsDialog;
    TheSettingsDialog = nullptr;
    folder_.reset();
  }

  void firstStartShowsZerosAndTheSettings() {
    Create();
    for (QLineEdit* box :
         {TheMainWindow->DistanceBox, TheMainWindow->Fuel1LitresBox, TheMainWindow->Fuel1CostBox,
          TheMainWindow->Fuel2LitresBox, TheMainWindow->Fuel2CostBox}) {
      QCOMPARE(box->text(), QString("0"));
    }
    for (QLabel* panel : {TheMainWindow->TotalCostPanel, TheMainWindow->SavingPanel,
                          TheMainWindow->MilesPerGallonPanel, TheMainWindow->MilesPerLitrePanel,
                          TheMainWindow->KmPerLitrePanel, TheMainWindow->CostPer100MilesPanel,
                          TheMainWindow->CostPer100KmPanel, TheMainWindow->MilesPerTankPanel,
                          TheMainWindow->KmPerTankPanel}) {
      QCOMPARE(panel->text(), QString("0"));
    }
    QCOMPARE(TheMainWindow->TankLitresPanel->text(), QString("55.00"));
    QCOMPARE(TheMainWindow->VehicleNamePanel->text(), QString("Mazda Bongo"));
    QCOMPARE(TheMainWindow->CurrencyPanel->text(), QString("UK Sterling"));
    QCOMPARE(TheMainWindow->DistanceUnitList->currentText(), QString("  Miles"));
    QCOMPARE(TheMainWindow->Fuel1CostModeList->currentText(), QString("Total Fuel Cost"));
    QCOMPARE(TheMainWindow->Fuel2CostModeList->currentText(), QString("Total Fuel Cost"));
    QCOMPARE(TheMainWindow->windowTitle(), QString("Odrey - V 3.00    "));
    QVERIFY(std::filesystem::file_size("TovyV300.cfg") == 80);
    TheMainWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(TheMainWindow));
    QCOMPARE(QApplication::focusWidget(), TheMainWindow->DistanceBox);
  }

  void layoutFollowsTheDesign() {
    Create();
    QCOMPARE(TheMainWindow->size(), QSize(516, 362));
    QCOMPARE(TheMainWindow->Fuel2LitresBox->geometry(), QRect(172, 172, 94, 23));
    QCOMPARE(TheMainWindow->TankLitresPanel->geometry(), QRect(412, 254, 80, 22));
    QCOMPARE(TheMainWindow->SavingPanel->geometry(), QRect(172, 286, 94, 21));
    QCOMPARE(TheMainWindow->SetupButton->geometry(), QRect(426, 324, 84, 32));
    QCOMPARE(TheMainWindow->DistanceBox->maxLength(), 7);
    QCOMPARE(TheMainWindow->Fuel1CostBox->maxLength(), 7);
    QCOMPARE(TheMainWindow->Fuel2CostBox->maxLength(), 32767);  // no limit
    QCOMPARE(TheMainWindow->Fuel1CostBox->toolTip(), QString("Fuel 1 Cost in £s"));
    QCOMPARE(TheMainWindow->DistanceBox->font().pixelSize(), 12);
    QVERIFY(TheMainWindow->DistanceBox->font().bold());
    QCOMPARE(TheMainWindow->CurrencyPanel->font().pixelSize(), 11);
    QVERIFY(!TheMainWindow->CurrencyPanel->font().bold());
    QCOMPARE(QFontInfo(TheMainWindow->MilesPerGallonPanel->font()).family(),
             QString("Liberation Sans"));
    QCOMPARE(TheMainWindow->DistanceUnitList->itemText(1), QString("  Kilometres"));
    QVERIFY(!(TheMainWindow->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(TheMainWindow->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(TheMainWindow->windowFlags() & Qt::WindowCloseButtonHint);
  }

  void tabGoesThroughTheBoxesAndApply() {
    Create();
    TheMainWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(TheMainWindow));
    TheMainWindow->DistanceBox->setFocus();
    const QList<QWidget*> expected = {TheMainWindow->Fuel1LitresBox, TheMainWindow->Fuel1CostBox,
                                      TheMainWindow->ApplyButton,    TheMainWindow->Fuel2LitresBox,
                                      TheMainWindow->Fuel2CostBox,   TheMainWindow->DistanceBox};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }

  void aSelectorOutsideTheListSelectsNothing() {
    Settings::SettingsRecord record{};
    Settings::SetDefaults(record);
    record.Cost1Mode = 2;
    record.DistanceUnit = 65535;
    const Settings::SettingsBytes bytes = Settings::ToBytes(record);
    testing_support::WriteBytes("TovyV300.cfg", {bytes.begin(), bytes.end()});
    Create();
    QCOMPARE(TheMainWindow->Fuel1CostModeList->currentIndex(), -1);
    QCOMPARE(TheMainWindow->DistanceUnitList->currentIndex(), -1);
    QCOMPARE(TheMainWindow->Fuel2CostModeList->currentIndex(), 0);
  }

  void setupClosedWithoutSavingRestoresTheSelectorsAndTank() {
    Create();
    TheMainWindow->DistanceUnitList->setCurrentIndex(1);
    TheMainWindow->TankLitresPanel->setText("115.00");
    TheMainWindow->MilesPerGallonPanel->setText("36.37");
    WhenModalShows([](QWidget* modal) { modal->close(); });
    TheMainWindow->SetupButton->click();
    QCOMPARE(TheMainWindow->DistanceUnitList->currentText(), QString("  Miles"));
    QCOMPARE(TheMainWindow->TankLitresPanel->text(), QString("55.00"));
    QCOMPARE(TheMainWindow->MilesPerGallonPanel->text(), QString("36.37"));
  }

  void aFileErrorAtStartIsShownBeforeTheWindowAndStartGoesOn() {
    testing_support::FailingFileSystem fs(testing_support::FileStep::CreateUnique);
    runtime::ScopedFileSystem use(fs);
    QString line1;
    bool main_visible = true;
    WhenModalShows([&](QWidget*) {
      line1 = TheMessageDialog->FirstLinePanel->text();
      main_visible = TheMainWindow != nullptr && TheMainWindow->isVisible();
      TheMessageDialog->OkButton->click();
    });
    Create();
    QCOMPARE(line1, QString("File Create Error"));
    QVERIFY(!main_visible);
    QCOMPARE(TheMainWindow->TankLitresPanel->text(), QString("0.00"));
    QCOMPARE(TheMainWindow->VehicleNamePanel->text(), QString());
    QCOMPARE(TheMainWindow->Fuel2CostBox->text(), QString("0"));
    QVERIFY(!std::filesystem::exists("TovyV300.cfg"));
  }

  void anUnopenableFileIsLeftAsItWas() {
    std::filesystem::create_directory("TovyV300.cfg");
    QString line1;
    WhenModalShows([&](QWidget*) {
      line1 = TheMessageDialog->FirstLinePanel->text();
      TheMessageDialog->OkButton->click();
    });
    Create();
    QCOMPARE(line1, QString("File Open Error"));
    QVERIFY(std::filesystem::is_directory("TovyV300.cfg"));
    QCOMPARE(TheMainWindow->TankLitresPanel->text(), QString("55.00"));
  }

  void closingTheWindowEndsTheProgramWithoutWriting() {
    Create();
    const auto written = std::filesystem::last_write_time("TovyV300.cfg");
    QVERIFY(!Application.Terminated());
    TheMainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(TheMainWindow));
    TheMainWindow->close();
    QVERIFY(Application.Terminated());
    QCOMPARE(std::filesystem::last_write_time("TovyV300.cfg"), written);
  }

 private:
  void Create() {
    Application.CreateForm(TheMainWindow);
    Application.CreateForm(TheSettingsDialog);
  }

  std::unique_ptr<TempFolder> folder_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
