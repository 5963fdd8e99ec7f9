/*
 * Shows the trip log in a window where it can be filtered, sorted, plotted, changed, exported and
 * imported. all_trips_ holds the log as last loaded; ShowTrips filters it into the model, and the
 * table, summary, plots and buttons are refreshed from there. A change goes to the log store
 * first, and after it succeeds it is repeated on all_trips_ and recorded on undo_, so the log is
 * not read again for it. Selections are carried as trip ids, because row numbers change with each
 * filter or sort. Controls that drive one another have their signals blocked where code sets them,
 * or one change would set off another.
 */
#include "gui/windows/history_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/log/trip_csv.h"
#include "core/log/trip_views.h"
#include "gui/buttons/color_button.h"
#include "gui/buttons/program_button.h"
#include "gui/widgets/screen_reader_notice.h"
#include "gui/widgets/trend_plot.h"
#include "gui/windows/history_table_model.h"
#include "gui/windows/keyboard_navigation.h"

using TripLog::LoggedTrip;

namespace {

constexpr const char* kTitle = "Trip History";

// The window's measures, in pixels: it is laid out by Qt's layouts, so
// these are the room between things and the sizes it starts from.
struct WindowMeasures {
  QSize size;          // at first, within the screen's free area
  int margin;          // around everything
  int spacing;         // between neighbours
  int row_padding;     // above and below a table row's text
  int column_padding;  // beside a column's widest text
  int plot_stretch;    // the plots' share of the height, against the table's
  int table_stretch;
};
constexpr WindowMeasures kWindow{
    .size = {1000, 720},
    .margin = 8,
    .spacing = 6,
    .row_padding = 6,
    .column_padding = 16,
    .plot_stretch = 2,
    .table_stretch = 3,
};

// The captions (with their access keys) and what screen readers call the
// control each labels.
struct CaptionRow {
  // The letter after the ampersand is the access key. The letters are distinct across these rows
  // and the button rows together; Qt does not trigger a button by a letter used twice but only
  // moves the focus between the controls that share it.
  const char* caption;
  const char* name;
};
// clang-format off
constexpr CaptionRow kVehicle{"&Vehicle", "Vehicle"};
constexpr CaptionRow kFrom{"&From", "From date"};
constexpr CaptionRow kTo{"&To", "To date"};
constexpr CaptionRow kSortBy{"Sort &by", "Sort by"};
constexpr CaptionRow kDescending{"Descendin&g", "Descending"};
constexpr CaptionRow kTrips{"Tri&ps", "Trips"};
constexpr CaptionRow kSummary{"Su&mmary", "Summary"};
constexpr CaptionRow kEconomy{"Econom&y over time", "Economy over time"};
constexpr CaptionRow kSavings{"Savi&ng over time", "Cumulative saving over time"};
constexpr CaptionRow kProblems{"Import p&roblems", "Import problems"};
constexpr CaptionRow kNewDate{"Ne&w date", "New date"};
// clang-format on

// What screen readers read after a control's name.
constexpr const char* kFromHint = "Only trips logged on or after the From date.";
constexpr const char* kToHint = "Only trips logged on or before the To date.";
constexpr const char* kFromDateHint = "Changing it sets From.";
constexpr const char* kToDateHint = "Changing it sets To.";
constexpr const char* kTableHint = "Newest first. Delete deletes the selected trips.";

struct ButtonRow {
  const char* caption;
  const char* hint;
  // Read only for the rows AddShortcuts lists, so a new row with keys needs an entry there too.
  const char* keys;  // the window's shortcut, in Qt's portable text; nullptr: none
};
// clang-format off
constexpr ButtonRow kSetDate{"&Set Date", "Gives the selected trip the new date.", nullptr};
constexpr ButtonRow kDelete{"&Delete", "Deletes the selected trips; Undo brings them back.", "Del"};
constexpr ButtonRow kUndo{"&Undo", "Undoes the last change to the log.", "Ctrl+Z"};
constexpr ButtonRow kUseAgain{"Use &Again", "Fills the main window with the selected trip.", "Ctrl+U"};
constexpr ButtonRow kExport{"&Export CSV…", "Writes the trips shown to a CSV file.", "Ctrl+E"};
constexpr ButtonRow kImport{"&Import CSV…", "Adds the trips of a CSV file to the log.", "Ctrl+I"};
constexpr ButtonRow kClose{"&Close", "Closes the window.", "Esc"};
// clang-format on

constexpr const char* kAllVehicles = "All vehicles";

// The summary of the trips shown: %1 the count, %2 the miles, %3 the litres,
// %4 the total cost, %5 the economy, %6 the saving; money with the
// settings' currency after it.
constexpr const char* kOneTrip = "1 trip";
constexpr const char* kTripCount = "%1 trips";
constexpr const char* kSummaryText = "%1; %2 mi; %3 litres; total cost %4\nEconomy %5; saving %6";
constexpr const char* kEconomyText = "%1 %2, %3 L/100 km";
constexpr const char* kNoEconomy = "none";
constexpr const char* kSavingUnit = "Saving";

// What a change or a file step says, on the status line and to screen readers.
constexpr const char* kDateSet = "Date set to %1.";
constexpr const char* kDeletedOne = "1 trip deleted.";
constexpr const char* kDeleted = "%1 trips deleted.";
constexpr const char* kUndone = "Undone.";
constexpr const char* kExported = "%1 trips exported to %2.";
constexpr const char* kImported = "%1 trips imported from %2.";

// Messages, each two lines.
constexpr const char* kTripGone1 = "That trip is no longer in the log.";
constexpr const char* kTripGone2 = "Another program may have deleted it.";
constexpr const char* kUnreadable1 = "%1 could not be read:";
constexpr const char* kNotAFile = "it is not a regular file.";
constexpr const char* kTooLarge = "it is larger than 256 MiB.";
// 256 shifted left by 20 bits is 268,435,456 bytes. The text of kTooLarge states the same limit
// and has to change with it.
constexpr qint64 kMaxImportBytes = qint64{256} << 20;
constexpr const char* kNothingImported1 = "Nothing imported from %1:";
constexpr const char* kBadLine = "line %1: %2";
constexpr const char* kMoreBadLines = "%1; %2 more lines are wrong, listed in the window.";
constexpr const char* kNoTrips1 = "No trips in %1.";
constexpr const char* kNoTrips2 = "Nothing imported.";

constexpr const char* kCsvFilter = "CSV files (*.csv);;All files (*)";
constexpr const char* kExportDialogTitle = "Export CSV";
constexpr const char* kImportDialogTitle = "Import CSV";
constexpr const char* kSuggestedExport = "trips.csv";

QDate ToQDate(const Runtime::Date& date) {
  return QDate(date.Year, date.Month, date.Day);
}

Runtime::Date FromQDate(const QDate& date) {
  return {date.year(), date.month(), date.day()};
}

QString Text(const char* text) {
  return QString::fromUtf8(text);
}

QString Figure(double value, int decimals) {
  return QLocale().toString(value, 'f', decimals);
}

// The locale's short date with all four digits of the year, for the date
// boxes, which take any year of the log (1 to 9999).
QString DateBoxFormat() {
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  // "dd/MM/yy" becomes "dd/MM/yyyy". A format that has four already is left alone, since replacing
  // each "yy" in it would give eight.
  if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), "yyyy");
  return format;
}

