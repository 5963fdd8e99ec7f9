#include "gui/windows/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <array>
#include <string>

#include "core/log/log_store.h"
#include "core/log/trip_logging.h"
#include "core/trip/trip_calculation.h"
#include "gui/app/application.h"
#include "gui/app/embedded_pictures.h"
#include "gui/app/fonts.h"
#include "gui/app/help_desk.h"
#include "gui/widgets/accessibility.h"
#include "gui/widgets/colors.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/screen_reader_notice.h"
#include "gui/windows/centred_position.h"
#include "gui/windows/form_builder.h"
#include "gui/windows/history_window.h"
#include "gui/windows/keyboard_navigation.h"
#include "gui/windows/settings_dialog.h"

using Trip::Control;

namespace {

// Layout of the main window, in client pixels.
constexpr WindowLayout kWindow{{516, 362}, {281, 204}, "Odrey - V 3.00    ", kWindowColors};

constexpr BevelLayout kBevels[] = {
    {{8, 56, 278, 260}, Bevel::Shape::Frame},
    {{148, 56, 10, 260}, Bevel::Shape::LeftLine},
    {{284, 56, 224, 260}, Bevel::Shape::Frame},
};

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// Each caption an object of its own, which the controls below point at.
namespace Caption {
// clang-format off
// Headings
constexpr CaptionLayout kTripDistance{{44, 64, 70, 18}, "Trip Distance", 11, false, kLeft};
constexpr CaptionLayout kFuel1{{54, 136, 43, 20}, "Fuel 1", 13, true, kLeft};
constexpr CaptionLayout kFuelUsed1{{34, 158, 94, 18}, "Fuel Used 1 - Ltrs", 11, false, kLeft, "Fuel Used 1 in Litres"};
constexpr CaptionLayout kFuelCost1{{48, 204, 61, 18}, "Fuel Cost 1", 11, false, kLeft};
constexpr CaptionLayout kFuel2{{196, 136, 43, 20}, "Fuel 2", 13, true, kLeft};
constexpr CaptionLayout kFuelUsed2{{176, 158, 94, 18}, "Fuel Used 2 - Ltrs", 11, false, kLeft, "Fuel Used 2 in Litres"};
constexpr CaptionLayout kFuelCost2{{190, 204, 63, 18}, "Fuel Cost 2 ", 11, false, kLeft};
constexpr CaptionLayout kResults{{372, 64, 49, 20}, "Results", 13, true, kLeft};
// Labels beside the result panels end at x = 404.
constexpr CaptionLayout kMilesPerGallon{{341, 90, 63, 14}, "Miles / Gallon", 11, false, kRight, "Miles per Gallon"};
constexpr CaptionLayout kMilesPerLitre{{350, 114, 54, 14}, "Miles / Litre", 11, false, kRight, "Miles per Litre"};
constexpr CaptionLayout kKmPerLitre{{324, 138, 80, 14}, "Kilometres / Litre", 11, false, kRight, "Kilometres per Litre"};
constexpr CaptionLayout kCostPer100Miles{{305, 162, 99, 14}, "Fuel Cost / 100 Miles", 11, false, kRight, "Fuel Cost per 100 Miles"};
constexpr CaptionLayout kCostPer100Km{{305, 186, 99, 14}, "Fuel Cost / 100 Klmtr", 11, false, kRight, "Fuel Cost per 100 Kilometres"};
constexpr CaptionLayout kMilesPerTank{{325, 210, 79, 14}, "Max Miles / Tank", 11, false, kRight, "Maximum Miles per Tank"};
constexpr CaptionLayout kKmPerTank{{299, 234, 105, 14}, "Max Kilometres / Tank", 11, false, kRight, "Maximum Kilometres per Tank"};
constexpr CaptionLayout kTankSizes{{312, 258, 92, 14}, "Current Tank Sizes", 11, false, kRight, "Current Tank Sizes in Litres"};
constexpr CaptionLayout kCurrency{{358, 282, 48, 14}, "Currency", 11, false, kLeft};
constexpr CaptionLayout kTotalFuelCost{{40, 270, 77, 14}, "Total Fuel Cost", 11, false, kLeft};
constexpr CaptionLayout kFuelCostSaving{{180, 270, 93, 14}, "Fuel Cost Saving", 11, false, kLeft};
// clang-format on
}  // namespace Caption

// The captions in the order they are made.
constexpr const CaptionLayout* kCaptions[] = {
    &Caption::kTripDistance,   &Caption::kFuel1,        &Caption::kFuelUsed1,
    &Caption::kFuelCost1,      &Caption::kFuel2,        &Caption::kFuelUsed2,
    &Caption::kFuelCost2,      &Caption::kResults,      &Caption::kMilesPerGallon,
    &Caption::kMilesPerLitre,  &Caption::kKmPerLitre,   &Caption::kCostPer100Miles,
    &Caption::kCostPer100Km,   &Caption::kMilesPerTank, &Caption::kKmPerTank,
    &Caption::kTankSizes,      &Caption::kCurrency,     &Caption::kTotalFuelCost,
    &Caption::kFuelCostSaving,
};

// Every box, list and panel below is named for screen readers after `name`:
// the caption beside it, which becomes its label. Where a caption heads a
// list and a box, the list takes the label (a reader names a list by its
// label alone) and the box is named by what the list chooses (kSpokenChoices).
struct BoxSpec {
  Control id;
  BoxLayout layout;
};
constexpr BoxSpec kBoxes[] = {
    {Control::DistanceBox, {{30, 100, 94, 22}, 7, "Enter Trip Distance", Caption::kTripDistance}},
    {Control::Fuel1LitresBox,
     {{30, 172, 94, 22}, 7, "Fuel 1 Used in Litres.", Caption::kFuelUsed1}},
    {Control::Fuel1CostBox, {{30, 240, 94, 22}, 7, "Fuel 1 Cost in £s", Caption::kFuelCost1}},
    {Control::Fuel2LitresBox,
     {{172, 172, 94, 23}, 0, "Fuel 2 Used in Litres.", Caption::kFuelUsed2}},
    {Control::Fuel2CostBox, {{172, 240, 94, 23}, 0, "Fuel 2 Cost in £s", Caption::kFuelCost2}},
};

// Each list sets the unit or cost mode of the box under it, `box`, whose
// Alt+Down and F4 open it.
struct ListSpec {
  Control id;
  ListLayout layout;
  Control box;
};
constexpr ListSpec kLists[] = {
    {Control::DistanceUnitList,
     {{30, 78, 94, 22},
      {{"  Miles", "  Kilometres"}},
      "Select Miles or Kilometres.",
      Caption::kTripDistance,
      true},
     Control::DistanceBox},
    {Control::Fuel1CostModeList,
     {{30, 218, 94, 22},
      {{"Total Fuel Cost", "Cost per Litre"}},
      "Total or per Litre - £",
      Caption::kFuelCost1,
      true},
     Control::Fuel1CostBox},
    {Control::Fuel2CostModeList,
     {{172, 218, 94, 22},
      {{"Total Fuel Cost", "Cost per Litre"}},
      "Total or per Litre - £",
      Caption::kFuelCost2,
      true},
     Control::Fuel2CostBox},
};

// VehicleNamePanel has no caption on the window: it is named for what it
// shows, and a caption that is heard, never drawn, labels it.
constexpr const char* kVehicleCaption = "Vehicle Number";

struct PanelSpec {
  Control id;
  PanelLayout layout;
  bool spoken_result;  // announced to screen readers after Apply
};
constexpr PanelSpec kPanels[] = {
    {Control::MilesPerGallonPanel,
     {{412, 86, 80, 22}, "Miles per Gallon", Caption::kMilesPerGallon, PanelFont::Bold12},
     true},
    {Control::MilesPerLitrePanel,
     {{412, 110, 80, 22}, "Miles per Litre", Caption::kMilesPerLitre, PanelFont::Bold12},
     true},
    {Control::KmPerLitrePanel,
     {{412, 134, 80, 22}, "Kilometers per Litre", Caption::kKmPerLitre, PanelFont::Bold12},
     true},
    {Control::CostPer100MilesPanel,
     {{412, 158, 80, 22}, "Fuel Cost per 100 Miles.", Caption::kCostPer100Miles, PanelFont::Bold12},
     true},
    {Control::CostPer100KmPanel,
     {{412, 182, 80, 22},
      "Fuel Cost per 100 Kilometres.",
      Caption::kCostPer100Km,
      PanelFont::Bold12},
     true},
    {Control::MilesPerTankPanel,
     {{412, 206, 80, 22}, "Maximum Miles per Tank.", Caption::kMilesPerTank, PanelFont::Bold12},
     true},
    {Control::KmPerTankPanel,
     {{412, 230, 80, 22}, "Maximum Kilometres per Tank.", Caption::kKmPerTank, PanelFont::Bold12},
     true},
    {Control::TankLitresPanel,
     {{412, 254, 80, 22}, "Current Tanks - Litres.", Caption::kTankSizes, PanelFont::Bold12},
     true},
    {Control::CurrencyPanel,
     {{412, 278, 80, 22}, "Metric Currency", Caption::kCurrency, PanelFont::Regular11},
     false},
    {Control::TotalCostPanel,
     {{30, 286, 94, 22}, "Combined Total Cost.", Caption::kTotalFuelCost, PanelFont::Bold12},
     true},
    {Control::SavingPanel,
     {{172, 286, 94, 21},
      "Fuel cost saving using Fuel 2.",
      Caption::kFuelCostSaving,
      PanelFont::Bold12},
     true},
    {Control::VehicleNamePanel,
     {{212, 328, 100, 22}, "Vehicle Number.", Uncaptioned(kVehicleCaption), PanelFont::Window},
     false},
};
static_assert(CaptionsAmong(kBoxes, kCaptions, [](const BoxSpec& s) { return s.layout.name; }));
static_assert(CaptionsAmong(kLists, kCaptions, [](const ListSpec& s) { return s.layout.name; }));
static_assert(CaptionsAmong(kPanels, kCaptions, [](const PanelSpec& s) { return s.layout.name; }));

constexpr QSize kButtonSize{84, 32};
constexpr ButtonLayout kExitButton{{{10, 324}, kButtonSize}, "&Exit",    "Exit Program",
                                   "MS Sans Serif",          true,       12,
                                   Qt::ClickFocus,           "main_exit"};
constexpr ButtonLayout kApplyButton{{{98, 324}, kButtonSize}, "&Apply",    "Calculate Results",
                                    "MS Sans Serif",          true,        4,
                                    Qt::StrongFocus,          "main_apply"};
constexpr ButtonLayout kClipButton{{{338, 324}, kButtonSize},
                                   "&Clip",
                                   "Copy Results to Clipboard",
                                   "MS Sans Serif",
                                   true,
                                   8,
                                   Qt::ClickFocus,
                                   "main_clip"};
constexpr ButtonLayout kSetupButton{{{426, 324}, kButtonSize},
                                    "Setup",
                                    "Change Configuration Data..",
                                    "Arial",
                                    true,
                                    4,
                                    Qt::ClickFocus,
                                    "main_setup"};

// The keys screen readers read in the controls' descriptions, after the
// hints. The buttons' access keys are added from their captions.
constexpr const char* kBoxListKeys = "Alt+Down or F4 opens the list above.";
constexpr const char* kSetupKeys = "Ctrl+Comma.";

// A box under a list is spoken with what the list chooses: "Trip Distance in
// Kilometres", "Fuel Cost 1, per Litre"; with no item chosen, the caption alone.
struct SpokenChoice {
  Control box;
  Control list;
  const CaptionLayout* caption;        // the caption the box and the list share
  std::array<const char*, 2> choices;  // by the list's item
};
constexpr SpokenChoice kSpokenChoices[] = {
    {Control::DistanceBox,
     Control::DistanceUnitList,
     &Caption::kTripDistance,
     {" in Miles", " in Kilometres"}},
    {Control::Fuel1CostBox,
     Control::Fuel1CostModeList,
     &Caption::kFuelCost1,
     {", total", ", per Litre"}},
    {Control::Fuel2CostBox,
     Control::Fuel2CostModeList,
     &Caption::kFuelCost2,
     {", total", ", per Litre"}},
};

// Hints that abbreviate the currency ("Fuel 1 Cost in £s") are spoken with
// the currency the settings name; the drawn hints stay as they are.
struct CurrencyHint {
  Control id;
  const char* with_currency;  // %1: the currency's name
  const char* without;        // when the settings name no currency
  const char* keys;
};
constexpr CurrencyHint kCurrencyHints[] = {
    {Control::Fuel1CostBox, "Fuel 1 Cost in %1.", "Fuel 1 Cost.", kBoxListKeys},
    {Control::Fuel2CostBox, "Fuel 2 Cost in %1.", "Fuel 2 Cost.", kBoxListKeys},
    {Control::Fuel1CostModeList, "Total or per Litre, in %1.", "Total or per Litre.",
     kListOpenKeys},
    {Control::Fuel2CostModeList, "Total or per Litre, in %1.", "Total or per Litre.",
     kListOpenKeys},
};

constexpr QRect kTitleBanner{144, 18, 345, 28};
constexpr QRect kFuelGauge{184, 68, 65, 65};

// The fuel log's keys and its menu. The notice is drawn for a few seconds
// in the empty corner left of the title banner, over nothing else.
constexpr const char* kLogTripCaption = "Log This Trip";
constexpr const char* kHistoryCaption = "Trip History";
// Keys as key codes: no text to parse while the window is made.
constexpr QKeyCombination kLogTripKeys = Qt::CTRL | Qt::Key_L;
constexpr QKeyCombination kHistoryKeys = Qt::CTRL | Qt::Key_H;
constexpr QKeyCombination kMenuKeys[] = {QKeyCombination(Qt::Key_Menu), Qt::SHIFT | Qt::Key_F10};
constexpr QRect kLogNotice{10, 10, 128, 40};

}  // namespace

