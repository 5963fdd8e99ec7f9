#include "gui/windows/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

#include "core/trip/trip_calculation.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/app/help_desk.h"
#include "gui/app/resource_image.h"
#include "gui/buttons/program_button.h"
#include "gui/widgets/accessibility.h"
#include "gui/widgets/bevel.h"
#include "gui/widgets/colors.h"
#include "gui/widgets/palettes.h"
#include "gui/widgets/placement.h"
#include "gui/windows/centred_position.h"
#include "gui/windows/settings_dialog.h"

using Trip::Control;

namespace {

// Layout of the main window, in client pixels.
constexpr QSize kClientSize{516, 362};
constexpr QPoint kDesignedPlace{281, 204};
// Each fixed background with its text colour, so that a dark desktop
// palette changes neither: white captions on the blue, black figures on the
// panels' light blue and in the white boxes, as in the lists beside them.
constexpr ColorPair kWindowColors{8413248, kWhiteColor};
constexpr ColorPair kPanelColors{16773352, kBlackColor};
constexpr ColorPair kBoxColors{kWhiteColor, kBlackColor};
constexpr const char* kCaption = "Odrey - V 3.00    ";

struct BevelSpec {
  QRect geometry;
  Bevel::Shape shape;
};
constexpr BevelSpec kBevels[] = {
    {{8, 56, 278, 260}, Bevel::Shape::Frame},
    {{148, 56, 10, 260}, Bevel::Shape::LeftLine},
    {{284, 56, 224, 260}, Bevel::Shape::Frame},
};

struct CaptionSpec {
  QRect geometry;
  const char* text;
  int pixel_size;
  bool bold;
  Qt::Alignment align;
};
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr CaptionSpec kCaptions[] = {
    // Headings
    {{44, 64, 70, 18}, "Trip Distance", 11, false, kLeft},
    {{54, 136, 43, 20}, "Fuel 1", 13, true, kLeft},
    {{34, 158, 94, 18}, "Fuel Used 1 - Ltrs", 11, false, kLeft},
    {{48, 204, 61, 18}, "Fuel Cost 1", 11, false, kLeft},
    {{196, 136, 43, 20}, "Fuel 2", 13, true, kLeft},
    {{176, 158, 94, 18}, "Fuel Used 2 - Ltrs", 11, false, kLeft},
    {{190, 204, 63, 18}, "Fuel Cost 2 ", 11, false, kLeft},
    {{372, 64, 49, 20}, "Results", 13, true, kLeft},
    // Labels beside the result panels end at x = 404.
    {{341, 90, 63, 14}, "Miles / Gallon", 11, false, kRight},
    {{350, 114, 54, 14}, "Miles / Litre", 11, false, kRight},
    {{324, 138, 80, 14}, "Kilometres / Litre", 11, false, kRight},
    {{305, 162, 99, 14}, "Fuel Cost / 100 Miles", 11, false, kRight},
    {{305, 186, 99, 14}, "Fuel Cost / 100 Klmtr", 11, false, kRight},
    {{325, 210, 79, 14}, "Max Miles / Tank", 11, false, kRight},
    {{299, 234, 105, 14}, "Max Kilometres / Tank", 11, false, kRight},
    {{312, 258, 92, 14}, "Current Tank Sizes", 11, false, kRight},
    {{358, 282, 48, 14}, "Currency", 11, false, kLeft},
    {{40, 270, 77, 14}, "Total Fuel Cost", 11, false, kLeft},
    {{180, 270, 93, 14}, "Fuel Cost Saving", 11, false, kLeft},
};

// Every box, list and panel below is named for screen readers by `name`: the
// caption beside it, which becomes its label. Where a caption heads a list
// and a box, the box, made first, takes the label.
struct EditSpec {
  Control id;
  QRect geometry;
  int max_length;  // 0: no limit
  const char* hint;
  const char* name;
};
constexpr EditSpec kEdits[] = {
    {Control::DistanceBox, {30, 100, 94, 22}, 7, "Enter Trip Distance", "Trip Distance"},
    {Control::Fuel1LitresBox, {30, 172, 94, 22}, 7, "Fuel 1 Used in Litres.", "Fuel Used 1 - Ltrs"},
    {Control::Fuel1CostBox, {30, 240, 94, 22}, 7, "Fuel 1 Cost in £s", "Fuel Cost 1"},
    {Control::Fuel2LitresBox,
     {172, 172, 94, 23},
     0,
     "Fuel 2 Used in Litres.",
     "Fuel Used 2 - Ltrs"},
    {Control::Fuel2CostBox, {172, 240, 94, 23}, 0, "Fuel 2 Cost in £s", "Fuel Cost 2 "},
};

struct ListSpec {
  Control id;
  QRect geometry;
  const char* items[2];
  const char* hint;
  const char* name;
};
constexpr ListSpec kLists[] = {
    {Control::DistanceUnitList,
     {30, 78, 94, 22},
     {"  Miles", "  Kilometres"},
     "Select Miles or Kilometres.",
     "Trip Distance"},
    {Control::Fuel1CostModeList,
     {30, 218, 94, 22},
     {"Total Fuel Cost", "Cost per Litre"},
     "Total or per Litre - £",
     "Fuel Cost 1"},
    {Control::Fuel2CostModeList,
     {172, 218, 94, 22},
     {"Total Fuel Cost", "Cost per Litre"},
     "Total or per Litre - £",
     "Fuel Cost 2 "},
};

enum class PanelFont { Bold12, Regular11, Window };
struct PanelSpec {
  Control id;
  QRect geometry;
  const char* hint;
  PanelFont font;
  const char* name;  // VehicleNamePanel has no caption: named for what it shows
};
constexpr PanelSpec kPanels[] = {
    {Control::MilesPerGallonPanel,
     {412, 86, 80, 22},
     "Miles per Gallon",
     PanelFont::Bold12,
     "Miles / Gallon"},
    {Control::MilesPerLitrePanel,
     {412, 110, 80, 22},
     "Miles per Litre",
     PanelFont::Bold12,
     "Miles / Litre"},
    {Control::KmPerLitrePanel,
     {412, 134, 80, 22},
     "Kilometers per Litre",
     PanelFont::Bold12,
     "Kilometres / Litre"},
    {Control::CostPer100MilesPanel,
     {412, 158, 80, 22},
     "Fuel Cost per 100 Miles.",
     PanelFont::Bold12,
     "Fuel Cost / 100 Miles"},
    {Control::CostPer100KmPanel,
     {412, 182, 80, 22},
     "Fuel Cost per 100 Kilometres.",
     PanelFont::Bold12,
     "Fuel Cost / 100 Klmtr"},
    {Control::MilesPerTankPanel,
     {412, 206, 80, 22},
     "Maximum Miles per Tank.",
     PanelFont::Bold12,
     "Max Miles / Tank"},
    {Control::KmPerTankPanel,
     {412, 230, 80, 22},
     "Maximum Kilometres per Tank.",
     PanelFont::Bold12,
     "Max Kilometres / Tank"},
    {Control::TankLitresPanel,
     {412, 254, 80, 22},
     "Current Tanks - Litres.",
     PanelFont::Bold12,
     "Current Tank Sizes"},
    {Control::CurrencyPanel,
     {412, 278, 80, 22},
     "Metric Currency",
     PanelFont::Regular11,
     "Currency"},
    {Control::TotalCostPanel,
     {30, 286, 94, 22},
     "Combined Total Cost.",
     PanelFont::Bold12,
     "Total Fuel Cost"},
    {Control::SavingPanel,
     {172, 286, 94, 21},
     "Fuel cost saving using Fuel 2.",
     PanelFont::Bold12,
     "Fuel Cost Saving"},
    {Control::VehicleNamePanel,
     {212, 328, 100, 22},
     "Vehicle Number.",
     PanelFont::Window,
     "Vehicle Number"},
};

struct ButtonSpec {
  QPoint place;
  const char* caption;
  const char* hint;
  const char* font_family;
  int spacing;
  bool tab_stop;
  const char* glyph;
};
constexpr QSize kButtonSize{84, 32};
constexpr ButtonSpec kExitButton{{10, 324}, "&Exit", "Exit Program", "MS Sans Serif",
                                 12,        false,   "main_exit"};
constexpr ButtonSpec kApplyButton{{98, 324}, "&Apply", "Calculate Results", "MS Sans Serif",
                                  4,         true,     "main_apply"};
constexpr ButtonSpec kClipButton{{338, 324},      "&Clip", "Copy Results to Windows Clipboard",
                                 "MS Sans Serif", 8,       false,
                                 "main_clip"};
constexpr ButtonSpec kSetupButton{
    {426, 324}, "Setup", "Change Configuration Data..", "Arial", 4, false, "main_setup"};

constexpr QRect kImage2{144, 18, 345, 28};
constexpr QRect kImage3{184, 68, 65, 65};

QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

ColorButton* MakeButton(QWidget* parent, const ButtonSpec& spec) {
  auto* button = MakeProgramButton(parent, QRect(spec.place, kButtonSize), Utf8(spec.caption),
                                   UiFont(spec.font_family, 11, true), spec.spacing, spec.glyph);
  button->setToolTip(Utf8(spec.hint));
  button->setFocusPolicy(spec.tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
  return button;
}

}  // namespace

MainWindow::MainWindow(DesktopApplication& application, Settings::SettingsStore& settings,
                       UserMessages::Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      application_(application),
      settings_(settings),
      messages_(messages),
      model_(settings, messages) {
  SetAccessibleRole(this, QAccessible::Window);  // a frame, as a main window reads
  setFixedSize(kClientSize);
  move(kDesignedPlace);
  setWindowTitle(Utf8(kCaption));
  SetBackground(this, kWindowColors);
  setFont(UiFont("MS Sans Serif", 11));

  for (const BevelSpec& spec : kBevels) Place(new Bevel(this, spec.shape), spec.geometry);

  TitleBanner = new QLabel(this);
  Place(TitleBanner, kImage2);
  TitleBanner->setPixmap(ResourcePixmap(QStringLiteral(":/pictures/title_banner.png"), "png"));
  FuelGauge = new QLabel(this);
  Place(FuelGauge, kImage3);
  FuelGauge->setPixmap(ResourcePixmap(QStringLiteral(":/pictures/fuel_gauge.png"), "png"));

  std::map<QString, QLabel*> captions;  // white, as the window's text
  for (const CaptionSpec& spec : kCaptions) {
    auto* label = new QLabel(Utf8(spec.text), this);
    label->setTextFormat(Qt::PlainText);
    label->setFont(UiFont("Arial", spec.pixel_size, spec.bold));
    label->setAlignment(spec.align);
    PlaceAutoSized(label, spec.geometry, spec.align);
    captions[label->text()] = label;
  }

  for (const EditSpec& spec : kEdits) {
    auto* edit = new FilteredBox(this);
    Place(edit, spec.geometry);
    edit->setFont(UiFont("Arial", 12, true));
    SetBoxColors(edit, kBoxColors);
    if (spec.max_length > 0) edit->setMaxLength(spec.max_length);
    edit->SetKeyPressHandler(
        [this](FilteredBox& box, char32_t& key) { NumericKeyPressed(box, key); });
    edit->setToolTip(Utf8(spec.hint));
    NameAfterCaption(edit, spec.name, captions);
    controls_[spec.id] = edit;
  }
  DistanceBox = static_cast<FilteredBox*>(controls_[Control::DistanceBox]);
  Fuel1LitresBox = static_cast<FilteredBox*>(controls_[Control::Fuel1LitresBox]);
  Fuel1CostBox = static_cast<FilteredBox*>(controls_[Control::Fuel1CostBox]);
  Fuel2LitresBox = static_cast<FilteredBox*>(controls_[Control::Fuel2LitresBox]);
  Fuel2CostBox = static_cast<FilteredBox*>(controls_[Control::Fuel2CostBox]);

  for (const ListSpec& spec : kLists) {
    auto* list = new DropDownList(this);
    Place(list, spec.geometry);
    list->setFont(UiFont("Arial", 11));
    list->addItems({Utf8(spec.items[0]), Utf8(spec.items[1])});
    list->setToolTip(Utf8(spec.hint));
    NameAfterCaption(list, spec.name, captions);
    list->setCursor(Qt::PointingHandCursor);
    list->setFocusPolicy(Qt::ClickFocus);
    controls_[spec.id] = list;
  }
  DistanceUnitList = static_cast<DropDownList*>(controls_[Control::DistanceUnitList]);
  Fuel1CostModeList = static_cast<DropDownList*>(controls_[Control::Fuel1CostModeList]);
  Fuel2CostModeList = static_cast<DropDownList*>(controls_[Control::Fuel2CostModeList]);

  for (const PanelSpec& spec : kPanels) {
    auto* panel = new PanelLabel(this, kPanelColors);
    Place(panel, spec.geometry);
    panel->setToolTip(Utf8(spec.hint));
    NameAfterCaption(panel, spec.name, captions);
    panel->setCursor(Qt::WhatsThisCursor);
    if (spec.font == PanelFont::Bold12) panel->setFont(UiFont("Arial", 12, true));
    if (spec.font == PanelFont::Regular11) panel->setFont(UiFont("Arial", 11));
    controls_[spec.id] = panel;
  }
  auto panel = [this](Control c) { return static_cast<PanelLabel*>(controls_[c]); };
  MilesPerGallonPanel = panel(Control::MilesPerGallonPanel);
  MilesPerLitrePanel = panel(Control::MilesPerLitrePanel);
  KmPerLitrePanel = panel(Control::KmPerLitrePanel);
  CostPer100MilesPanel = panel(Control::CostPer100MilesPanel);
  CostPer100KmPanel = panel(Control::CostPer100KmPanel);
  MilesPerTankPanel = panel(Control::MilesPerTankPanel);
  KmPerTankPanel = panel(Control::KmPerTankPanel);
  TankLitresPanel = panel(Control::TankLitresPanel);
  CurrencyPanel = panel(Control::CurrencyPanel);
  TotalCostPanel = panel(Control::TotalCostPanel);
  SavingPanel = panel(Control::SavingPanel);
  VehicleNamePanel = panel(Control::VehicleNamePanel);

  ExitButton = MakeButton(this, kExitButton);
  ApplyButton = MakeButton(this, kApplyButton);
  ClipButton = MakeButton(this, kClipButton);
  SetupButton = MakeButton(this, kSetupButton);
  connect(ExitButton, &ColorButton::OnClick, this, &MainWindow::ExitClicked);
  connect(ApplyButton, &ColorButton::OnClick, this, &MainWindow::ApplyClicked);
  connect(ClipButton, &ColorButton::OnClick, this, &MainWindow::ClipClicked);
  connect(SetupButton, &ColorButton::OnClick, this, &MainWindow::SetupClicked);
  // F1 opens the help, as the settings dialog's Help button does.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          [this] { ShowHelp(messages_); });

  // Tab: DistanceBox, Fuel1LitresBox, Fuel1CostBox, Apply, Fuel2LitresBox, Fuel2CostBox, and round
  // again.
  setTabOrder(DistanceBox, Fuel1LitresBox);
  setTabOrder(Fuel1LitresBox, Fuel1CostBox);
  setTabOrder(Fuel1CostBox, ApplyButton);
  setTabOrder(ApplyButton, Fuel2LitresBox);
  setTabOrder(Fuel2LitresBox, Fuel2CostBox);

  // Shown at the centre of the screen; a message at start is centred over it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    const Centring::Position place = Centring::ScreenCenteredPosition(
        {area.left(), area.top(), area.width(), area.height()}, width(), height());
    move(place.left, place.top);
  }
  Initialise();
  DistanceBox->setFocus(Qt::OtherFocusReason);
  application_.SetMainForm(this);
}

MainWindow::~MainWindow() = default;

SettingsDialog& MainWindow::EnsureSettingsDialog() {
  if (!settings_dialog_) {
    settings_dialog_ = std::make_unique<SettingsDialog>(application_, settings_, messages_);
  }
  return *settings_dialog_;
}

void MainWindow::Initialise() {
  model_.Initialise(*this);
}

void MainWindow::ShowSettings() {
  model_.ShowSettings(*this);
}

void MainWindow::ApplyClicked() {
  application_.Guard([this] { model_.ApplyClicked(*this); });
}

void MainWindow::ClipClicked() {
  application_.Guard([this] { model_.ClipClicked(*this, runtime::Now()); });
}

void MainWindow::NumericKeyPressed(FilteredBox& box, char32_t& key) {
  Trip::FilterTripKey(box.text().toStdString(), key);
}

void MainWindow::SetupClicked() {
  EnsureSettingsDialog().ShowModal();
  ShowSettings();
}

void MainWindow::ExitClicked() {
  application_.Terminate();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  application_.Terminate();
  QWidget::closeEvent(event);
}