QDateEdit* NewDateBox(QWidget* parent) {
  auto* box = new QDateEdit(parent);
  box->setDisplayFormat(DateBoxFormat());
  // QDateEdit by itself takes no date before 1752, and would move an earlier trip date up to its
  // minimum.
  box->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
  box->setCalendarPopup(true);
  box->setDate(QDate::currentDate());
  return box;
}

// Ties the caption to its control both ways: the buddy lets the caption's access key move the
// focus to the control, and the control takes the row's name for screen readers. A control that
// needs another name must be given it after this call, as ShowSummary does for the summary.
QLabel* NewCaption(const CaptionRow& row, QWidget* control, QWidget* parent) {
  auto* label = new QLabel(Text(row.caption), parent);
  label->setBuddy(control);
  control->setAccessibleName(Text(row.name));
  return label;
}

}  // namespace

// One step that UndoClicked can take back. The kind decides which of the other members count; the
// rest keep their defaults. A Change is pushed only after the log has accepted the change it
// describes.
struct HistoryWindow::Change {
  enum class Kind { Dated, Deleted, Imported };
  Kind kind = Kind::Dated;
  std::int64_t id = 0;            // Dated: the trip
  Runtime::Date date;             // Dated: its date before
  std::vector<LoggedTrip> trips;  // Deleted: the trips as they were
  std::vector<std::int64_t> ids;  // Imported: the new trips
};

HistoryWindow::HistoryWindow(TripLog::LogStore& log, const Settings::SettingsStore& settings,
                             UserMessages::Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Window),
      log_(log),
      settings_(settings),
      messages_(messages),
      export_path_question_([](QWidget* window) {
        // The system's file dialog, until SetExportPathQuestion puts another question in its
        // place. An empty answer means the user cancelled, and ExportClicked then does nothing.
        return QFileDialog::getSaveFileName(window, Text(kExportDialogTitle),
                                            Text(kSuggestedExport), Text(kCsvFilter));
      }),
      import_path_question_([](QWidget* window) {
        return QFileDialog::getOpenFileName(window, Text(kImportDialogTitle), QString(),
                                            Text(kCsvFilter));
      }) {
  setWindowTitle(Text(kTitle));
  setAccessibleName(Text(kTitle));
  // The tab order and the shortcuts refer to the controls, so these must be built first. The log
  // is not read here: ShowTrips below runs over an empty list, which disables the buttons that
  // need a selection or an undo step, and the trips come with the first Reload.
  BuildControls();
  SetTabOrder();
  AddShortcuts();
  QSize size = kWindow.size;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    size = size.boundedTo(screen->availableGeometry().size());
  }
  resize(size);
  ShowSettings();
  ShowTrips({});
  table_->setFocus(Qt::OtherFocusReason);
}