// Made on the log's first use, so that a user who never logs a trip starts
// and runs the program as before: no file, no window, no widget.
struct MainWindow::FuelLog {
  TripLog::LogStore store;  // "TovyTrips.db" beside the settings file
  TripLog::TripLogging logging;
  std::unique_ptr<HistoryWindow> history;
  PanelLabel* notice = nullptr;  // the main window's child
  QTimer* notice_time = nullptr;
};

MainWindow::MainWindow(DesktopApplication& application, Settings::SettingsStore& settings,
                       UserMessages::Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      application_(application),
      settings_(settings),
      messages_(messages),
      model_(settings, messages) {
  SetAccessibleRole(this, QAccessible::Window);  // a frame, as a main window reads
  FormBuilder build(*this, kWindow);
  build.Bevels(kBevels);

  auto* title_banner = new QLabel(this);
  Place(title_banner, kTitleBanner);
  title_banner->setPixmap(EmbeddedPixmap("pictures/title_banner.png"));
  auto* fuel_gauge = new QLabel(this);
  Place(fuel_gauge, kFuelGauge);
  fuel_gauge->setPixmap(EmbeddedPixmap("pictures/fuel_gauge.png"));

  build.Captions(kCaptions);
  const auto key_pressed = [this](FilteredBox& box, char32_t& key) { NumericKeyPressed(box, key); };
  for (const BoxSpec& spec : kBoxes) {
    controls_[spec.id] = build.NumberBox(spec.layout, kBoxColors, key_pressed,
                                         FilteredBox::RuleOf(Trip::AcceptedTripText));
  }
  for (const ListSpec& spec : kLists) controls_[spec.id] = build.List(spec.layout);
  for (const PanelSpec& spec : kPanels) {
    controls_[spec.id] = build.Panel(spec.layout, kPanelColors);
  }
  exit_button_ = build.Button(kExitButton);
  apply_button_ = build.Button(kApplyButton);
  clip_button_ = build.Button(kClipButton);
  setup_button_ = build.Button(kSetupButton);
  // Heard, never drawn: the vehicle's name has no caption on the window, so
  // screen readers get one; and Apply's results are announced.
  auto* vehicle_caption = new QLabel(Utf8(kVehicleCaption), this);
  vehicle_caption->hide();
  vehicle_caption->setBuddy(controls_[Control::VehicleNamePanel]);
  results_notice_ = new ScreenReaderNotice(this);

  connect(exit_button_, &ColorButton::OnClick, this, &MainWindow::ExitClicked);
  connect(apply_button_, &ColorButton::OnClick, this, &MainWindow::ApplyClicked);
  connect(clip_button_, &ColorButton::OnClick, this, &MainWindow::ClipClicked);
  connect(setup_button_, &ColorButton::OnClick, this, &MainWindow::SetupClicked);
  // F1 opens the help, as the settings dialog's Help button does.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          [this] { ShowHelp(messages_); });
  // Ctrl+, opens the settings, the desktop's usual key for preferences.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), this), &QShortcut::activated, this,
          &MainWindow::SetupClicked);
  // The fuel log's keys: only these shortcuts exist until the log is used.
  // Each an action of the window (its key) and of every panel, whose own
  // menu (Copy) shows them after its own entries.
  log_trip_action_ = new QAction(Utf8(kLogTripCaption), this);
  log_trip_action_->setShortcut(QKeySequence(kLogTripKeys));
  connect(log_trip_action_, &QAction::triggered, this, &MainWindow::LogTripClicked);
  history_action_ = new QAction(Utf8(kHistoryCaption), this);
  history_action_->setShortcut(QKeySequence(kHistoryKeys));
  connect(history_action_, &QAction::triggered, this, &MainWindow::ShowHistory);
  addActions({log_trip_action_, history_action_});
  for (const PanelSpec& spec : kPanels) {
    controls_[spec.id]->addActions({log_trip_action_, history_action_});
  }
  for (const QKeyCombination keys : kMenuKeys) {
    connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, this, [this] {
      QWidget* at = QApplication::focusWidget();
      if (at == nullptr || at->window() != this) at = this;
      // From a box the box's own menu comes too, after the log's actions:
      // the Menu key opened it before the log had a menu.
      ShowLogMenu(at->mapToGlobal(QPoint(at->width() / 2, at->height() / 2)),
                  qobject_cast<QLineEdit*>(at));
    });
  }
  DescribeKeys(*setup_button_, Utf8(kSetupKeys));
  // Every control by keyboard, beside the Tab cycle below.
  AddReadingOrderKeys(*this);
  DescribeAccessKeys(*this);
  for (const ListSpec& spec : kLists) {
    AddListKeys(*controls_[spec.box], *static_cast<DropDownList*>(controls_[spec.id]));
    DescribeKeys(*controls_[spec.box], Utf8(kBoxListKeys));
    DescribeKeys(*controls_[spec.id], Utf8(kListOpenKeys));
  }

  for (const SpokenChoice& spoken : kSpokenChoices) {
    connect(static_cast<QComboBox*>(controls_[spoken.list]), &QComboBox::currentIndexChanged, this,
            &MainWindow::NameForScreenReaders);
  }

  // Tab: DistanceBox, Fuel1LitresBox, Fuel1CostBox, Apply, Fuel2LitresBox, Fuel2CostBox, and round
  // again.
  setTabOrder(controls_[Control::DistanceBox], controls_[Control::Fuel1LitresBox]);
  setTabOrder(controls_[Control::Fuel1LitresBox], controls_[Control::Fuel1CostBox]);
  setTabOrder(controls_[Control::Fuel1CostBox], apply_button_);
  setTabOrder(apply_button_, controls_[Control::Fuel2LitresBox]);
  setTabOrder(controls_[Control::Fuel2LitresBox], controls_[Control::Fuel2CostBox]);

  // Shown at the centre of the screen; a message at start is centred over it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    const Centring::Position place = Centring::ScreenCenteredPosition(
        {area.left(), area.top(), area.width(), area.height()}, width(), height());
    move(place.left, place.top);
  }
  Initialise();
  controls_[Control::DistanceBox]->setFocus(Qt::OtherFocusReason);
  application_.SetMainForm(this);
}

