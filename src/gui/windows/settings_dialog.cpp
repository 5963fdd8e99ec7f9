#include "gui/windows/settings_dialog.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QShortcut>

#include "gui/app/application.h"
#include "gui/app/desktop_services.h"
#include "gui/app/fonts.h"
#include "gui/app/help_desk.h"
#include "gui/buttons/program_button.h"
#include "gui/widgets/accessibility.h"
#include "gui/widgets/bevel.h"
#include "gui/widgets/colors.h"
#include "gui/widgets/palettes.h"
#include "gui/widgets/placement.h"

using Settings::Control;

namespace {

// Layout of the settings dialog, in client pixels.
constexpr QSize kClientSize{444, 304};
constexpr QPoint kDesignedPlace{370, 242};
// Each fixed background with its text colour, so that a dark desktop
// palette changes neither: white captions on the blue, black on the panel
// and on the white boxes.
constexpr ColorPair kWindowColors{8413248, kWhiteColor};
constexpr ColorPair kPanelColors{16773352, kBlackColor};
constexpr ColorPair kBoxColors{kWhiteColor, kBlackColor};
constexpr const char* kCaption = "  Change Default Settings";

struct BevelSpec {
  QRect geometry;
  Bevel::Shape shape;
  bool raised;
};
constexpr BevelSpec kBevels[] = {
    {{8, 52, 428, 213}, Bevel::Shape::Frame, false},     // the settings area
    {{247, 52, 190, 213}, Bevel::Shape::Frame, false},   // warnings and price
    {{248, 173, 189, 15}, Bevel::Shape::TopLine, true},  // above the pump price
};

struct CaptionSpec {
  QRect geometry;
  const char* text;
  bool heading;  // bold 16, else regular 11
};
constexpr CaptionSpec kCaptions[] = {
    {{156, 6, 141, 18}, "Current Program Location", false},
    {{104, 56, 67, 23}, "Settings", true},
    {{308, 56, 80, 23}, "Warnings", true},
    {{46, 82, 51, 18}, "Odometer", false},
    {{156, 82, 72, 18}, "MPG Selector", false},
    {{270, 82, 51, 18}, "Max MPG", false},
    {{364, 82, 49, 18}, "Min MPG", false},
    {{40, 126, 61, 18}, " Fuel Cost 1", false},
    {{160, 126, 58, 18}, "Fuel Cost 2", false},
    {{272, 126, 49, 18}, "Max Cost", false},
    {{364, 126, 45, 18}, "Min Cost", false},
    {{26, 170, 93, 19}, " Tank Size 1 - Ltrs", false},
    {{144, 170, 90, 19}, "Tank Size 2 - Ltrs", false},
    {{300, 178, 97, 18}, "Pump Price", true},
    {{32, 214, 80, 18}, "Vehicle Number", false},
    {{150, 214, 81, 18}, "Metric Currency", false},
    {{308, 214, 81, 18}, "Estimated Price", false},
};

// Every box, list and panel below is named for screen readers by `name`: the
// caption above it, which becomes its label.
constexpr QRect kSettingsPathPanel{8, 24, 428, 24};
constexpr const char* kSettingsPathPanelHint = "Program and Configuration Folder.";
constexpr const char* kSettingsPathPanelName = "Current Program Location";

struct EditSpec {
  Control id;
  QRect geometry;
  int max_length;
  const char* hint;  // nullptr: none shown; screen readers describe the box by its name
  bool numeric;      // SettingsKeyPressed filters its keys
  const char* name;
};
// Tab stops first, in tab order; the rest are reached by the mouse only.
constexpr EditSpec kEdits[] = {
    {Control::MaxMpgBox, {262, 96, 68, 22}, 8, "Maximum MPG Warning", true, "Max MPG"},
    {Control::MinMpgBox, {354, 96, 68, 22}, 8, "Minimum MPG Warning", true, "Min MPG"},
    {Control::MaxCostBox, {262, 140, 68, 22}, 8, "Maximum Fuel Cost Warning", true, "Max Cost"},
    {Control::MinCostBox, {354, 140, 68, 22}, 8, "Minimum Fuel Cost Warning", true, "Min Cost"},
    {Control::PumpPriceBox,
     {296, 228, 94, 22},
     8,
     "Current Commercial Pump Price per Litre.",
     true,
     "Estimated Price"},
    {Control::Tank1SizeBox,
     {24, 184, 94, 22},
     8,
     "Primary Tank Size.",
     true,
     " Tank Size 1 - Ltrs"},
    {Control::Tank2SizeBox, {140, 184, 94, 23}, 8, nullptr, true, "Tank Size 2 - Ltrs"},
    {Control::VehicleNameBox, {24, 228, 94, 23}, 12, nullptr, false, "Vehicle Number"},
    {Control::CurrencyBox, {140, 228, 94, 23}, 12, nullptr, false, "Metric Currency"},
};
constexpr int kTabStops = 5;

enum class ListFont { Window, Arial11 };
struct ListSpec {
  Control id;
  QRect geometry;
  const char* items[2];
  const char* hint;
  ListFont font;
  bool changes_settings;  // ListChanged is its change handler
  const char* name;
};
constexpr ListSpec kLists[] = {
    {Control::DistanceUnitList,
     {24, 96, 94, 21},
     {"  Miles", "  Kilometres"},
     "Miles or Kilometres.",
     ListFont::Window,
     true,
     "Odometer"},
    {Control::GallonKindList,
     {140, 96, 93, 21},
     {"UK Gallons", "US Gallons"},
     "Select US or UK Gallons",
     ListFont::Window,
     false,
     "MPG Selector"},
    {Control::Fuel1CostModeList,
     {24, 140, 94, 22},
     {"Total Fuel Cost", "Cost per Litre"},
     "Total or Per Litre.",
     ListFont::Arial11,
     true,
     " Fuel Cost 1"},
    {Control::Fuel2CostModeList,
     {140, 140, 94, 22},
     {"Total Fuel Cost", "Cost per Litre"},
     "Total or Per Litre.",
     ListFont::Arial11,
     true,
     "Fuel Cost 2"},
};

struct ButtonSpec {
  int left;
  const char* caption;
  const char* hint;  // nullptr: none
  int spacing;
  bool tab_stop;
  const char* glyph;
};
constexpr int kButtonTop = 272;
constexpr QSize kButtonSize{76, 26};
constexpr ButtonSpec kExitButton{10, "Close", nullptr, 12, false, "settings_close"};
constexpr ButtonSpec kSaveButton{186, "Save", "Save Default Values.", 8, true, "settings_save"};
constexpr ButtonSpec kHelpButton{362, "Help", "Display Help.", 4, false, "settings_help"};

QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

ColorButton* MakeButton(QWidget* parent, const ButtonSpec& spec) {
  auto* button =
      MakeProgramButton(parent, QRect(QPoint(spec.left, kButtonTop), kButtonSize),
                        Utf8(spec.caption), UiFont("MS Sans Serif", 11), spec.spacing, spec.glyph);
  if (spec.hint != nullptr) button->setToolTip(Utf8(spec.hint));
  button->setFocusPolicy(spec.tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
  return button;
}

}  // namespace

SettingsDialog::SettingsDialog(DesktopApplication& application, Settings::SettingsStore& store,
                               UserMessages::Messages& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      application_(application),
      messages_(messages),
      editor_(store, messages) {
  setFixedSize(kClientSize);
  move(kDesignedPlace);
  setWindowTitle(Utf8(kCaption));
  SetBackground(this, kWindowColors);
  setFont(UiFont("MS Sans Serif", 11));
  Centring = new DialogCentring(this);

  for (const BevelSpec& spec : kBevels) {
    Place(new Bevel(this, spec.shape, spec.raised), spec.geometry);
  }

  std::map<QString, QLabel*> captions;  // white, as the window's text
  for (const CaptionSpec& spec : kCaptions) {
    auto* label = new QLabel(Utf8(spec.text), this);
    label->setTextFormat(Qt::PlainText);
    label->setFont(UiFont("Arial", spec.heading ? 16 : 11, spec.heading));
    const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    label->setAlignment(align);
    PlaceAutoSized(label, spec.geometry, align);
    captions[label->text()] = label;
  }

  SettingsPathPanel = new PanelLabel(this, kPanelColors);
  Place(SettingsPathPanel, kSettingsPathPanel);
  SettingsPathPanel->setToolTip(Utf8(kSettingsPathPanelHint));
  NameAfterCaption(SettingsPathPanel, kSettingsPathPanelName, captions);
  SettingsPathPanel->setCursor(Qt::WhatsThisCursor);
  controls_[Control::SettingsPathPanel] = SettingsPathPanel;

  QWidget* previous_stop = nullptr;
  for (int i = 0; i < static_cast<int>(std::size(kEdits)); ++i) {
    const EditSpec& spec = kEdits[i];
    QLineEdit* edit = nullptr;
    if (spec.numeric) {
      auto* numeric = new FilteredBox(this);
      numeric->SetKeyPressHandler(
          [this](FilteredBox& box, char32_t& key) { SettingsKeyPressed(box, key); });
      edit = numeric;
    } else {
      edit = new QLineEdit(this);
    }
    Place(edit, spec.geometry);
    edit->setFont(UiFont("Arial", 12, true));
    edit->setMaxLength(spec.max_length);
    SetBoxColors(edit, kBoxColors);
    NameAfterCaption(edit, spec.name, captions);
    if (spec.hint != nullptr) {
      edit->setToolTip(Utf8(spec.hint));
    } else {
      edit->setAccessibleDescription(edit->accessibleName());
    }
    const bool tab_stop = i < kTabStops;
    edit->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
    if (tab_stop && previous_stop != nullptr) setTabOrder(previous_stop, edit);
    if (tab_stop) previous_stop = edit;
    controls_[spec.id] = edit;
  }
  auto numeric = [this](Control c) { return static_cast<FilteredBox*>(controls_[c]); };
  Tank1SizeBox = numeric(Control::Tank1SizeBox);
  Tank2SizeBox = numeric(Control::Tank2SizeBox);
  MaxMpgBox = numeric(Control::MaxMpgBox);
  MinMpgBox = numeric(Control::MinMpgBox);
  MaxCostBox = numeric(Control::MaxCostBox);
  MinCostBox = numeric(Control::MinCostBox);
  PumpPriceBox = numeric(Control::PumpPriceBox);
  VehicleNameBox = static_cast<QLineEdit*>(controls_[Control::VehicleNameBox]);
  CurrencyBox = static_cast<QLineEdit*>(controls_[Control::CurrencyBox]);

  for (const ListSpec& spec : kLists) {
    auto* list = new DropDownList(this);
    Place(list, spec.geometry);
    if (spec.font == ListFont::Arial11) list->setFont(UiFont("Arial", 11));
    list->addItems({Utf8(spec.items[0]), Utf8(spec.items[1])});
    list->setToolTip(Utf8(spec.hint));
    NameAfterCaption(list, spec.name, captions);
    list->setCursor(Qt::PointingHandCursor);
    list->setFocusPolicy(Qt::ClickFocus);
    // Only a pick by the user counts, not PrepareToShow's selection.
    if (spec.changes_settings) {
      connect(list, &QComboBox::activated, this, &SettingsDialog::ListChanged);
    }
    controls_[spec.id] = list;
  }
  DistanceUnitList = static_cast<DropDownList*>(controls_[Control::DistanceUnitList]);
  GallonKindList = static_cast<DropDownList*>(controls_[Control::GallonKindList]);
  Fuel1CostModeList = static_cast<DropDownList*>(controls_[Control::Fuel1CostModeList]);
  Fuel2CostModeList = static_cast<DropDownList*>(controls_[Control::Fuel2CostModeList]);

  ExitButton = MakeButton(this, kExitButton);
  SaveButton = MakeButton(this, kSaveButton);
  HelpButton = MakeButton(this, kHelpButton);
  setTabOrder(previous_stop, SaveButton);
  connect(ExitButton, &ColorButton::OnClick, this, &SettingsDialog::ExitClicked);
  connect(SaveButton, &ColorButton::OnClick, this, &SettingsDialog::SaveClicked);
  connect(HelpButton, &ColorButton::OnClick, this, &SettingsDialog::HelpClicked);
  // F1 opens the help, as the Help button does.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          &SettingsDialog::HelpClicked);

  MaxMpgBox->setFocus(Qt::OtherFocusReason);
}

int SettingsDialog::ShowModal() {
  PrepareToShow();
  return exec();
}

void SettingsDialog::PrepareToShow() {
  Centring->ReferenceForm = application_.MainForm();
  Centring->CenterForm();
  editor_.PrepareToShow(*this);
}

void SettingsDialog::SaveClicked() {
  application_.Guard([this] { editor_.SaveClicked(*this); });
}

void SettingsDialog::ExitClicked() {
  application_.Guard([this] { editor_.ExitClicked(*this); });
  closing_by_exit_ = true;
  close();
  closing_by_exit_ = false;
}

void SettingsDialog::HelpClicked() {
  ShowHelp(messages_);
}

void SettingsDialog::ListChanged() {
  editor_.ListChanged();
}

void SettingsDialog::SettingsKeyPressed(FilteredBox& box, char32_t& key) {
  editor_.KeyPressed(box.text().toStdString(), key);
}

void SettingsDialog::closeEvent(QCloseEvent* event) {
  if (isVisible() && !closing_by_exit_) {
    application_.Guard([this] { editor_.ExitClicked(*this); });
  }
  QDialog::closeEvent(event);
}

void SettingsDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A focused button is pressed by Enter, as by Space.
      if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
      event->accept();
      return;
    case Qt::Key_Escape:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}