// Defined here rather than in the header because Change is complete only in this file, and
// destroying the undo steps needs the whole type.
HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::BuildControls() {
  model_ = new HistoryTableModel(this);

  vehicle_list_ = new QComboBox(this);
  vehicle_list_->addItem(Text(kAllVehicles));
  from_check_ = new QCheckBox(Text(kFrom.caption), this);
  from_date_ = NewDateBox(this);
  to_check_ = new QCheckBox(Text(kTo.caption), this);
  to_date_ = NewDateBox(this);
  sort_list_ = new QComboBox(this);
  descending_check_ = new QCheckBox(Text(kDescending.caption), this);
  table_ = new QTableView(this);
  summary_ = new QLabel(this);
  economy_plot_ = new TrendPlot(this);
  saving_plot_ = new TrendPlot(this);
  import_problems_ = new QPlainTextEdit(this);
  new_date_ = NewDateBox(this);
  const auto button = [this](const ButtonRow& row) {
    auto* made = new ColorButton(this);
    made->setText(Text(row.caption));
    made->SetColor(kProgramButtonColor);
    made->setCursor(Qt::PointingHandCursor);
    made->setToolTip(Text(row.hint));
    // Without the ampersand "&Delete" is read as "Delete". The text is copied into a new QString
    // first because remove changes the string it is called on.
    made->setAccessibleName(QString(made->text()).remove(QLatin1Char('&')));
    return made;
  };
  set_date_button_ = button(kSetDate);
  delete_button_ = button(kDelete);
  undo_button_ = button(kUndo);
  use_again_button_ = button(kUseAgain);
  export_button_ = button(kExport);
  import_button_ = button(kImport);
  close_button_ = button(kClose);
  status_ = new QLabel(this);
  notice_ = new ScreenReaderNotice(this);

  // The filters and the sort, in a row above the table.
  auto* filters = new QHBoxLayout;
  filters->setSpacing(kWindow.spacing);
  filters->addWidget(NewCaption(kVehicle, vehicle_list_, this));
  filters->addWidget(vehicle_list_, 1);
  filters->addSpacing(kWindow.spacing);
  filters->addWidget(from_check_);
  filters->addWidget(from_date_);
  filters->addWidget(to_check_);
  filters->addWidget(to_date_);
  filters->addSpacing(kWindow.spacing);
  filters->addWidget(NewCaption(kSortBy, sort_list_, this));
  filters->addWidget(sort_list_);
  filters->addWidget(descending_check_);
  // The check box is named by its caption, "From", which leaves "From date" to the date box beside
  // it, so that a screen reader tells the two apart. The To pair below is named the same way.
  from_check_->setAccessibleName(Text(kFrom.caption).remove(QLatin1Char('&')));
  from_check_->setAccessibleDescription(Text(kFromHint));
  from_date_->setAccessibleName(Text(kFrom.name));
  from_date_->setAccessibleDescription(Text(kFromDateHint));
  to_check_->setAccessibleName(Text(kTo.caption).remove(QLatin1Char('&')));
  to_check_->setAccessibleDescription(Text(kToHint));
  to_date_->setAccessibleName(Text(kTo.name));
  to_date_->setAccessibleDescription(Text(kToDateHint));
  descending_check_->setAccessibleName(Text(kDescending.name));

  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the table, to the summary; the arrows move within it.
  table_->setTabKeyNavigation(false);
  table_->setWordWrap(false);
  table_->setAlternatingRowColors(true);
  table_->verticalHeader()->hide();
  // Fixed heights and widths: nothing measures a hundred thousand rows.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Set before sorting is enabled: setSortingEnabled(true) sorts at once by whatever the header's
  // indicator shows, so the indicator has to hold the model's own newest-first order by then.
  table_->horizontalHeader()->setSortIndicator(model_->SortColumn(), model_->SortOrder());
  table_->setSortingEnabled(true);
  table_->setAccessibleDescription(Text(kTableHint));
  QLabel* trips_caption = NewCaption(kTrips, table_, this);

  // Plain text, so that a currency name with angle brackets or an ampersand in it is drawn as
  // written and not read as markup.
  summary_->setTextFormat(Qt::PlainText);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Comes after the interaction flags, because setting those gives a label a focus policy of its
  // own. Strong focus makes Tab stop here too, so the text can be read and copied from the
  // keyboard.
  summary_->setFocusPolicy(Qt::StrongFocus);
  QLabel* summary_caption = NewCaption(kSummary, summary_, this);

  auto* plots = new QGridLayout;
  plots->setSpacing(kWindow.spacing);
  plots->addWidget(NewCaption(kEconomy, economy_plot_, this), 0, 0);
  plots->addWidget(NewCaption(kSavings, saving_plot_, this), 0, 1);
  plots->addWidget(economy_plot_, 1, 0);
  plots->addWidget(saving_plot_, 1, 1);
  plots->setRowStretch(1, 1);

  import_problems_->setReadOnly(true);
  import_problems_->setTabChangesFocus(true);
  import_problems_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Zero means no limit, so a long list of bad lines is kept whole.
  import_problems_->setMaximumBlockCount(0);
  problems_caption_ = NewCaption(kProblems, import_problems_, this);
  import_problems_->hide();
  problems_caption_->hide();

  auto* actions = new QHBoxLayout;
  actions->setSpacing(kWindow.spacing);
  actions->addWidget(NewCaption(kNewDate, new_date_, this));
  actions->addWidget(new_date_);
  for (ColorButton* made : {set_date_button_, delete_button_, undo_button_, use_again_button_,
                            export_button_, import_button_}) {
    actions->addWidget(made);
  }
  actions->addStretch(1);
  actions->addWidget(close_button_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kWindow.margin, kWindow.margin, kWindow.margin, kWindow.margin);
  layout->setSpacing(kWindow.spacing);
  layout->addLayout(filters);
  layout->addWidget(trips_caption);
  layout->addWidget(table_, kWindow.table_stretch);
  layout->addWidget(summary_caption);
  layout->addWidget(summary_);
  layout->addLayout(plots, kWindow.plot_stretch);
  layout->addWidget(problems_caption_);
  layout->addWidget(import_problems_);
  layout->addLayout(actions);
  layout->addWidget(status_);

  // Connected after the controls are made and filled. Adding the first vehicle already changes the
  // list's current index, which would run FilterChanged while the window is still half built.
  connect(vehicle_list_, &QComboBox::currentIndexChanged, this, &HistoryWindow::FilterChanged);
  connect(from_check_, &QCheckBox::toggled, this, &HistoryWindow::FilterChanged);
  connect(to_check_, &QCheckBox::toggled, this, &HistoryWindow::FilterChanged);
  // A date changed by the user sets its end of the range.
  connect(from_date_, &QDateEdit::userDateChanged, this, [this] {
    if (from_check_->isChecked()) {
      FilterChanged();
    } else {
      // Ticking the box filters by itself, through its toggled signal; calling FilterChanged here
      // as well would do the work twice.
      from_check_->setChecked(true);
    }
  });
  connect(to_date_, &QDateEdit::userDateChanged, this, [this] {
    if (to_check_->isChecked()) {
      FilterChanged();
    } else {
      to_check_->setChecked(true);
    }
  });
  // activated is sent for the user's choices and not for changes made by code, so ShowHeaders can
  // empty and refill the list without starting a sort.
  connect(sort_list_, &QComboBox::activated, this, &HistoryWindow::SortChosen);
  connect(descending_check_, &QCheckBox::toggled, this, &HistoryWindow::SortChosen);
  connect(table_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
          &HistoryWindow::HeaderSorted);
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &HistoryWindow::SelectionChanged);
  // A sort resets the model: the trips selected stay selected.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    // Taken while the old rows are still in place; once the model has changed, a row number would
    // point at a different trip.
    kept_ids_ = SelectedIds();
    const QModelIndex current = table_->currentIndex();
    // With no current cell the id is 0, and Select then settles on the first selected row or, with
    // none selected, on the row kept below.
    kept_current_ = current.isValid() ? model_->Trips()[std::size_t(current.row())].id : 0;
    kept_row_ = current.isValid() ? current.row() : 0;
  });
  // Connected after setModel, so that the view and its selection model, which clear themselves on
  // the same signal, have done so by the time this puts the selection back.
  connect(model_, &QAbstractItemModel::modelReset, this,
          [this] { Select(kept_ids_, kept_current_, kept_row_); });
  connect(set_date_button_, &ColorButton::OnClick, this, &HistoryWindow::SetDateClicked);
  connect(delete_button_, &ColorButton::OnClick, this, &HistoryWindow::DeleteClicked);
  connect(undo_button_, &ColorButton::OnClick, this, &HistoryWindow::UndoClicked);
  connect(use_again_button_, &ColorButton::OnClick, this, &HistoryWindow::UseAgainClicked);
  connect(export_button_, &ColorButton::OnClick, this, &HistoryWindow::ExportClicked);
  connect(import_button_, &ColorButton::OnClick, this, &HistoryWindow::ImportClicked);
  connect(close_button_, &ColorButton::OnClick, this, &QWidget::close);
}