MainWindow::~MainWindow() = default;

SettingsDialog& MainWindow::EnsureSettingsDialog() {
  if (!settings_dialog_) {
    settings_dialog_ = std::make_unique<SettingsDialog>(application_, settings_, messages_);
    // Whatever the dialog left, saved or not, is shown once it has closed.
    connect(settings_dialog_.get(), &SettingsDialog::SettingsClosed, this,
            &MainWindow::ShowSettings);
  }
  return *settings_dialog_;
}

void MainWindow::Initialise() {
  model_.Initialise(*this);
  NameForScreenReaders();
}

void MainWindow::ShowSettings() {
  model_.ShowSettings(*this);
  NameForScreenReaders();
  // The history's gallon kind and currency follow a Save.
  if (fuel_log_ && fuel_log_->history) fuel_log_->history->ShowSettings();
}

MainWindow::FuelLog& MainWindow::EnsureFuelLog() {
  if (!fuel_log_) fuel_log_ = std::make_unique<FuelLog>();
  return *fuel_log_;
}

HistoryWindow* MainWindow::HistoryWindowIfMade() const {
  return fuel_log_ ? fuel_log_->history.get() : nullptr;
}

QLabel* MainWindow::LogNoticeIfMade() const {
  return fuel_log_ ? fuel_log_->notice : nullptr;
}

