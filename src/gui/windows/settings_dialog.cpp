#include "gui/windows/settings_dialog.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QShortcut>
#include <QValidator>
#include <algorithm>

#include "core/settings/settings_record.h"
#include "gui/app/application.h"
#include "gui/app/desktop_services.h"
#include "gui/app/help_desk.h"
#include "gui/widgets/colors.h"
#include "gui/widgets/modal_block.h"
#include "gui/windows/form_builder.h"
#include "gui/windows/keyboard_navigation.h"

using Settings::Control;

namespace {

// Layout of the settings dialog, in client pixels.
constexpr WindowLayout kWindow{{444, 304}, {370, 242}, "  Change Default Settings", kWindowColors};

constexpr BevelLayout kBevels[] = {
    {{8, 52, 428, 213}, Bevel::Shape::Frame, false},     // the settings area
    {{247, 52, 190, 213}, Bevel::Shape::Frame, false},   // warnings and price
    {{248, 173, 189, 15}, Bevel::Shape::TopLine, true},  // above the pump price
};

// Headings bold 16, the rest regular 11.
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
// Each caption an object of its own, which the controls below point at.
namespace Caption {
// clang-format off
constexpr CaptionLayout kProgramLocation{{156, 6, 141, 18}, "Current Program Location", 11, false, kLeft};
constexpr CaptionLayout kSettings{{104, 56, 67, 23}, "Settings", 16, true, kLeft};
constexpr CaptionLayout kWarnings{{308, 56, 80, 23}, "Warnings", 16, true, kLeft};
constexpr CaptionLayout kOdometer{{46, 82, 51, 18}, "Odometer", 11, false, kLeft};
constexpr CaptionLayout kMpgSelector{{156, 82, 72, 18}, "MPG Selector", 11, false, kLeft, "Miles per Gallon Selector"};
constexpr CaptionLayout kMaxMpg{{270, 82, 51, 18}, "Max MPG", 11, false, kLeft, "Maximum Miles per Gallon"};
constexpr CaptionLayout kMinMpg{{364, 82, 49, 18}, "Min MPG", 11, false, kLeft, "Minimum Miles per Gallon"};
constexpr CaptionLayout kFuelCost1{{40, 126, 61, 18}, " Fuel Cost 1", 11, false, kLeft};
constexpr CaptionLayout kFuelCost2{{160, 126, 58, 18}, "Fuel Cost 2", 11, false, kLeft};
constexpr CaptionLayout kMaxCost{{272, 126, 49, 18}, "Max Cost", 11, false, kLeft, "Maximum Fuel Cost"};
constexpr CaptionLayout kMinCost{{364, 126, 45, 18}, "Min Cost", 11, false, kLeft, "Minimum Fuel Cost"};
constexpr CaptionLayout kTankSize1{{26, 170, 93, 19}, " Tank Size 1 - Ltrs", 11, false, kLeft, "Tank Size 1 in Litres"};
constexpr CaptionLayout kTankSize2{{144, 170, 90, 19}, "Tank Size 2 - Ltrs", 11, false, kLeft, "Tank Size 2 in Litres"};
constexpr CaptionLayout kPumpPrice{{300, 178, 97, 18}, "Pump Price", 16, true, kLeft};
constexpr CaptionLayout kVehicleNumber{{32, 214, 80, 18}, "Vehicle Number", 11, false, kLeft};
constexpr CaptionLayout kMetricCurrency{{150, 214, 81, 18}, "Metric Currency", 11, false, kLeft};
constexpr CaptionLayout kEstimatedPrice{{308, 214, 81, 18}, "Estimated Price", 11, false, kLeft};
// clang-format on
}  // namespace Caption

// The captions in the order they are made.
constexpr const CaptionLayout* kCaptions[] = {
    &Caption::kProgramLocation, &Caption::kSettings,       &Caption::kWarnings,
    &Caption::kOdometer,        &Caption::kMpgSelector,    &Caption::kMaxMpg,
    &Caption::kMinMpg,          &Caption::kFuelCost1,      &Caption::kFuelCost2,
    &Caption::kMaxCost,         &Caption::kMinCost,        &Caption::kTankSize1,
    &Caption::kTankSize2,       &Caption::kPumpPrice,      &Caption::kVehicleNumber,
    &Caption::kMetricCurrency,  &Caption::kEstimatedPrice,
};

// Every box, list and panel below is named for screen readers by `name`: the
// caption above it, which becomes its label.
constexpr PanelLayout kSettingsPathPanel{{8, 24, 428, 24},
                                         "Program and Configuration Folder.",
                                         Caption::kProgramLocation,
                                         PanelFont::Window};

// A box with no hint shows none; screen readers describe it by its name.
struct BoxSpec {
  Control id;
  BoxLayout layout;
  bool numeric;  // SettingsKeyPressed filters its keys
};
// Tab stops first, in tab order; the rest are reached by the mouse only.
constexpr BoxSpec kBoxes[] = {
    {Control::MaxMpgBox, {{262, 96, 68, 22}, 8, "Maximum MPG Warning", Caption::kMaxMpg}, true},
    {Control::MinMpgBox, {{354, 96, 68, 22}, 8, "Minimum MPG Warning", Caption::kMinMpg}, true},
    {Control::MaxCostBox,
     {{262, 140, 68, 22}, 8, "Maximum Fuel Cost Warning", Caption::kMaxCost},
     true},
    {Control::MinCostBox,
     {{354, 140, 68, 22}, 8, "Minimum Fuel Cost Warning", Caption::kMinCost},
     true},
    {Control::PumpPriceBox,
     {{296, 228, 94, 22}, 8, "Current Commercial Pump Price per Litre.", Caption::kEstimatedPrice},
     true},
    {Control::Tank1SizeBox,
     {{24, 184, 94, 22}, 8, "Primary Tank Size.", Caption::kTankSize1},
     true},
    {Control::Tank2SizeBox, {{140, 184, 94, 23}, 8, nullptr, Caption::kTankSize2}, true},
    // The names' limit is NameValidator's, in composed characters.
    {Control::VehicleNameBox, {{24, 228, 94, 23}, 0, nullptr, Caption::kVehicleNumber}, false},
    {Control::CurrencyBox, {{140, 228, 94, 23}, 0, nullptr, Caption::kMetricCurrency}, false},
};
constexpr int kTabStops = 5;

struct ListSpec {
  Control id;
  ListLayout layout;
};
constexpr ListSpec kLists[] = {
    {Control::DistanceUnitList,
     {{24, 96, 94, 21},
      {{"  Miles", "  Kilometres"}},
      "Miles or Kilometres.",
      Caption::kOdometer,
      false}},
    {Control::GallonKindList,
     {{140, 96, 93, 21},
      {{"UK Gallons", "US Gallons"}},
      "Select US or UK Gallons",
      Caption::kMpgSelector,
      false}},
    {Control::Fuel1CostModeList,
     {{24, 140, 94, 22},
      {{"Total Fuel Cost", "Cost per Litre"}},
      "Total or Per Litre.",
      Caption::kFuelCost1,
      true}},
    {Control::Fuel2CostModeList,
     {{140, 140, 94, 22},
      {{"Total Fuel Cost", "Cost per Litre"}},
      "Total or Per Litre.",
      Caption::kFuelCost2,
      true}},
};
static_assert(CaptionsAmong(std::span(&kSettingsPathPanel, 1), kCaptions,
                            [](const PanelLayout& s) { return s.name; }));
static_assert(CaptionsAmong(kBoxes, kCaptions, [](const BoxSpec& s) { return s.layout.name; }));
static_assert(CaptionsAmong(kLists, kCaptions, [](const ListSpec& s) { return s.layout.name; }));

constexpr int kButtonTop = 272;
constexpr QSize kButtonSize{76, 26};
constexpr ButtonLayout kExitButton{{{10, kButtonTop}, kButtonSize},
                                   "Close",
                                   nullptr,
                                   "MS Sans Serif",
                                   false,
                                   12,
                                   Qt::ClickFocus,
                                   "settings_close"};
constexpr ButtonLayout kSaveButton{{{186, kButtonTop}, kButtonSize},
                                   "Save",
                                   "Save Default Values.",
                                   "MS Sans Serif",
                                   false,
                                   8,
                                   Qt::StrongFocus,
                                   "settings_save"};
constexpr ButtonLayout kHelpButton{{{362, kButtonTop}, kButtonSize},
                                   "Help",
                                   "Display Help.",
                                   "MS Sans Serif",
                                   false,
                                   4,
                                   Qt::ClickFocus,
                                   "settings_help"};

// Heard, never drawn: a save has no other sign that it reached the file.
constexpr const char* kSavedSpoken = "Settings saved.";
// Heard, never drawn: a name box stops at its limit with a beep alone.
constexpr const char* kNameLimitSpoken = "At most 12 characters.";
static_assert(Settings::Name12::kCapacity == 12, "kNameLimitSpoken names the limit");

// Characters as the settings file counts them: code points, a surrogate
// pair being one.
qsizetype CodePoints(QStringView text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++count;
  }
  return count;
}