void HistoryWindow::SetTabOrder() {
  QWidget* const order[] = {
      vehicle_list_, from_check_,       from_date_,     to_check_,        to_date_,
      sort_list_,    descending_check_, table_,         summary_,         economy_plot_,
      saving_plot_,  import_problems_,  new_date_,      set_date_button_, delete_button_,
      undo_button_,  use_again_button_, export_button_, import_button_,   close_button_};
  // setTabOrder links one pair at a time, so the 20 controls take 19 calls, each starting from the
  // control where the last one ended. The import problems keep their place in the chain while
  // hidden, and Tab passes over them.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    setTabOrder(order[i], order[i + 1]);
  }
}

void HistoryWindow::AddShortcuts() {
  const std::pair<const ButtonRow*, ColorButton*> keyed[] = {
      {&kDelete, delete_button_}, {&kUndo, undo_button_},     {&kUseAgain, use_again_button_},
      {&kExport, export_button_}, {&kImport, import_button_}, {&kClose, close_button_},
  };
  for (const auto& [row, target] : keyed) {
    const QKeySequence keys(Text(row->keys), QKeySequence::PortableText);
    // Delete acts in the table alone: in a date box it deletes a digit.
    QWidget* scope = row == &kDelete ? static_cast<QWidget*>(table_) : this;
    auto* shortcut = new QShortcut(keys, scope);
    shortcut->setContext(row == &kDelete ? Qt::WidgetShortcut : Qt::WindowShortcut);
    // The key goes through the button's own click, so mouse and keyboard share one path, and a key
    // does nothing while its button is disabled.
    connect(shortcut, &QShortcut::activated, target, [target] {
      if (target->isEnabled()) target->click();
    });
    DescribeKeys(*target, keys.toString(QKeySequence::NativeText) + QLatin1Char('.'));
  }
  DescribeAccessKeys(*this);
}

void HistoryWindow::SetExportPathQuestion(PathQuestion ask) {
  export_path_question_ = std::move(ask);
}

void HistoryWindow::SetImportPathQuestion(PathQuestion ask) {
  import_path_question_ = std::move(ask);
}

// Reads the settings and the log again on each call, so a window made earlier shows what has
// changed since.
void HistoryWindow::ShowFresh() {
  ShowSettings();
  Reload();
  show();
  raise();
  activateWindow();
}

void HistoryWindow::Reload() {
  // When the log cannot be read, Load has already told the user and left all_trips_ as it was, so
  // the trips of the last good load are shown again.
  if (Load()) FillVehicles();
  ShowTrips(SelectedIds());
}

bool HistoryWindow::Load() {
  auto loaded = log_.LoadAll();
  if (!Reported(loaded.outcome)) return false;
  all_trips_ = std::move(loaded.value);
  return true;
}

int HistoryWindow::GallonKind() const {
  // The settings' 0 is the UK gallon and any other number the US one. The rest of the window uses
  // TripLog's constants, not the stored number.
  return settings_.Record().GallonKind == 0 ? TripLog::kUkGallon : TripLog::kUsGallon;
}