void MainWindow::LogTripClicked() {
  FuelLog& log = EnsureFuelLog();
  TripLog::LogDecision decision;
  bool decided = false;
  application_.Guard([&] {
    decision = log.logging.LogTrip(model_, settings_.Record(), Runtime::Now(), log.store);
    decided = true;
  });
  if (!decided) return;
  if (decision.verdict == TripLog::LogVerdict::Failed) {
    const std::string& message = decision.outcome.message;
    const std::size_t line_break = message.find('\n');
    messages_.ShowNotice(message.substr(0, line_break),
                         line_break == std::string::npos ? "" : message.substr(line_break + 1));
    return;
  }
  ShowLogNotice(QString::fromStdString(decision.notice));
  if (decision.verdict == TripLog::LogVerdict::Logged && log.history) log.history->Reload();
}

void MainWindow::ShowLogNotice(const QString& text) {
  FuelLog& log = EnsureFuelLog();
  if (log.notice == nullptr) {
    log.notice = new PanelLabel(this, kPanelColors);
    Place(log.notice, kLogNotice);
    log.notice->setFont(UiFont("Arial", 11, true));
    log.notice->setWordWrap(true);
    // Seen, not reached: screen readers hear the notice itself.
    log.notice->setFocusPolicy(Qt::NoFocus);
    log.notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    log.notice_time = new QTimer(log.notice);
    log.notice_time->setSingleShot(true);
    log.notice_time->setInterval(kLogNoticeTime);
    connect(log.notice_time, &QTimer::timeout, log.notice, &QWidget::hide);
  }
  log.notice->setText(text);
  log.notice->show();
  log.notice->raise();
  log.notice_time->start();
  results_notice_->Say(text);
}

