// The trip history window through its real Qt form, offscreen, over a real
// log in a fresh folder: the table's rows, its sorts and filters, the
// summary, the changes and their undo, Use Again, the CSV files, the log's
// failures and the keyboard.
//
// The log holds four trips, logged in this order (ids 1 to 4):
//   A  5 Mar 2024  Van  320 mi  40 L + 0 L   cost 60  saving 0
//   B  1 Mar 2024  Car  100 mi  10 L + 10 L  cost 25  saving 5
//   C  5 Mar 2024  Car  200 mi  25 L + 0 L   cost 40  saving -2
//   D 20 Feb 2024  Van  150 mi  20 L + 5 L   cost 35  saving 7
// Newest first is C, A (same day, C logged later), B, D.
#include "gui/windows/history_window.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "core/log/log_store.h"
#include "core/log/trip_csv.h"
#include "core/settings/settings_file.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/widgets/trend_plot.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"
#include "support/window_parts.h"

using TestingSupport::FindButton;
using TestingSupport::FindNotice;
using TestingSupport::ReadBytes;
using TestingSupport::TempFolder;
using TripLog::LoggedTrip;

namespace {

// A trip whose figures follow from its distance, litres and cost, as an
// Apply in UK gallons would store them.
LoggedTrip MadeTrip(Runtime::Date date, const char* vehicle, double miles, double litres1,
                    double litres2, double cost, double saving) {
  LoggedTrip trip;
  trip.date = date;
  trip.vehicle = vehicle;
  trip.distance = miles;
  trip.miles = miles;
  trip.fuel1_litres = litres1;
  trip.fuel2_litres = litres2;
  trip.fuel1_cost_typed = cost;
  trip.fuel1_cost = cost;
  trip.total_cost = cost;
  trip.currency = "UK Sterling";
  trip.miles_per_litre = miles / (litres1 + litres2);
  trip.km_per_litre = trip.miles_per_litre * 1.609344;
  trip.miles_per_gallon = trip.miles_per_litre * 4.546092;
  trip.cost_per_100_miles = cost * 100 / miles;
  trip.cost_per_100_km = trip.cost_per_100_miles / 1.609344;
  trip.saving = saving;
  return trip;
}

const LoggedTrip kA = MadeTrip({2024, 3, 5}, "Van", 320, 40, 0, 60, 0);
const LoggedTrip kB = MadeTrip({2024, 3, 1}, "Car", 100, 10, 10, 25, 5);
const LoggedTrip kC = MadeTrip({2024, 3, 5}, "Car", 200, 25, 0, 40, -2);
const LoggedTrip kD = MadeTrip({2024, 2, 20}, "Van", 150, 20, 5, 35, 7);

LoggedTrip WithId(LoggedTrip trip, std::int64_t id) {
  trip.id = id;
  return trip;
}

// The four trips as the log holds them, by id.
std::vector<LoggedTrip> Logged() {
  return {WithId(kA, 1), WithId(kB, 2), WithId(kC, 3), WithId(kD, 4)};
}

const QStringList kHeaders = {"Date",     "Vehicle",     "Distance (mi)", "Litres 1",
                              "Litres 2", "Total Cost",  "MPG (UK)",      "L/100 km",
                              "km/L",     "Cost/100 km", "Cost/100 mi",   "Saving"};

// The one child of `window` of class W that screen readers call `name`.
template <class W>
W* Named(const QWidget& window, const QString& name) {
  QList<W*> found;
  for (W* child : window.findChildren<W*>()) {
    if (child->accessibleName() == name) found << child;
  }
  if (found.size() != 1) {
    qFatal("%d controls named \"%s\"", static_cast<int>(found.size()), qPrintable(name));
  }
  return found.front();
}

// Trips as text to compare, every field to the last bit: the id, then the
// trip as a line of CSV (whose numbers read back to the same doubles).
std::vector<std::string> Dumped(const std::vector<LoggedTrip>& trips) {
  std::vector<std::string> lines;
  for (const LoggedTrip& trip : trips) {
    const std::string csv = TripLog::TripsToCsv({trip});
    lines.push_back(std::to_string(trip.id) + " " + csv.substr(csv.find('\n') + 1));
  }
  return lines;
}

std::string DateOf(const LoggedTrip& trip) {
  return TripLog::DateText(trip.date);
}

}  // namespace

class HistoryWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    // Dates as "05/03/2024", numbers as "1,234.5", whatever the machine's.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  }

  void init() {
    folder_ = std::make_unique<TempFolder>();
    recorder_ = std::make_unique<TestingSupport::MessageRecorder>();
    settings_ = std::make_unique<Settings::SettingsStore>();
    Settings::SetDefaults(settings_->Record());  // UK gallons, "UK Sterling"
    log_ = std::make_unique<TripLog::LogStore>();
    for (const LoggedTrip& trip : {kA, kB, kC, kD}) QVERIFY(log_->Add(trip).ok());
    window_ = std::make_unique<HistoryWindow>(*log_, *settings_, recorder_->messages);
    window_->ShowFresh();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    table_ = Named<QTableView>(*window_, "Trips");
  }

  void cleanup() {
    window_.reset();
    log_.reset();
    settings_.reset();
    recorder_.reset();
    folder_.reset();
  }

  // Newest first, every figure as the worked trips give it.
  void showsTheTripsNewestFirst() {
    QCOMPARE(Headers(), kHeaders);
    QCOMPARE(Rows(),
             QStringList({"05/03/2024 Car", "05/03/2024 Van", "01/03/2024 Car", "20/02/2024 Van"}));
    // Trip A: 8 miles a litre, 36.37 a UK gallon, 12.87 km a litre, 7.77
    // litres per 100 km, 18.75 per 100 miles, 11.65 per 100 km.
    QCOMPARE(Row(1), QStringList({"05/03/2024", "Van", "320.0", "40.00", "0.00", "60.00", "36.37",
                                  "7.77", "12.87", "11.65", "18.75", "0.00"}));
    QCOMPARE(window_->windowTitle(), QString("Trip History"));
    QVERIFY(recorder_->shown.empty());
  }

  // The MPG column in the settings' gallon: trip A's 8 miles a litre are
  // 30.28 miles a US gallon (3.785411784 litres).
  void mpgFollowsTheSettingsGallon() {
    settings_->Record().GallonKind = 1;
    window_->ShowSettings();
    QCOMPARE(Headers()[6], QString("MPG (US)"));
    QCOMPARE(Row(1)[6], QString("30.28"));
  }

  // A click on a header sorts by its column, another reverses it; the sort
  // list and the Descending box follow, and sort by keys too. Trips equal in
  // the column come newest first, and the selected trip stays selected.
  void sortsByAnyColumn() {
    SelectRows({2});  // B
    ClickHeader(2);
    QCOMPARE(Column(2), QStringList({"100.0", "150.0", "200.0", "320.0"}));
    QCOMPARE(table_->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(SelectedRows(), QList<int>({0}));
    ClickHeader(2);
    QCOMPARE(Column(2), QStringList({"320.0", "200.0", "150.0", "100.0"}));
    QCOMPARE(SelectedRows(), QList<int>({3}));
    auto* sort_list = Named<QComboBox>(*window_, "Sort by");
    auto* descending = Named<QCheckBox>(*window_, "Descending");
    QCOMPARE(sort_list->currentText(), QString("Distance (mi)"));
    QVERIFY(descending->isChecked());

    // By keys: Space on Descending turns it off; the list one up is Vehicle.
    descending->setFocus();
    QTest::keyClick(descending, Qt::Key_Space);
    QCOMPARE(Column(2), QStringList({"100.0", "150.0", "200.0", "320.0"}));
    sort_list->setFocus();
    QTest::keyClick(sort_list, Qt::Key_Up);
    // Not B, C, D, A, as the distances left them.
    QCOMPARE(Rows(),
             QStringList({"05/03/2024 Car", "01/03/2024 Car", "05/03/2024 Van", "20/02/2024 Van"}));
    QCOMPARE(table_->horizontalHeader()->sortIndicatorSection(), 1);
    QCOMPARE(table_->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(Selected(), std::vector<std::int64_t>({2}));
  }

  // The vehicle list and the two dates, each end open or set, both days in.
  void filtersByVehicleAndDates_data() {
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("Van") << "Van" << QDate() << QDate()
                         << QStringList{"05/03/2024 Van", "20/02/2024 Van"};
    QTest::newRow("Car") << "Car" << QDate() << QDate()
                         << QStringList{"05/03/2024 Car", "01/03/2024 Car"};
    QTest::newRow("1 to 4 March") << "All vehicles" << QDate(2024, 3, 1) << QDate(2024, 3, 4)
                                  << QStringList{"01/03/2024 Car"};
    QTest::newRow("from 5 March") << "All vehicles" << QDate(2024, 3, 5) << QDate()
                                  << QStringList{"05/03/2024 Car", "05/03/2024 Van"};
    QTest::newRow("to 29 February")
        << "All vehicles" << QDate() << QDate(2024, 2, 29) << QStringList{"20/02/2024 Van"};
    QTest::newRow("Van from 1 March")
        << "Van" << QDate(2024, 3, 1) << QDate() << QStringList{"05/03/2024 Van"};
    QTest::newRow("none") << "Car" << QDate(2024, 3, 6) << QDate() << QStringList{};
  }
  void filtersByVehicleAndDates() {
    QFETCH(QString, vehicle);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, rows);
    auto* list = Named<QComboBox>(*window_, "Vehicle");
    QCOMPARE(ListItems(list), QStringList({"All vehicles", "Car", "Van"}));
    list->setCurrentIndex(list->findText(vehicle));
    SetEnd("From", from);
    SetEnd("To", to);
    QCOMPARE(Rows(), rows);
  }

  // The summary and the plots of what the filter lets through, worked by hand:
  //   all: 770 miles on 110 litres, 7 a litre: 31.82 miles a UK gallon,
  //        26.50 a US one; 11.265408 km a litre, 8.88 litres per 100 km
  //   Car: 300 miles on 45 litres, 6.667 a litre: 30.31 a UK gallon,
  //        10.72896 km a litre, 9.32 litres per 100 km
  // The economy plot has each trip's miles per gallon in date order, the
  // saving plot the running total of the savings.
  void summarisesWhatIsShown_data() {
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<int>("gallon");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QList<double>>("economy");
    QTest::addColumn<QList<double>>("savings");
    // D 6 a litre, B 5, A 8, C 8 (A and C on one day, by logging).
    QTest::newRow("all, UK") << "All vehicles" << 0
                             << "4 trips; 770.0 mi; 110.00 litres; total cost 160.00 UK "
                                "Sterling\nEconomy 31.82 MPG (UK), 8.88 L/100 km; saving 10.00 UK "
                                "Sterling"
                             << QList<double>{27.2766, 22.7305, 36.3687, 36.3687}
                             << QList<double>{7, 12, 12, 10};
    QTest::newRow("all, US") << "All vehicles" << 1
                             << "4 trips; 770.0 mi; 110.00 litres; total cost 160.00 UK "
                                "Sterling\nEconomy 26.50 MPG (US), 8.88 L/100 km; saving 10.00 UK "
                                "Sterling"
                             << QList<double>{22.7125, 18.9271, 30.2833, 30.2833}
                             << QList<double>{7, 12, 12, 10};
    QTest::newRow("Car, UK") << "Car" << 0
                             << "2 trips; 300.0 mi; 45.00 litres; total cost 65.00 UK "
                                "Sterling\nEconomy 30.31 MPG (UK), 9.32 L/100 km; saving 3.00 UK "
                                "Sterling"
                             << QList<double>{22.7305, 36.3687} << QList<double>{5, 3};
  }
  void summarisesWhatIsShown() {
    QFETCH(QString, vehicle);
    QFETCH(int, gallon);
    QFETCH(QString, summary);
    QFETCH(QList<double>, economy);
    QFETCH(QList<double>, savings);
    settings_->Record().GallonKind = static_cast<std::uint16_t>(gallon);
    window_->ShowSettings();
    auto* list = Named<QComboBox>(*window_, "Vehicle");
    list->setCurrentIndex(list->findText(vehicle));
    QCOMPARE(SummaryLabel()->text(), summary);
    QCOMPARE(Values(*Named<TrendPlot>(*window_, "Economy over time")), economy);
    QCOMPARE(Values(*Named<TrendPlot>(*window_, "Cumulative saving over time")), savings);
  }

  // Nothing shown: no economy to speak of.
  void summarisesNoTrips() {
    SetEnd("From", QDate(2025, 1, 1));
    QCOMPARE(SummaryLabel()->text(),
             QString("0 trips; 0.0 mi; 0.00 litres; total cost 0.00 UK Sterling\n"
                     "Economy none; saving 0.00 UK Sterling"));
  }

  // Delete takes the selected trips out of the log; Ctrl+Z puts them back
  // with their ids, selected.
  void deletesAndUndoes() {
    auto* undo = FindButton(*window_, "Undo");
    QVERIFY(!undo->isEnabled());
    SelectRows({0, 1});  // C and A
    QTest::keyClick(table_, Qt::Key_Delete);
    QCOMPARE(Dumped(InLog()), Dumped({WithId(kB, 2), WithId(kD, 4)}));
    QCOMPARE(Rows(), QStringList({"01/03/2024 Car", "20/02/2024 Van"}));
    QVERIFY(undo->isEnabled());
    QCOMPARE(FindNotice(*window_)->accessibleName(), QString("2 trips deleted."));

    QTest::keyClick(table_, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Dumped(InLog()), Dumped(Logged()));
    QCOMPARE(Selected(), std::vector<std::int64_t>({3, 1}));
    QVERIFY(!undo->isEnabled());
    QCOMPARE(FindNotice(*window_)->accessibleName(), QString("Undone."));
    QVERIFY(recorder_->shown.empty());
  }

  // Set Date gives the selected trip the new date; Undo gives it back.
  void setsADateAndUndoes() {
    SelectRows({3});  // D
    auto* new_date = Named<QDateEdit>(*window_, "New date");
    QCOMPARE(new_date->date(), QDate(2024, 2, 20));
    new_date->setDate(QDate(2024, 3, 10));
    FindButton(*window_, "Set Date")->click();
    QCOMPARE(DateOf(InLog()[3]), std::string("2024-03-10"));
    QCOMPARE(Rows()[0], QString("10/03/2024 Van"));
    QCOMPARE(Selected(), std::vector<std::int64_t>({4}));

    FindButton(*window_, "Undo")->click();
    QCOMPARE(Dumped(InLog()), Dumped(Logged()));
    QCOMPARE(Rows()[3], QString("20/02/2024 Van"));
  }

  // Use Again (Ctrl+U) hands the selected trip to whoever fills the main
  // window.
  void usesATripAgain() {
    std::vector<LoggedTrip> used;
    connect(window_.get(), &HistoryWindow::useAgainRequested, this,
            [&](const LoggedTrip& trip) { used.push_back(trip); });
    SelectRows({2});  // B
    QTest::keyClick(table_, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(Dumped(used), Dumped({WithId(kB, 2)}));
    // Two trips: which one would be ambiguous, so nothing.
    SelectRows({0, 1});
    QVERIFY(!FindButton(*window_, "Use Again")->isEnabled());
    QTest::keyClick(table_, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(used.size(), std::size_t{1});
  }

  // Export (Ctrl+E) writes the trips shown, in the table's order, as the
  // core writes CSV.
  void exportsTheTripsShown() {
    const QString path = QDir::currentPath() + "/out.csv";
    window_->SetExportPathQuestion([&](QWidget*) { return path; });
    auto* list = Named<QComboBox>(*window_, "Vehicle");
    list->setCurrentIndex(list->findText("Van"));
    QTest::keyClick(table_, Qt::Key_E, Qt::ControlModifier);
    const std::string csv = TripLog::TripsToCsv({kA, kD});
    QCOMPARE(ReadBytes(path.toStdString()), std::vector<std::uint8_t>(csv.begin(), csv.end()));
    QVERIFY(recorder_->shown.empty());
  }

  // A file that cannot be written: the failure's two lines, nothing else.
  void exportFailureIsShown() {
    const QString path = QDir::currentPath() + "/missing/out.csv";
    window_->SetExportPathQuestion([&](QWidget*) { return path; });
    QTest::keyClick(table_, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(recorder_->shown.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(recorder_->shown[0].line1), path + " could not be written:");
    QVERIFY(!recorder_->shown[0].line2.empty());
    QVERIFY(!QFile::exists(path));
  }

  // One bad line imports nothing and is named with its number and why; the
  // file mended imports its trips (Ctrl+I), selected, and Undo takes them out.
  void importsAllOrNothing() {
    const LoggedTrip e = MadeTrip({2024, 3, 7}, "Bus", 90, 30, 0, 45, 0);
    const LoggedTrip f = MadeTrip({2024, 3, 8}, "Bus", 60, 20, 0, 30, 0);
    std::string csv = TripLog::TripsToCsv({e, f});
    const std::string good = csv;
    csv.replace(csv.find("2024-03-08"), 10, "2024-13-01");
    const QString path = QDir::currentPath() + "/bad.csv";
    TestingSupport::WriteBytes(path.toStdString(), {csv.begin(), csv.end()});
    window_->SetImportPathQuestion([&](QWidget*) { return path; });

    QTest::keyClick(table_, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(Dumped(InLog()), Dumped(Logged()));
    QCOMPARE(recorder_->shown.size(), std::size_t{1});
    QCOMPARE(recorder_->shown[0].line1, std::string("Nothing imported from bad.csv:"));
    QCOMPARE(recorder_->shown[0].line2, std::string("Line 3: date: \"2024-13-01\" is not a date"));
    auto* problems = Named<QPlainTextEdit>(*window_, "Import problems");
    QVERIFY(problems->isVisible());
    QCOMPARE(problems->toPlainText(), QString("line 3: date: \"2024-13-01\" is not a date"));

    TestingSupport::WriteBytes(path.toStdString(), {good.begin(), good.end()});
    QTest::keyClick(table_, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(recorder_->shown.size(), std::size_t{1});
    std::vector<LoggedTrip> expected = Logged();
    expected.push_back(WithId(e, 5));
    expected.push_back(WithId(f, 6));
    QCOMPARE(Dumped(InLog()), Dumped(expected));
    QCOMPARE(Selected(), std::vector<std::int64_t>({6, 5}));
    QVERIFY(!problems->isVisible());
    QCOMPARE(ListItems(Named<QComboBox>(*window_, "Vehicle")),
             QStringList({"All vehicles", "Bus", "Car", "Van"}));

    FindButton(*window_, "Undo")->click();
    QCOMPARE(Dumped(InLog()), Dumped(Logged()));
  }

  // A log that fails shows the failure's two lines; the window keeps what it
  // showed, changes nothing it cannot undo, and works once the log does.
  void logFailuresAreShown() {
    const std::vector<std::uint8_t> log_bytes = ReadBytes("TovyTrips.db");
    const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'l', 'o', 'g', '\n'};
    TestingSupport::WriteBytes("TovyTrips.db", text);
    const TestingSupport::ShownMessage damaged{
        " Information.", "TovyTrips.db cannot be read:", "it is damaged or not a trip log.", false};

    window_->Reload();
    QCOMPARE(recorder_->shown, std::vector<TestingSupport::ShownMessage>({damaged}));
    QCOMPARE(Rows().size(), 4);

    SelectRows({0});
    QTest::keyClick(table_, Qt::Key_Delete);
    QCOMPARE(recorder_->shown.size(), std::size_t{2});
    QCOMPARE(recorder_->shown[1], damaged);
    QCOMPARE(Rows().size(), 4);
    QVERIFY(!FindButton(*window_, "Undo")->isEnabled());
    QCOMPARE(ReadBytes("TovyTrips.db"), text);

    TestingSupport::WriteBytes("TovyTrips.db", log_bytes);
    QTest::keyClick(table_, Qt::Key_Delete);
    QCOMPARE(recorder_->shown.size(), std::size_t{2});
    QCOMPARE(InLog().size(), std::size_t{3});
  }

  // Tab visits every control once, in reading order, and comes round again.
  // (In a date box Tab first walks its day, month and year: one visit.)
  void tabReachesEveryControl() {
    SelectRows({3});
    QTest::keyClick(table_, Qt::Key_Delete);  // so that Undo is there to reach
    SelectRows({0});
    auto* first = Named<QComboBox>(*window_, "Vehicle");
    first->setFocus();
    QStringList visited;
    for (int i = 0; i < 60 && (visited.size() < 2 || visited.back() != "Vehicle"); ++i) {
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus != nullptr);
      const QString name = focus->accessibleName().section(QLatin1Char(':'), 0, 0);
      if (visited.isEmpty() || visited.back() != name) visited << name;
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(visited, QStringList({"Vehicle",
                                   "From",
                                   "From date",
                                   "To",
                                   "To date",
                                   "Sort by",
                                   "Descending",
                                   "Trips",
                                   "Summary",
                                   "Economy over time",
                                   "Cumulative saving over time",
                                   "New date",
                                   "Set Date",
                                   "Delete",
                                   "Undo",
                                   "Use Again",
                                   "Export CSV…",
                                   "Import CSV…",
                                   "Close",
                                   "Vehicle"}));
  }

  // Each caption's access key takes the focus to the control it labels.
  void accessKeysReachTheirControls_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("Alt+V") << int(Qt::Key_V) << "Vehicle";
    QTest::newRow("Alt+B") << int(Qt::Key_B) << "Sort by";
    QTest::newRow("Alt+P") << int(Qt::Key_P) << "Trips";
    QTest::newRow("Alt+M") << int(Qt::Key_M) << "Summary";
    QTest::newRow("Alt+Y") << int(Qt::Key_Y) << "Economy over time";
    QTest::newRow("Alt+N") << int(Qt::Key_N) << "Cumulative saving over time";
    QTest::newRow("Alt+W") << int(Qt::Key_W) << "New date";
  }
  void accessKeysReachTheirControls() {
    QFETCH(int, key);
    QFETCH(QString, name);
    FindButton(*window_, "Close")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->accessibleName().section(QLatin1Char(':'), 0, 0), name);
  }

  // Escape closes the window.
  void escapeCloses() {
    QTest::keyClick(table_, Qt::Key_Escape);
    QVERIFY(!window_->isVisible());
  }

 private:
  QStringList Headers() const {
    QStringList headers;
    for (int column = 0; column < table_->model()->columnCount(); ++column) {
      headers << table_->model()->headerData(column, Qt::Horizontal).toString();
    }
    return headers;
  }
  QStringList Row(int row) const {
    QStringList cells;
    for (int column = 0; column < table_->model()->columnCount(); ++column) {
      cells << table_->model()->index(row, column).data().toString();
    }
    return cells;
  }
  QStringList Column(int column) const {
    QStringList cells;
    for (int row = 0; row < table_->model()->rowCount(); ++row) {
      cells << table_->model()->index(row, column).data().toString();
    }
    return cells;
  }
  // Each row's date and vehicle.
  QStringList Rows() const {
    QStringList rows;
    const QStringList dates = Column(0), vehicles = Column(1);
    for (int row = 0; row < dates.size(); ++row) rows << dates[row] + " " + vehicles[row];
    return rows;
  }
  void SelectRows(const QList<int>& rows) {
    QItemSelectionModel* selection = table_->selectionModel();
    selection->clearSelection();
    for (int row : rows) {
      selection->select(table_->model()->index(row, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  QList<int> SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // The ids of the selected trips, as the log numbers them: found through
  // the log by the rows' dates and vehicles, in the table's order.
  std::vector<std::int64_t> Selected() const {
    std::vector<std::int64_t> ids;
    const QStringList rows = Rows();
    const std::vector<LoggedTrip> logged = InLog();
    for (int row : SelectedRows()) {
      const QString distance = table_->model()->index(row, 2).data().toString();
      for (const LoggedTrip& trip : logged) {
        const QString shown =
            QLocale().toString(QDate(trip.date.Year, trip.date.Month, trip.date.Day),
                               QLocale::ShortFormat) +
            " " + QString::fromStdString(trip.vehicle);
        if (shown == rows[row] && QLocale().toString(trip.miles, 'f', 1) == distance) {
          ids.push_back(trip.id);
        }
      }
    }
    return ids;
  }
  void ClickHeader(int column) {
    QHeaderView* header = table_->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }
  // Sets the From or To end of the range, or opens it for an invalid date.
  void SetEnd(const QString& end, const QDate& date) {
    auto* check = Named<QCheckBox>(*window_, end);
    if (date.isValid()) Named<QDateEdit>(*window_, end + " date")->setDate(date);
    check->setChecked(date.isValid());
  }
  static QStringList ListItems(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    return items;
  }
  QLabel* SummaryLabel() const {
    QLabel* found = nullptr;
    for (QLabel* label : window_->findChildren<QLabel*>()) {
      if (label->accessibleName().startsWith("Summary: ")) found = label;
    }
    if (found == nullptr) qFatal("no summary");
    return found;
  }
  // The plot's values, to four decimals.
  static QList<double> Values(const TrendPlot& plot) {
    QList<double> values;
    for (const TripLog::SeriesPoint& point : plot.Points()) {
      values << std::round(point.value * 1e4) / 1e4;
    }
    return values;
  }
  std::vector<LoggedTrip> InLog() const {
    auto loaded = log_->LoadAll();
    if (!loaded.ok()) qFatal("the log: %s", loaded.outcome.message.c_str());
    return loaded.value;
  }

  std::unique_ptr<TempFolder> folder_;
  std::unique_ptr<TestingSupport::MessageRecorder> recorder_;
  std::unique_ptr<Settings::SettingsStore> settings_;
  std::unique_ptr<TripLog::LogStore> log_;
  std::unique_ptr<HistoryWindow> window_;
  QTableView* table_ = nullptr;
};

QTEST_MAIN(HistoryWindowTest)
#include "history_window_test.moc"