// A name of blanks alone comes out empty, and the summary and the saving plot then leave the
// currency out.
QString HistoryWindow::Currency() const {
  return QString::fromStdString(settings_.Record().CurrencyName.Text()).trimmed();
}

void HistoryWindow::ShowSettings() {
  model_->SetGallonKind(GallonKind());
  ShowHeaders();
  ShowSummary();
  ShowPlots();
}

void HistoryWindow::ShowHeaders() {
  const QFontMetrics metrics = table_->fontMetrics();
  const QFontMetrics header_metrics = table_->horizontalHeader()->fontMetrics();
  table_->verticalHeader()->setDefaultSectionSize(metrics.height() + kWindow.row_padding);
  // Kept across clear(), because the list is refilled whenever the headers may have changed. It is
  // -1 on the first call, when the list is still empty, and the model's sort column is used
  // instead.
  const int chosen = sort_list_->currentIndex();
  sort_list_->clear();
  for (int column = 0; column < model_->columnCount(); ++column) {
    const QString header = HistoryTableModel::Header(column, GallonKind());
    sort_list_->addItem(header);
    // The wider of the header and the widest text the column expects, plus the padding: a header
    // of 80 pixels over a text of 95 gives 95 + 16 = 111. No trip is measured, so the cost does
    // not grow with the log.
    const int width = std::max(header_metrics.horizontalAdvance(header),
                               metrics.horizontalAdvance(HistoryTableModel::WidestText(column)));
    table_->horizontalHeader()->resizeSection(column, width + kWindow.column_padding);
  }
  sort_list_->setCurrentIndex(chosen >= 0 ? chosen : model_->SortColumn());
  // Comes after the list's index is set: if this changes the tick, SortChosen runs at once and
  // reads that index. On the first call it asks for the order the model already has, so the rows
  // stay where they are.
  descending_check_->setChecked(model_->SortOrder() == Qt::DescendingOrder);
}

void HistoryWindow::FillVehicles() {
  // The "All vehicles" item carries no data, so an invalid value here means that no vehicle is
  // chosen. ShowTrips tells the two apart in the same way.
  const QVariant chosen = vehicle_list_->currentData();
  std::set<std::string> names;
  for (const LoggedTrip& trip : all_trips_) names.insert(trip.vehicle);
  // The vehicle chosen stays a choice while its trips are gone, so that the
  // filter does not change under the user.
  if (chosen.isValid()) names.insert(chosen.toByteArray().toStdString());
  // Clearing and refilling moves the current index, and each move would filter the table anew. The
  // callers run ShowTrips themselves once this returns.
  const QSignalBlocker quiet(vehicle_list_);
  vehicle_list_->clear();
  vehicle_list_->addItem(Text(kAllVehicles));
  for (const std::string& name : names) {
    // The item shows readable text but carries the name's own bytes, so the filter compares
    // exactly what the log holds, even for a name that would not survive the conversion to QString
    // and back.
    vehicle_list_->addItem(QString::fromStdString(name), QByteArray::fromStdString(name));
  }
  vehicle_list_->setCurrentIndex(chosen.isValid() ? vehicle_list_->findData(chosen) : 0);

  // An open end of the range starts from the log's own first or last day.
  if (all_trips_.empty()) return;
  // The list is not empty here, so both iterators point at a trip and may be read.
  const auto [first, last] = std::minmax_element(all_trips_.begin(), all_trips_.end(),
                                                 [](const LoggedTrip& a, const LoggedTrip& b) {
                                                   return TripLog::CompareDates(a.date, b.date) < 0;
                                                 });
  if (!from_check_->isChecked()) {
    // Without the blocker the new date would count as the user's: its handler would tick From and
    // close an end of the range that is meant to stay open.
    const QSignalBlocker quiet_from(from_date_);
    from_date_->setDate(ToQDate(first->date));
  }
  if (!to_check_->isChecked()) {
    const QSignalBlocker quiet_to(to_date_);
    to_date_->setDate(ToQDate(last->date));
  }
}

// Column widths are measured in the font, and figures are written in the locale's form, so a
// change of either means measuring and writing them again.
void HistoryWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange) {
    ShowHeaders();
    ShowSummary();
  }
}

void HistoryWindow::FilterChanged() {
  ShowTrips(SelectedIds());
}

// The path from all_trips_ to everything on screen. Callers bring all_trips_ and undo_ up to date
// first, then name the trips to select. A trip that the filter leaves out is not selected, even if
// its id is given.
void HistoryWindow::ShowTrips(const std::vector<std::int64_t>& selected_ids) {
  TripLog::TripFilter filter;
  const QVariant vehicle = vehicle_list_->currentData();
  if (vehicle.isValid()) filter.vehicle = vehicle.toByteArray().toStdString();
  // An end of the range is set only when its box is ticked; left unset, it does not limit the
  // trips.
  if (from_check_->isChecked()) filter.from = FromQDate(from_date_->date());
  if (to_check_->isChecked()) filter.to = FromQDate(to_date_->date());
  // Read before SetTrips replaces the rows. After the trip in row 5 is deleted, row 5 of the new
  // list becomes current, or the last row if the list is now shorter.
  const int row = table_->currentIndex().isValid() ? table_->currentIndex().row() : 0;
  model_->SetTrips(TripLog::Filtered(all_trips_, filter));
  // The reset in SetTrips has already put the former selection back through the modelReset
  // handler. This replaces it with the one the caller asked for, which is empty after a deletion.
  Select(selected_ids, selected_ids.empty() ? 0 : selected_ids.front(), row);
  ShowSummary();
  ShowPlots();
  EnableActions();
}