void MainWindow::ShowHistory() {
  FuelLog& log = EnsureFuelLog();
  if (!log.history) {
    log.history = std::make_unique<HistoryWindow>(log.store, settings_, messages_);
    connect(log.history.get(), &HistoryWindow::useAgainRequested, this, &MainWindow::UseTripAgain);
  }
  log.history->ShowFresh();
}

void MainWindow::UseTripAgain(const TripLog::LoggedTrip& trip) {
  TripLog::UseAgain(trip, *this);
  // The lists' signals have named the boxes for what they now choose.
  show();
  raise();
  activateWindow();
}

QMenu* MainWindow::ShowLogMenu(const QPoint& global_position, QLineEdit* box) {
  QMenu* menu = box != nullptr ? box->createStandardContextMenu() : new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
  menu->insertActions(first, {log_trip_action_, history_action_});
  if (first != nullptr) menu->insertSeparator(first);
  menu->popup(global_position, log_trip_action_);
  // The first item chosen, so that Enter logs and a screen reader names it.
  menu->setActiveAction(log_trip_action_);
  return menu;
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  // Reached from the background, the captions, the buttons and a panel
  // without a menu of its own; a box, and a panel that offers Copy, show
  // their own menus (the panel's with the log's actions after Copy).
  ShowLogMenu(event->globalPos(), nullptr);
  event->accept();
}

