// The main window's fuel log through its real Qt form, offscreen: Ctrl+L,
// Ctrl+H, the window's menu, Use Again, and the window left as it was for
// a user who never logs a trip.
#include <QAbstractItemView>
#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "core/log/log_store.h"
#include "core/log/logged_trip.h"
#include "core/text/real48.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/windows/history_window.h"
#include "gui/windows/main_window.h"
#include "gui/windows/message_dialog.h"
#include "support/modal.h"
#include "support/program_fixture.h"
#include "support/temp_folder.h"
#include "support/window_parts.h"

using TestingSupport::FindButton;
using TestingSupport::FindNotice;
using TestingSupport::ProgramUnderTest;
using TestingSupport::TempFolder;
using TestingSupport::WhenModalShows;
using Trip::Control;

class MainWindowLogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    // The caret drawn steadily, so that two pictures of a box agree.
    QApplication::setCursorFlashTime(0);
  }

  void init() {
    folder_ = std::make_unique<TempFolder>();
    program_ = std::make_unique<ProgramUnderTest>();
    window_ = &program_->StartMainWindow();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
  }

  void cleanup() {
    TestingSupport::CancelModalAnswers();
    window_ = nullptr;
    program_.reset();
    folder_.reset();
  }

  // A user who never logs: nothing of the log is made or written, however
  // the calculator is used.
  void nothingOfTheLogBeforeItsFirstUse() {
    QVERIFY(window_->HistoryWindowIfMade() == nullptr);
    QVERIFY(window_->LogNoticeIfMade() == nullptr);
    ApplyTrip({"320", "40", "60", "0", "0"});
    QTest::keyClick(FocusWidget(), Qt::Key_C, Qt::AltModifier);  // Clip
    QVERIFY(window_->HistoryWindowIfMade() == nullptr);
    QVERIFY(window_->LogNoticeIfMade() == nullptr);
    QVERIFY(!std::filesystem::exists("TovyTrips.db"));
    QVERIFY(window_->findChildren<QMenu*>().isEmpty());
  }

  // Ctrl+L after an Apply stores the trip; a second Ctrl+L for the same
  // Apply stores nothing more.
  void ctrlLAfterApplyStoresOneTrip() {
    ApplyTrip({"320", "40", "60", "0", "0"});
    QTest::keyClick(FocusWidget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(Notice(), QString("Trip logged."));
    QCOMPARE(FindNotice(*window_)->accessibleName(), QString("Trip logged."));
    std::vector<TripLog::LoggedTrip> trips = LoggedTrips();
    QCOMPARE(trips.size(), std::size_t{1});
    QCOMPARE(trips[0].vehicle, std::string("Mazda Bongo"));
    QCOMPARE(trips[0].distance, 320.0);
    QCOMPARE(trips[0].fuel1_litres, 40.0);
    QCOMPARE(trips[0].fuel1_cost, 60.0);
    QCOMPARE(trips[0].miles_per_litre, 8.0);
    // The Ctrl of Ctrl+L typed nothing into the box.
    QCOMPARE(window_->ControlAs<FilteredBox>(Control::DistanceBox)->text(), QString("320"));

    QTest::keyClick(FocusWidget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(Notice(), QString("Trip already logged."));
    QCOMPARE(FindNotice(*window_)->accessibleName(), QString("Trip already logged."));
    QCOMPARE(LoggedTrips().size(), std::size_t{1});

    ApplyTrip({"100", "20", "30", "0", "0"});
    QTest::keyClick(FocusWidget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(Notice(), QString("Trip logged."));
    trips = LoggedTrips();
    QCOMPARE(trips.size(), std::size_t{2});
    QCOMPARE(trips[1].distance, 100.0);
    QVERIFY(program_->message_dialog.DialogIfMade() == nullptr);
  }

  // Before any Apply Ctrl+L says why and makes no file; nor does an Apply
  // that stopped at a check.
  void ctrlLWithoutApplyStoresNothing() {
    QTest::keyClick(FocusWidget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(Notice(), QString("Nothing to LOG - Apply first."));
    QCOMPARE(FindNotice(*window_)->accessibleName(), QString("Nothing to LOG - Apply first."));
    QVERIFY(!std::filesystem::exists("TovyTrips.db"));
    QVERIFY(program_->message_dialog.DialogIfMade() == nullptr);

    WhenModalShows([](QWidget* modal) { FindButton(*modal, "OK")->click(); });
    SetBoxes({"0", "40", "60", "0", "0"});
    FindButton(*window_, "Apply")->click();
    QCOMPARE(program_->message_dialog.Dialog().FirstLine(),
             QString("No - Trip Distance - Entered."));
    QTest::keyClick(FocusWidget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(Notice(), QString("Nothing to LOG - Apply first."));
    QVERIFY(!std::filesystem::exists("TovyTrips.db"));
  }

  // A log that fails is shown in the message dialog with its two lines, and
  // the calculator works on.
  void aFailingLogIsShownAndTheCalculatorWorksOn() {
    std::filesystem::create_directory("TovyTrips.db");
    ApplyTrip({"320", "40", "60", "0", "0"});
    QString line1, line2, title;
    WhenModalShows([&](QWidget* modal) {
      title = modal->windowTitle();
      line1 = program_->message_dialog.Dialog().FirstLine();
      line2 = program_->message_dialog.Dialog().SecondLine();
      FindButton(*modal, "OK")->click();
    });
    QTest::keyClick(FocusWidget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(line1, QString("TovyTrips.db is not a file:"));
    QCOMPARE(line2, QString("a link or a folder is in its place."));
    QVERIFY(window_->LogNoticeIfMade() == nullptr || !window_->LogNoticeIfMade()->isVisible());
    QVERIFY(std::filesystem::is_directory("TovyTrips.db"));

    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    ApplyTrip({"100", "20", "30", "0", "0"});
    QCOMPARE(window_->ControlAs<PanelLabel>(Control::MilesPerLitrePanel)->text(), QString("5.00"));
    // Once the folder is gone, the same Apply is logged.
    std::filesystem::remove("TovyTrips.db");
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QTest::keyClick(FocusWidget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(Notice(), QString("Trip logged."));
    QCOMPARE(LoggedTrips().size(), std::size_t{1});
  }

  // The notice covers the empty corner for a few seconds, takes no tab stop,
  // and once gone leaves the window as it was drawn before.
  void theNoticeLeavesThePixelsAndTheTabOrderAsTheyWere() {
    QWidget* const box = window_->ControlAs<FilteredBox>(Control::DistanceBox);
    box->setFocus();
    const QImage before = window_->grab().toImage();
    QTest::keyClick(box, Qt::Key_L, Qt::ControlModifier);
    QLabel* const notice = window_->LogNoticeIfMade();
    QVERIFY(notice != nullptr);
    QVERIFY(notice->isVisible());
    QVERIFY(window_->grab().toImage() != before);
    QCOMPARE(notice->focusPolicy(), Qt::NoFocus);

    const QList<QWidget*> expected = {window_->ControlAs<FilteredBox>(Control::Fuel1LitresBox),
                                      window_->ControlAs<FilteredBox>(Control::Fuel1CostBox),
                                      FindButton(*window_, "Apply"),
                                      window_->ControlAs<FilteredBox>(Control::Fuel2LitresBox),
                                      window_->ControlAs<FilteredBox>(Control::Fuel2CostBox),
                                      box};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    QVERIFY(notice->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), 4 * MainWindow::kLogNoticeTime);
    box->setFocus();
    QTRY_COMPARE(window_->grab().toImage(), before);
  }

  // The window's menu holds the two actions wherever it is opened: a
  // right-click on the background or on a result panel, the Menu key or
  // Shift+F10 in a box, which adds the box's own editing actions after them.
  void theWindowsMenuHasLogAndHistory_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("right-click on the background") << "background";
    QTest::newRow("right-click on a result panel") << "panel";
    QTest::newRow("Menu key in a box") << "menu key";
    QTest::newRow("Shift+F10 in a box") << "shift+f10";
  }
  void theWindowsMenuHasLogAndHistory() {
    QFETCH(QString, how);
    FilteredBox* const box = window_->ControlAs<FilteredBox>(Control::DistanceBox);
    box->setFocus();
    if (how == "background" || how == "panel") {
      QWidget* const target = how == "background"
                                  ? static_cast<QWidget*>(window_)
                                  : window_->ControlAs<PanelLabel>(Control::MilesPerGallonPanel);
      const QPoint at = how == "background" ? QPoint(60, 30) : QPoint(10, 10);
      QContextMenuEvent request(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
      QCoreApplication::sendEvent(target, &request);
    } else if (how == "menu key") {
      QTest::keyClick(box, Qt::Key_Menu);
    } else {
      QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
    }
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    auto* const menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const QList<QAction*> actions = menu->actions();
    // A panel's own menu may put Copy before them.
    qsizetype first = 0;
    while (first < actions.size() && actions[first]->text() != "Log This Trip") ++first;
    QVERIFY(first + 1 < actions.size());
    QVERIFY(how == "panel" ? first <= 1 : first == 0);
    QCOMPARE(actions[first]->text(), QString("Log This Trip"));
    QCOMPARE(actions[first]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    QCOMPARE(actions[first + 1]->text(), QString("Trip History"));
    QCOMPARE(actions[first + 1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    const bool from_box = how == "menu key" || how == "shift+f10";
    bool select_all = false;
    for (QAction* action : actions) select_all |= action->text().contains("Select All");
    QCOMPARE(select_all, from_box);
    if (how != "panel") {
      // Opened on Log This Trip: Enter takes it, with nothing to log yet.
      QCOMPARE(menu->activeAction(), actions[0]);
      QTest::keyClick(menu, Qt::Key_Return);
    } else {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(actions[first]).center());
    }
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(Notice(), QString("Nothing to LOG - Apply first."));
    QCOMPARE(box->text(), QString("0"));
  }

  // The menu's Trip History and Ctrl+H show the history window, made on the
  // first, without making the log's file.
  void ctrlHAndTheMenuShowTheHistory() {
    QTest::keyClick(FocusWidget(), Qt::Key_H, Qt::ControlModifier);
    HistoryWindow* const history = window_->HistoryWindowIfMade();
    QVERIFY(history != nullptr);
    QVERIFY(history->isVisible());
    QCOMPARE(history->windowTitle(), QString("Trip History"));
    QVERIFY(!std::filesystem::exists("TovyTrips.db"));
    history->close();
    QVERIFY(!history->isVisible());

    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(60, 30),
                              window_->mapToGlobal(QPoint(60, 30)));
    QCoreApplication::sendEvent(window_, &request);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    auto* const menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    menu->actions()[1]->trigger();
    menu->close();
    QCOMPARE(window_->HistoryWindowIfMade(), history);
    QVERIFY(history->isVisible());
  }

  // A trip logged while the history is open is listed there at once.
  void aTripLoggedIsListedInTheOpenHistory() {
    QTest::keyClick(FocusWidget(), Qt::Key_H, Qt::ControlModifier);
    HistoryWindow* const history = window_->HistoryWindowIfMade();
    QVERIFY(history != nullptr);
    auto* const table = history->findChild<QAbstractItemView*>();
    QVERIFY(table != nullptr);
    QCOMPARE(table->model()->rowCount(), 0);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    ApplyTrip({"320", "40", "60", "0", "0"});
    QTest::keyClick(FocusWidget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(table->model()->rowCount(), 1);
  }

  // Use Again puts the trip's typed values and lists back into the main
  // window and brings it forward; the panels wait for the next Apply.
  void useAgainFillsTheBoxesAndLists() {
    ApplyTrip({"320", "40", "60", "0", "0"});
    QTest::keyClick(FocusWidget(), Qt::Key_H, Qt::ControlModifier);
    HistoryWindow* const history = window_->HistoryWindowIfMade();
    QVERIFY(history != nullptr);
    TripLog::LoggedTrip trip;
    trip.distance = 500;
    trip.distance_unit = TripLog::kKilometres;
    trip.fuel1_litres = 30;
    trip.fuel1_cost_typed = double(Runtime::Extended(Runtime::Real48(1.5L)));
    trip.fuel1_cost_mode = TripLog::kCostPerLitre;
    trip.fuel2_litres = 20;
    trip.fuel2_cost_typed = double(Runtime::Extended(Runtime::Real48(0.8L)));
    trip.fuel2_cost_mode = TripLog::kCostPerLitre;
    emit history->useAgainRequested(trip);
    QCOMPARE(window_->ControlAs<FilteredBox>(Control::DistanceBox)->text(), QString("500"));
    QCOMPARE(window_->ControlAs<FilteredBox>(Control::Fuel1LitresBox)->text(), QString("30"));
    QCOMPARE(window_->ControlAs<FilteredBox>(Control::Fuel1CostBox)->text(), QString("1.5"));
    QCOMPARE(window_->ControlAs<FilteredBox>(Control::Fuel2LitresBox)->text(), QString("20"));
    QCOMPARE(window_->ControlAs<FilteredBox>(Control::Fuel2CostBox)->text(), QString("0.8"));
    QCOMPARE(window_->ControlAs<DropDownList>(Control::DistanceUnitList)->currentIndex(), 1);
    QCOMPARE(window_->ControlAs<DropDownList>(Control::Fuel1CostModeList)->currentIndex(), 1);
    QCOMPARE(window_->ControlAs<DropDownList>(Control::Fuel2CostModeList)->currentIndex(), 1);
    // The boxes are named for what the lists now choose.
    QCOMPARE(window_->ControlAs<FilteredBox>(Control::DistanceBox)->accessibleName(),
             QString("Trip Distance in Kilometres"));
    QCOMPARE(window_->ControlAs<PanelLabel>(Control::MilesPerGallonPanel)->text(),
             QString("36.37"));
    QTRY_VERIFY(window_->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), window_->ControlAs<FilteredBox>(Control::DistanceBox));
    // Apply works the filled trip out as typed.
    FindButton(*window_, "Apply")->click();
    QCOMPARE(window_->ControlAs<PanelLabel>(Control::TotalCostPanel)->text(), QString("61.00"));
  }

 private:
  QWidget* FocusWidget() const {
    return QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window_;
  }

  void SetBoxes(const std::array<const char*, 5>& texts) {
    const Control boxes[] = {Control::DistanceBox, Control::Fuel1LitresBox, Control::Fuel1CostBox,
                             Control::Fuel2LitresBox, Control::Fuel2CostBox};
    for (std::size_t i = 0; i < texts.size(); ++i) {
      window_->ControlAs<FilteredBox>(boxes[i])->setText(QString::fromUtf8(texts[i]));
    }
  }

  // Types a trip and presses Apply, which must show results.
  void ApplyTrip(const std::array<const char*, 5>& texts) {
    SetBoxes(texts);
    FindButton(*window_, "Apply")->click();
    QVERIFY(program_->message_dialog.DialogIfMade() == nullptr ||
            !program_->message_dialog.Dialog().isVisible());
  }

  QString Notice() const {
    QLabel* const notice = window_->LogNoticeIfMade();
    if (notice == nullptr || !notice->isVisible()) return QStringLiteral("<no notice>");
    return notice->text();
  }

  std::vector<TripLog::LoggedTrip> LoggedTrips() const {
    const auto loaded = TripLog::LogStore().LoadAll();
    if (!loaded.ok()) qFatal("the log cannot be read: %s", loaded.outcome.message.c_str());
    return loaded.value;
  }

  std::unique_ptr<TempFolder> folder_;
  std::unique_ptr<ProgramUnderTest> program_;
  MainWindow* window_ = nullptr;
};

QTEST_MAIN(MainWindowLogTest)
#include "main_window_log_test.moc"