// Walks the rows once and joins neighbouring wanted rows into one range, so a long selection stays
// a short list of ranges. Wanted trips in rows 2, 3, 4 and 7 give two ranges, 2 to 4 and 7 to 7.
// An id that is not in the table is passed over.
void HistoryWindow::Select(const std::vector<std::int64_t>& ids, std::int64_t current_id,
                           int fallback_row) {
  const std::unordered_set<std::int64_t> wanted(ids.begin(), ids.end());
  const std::vector<LoggedTrip>& trips = model_->Trips();
  QItemSelection selection;
  int current_row = -1;
  const int last_column = model_->columnCount() - 1;
  for (int row = 0; row < static_cast<int>(trips.size());) {
    if (wanted.count(trips[std::size_t(row)].id) == 0) {
      ++row;
      continue;
    }
    const int start = row;
    while (row < static_cast<int>(trips.size()) && wanted.count(trips[std::size_t(row)].id) != 0) {
      // The first wanted row becomes current, and a later row takes over only if it holds
      // current_id.
      if (trips[std::size_t(row)].id == current_id || current_row < 0) current_row = row;
      ++row;
    }
    // Row is already one past the run here, hence row - 1. The range reaches to the last column so
    // that whole rows are selected.
    selection.select(model_->index(start, 0), model_->index(row - 1, last_column));
  }
  QItemSelectionModel* selected = table_->selectionModel();
  selected->select(selection, QItemSelectionModel::ClearAndSelect);
  // Leaves after the old selection is cleared but before the clamp below, whose upper bound would
  // be -1 for an empty table.
  if (trips.empty()) return;
  if (current_row < 0)
    current_row = std::clamp(fallback_row, 0, static_cast<int>(trips.size()) - 1);
  const QModelIndex current = model_->index(current_row, 0);
  // NoUpdate moves the current cell without touching the selection just made.
  selected->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  table_->scrollTo(current);
}

// Sums up the trips in the model, that is, those the filter lets through and not the whole log. It
// has to run again whenever the trips, the gallon kind, the currency or the locale changes.
void HistoryWindow::ShowSummary() {
  const TripLog::TripSummary summary = TripLog::Summarise(model_->Trips(), GallonKind());
  const QString currency = Currency();
  const auto money = [&](double value) {
    return currency.isEmpty() ? Figure(value, 2) : Figure(value, 2) + QLatin1Char(' ') + currency;
  };
  const QString count = summary.count == 1
                            ? Text(kOneTrip)
                            : Text(kTripCount).arg(QLocale().toString(qulonglong(summary.count)));
  // Without fuel there is no economy to state, so the word "none" stands in for both figures.
  const QString economy =
      summary.litres == 0
          ? Text(kNoEconomy)
          : Text(kEconomyText)
                .arg(Figure(summary.miles_per_gallon, 2),
                     HistoryTableModel::Header(HistoryTableModel::kMpgColumn, GallonKind()),
                     Figure(summary.litres_per_100_km, 2));
  // All six texts go in with a single call to arg, which fills the markers in one pass. In a chain
  // of calls, a currency name containing something like "%1" would itself be taken for a marker.
  const QString text = Text(kSummaryText)
                           .arg(count, Figure(summary.miles, 1), Figure(summary.litres, 2),
                                money(summary.cost), economy, money(summary.saving));
  summary_->setText(text);
  // Read whole, as it is drawn.
  summary_->setAccessibleName(Text(kSummary.name) + QStringLiteral(": ") +
                              QString(text).replace(QLatin1Char('\n'), QStringLiteral(". ")));
}

void HistoryWindow::ShowPlots() {
  const int kind = GallonKind();
  const TripLog::EconomyUnit unit = kind == TripLog::kUsGallon
                                        ? TripLog::EconomyUnit::MilesPerGallonUs
                                        : TripLog::EconomyUnit::MilesPerGallonUk;
  // The plot's unit is the MPG column's header, so the plot and the table name the same gallon.
  economy_plot_->SetSeries(TripLog::EconomySeries(model_->Trips(), unit),
                           HistoryTableModel::Header(HistoryTableModel::kMpgColumn, kind));
  const QString currency = Currency();
  saving_plot_->SetSeries(
      TripLog::SavingSeries(model_->Trips()),
      currency.isEmpty() ? Text(kSavingUnit)
                         : Text(kSavingUnit) + QStringLiteral(" (") + currency + QLatin1Char(')'));
}

