// The main window through its real Qt form, offscreen.
#include "gui/windows/main_window.h"

#include <QAccessible>
#include <QSignalSpy>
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
#include "support/program_fixture.h"
#include "support/temp_folder.h"

using testing_support::ProgramUnderTest;
using testing_support::TempFolder;
using testing_support::WhenModalShows;

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
  }

  void init() {
    folder_ = std::make_unique<TempFolder>();
    program_ = std::make_unique<ProgramUnderTest>();
  }

  void cleanup() {
    testing_support::CancelModalAnswers();
    window_ = nullptr;
    program_.reset();
    folder_.reset();
  }

  void firstStartShowsZerosAndTheSettings() {
    Create();
    for (QLineEdit* box : {window_->DistanceBox, window_->Fuel1LitresBox, window_->Fuel1CostBox,
                           window_->Fuel2LitresBox, window_->Fuel2CostBox}) {
      QCOMPARE(box->text(), QString("0"));
    }
    for (QLabel* panel :
         {window_->TotalCostPanel, window_->SavingPanel, window_->MilesPerGallonPanel,
          window_->MilesPerLitrePanel, window_->KmPerLitrePanel, window_->CostPer100MilesPanel,
          window_->CostPer100KmPanel, window_->MilesPerTankPanel, window_->KmPerTankPanel}) {
      QCOMPARE(panel->text(), QString("0"));
    }
    QCOMPARE(window_->TankLitresPanel->text(), QString("55.00"));
    QCOMPARE(window_->VehicleNamePanel->text(), QString("Mazda Bongo"));
    QCOMPARE(window_->CurrencyPanel->text(), QString("UK Sterling"));
    QCOMPARE(window_->DistanceUnitList->currentText(), QString("  Miles"));
    QCOMPARE(window_->Fuel1CostModeList->currentText(), QString("Total Fuel Cost"));
    QCOMPARE(window_->Fuel2CostModeList->currentText(), QString("Total Fuel Cost"));
    QCOMPARE(window_->windowTitle(), QString("Odrey - V 3.00    "));
    QVERIFY(std::filesystem::file_size("TovyV300.cfg") == 80);
    // The window is the application's main window; neither dialog is made
    // before it is needed.
    QCOMPARE(program_->application.MainForm(), window_);
    QVERIFY(window_->SettingsDialogIfMade() == nullptr);
    QVERIFY(program_->message_dialog.DialogIfMade() == nullptr);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QCOMPARE(QApplication::focusWidget(), window_->DistanceBox);
  }

  void layoutFollowsTheDesign() {
    Create();
    QCOMPARE(window_->size(), QSize(516, 362));
    QCOMPARE(window_->Fuel2LitresBox->geometry(), QRect(172, 172, 94, 23));
    QCOMPARE(window_->TankLitresPanel->geometry(), QRect(412, 254, 80, 22));
    QCOMPARE(window_->SavingPanel->geometry(), QRect(172, 286, 94, 21));
    QCOMPARE(window_->SetupButton->geometry(), QRect(426, 324, 84, 32));
    QCOMPARE(window_->DistanceBox->maxLength(), 7);
    QCOMPARE(window_->Fuel1CostBox->maxLength(), 7);
    QCOMPARE(window_->Fuel2CostBox->maxLength(), 32767);  // no limit
    QCOMPARE(window_->Fuel1CostBox->toolTip(), QString("Fuel 1 Cost in £s"));
    QCOMPARE(window_->DistanceBox->font().pixelSize(), 12);
    QVERIFY(window_->DistanceBox->font().bold());
    QCOMPARE(window_->CurrencyPanel->font().pixelSize(), 11);
    QVERIFY(!window_->CurrencyPanel->font().bold());
    QCOMPARE(QFontInfo(window_->MilesPerGallonPanel->font()).family(), QString("Liberation Sans"));
    QCOMPARE(window_->DistanceUnitList->itemText(1), QString("  Kilometres"));
    QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(window_->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(window_->windowFlags() & Qt::WindowCloseButtonHint);
  }

  // The boxes are made with the window's font standing in for the
  // application's; afterwards the application's is as it was, for tooltips
  // and menus.
  void makingTheWindowLeavesTheApplicationFontAsItWas() {
    QFont before = QApplication::font();
    before.setPointSize(17);
    before.setItalic(true);
    QApplication::setFont(before);
    Create();
    QCOMPARE(QApplication::font(), before);
    QCOMPARE(QFont(), before);
    QCOMPARE(window_->DistanceBox->font().pixelSize(), 12);
    QCOMPARE(window_->DistanceUnitList->font().pixelSize(), 11);
    QApplication::setFont(QFont());
  }

  void tabGoesThroughTheBoxesAndApply() {
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    window_->DistanceBox->setFocus();
    const QList<QWidget*> expected = {window_->Fuel1LitresBox, window_->Fuel1CostBox,
                                      window_->ApplyButton,    window_->Fuel2LitresBox,
                                      window_->Fuel2CostBox,   window_->DistanceBox};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }

  // At start the focus is in the distance box with its "0" selected, so
  // that the first trip typed replaces it.
  void theDistanceBoxStartsAllSelected() {
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QCOMPARE(QApplication::focusWidget(), window_->DistanceBox);
    QCOMPARE(window_->DistanceBox->selectedText(), QString("0"));
    QTest::keyClicks(window_->DistanceBox, "320");
    QCOMPARE(window_->DistanceBox->text(), QString("320"));
  }

  // Tab and Shift+Tab select the whole text of each box they reach; a
  // click into a box places the caret and selects nothing.
  void tabSelectsEachBoxAndAClickSelectsNothing() {
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    const QList<QLineEdit*> boxes = {window_->DistanceBox, window_->Fuel1LitresBox,
                                     window_->Fuel1CostBox, window_->Fuel2LitresBox,
                                     window_->Fuel2CostBox};
    const QStringList texts = {"320", "40", "60", "12.5", "9"};
    for (int i = 0; i < boxes.size(); ++i) boxes[i]->setText(texts[i]);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      for (int step = 0; step < 6; ++step) {
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (box == nullptr) continue;  // Apply
        QCOMPARE(box->selectedText(), box->text());
        box->end(false);
      }
    }
    for (QLineEdit* box : boxes) {
      // Nothing selected even for a moment, which a screen reader would say.
      const QSignalSpy selections(box, &QLineEdit::selectionChanged);
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
      QCOMPARE(QApplication::focusWidget(), box);
      QCOMPARE(box->selectedText(), QString());
      QCOMPARE(selections.count(), 0);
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
    QCOMPARE(window_->Fuel1CostModeList->currentIndex(), -1);
    QCOMPARE(window_->DistanceUnitList->currentIndex(), -1);
    QCOMPARE(window_->Fuel2CostModeList->currentIndex(), 0);
  }

  void setupClosedWithoutSavingRestoresTheSelectorsAndTank() {
    Create();
    window_->DistanceUnitList->setCurrentIndex(1);
    window_->TankLitresPanel->setText("115.00");
    window_->MilesPerGallonPanel->setText("36.37");
    QWidget* shown = nullptr;
    WhenModalShows([&](QWidget* modal) {
      shown = modal;
      modal->close();
    });
    window_->SetupButton->click();
    QVERIFY(shown != nullptr);
    QCOMPARE(shown, window_->SettingsDialogIfMade());
    QCOMPARE(window_->DistanceUnitList->currentText(), QString("  Miles"));
    QCOMPARE(window_->TankLitresPanel->text(), QString("55.00"));
    QCOMPARE(window_->MilesPerGallonPanel->text(), QString("36.37"));
  }

  // The vehicle's name has no caption on the window: screen readers get one
  // that is never drawn, as its label.
  void theVehicleNameIsLabelledByACaptionNeverDrawn() {
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(window_->VehicleNamePanel);
    QVERIFY(panel != nullptr);
    QStringList labels;
    for (const auto& [label, relation] : panel->relations(QAccessible::Label)) {
      labels << label->text(QAccessible::Name);
      QVERIFY(label->object()->isWidgetType());
      QVERIFY(static_cast<QWidget*>(label->object())->isHidden());
    }
    QCOMPARE(labels, QStringList{"Vehicle Number"});
    QCOMPARE(panel->text(QAccessible::Name), QString());
    QCOMPARE(panel->textInterface()->text(0, 11), QString("Mazda Bongo"));
  }

  void aFileErrorAtStartIsShownBeforeTheWindowAndStartGoesOn() {
    testing_support::FailingFileSystem fs(testing_support::FileStep::CreateUnique);
    runtime::ScopedFileSystem use(fs);
    QString line1;
    bool main_visible = true;
    bool main_form_set = true;
    WhenModalShows([&](QWidget*) {
      line1 = program_->MessageDialog().FirstLinePanel->text();
      main_visible = false;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (dynamic_cast<MainWindow*>(top) != nullptr && top->isVisible()) main_visible = true;
      }
      main_form_set = program_->application.MainForm() != nullptr;
      program_->MessageDialog().OkButton->click();
    });
    Create();
    QCOMPARE(line1, QString("File Create Error"));
    QVERIFY(!main_visible);
    QVERIFY(!main_form_set);  // the message is centred as no window is
    QCOMPARE(program_->application.MainForm(), window_);
    QCOMPARE(window_->TankLitresPanel->text(), QString("0.00"));
    QCOMPARE(window_->VehicleNamePanel->text(), QString());
    QCOMPARE(window_->Fuel2CostBox->text(), QString("0"));
    QVERIFY(!std::filesystem::exists("TovyV300.cfg"));
  }

  void anUnopenableFileIsLeftAsItWas() {
    std::filesystem::create_directory("TovyV300.cfg");
    QString line1;
    WhenModalShows([&](QWidget*) {
      line1 = program_->MessageDialog().FirstLinePanel->text();
      program_->MessageDialog().OkButton->click();
    });
    Create();
    QCOMPARE(line1, QString("File Open Error"));
    QVERIFY(std::filesystem::is_directory("TovyV300.cfg"));
    QCOMPARE(window_->TankLitresPanel->text(), QString("55.00"));
  }

  void closingTheWindowEndsTheProgramWithoutWriting() {
    Create();
    const auto written = std::filesystem::last_write_time("TovyV300.cfg");
    QVERIFY(!program_->application.Terminated());
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    window_->close();
    QVERIFY(program_->application.Terminated());
    QCOMPARE(std::filesystem::last_write_time("TovyV300.cfg"), written);
  }

 private:
  void Create() { window_ = &program_->StartMainWindow(); }

  std::unique_ptr<TempFolder> folder_;
  std::unique_ptr<ProgramUnderTest> program_;
  MainWindow* window_ = nullptr;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