QString Composed(const QString& text) {
  return text.normalized(QString::NormalizationForm_C);
}

// A name box's limit: its text is kept composed (NFC) and at most
// Name12::kCapacity characters, as the settings file stores it (one byte a
// composed character). A line edit's own maximum length counts UTF-16 units
// before anything is composed: with it, "e" and a combining acute took two
// of the twelve, and the mark after a twelfth letter could not be typed.
// Like that maximum, an insertion (a key, a paste, an input method's text)
// is cut to what fits and the text around it is kept.
class NameValidator : public QValidator {
 public:
  explicit NameValidator(QObject* parent) : QValidator(parent) {}

  State validate(QString& input, int& pos) const override {
    QString text = Composed(input);
    int cursor = static_cast<int>(Composed(input.left(pos)).size());
    if (CodePoints(text) > kCapacity) Fit(input, text, cursor);
    input = text;
    pos = std::min(cursor, static_cast<int>(text.size()));
    accepted_ = text;
    return Acceptable;
  }

 private:
  static constexpr qsizetype kCapacity = Settings::Name12::kCapacity;

  // `input` differs from the text last accepted by what was inserted where
  // the two differ: keeps the most of the inserted code points that fit.
  void Fit(const QString& input, QString& text, int& cursor) const {
    const QString& old = accepted_;
    const qsizetype common = std::min(old.size(), input.size());
    qsizetype head = 0;
    while (head < common && old[head] == input[head]) ++head;
    if (head > 0 && input[head - 1].isHighSurrogate()) --head;
    qsizetype tail = 0;
    while (tail < common - head && old[old.size() - 1 - tail] == input[input.size() - 1 - tail]) {
      ++tail;
    }
    if (tail > 0 && input[input.size() - tail].isLowSurrogate()) --tail;
    const QString before = input.left(head);
    const QString inserted = input.mid(head, input.size() - head - tail);
    const QString after = input.right(tail);
    // What was kept around the insertion fits already unless the text came
    // from elsewhere (set whole): then its first characters are kept.
    text = Composed(before + after);
    cursor = static_cast<int>(Composed(before).size());
    if (CodePoints(text) > kCapacity) {
      text = Composed(input);
      qsizetype end = 0;
      for (qsizetype kept = 0; end < text.size() && kept < kCapacity; ++kept) {
        end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
      }
      text.truncate(end);
      cursor = static_cast<int>(end);
      return;
    }
    // One code point more at a time: a mark that composes with the letter
    // before it adds no character.
    for (qsizetype end = 0; end < inserted.size();) {
      end += inserted[end].isHighSurrogate() && end + 1 < inserted.size() ? 2 : 1;
      const QString typed = Composed(before + inserted.left(end));
      const QString candidate = Composed(typed + after);
      if (CodePoints(candidate) > kCapacity) break;
      text = candidate;
      cursor = static_cast<int>(typed.size());
    }
  }