void HistoryWindow::SortChosen() {
  const int column = sort_list_->currentIndex();
  if (column < 0) return;
  // Moves the header's sort indicator as well as sorting the model. The indicator's signal then
  // reaches HeaderSorted, which writes the same choice back to the controls with their signals
  // blocked, and the round ends there.
  table_->sortByColumn(column,
                       descending_check_->isChecked() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void HistoryWindow::HeaderSorted(int section, Qt::SortOrder order) {
  const QSignalBlocker quiet_list(sort_list_);
  // Without this, changing the tick would run SortChosen in the middle of a header click and start
  // another sort.
  const QSignalBlocker quiet_check(descending_check_);
  sort_list_->setCurrentIndex(section);
  descending_check_->setChecked(order == Qt::DescendingOrder);
}

void HistoryWindow::SelectionChanged() {
  EnableActions();
  // The new date starts from the one trip's own.
  const std::vector<int> rows = SelectedRows();
  // With no trip or several selected, the box keeps the date it had.
  if (rows.size() == 1) {
    new_date_->setDate(ToQDate(model_->Trips()[std::size_t(rows.front())].date));
  }
}

void HistoryWindow::EnableActions() {
  const std::size_t selected = SelectedRows().size();
  set_date_button_->setEnabled(selected == 1);
  use_again_button_->setEnabled(selected == 1);
  delete_button_->setEnabled(selected > 0);
  // ShowTrips is what brings this up to date after a change, so a step has to be pushed to or
  // popped from undo_ before ShowTrips is called.
  undo_button_->setEnabled(!undo_.empty());
}

std::vector<int> HistoryWindow::SelectedRows() const {
  // From the selection's ranges: a list of every selected cell, as
  // selectedRows() builds it, is slow for a long selection.
  std::vector<int> rows;
  const int count = model_->rowCount();
  for (const QItemSelectionRange& range : table_->selectionModel()->selection()) {
    // Held below the row count, so that a range left over from a longer table cannot lead its
    // callers past the end of the trips.
    for (int row = range.top(); row <= range.bottom() && row < count; ++row) rows.push_back(row);
  }
  // The ranges come in the order they were selected and may overlap. Sorting and removing repeats
  // gives each row once, from the top of the table down, which SelectedIds and SelectedTrips pass
  // on.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

std::vector<std::int64_t> HistoryWindow::SelectedIds() const {
  std::vector<std::int64_t> ids;
  for (int row : SelectedRows()) ids.push_back(model_->Trips()[std::size_t(row)].id);
  return ids;
}

std::vector<LoggedTrip> HistoryWindow::SelectedTrips() const {
  std::vector<LoggedTrip> trips;
  for (int row : SelectedRows()) trips.push_back(model_->Trips()[std::size_t(row)]);
  return trips;
}

// Returns true when the step succeeded and otherwise shows its message, so callers can simply
// leave on false. The message is split at its first line break into the notice's two lines;
// without a break all of it goes on the first line and the second is empty.
bool HistoryWindow::Reported(const TripLog::LogOutcome& outcome) {
  if (outcome.ok()) return true;
  const std::string& message = outcome.message;
  const std::size_t end = message.find('\n');
  messages_.ShowNotice(message.substr(0, end),
                       end == std::string::npos ? std::string() : message.substr(end + 1));
  return false;
}

void HistoryWindow::Announce(const QString& text) {
  status_->setText(text);
  notice_->Say(text);
}

void HistoryWindow::SetDateClicked() {
  const std::vector<LoggedTrip> trips = SelectedTrips();
  if (trips.size() != 1) return;
  const LoggedTrip& trip = trips.front();
  const Runtime::Date date = FromQDate(new_date_->date());
  const TripLog::LogResult<bool> set = log_.SetDate(trip.id, date);
  if (!Reported(set.outcome)) return;
  // The log gave no error but had no such trip. The list in memory is out of date, so it is read
  // again and no undo step is recorded.
  if (!set.value) {
    messages_.ShowNotice(kTripGone1, kTripGone2);
    Reload();
    return;
  }
  Change change;
  change.kind = Change::Kind::Dated;
  change.id = trip.id;
  // The selected trips were copied before the change, so this is still the old date, the one Undo
  // has to put back.
  change.date = trip.date;
  undo_.push_back(std::move(change));
  for (LoggedTrip& kept : all_trips_) {
    if (kept.id == trip.id) kept.date = date;
  }
  // The trip stays selected if it is still shown; a new date outside From and To takes it out of
  // the table.
  ShowTrips({trip.id});
  Announce(Text(kDateSet).arg(QLocale().toString(new_date_->date(), QLocale::ShortFormat)));
}

void HistoryWindow::DeleteClicked() {
  const std::vector<std::int64_t> ids = SelectedIds();
  if (ids.empty()) return;
  TripLog::LogResult<std::vector<LoggedTrip>> deleted = log_.Delete(ids);
  if (!Reported(deleted.outcome)) return;
  const std::unordered_set<std::int64_t> gone(ids.begin(), ids.end());
  // Drops every id that was asked for, including one the log no longer had, so that no deleted
  // trip stays on screen.
  std::erase_if(all_trips_, [&](const LoggedTrip& trip) { return gone.count(trip.id) != 0; });
  // If the log gave no trips back there is nothing to restore, and no undo step is pushed.
  if (!deleted.value.empty()) {
    Change change;
    change.kind = Change::Kind::Deleted;
    change.trips = std::move(deleted.value);
    undo_.push_back(std::move(change));
  }
  FillVehicles();
  ShowTrips({});
  Announce(ids.size() == 1 ? Text(kDeletedOne)
                           : Text(kDeleted).arg(QLocale().toString(qulonglong(ids.size()))));
}

void HistoryWindow::UndoClicked() {
  if (undo_.empty()) return;
  // A reference into undo_, valid until the pop_back below. The step is popped only once the log
  // has taken the reversal; each failure returns before that, so the step stays and can be tried
  // again.
  const Change& change = undo_.back();
  std::vector<std::int64_t> touched;
  switch (change.kind) {
    case Change::Kind::Dated: {
      const TripLog::LogResult<bool> set = log_.SetDate(change.id, change.date);
      if (!Reported(set.outcome)) return;
      // The user is told, but the step is still removed from the list below, so the steps before
      // it can be reached.
      if (!set.value) messages_.ShowNotice(kTripGone1, kTripGone2);
      for (LoggedTrip& kept : all_trips_) {
        if (kept.id == change.id) kept.date = change.date;
      }
      touched = {change.id};
      break;
    }
    case Change::Kind::Deleted: {
      // The trips go back to the log before the list in memory is touched, so a failure here
      // leaves the table as it was.
      if (!Reported(log_.Restore(change.trips))) return;
      std::unordered_set<std::int64_t> present;
      for (const LoggedTrip& trip : all_trips_) present.insert(trip.id);
      for (const LoggedTrip& trip : change.trips) {
        // One the log has already is left as the log has it.
        if (present.insert(trip.id).second) all_trips_.push_back(trip);
        touched.push_back(trip.id);
      }
      break;
    }
    case Change::Kind::Imported: {
      // The trips added by the import go out again by their ids. Nothing is left to select, so
      // touched stays empty.
      if (!Reported(log_.Delete(change.ids).outcome)) return;
      const std::unordered_set<std::int64_t> gone(change.ids.begin(), change.ids.end());
      std::erase_if(all_trips_, [&](const LoggedTrip& trip) { return gone.count(trip.id) != 0; });
      break;
    }
  }
  undo_.pop_back();
  FillVehicles();
  ShowTrips(touched);
  Announce(Text(kUndone));
}

void HistoryWindow::UseAgainClicked() {
  const std::vector<LoggedTrip> trips = SelectedTrips();
  if (trips.size() == 1) emit useAgainRequested(trips.front());
}

void HistoryWindow::ExportClicked() {
  const QString path = export_path_question_(this);
  if (path.isEmpty()) return;
  // The model's list, so the file holds the trips the filter lets through, in the order the table
  // shows them.
  const std::vector<LoggedTrip>& trips = model_->Trips();
  // encodeName turns the path into the bytes the file system uses for names, which need not be the
  // same as UTF-8.
  if (!Reported(TripLog::WriteCsvFile(QFile::encodeName(path).toStdString(), trips))) return;
  Announce(Text(kExported).arg(QLocale().toString(qulonglong(trips.size())), path));
}

// Takes the whole file or nothing: a single bad line ends the import before the log is touched.
// Each check that fails shows a notice and returns, leaving the log, all_trips_ and undo_
// unchanged.
void HistoryWindow::ImportClicked() {
  const QString path = import_path_question_(this);
  if (path.isEmpty()) return;
  const QString name = QFileInfo(path).fileName();
  const QString unreadable = Text(kUnreadable1).arg(path);
  const QFileInfo info(path);
  // Asked before opening, because opening a named pipe would wait for a writer and hang the
  // window. A missing file passes this test, and the failed open below gives the reason.
  if (info.exists() && !info.isFile()) {
    messages_.ShowNotice(unreadable.toStdString(), kNotAFile);
    return;
  }
  if (info.size() > kMaxImportBytes) {
    messages_.ShowNotice(unreadable.toStdString(), kTooLarge);
    return;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    messages_.ShowNotice(unreadable.toStdString(), file.errorString().toStdString());
    return;
  }
  const QByteArray bytes = file.read(kMaxImportBytes + 1);
  // After a failure read still returns the bytes it got so far, so the error has to be asked for;
  // otherwise the first part of a file could be imported as if it were the whole.
  if (file.error() != QFileDevice::NoError) {
    messages_.ShowNotice(unreadable.toStdString(), file.errorString().toStdString());
    return;
  }
  TripLog::CsvImport read =
      TripLog::TripsFromCsv(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  if (!read.errors.empty()) {
    QStringList lines;
    for (const TripLog::CsvError& error : read.errors) {
      lines << Text(kBadLine).arg(error.line).arg(QString::fromStdString(error.why));
    }
    ShowImportProblems(lines.join(QLatin1Char('\n')));
    QString first = lines.front();
    first[0] = first[0].toUpper();
    const QString second =
        lines.size() == 1 ? first : Text(kMoreBadLines).arg(first).arg(lines.size() - 1);
    // Three bad lines are told as the first one and "2 more lines are wrong"; the full list is
    // already in the window behind the notice.
    messages_.ShowNotice(Text(kNothingImported1).arg(name).toStdString(), second.toStdString());
    return;
  }
  // The file was read without errors, so the problems listed for an earlier one are cleared and
  // hidden.
  ShowImportProblems(QString());
  if (read.trips.empty()) {
    messages_.ShowNotice(Text(kNoTrips1).arg(name).toStdString(), kNoTrips2);
    return;
  }
  const TripLog::LogResult<std::vector<std::int64_t>> imported = log_.Import(read.trips);
  if (!Reported(imported.outcome)) return;
  // The new ids are matched to the trips by position. Stopping at the shorter of the two lists
  // keeps both reads within bounds.
  for (std::size_t i = 0; i < read.trips.size() && i < imported.value.size(); ++i) {
    read.trips[i].id = imported.value[i];
    all_trips_.push_back(read.trips[i]);
  }
  Change change;
  change.kind = Change::Kind::Imported;
  change.ids = imported.value;
  undo_.push_back(std::move(change));
  FillVehicles();
  // Selects the new trips, so they can be seen at once among the old ones; those outside the
  // current filter stay hidden.
  ShowTrips(imported.value);
  Announce(Text(kImported).arg(QLocale().toString(qulonglong(imported.value.size())), name));
}

void HistoryWindow::ShowImportProblems(const QString& text) {
  import_problems_->setPlainText(text);
  // The box and its caption are shown and hidden together, so an empty text leaves no caption
  // standing alone.
  import_problems_->setVisible(!text.isEmpty());
  problems_caption_->setVisible(!text.isEmpty());
}