void MainWindow::NameForScreenReaders() {
  for (const SpokenChoice& spoken : kSpokenChoices) {
    const int item = static_cast<const QComboBox*>(controls_[spoken.list])->currentIndex();
    QString name = SpokenWords(*spoken.caption);
    if (item >= 0 && item < static_cast<int>(spoken.choices.size())) {
      name += Utf8(spoken.choices[static_cast<std::size_t>(item)]);
    }
    controls_[spoken.box]->setAccessibleName(name);
  }
  const QString currency = QString::fromStdString(settings_.Record().CurrencyName.Text()).trimmed();
  for (const CurrencyHint& hint : kCurrencyHints) {
    const QString spoken =
        currency.isEmpty() ? Utf8(hint.without) : Utf8(hint.with_currency).arg(currency);
    controls_[hint.id]->setAccessibleDescription(spoken + QLatin1Char(' ') + Utf8(hint.keys));
  }
}

void MainWindow::ApplyClicked() {
  bool worked_out = false;
  application_.Guard([this, &worked_out] { worked_out = model_.ApplyClicked(*this); });
  if (worked_out) results_notice_->Say(ResultsSpoken());
}

QString MainWindow::ResultsSpoken() const {
  QStringList results;
  for (const PanelSpec& spec : kPanels) {
    if (!spec.spoken_result) continue;
    // A panel keeps its caption's spoken words as its name.
    const auto* panel = static_cast<const QLabel*>(controls_.at(spec.id));
    results << panel->accessibleName() + QLatin1Char(' ') + panel->text();
  }
  return results.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void MainWindow::ClipClicked() {
  application_.Guard([this] { model_.ClipClicked(*this, Runtime::Now()); });
}

void MainWindow::NumericKeyPressed(FilteredBox& box, char32_t& key) {
  Trip::FilterTripKey(box.text().toStdString(), key);
}

void MainWindow::SetupClicked() {
  // A press while the dialog is up leaves it as it is; its closing shows
  // the settings (SettingsClosed).
  EnsureSettingsDialog().ShowModal();
}

void MainWindow::ExitClicked() {
  application_.Terminate();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  application_.Terminate();
  QWidget::closeEvent(event);
}