  // The text as last accepted, which an edit changes.
  mutable QString accepted_;
};

}  // namespace

SettingsDialog::SettingsDialog(DesktopApplication& application, Settings::SettingsStore& store,
                               UserMessages::Messages& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      application_(application),
      messages_(messages),
      editor_(store, messages) {
  InstallModalInputGuard();
  FormBuilder build(*this, kWindow);
  centring_ = new DialogCentring(this);
  build.Bevels(kBevels);
  build.Captions(kCaptions);

  controls_[Control::SettingsPathPanel] = build.Panel(kSettingsPathPanel, kPanelColors);

  const auto key_pressed = [this](FilteredBox& box, char32_t& key) {
    SettingsKeyPressed(box, key);
  };
  QWidget* previous_stop = nullptr;
  for (int i = 0; i < static_cast<int>(std::size(kBoxes)); ++i) {
    const BoxSpec& spec = kBoxes[i];
    QLineEdit* box = spec.numeric
                         ? build.NumberBox(spec.layout, kBoxColors, key_pressed,
                                           FilteredBox::RuleOf(Settings::AcceptedSettingsText))
                         : build.TextBox(spec.layout, kBoxColors);
    if (!spec.numeric) {
      box->setValidator(new NameValidator(box));
      DescribeKeys(*box, Utf8(kNameLimitSpoken));
    }
    // Any change of a box's text counts, whichever way it came: a key, a
    // paste, Delete (which the key handler never sees), a screen reader's
    // edit. PrepareToShow's own texts are forgotten as it clears the flag.
    connect(box, &QLineEdit::textChanged, this, &SettingsDialog::TextChanged);
    const bool tab_stop = i < kTabStops;
    box->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
    if (tab_stop && previous_stop != nullptr) setTabOrder(previous_stop, box);
    if (tab_stop) previous_stop = box;
    controls_[spec.id] = box;
  }
  for (const ListSpec& spec : kLists) {
    DropDownList* list = build.List(spec.layout);
    // Every list is a setting Save stores. Only a pick by the user counts,
    // not PrepareToShow's selection.
    connect(list, &QComboBox::activated, this, &SettingsDialog::ListChanged);
    controls_[spec.id] = list;
  }
  exit_button_ = build.Button(kExitButton);
  save_button_ = build.Button(kSaveButton);
  help_button_ = build.Button(kHelpButton);
  setTabOrder(previous_stop, save_button_);
  saved_notice_ = new ScreenReaderNotice(this);
  connect(exit_button_, &ColorButton::OnClick, this, &SettingsDialog::ExitClicked);
  connect(save_button_, &ColorButton::OnClick, this, &SettingsDialog::SaveClicked);
  connect(help_button_, &ColorButton::OnClick, this, &SettingsDialog::HelpClicked);
  // F1 opens the help, as the Help button does.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          &SettingsDialog::HelpClicked);
  DescribeKeys(*help_button_, QStringLiteral("F1."));
  // Every control by keyboard, beside the Tab cycle above. No box here has
  // a list that sets its unit.
  AddReadingOrderKeys(*this);
  for (const ListSpec& spec : kLists) DescribeKeys(*controls_[spec.id], Utf8(kListOpenKeys));

  controls_[Control::MaxMpgBox]->setFocus(Qt::OtherFocusReason);
}

int SettingsDialog::ShowModal() {
  // Filling it again would throw away what the user has typed.
  if (isVisible()) return kAlreadyShowing;
  // A save announced at an earlier showing would be heard again with it.
  saved_notice_->hide();
  PrepareToShow();
  const int result = exec();
  emit SettingsClosed();
  return result;
}

void SettingsDialog::PrepareToShow() {
  centring_->reference_form = application_.MainForm();
  centring_->CenterForm();
  editor_.PrepareToShow(*this);
}

void SettingsDialog::SaveClicked() {
  bool saved = false;
  application_.Guard([this, &saved] { saved = editor_.SaveClicked(*this); });
  if (saved) saved_notice_->Say(Utf8(kSavedSpoken));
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

void SettingsDialog::TextChanged() {
  editor_.TextChanged();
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
