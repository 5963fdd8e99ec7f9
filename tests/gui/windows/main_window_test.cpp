// The main window through its real Qt form, offscreen.
#include "gui/windows/main_window.h"

#include <QtTest>
#include <filesystem>

#include "gui/windows/message_dialog.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "core/settings/settings_record.h"
#include "core/settings/settings_file.h"
#include "gui/windows/settings_dialog.h"
#include "support/failing_file_system.h"
#include "support/modal.h"
#include "support/temp_folder.h"

using testing_support::TempFolder;
using testing_support::WhenModalShows;

class FuelFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    InstallMessForm();
  }

  void init() {
    folder_ = std::make_unique<TempFolder>();
    Options::Config = {};
  }

  void cleanup() {
    delete FuelForm;
    FuelForm = nullptr;
    delete OptoForm;
    OptoForm = nullptr;
    folder_.reset();
  }

  void firstStartShowsZerosAndTheSettings() {
    Create();
    for (QLineEdit* box : {FuelForm->Edit_1, FuelForm->Edit_2, FuelForm->Edit_3, FuelForm->Edit_4,
                           FuelForm->Edit_5}) {
      QCOMPARE(box->text(), QString("0"));
    }
    for (QLabel* panel : {FuelForm->CostPan, FuelForm->SavePan, FuelForm->Fdata_1,
                          FuelForm->Fdata_2, FuelForm->Fdata_3, FuelForm->Fdata_4,
                          FuelForm->Fdata_5, FuelForm->Fdata_6, FuelForm->Fdata_7}) {
      QCOMPARE(panel->text(), QString("0"));
    }
    QCOMPARE(FuelForm->Fdata_8->text(), QString("55.00"));
    QCOMPARE(FuelForm->NamePan->text(), QString("Mazda Bongo"));
    QCOMPARE(FuelForm->CrcyPan->text(), QString("UK Sterling"));
    QCOMPARE(FuelForm->DistaPick->currentText(), QString("  Miles"));
    QCOMPARE(FuelForm->CostPick1->currentText(), QString("Total Fuel Cost"));
    QCOMPARE(FuelForm->CostPick2->currentText(), QString("Total Fuel Cost"));
    QCOMPARE(FuelForm->windowTitle(), QString("Odrey - V 3.00    "));
    QVERIFY(std::filesystem::file_size("TovyV300.cfg") == 80);
    FuelForm->show();
    QVERIFY(QTest::qWaitForWindowActive(FuelForm));
    QCOMPARE(QApplication::focusWidget(), FuelForm->Edit_1);
  }

  void layoutFollowsTheDesign() {
    Create();
    QCOMPARE(FuelForm->size(), QSize(516, 362));
    QCOMPARE(FuelForm->Edit_4->geometry(), QRect(172, 172, 94, 23));
    QCOMPARE(FuelForm->Fdata_8->geometry(), QRect(412, 254, 80, 22));
    QCOMPARE(FuelForm->SavePan->geometry(), QRect(172, 286, 94, 21));
    QCOMPARE(FuelForm->OptoBtn->geometry(), QRect(426, 324, 84, 32));
    QCOMPARE(FuelForm->Edit_1->maxLength(), 7);
    QCOMPARE(FuelForm->Edit_3->maxLength(), 7);
    QCOMPARE(FuelForm->Edit_5->maxLength(), 32767);  // no limit
    QCOMPARE(FuelForm->Edit_3->toolTip(), QString("Fuel 1 Cost in £s"));
    QCOMPARE(FuelForm->Edit_1->font().pixelSize(), 12);
    QVERIFY(FuelForm->Edit_1->font().bold());
    QCOMPARE(FuelForm->CrcyPan->font().pixelSize(), 11);
    QVERIFY(!FuelForm->CrcyPan->font().bold());
    QCOMPARE(QFontInfo(FuelForm->Fdata_1->font()).family(), QString("Liberation Sans"));
    QCOMPARE(FuelForm->DistaPick->itemText(1), QString("  Kilometres"));
    QVERIFY(!(FuelForm->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(FuelForm->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(FuelForm->windowFlags() & Qt::WindowCloseButtonHint);
  }

  void tabGoesThroughTheBoxesAndApply() {
    Create();
    FuelForm->show();
    QVERIFY(QTest::qWaitForWindowActive(FuelForm));
    FuelForm->Edit_1->setFocus();
    const QList<QWidget*> expected = {FuelForm->Edit_2, FuelForm->Edit_3, FuelForm->CalcBtn,
                                      FuelForm->Edit_4, FuelForm->Edit_5, FuelForm->Edit_1};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }

  void aSelectorOutsideTheListSelectsNothing() {
    Options::TConfigRecord record{};
    Options::SetDefaults(record);
    record.Cost1Mode = 2;
    record.DistanceUnit = 65535;
    const Options::TConfigBytes bytes = Options::ToBytes(record);
    testing_support::WriteBytes("TovyV300.cfg", {bytes.begin(), bytes.end()});
    Create();
    QCOMPARE(FuelForm->CostPick1->currentIndex(), -1);
    QCOMPARE(FuelForm->DistaPick->currentIndex(), -1);
    QCOMPARE(FuelForm->CostPick2->currentIndex(), 0);
  }

  void setupClosedWithoutSavingRestoresTheSelectorsAndTank() {
    Create();
    FuelForm->DistaPick->setCurrentIndex(1);
    FuelForm->Fdata_8->setText("115.00");
    FuelForm->Fdata_1->setText("36.37");
    WhenModalShows([](QWidget* modal) { modal->close(); });
    FuelForm->OptoBtn->click();
    QCOMPARE(FuelForm->DistaPick->currentText(), QString("  Miles"));
    QCOMPARE(FuelForm->Fdata_8->text(), QString("55.00"));
    QCOMPARE(FuelForm->Fdata_1->text(), QString("36.37"));
  }

  void aFileErrorAtStartIsShownBeforeTheWindowAndStartGoesOn() {
    testing_support::FailingFileSystem fs(testing_support::FileStep::CreateUnique);
    rtl::ScopedFileSystem use(fs);
    QString line1;
    bool main_visible = true;
    WhenModalShows([&](QWidget*) {
      line1 = MessForm->MessPan1->text();
      main_visible = FuelForm != nullptr && FuelForm->isVisible();
      MessForm->InfoBtn->click();
    });
    Create();
    QCOMPARE(line1, QString("File Create Error"));
    QVERIFY(!main_visible);
    QCOMPARE(FuelForm->Fdata_8->text(), QString("0.00"));
    QCOMPARE(FuelForm->NamePan->text(), QString());
    QCOMPARE(FuelForm->Edit_5->text(), QString("0"));
    QVERIFY(!std::filesystem::exists("TovyV300.cfg"));
  }

  void anUnopenableFileIsLeftAsItWas() {
    std::filesystem::create_directory("TovyV300.cfg");
    QString line1;
    WhenModalShows([&](QWidget*) {
      line1 = MessForm->MessPan1->text();
      MessForm->InfoBtn->click();
    });
    Create();
    QCOMPARE(line1, QString("File Open Error"));
    QVERIFY(std::filesystem::is_directory("TovyV300.cfg"));
    QCOMPARE(FuelForm->Fdata_8->text(), QString("55.00"));
  }

  void closingTheWindowEndsTheProgramWithoutWriting() {
    Create();
    const auto written = std::filesystem::last_write_time("TovyV300.cfg");
    QVERIFY(!Application.Terminated());
    FuelForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FuelForm));
    FuelForm->close();
    QVERIFY(Application.Terminated());
    QCOMPARE(std::filesystem::last_write_time("TovyV300.cfg"), written);
  }

 private:
  void Create() {
    Application.CreateForm(FuelForm);
    Application.CreateForm(OptoForm);
  }

  std::unique_ptr<TempFolder> folder_;
};

QTEST_MAIN(FuelFormTest)
#include "main_window_test.moc"
