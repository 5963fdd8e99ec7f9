#include "gui/windows/settings_dialog.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QShortcut>

#include "gui/widgets/colors.h"
#include "gui/buttons/program_button.h"
#include "gui/app/application.h"
#include "gui/app/desktop_services.h"
#include "gui/app/fonts.h"
#include "gui/app/help_desk.h"
#include "core/settings/settings_editing.h"

TOptoForm* OptoForm = nullptr;

TOptoForm* EnsureOptoForm() {
  if (OptoForm == nullptr) OptoForm = new TOptoForm();
  return OptoForm;
}

using Options::Control;

namespace {

// Layout of the settings dialog, in client pixels.
constexpr QSize kClientSize{444, 304};
constexpr QPoint kDesignedPlace{370, 242};
// Each fixed background with its text colour, so that a dark desktop
// palette changes neither: white captions on the blue, black on the panel
// and on the white boxes.
constexpr ColorPair kWindowColors{8413248, clWhite};
constexpr ColorPair kPanelColors{16773352, clBlack};
constexpr ColorPair kBoxColors{clWhite, clBlack};
constexpr const char* kCaption = "  Change Default Settings";

struct BevelSpec {
  QRect geometry;
  Bevel::Shape shape;
  bool raised;
};
constexpr BevelSpec kBevels[] = {
    {{8, 52, 428, 213}, Bevel::Shape::Frame, false},     // Bevel1: the settings area
    {{247, 52, 190, 213}, Bevel::Shape::Frame, false},   // Bevel2: warnings and price
    {{248, 173, 189, 15}, Bevel::Shape::TopLine, true},  // Bevel3: above the pump price
};

struct CaptionSpec {
  QRect geometry;
  const char* text;
  bool heading;  // bold 16, else regular 11
};
constexpr CaptionSpec kCaptions[] = {
    {{156, 6, 141, 18}, "Current Program Location", false},  // Static2
    {{104, 56, 67, 23}, "Settings", true},                   // Static3
    {{308, 56, 80, 23}, "Warnings", true},                   // Static13
    {{46, 82, 51, 18}, "Odometer", false},                   // Static7
    {{156, 82, 72, 18}, "MPG Selector", false},              // Static16
    {{270, 82, 51, 18}, "Max MPG", false},                   // Static5
    {{364, 82, 49, 18}, "Min MPG", false},                   // Static6
    {{40, 126, 61, 18}, " Fuel Cost 1", false},              // Static8
    {{160, 126, 58, 18}, "Fuel Cost 2", false},              // Static9
    {{272, 126, 49, 18}, "Max Cost", false},                 // Static14
    {{364, 126, 45, 18}, "Min Cost", false},                 // Static15
    {{26, 170, 93, 19}, " Tank Size 1 - Ltrs", false},       // Static1
    {{144, 170, 90, 19}, "Tank Size 2 - Ltrs", false},       // Static11
    {{300, 178, 97, 18}, "Pump Price", true},                // Static4
    {{32, 214, 80, 18}, "Vehicle Number", false},            // Static12
    {{150, 214, 81, 18}, "Metric Currency", false},          // Static10
    {{308, 214, 81, 18}, "Estimated Price", false},          // Static17
};

// Every box, list and panel below is named for screen readers by `name`: the
// caption above it, which becomes its label.
constexpr QRect kPanel4{8, 24, 428, 24};
constexpr const char* kPanel4Hint = "Program and Configuration Folder.";
constexpr const char* kPanel4Name = "Current Program Location";

struct EditSpec {
  Control id;
  QRect geometry;
  int max_length;
  const char* hint;  // nullptr: none shown; screen readers describe the box by its name
  bool numeric;      // CheckKeyPress filters its keys
  const char* name;
};
// Tab stops first, in tab order; the rest are reached by the mouse only.
constexpr EditSpec kEdits[] = {
    {Control::MaxiEdit, {262, 96, 68, 22}, 8, "Maximum MPG Warning", true, "Max MPG"},
    {Control::MiniEdit, {354, 96, 68, 22}, 8, "Minimum MPG Warning", true, "Min MPG"},
    {Control::MaxiCost, {262, 140, 68, 22}, 8, "Maximum Fuel Cost Warning", true, "Max Cost"},
    {Control::MiniCost, {354, 140, 68, 22}, 8, "Minimum Fuel Cost Warning", true, "Min Cost"},
    {Control::GasPrice,
     {296, 228, 94, 22},
     8,
     "Current Commercial Pump Price per Litre.",
     true,
     "Estimated Price"},
    {Control::TnkSize1, {24, 184, 94, 22}, 8, "Primary Tank Size.", true, " Tank Size 1 - Ltrs"},
    {Control::TnkSize2, {140, 184, 94, 23}, 8, nullptr, true, "Tank Size 2 - Ltrs"},
    {Control::NameEdit, {24, 228, 94, 23}, 12, nullptr, false, "Vehicle Number"},
    {Control::CrcyEdit, {140, 228, 94, 23}, 12, nullptr, false, "Metric Currency"},
};
constexpr int kTabStops = 5;

enum class ListFont { Window, Arial11 };
struct ListSpec {
  Control id;
  QRect geometry;
  const char* items[2];
  const char* hint;
  ListFont font;
  bool changes_settings;  // DropBoxChange is its change handler
  const char* name;
};
constexpr ListSpec kLists[] = {
    {Control::DistaPik,
     {24, 96, 94, 21},
     {"  Miles", "  Kilometres"},
     "Miles or Kilometres.",
     ListFont::Window,
     true,
     "Odometer"},
    {Control::GalloPik,
     {140, 96, 93, 21},
     {"UK Gallons", "US Gallons"},
     "Select US or UK Gallons",
     ListFont::Window,
     false,
     "MPG Selector"},
    {Control::Cost1Pik,
     {24, 140, 94, 22},
     {"Total Fuel Cost", "Cost per Litre"},
     "Total or Per Litre.",
     ListFont::Arial11,
     true,
     " Fuel Cost 1"},
    {Control::Cost2Pik,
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
constexpr ButtonSpec kExitBtn{10, "Close", nullptr, 12, false, "settings_close"};
constexpr ButtonSpec kSaveBtn{186, "Save", "Save Default Values.", 8, true, "settings_save"};
constexpr ButtonSpec kHelpBtn{362, "Help", "Display Help.", 4, false, "settings_help"};

QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

TBitBtnWithColor* MakeButton(QWidget* parent, const ButtonSpec& spec) {
  auto* button =
      MakeProgramButton(parent, QRect(QPoint(spec.left, kButtonTop), kButtonSize),
                        Utf8(spec.caption), UiFont("MS Sans Serif", 11), spec.spacing, spec.glyph);
  if (spec.hint != nullptr) button->setToolTip(Utf8(spec.hint));
  button->setFocusPolicy(spec.tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
  return button;
}

}  // namespace

TOptoForm::TOptoForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setFixedSize(kClientSize);
  move(kDesignedPlace);
  setWindowTitle(Utf8(kCaption));
  SetBackground(this, kWindowColors);
  setFont(UiFont("MS Sans Serif", 11));
  FormCenter1 = new TFormCenter(this);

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

  Panel4 = new PanelLabel(this, kPanelColors);
  Place(Panel4, kPanel4);
  Panel4->setToolTip(Utf8(kPanel4Hint));
  NameAfterCaption(Panel4, kPanel4Name, captions);
  Panel4->setCursor(Qt::WhatsThisCursor);
  controls_[Control::Panel4] = Panel4;

  QWidget* previous_stop = nullptr;
  for (int i = 0; i < static_cast<int>(std::size(kEdits)); ++i) {
    const EditSpec& spec = kEdits[i];
    QLineEdit* edit = nullptr;
    if (spec.numeric) {
      auto* numeric = new KeyPressEdit(this);
      numeric->SetKeyPressHandler(
          [this](KeyPressEdit& box, char32_t& key) { CheckKeyPress(box, key); });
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
  auto numeric = [this](Control c) { return static_cast<KeyPressEdit*>(controls_[c]); };
  TnkSize1 = numeric(Control::TnkSize1);
  TnkSize2 = numeric(Control::TnkSize2);
  MaxiEdit = numeric(Control::MaxiEdit);
  MiniEdit = numeric(Control::MiniEdit);
  MaxiCost = numeric(Control::MaxiCost);
  MiniCost = numeric(Control::MiniCost);
  GasPrice = numeric(Control::GasPrice);
  NameEdit = static_cast<QLineEdit*>(controls_[Control::NameEdit]);
  CrcyEdit = static_cast<QLineEdit*>(controls_[Control::CrcyEdit]);

  for (const ListSpec& spec : kLists) {
    auto* list = new ListBox(this);
    Place(list, spec.geometry);
    if (spec.font == ListFont::Arial11) list->setFont(UiFont("Arial", 11));
    list->addItems({Utf8(spec.items[0]), Utf8(spec.items[1])});
    list->setToolTip(Utf8(spec.hint));
    NameAfterCaption(list, spec.name, captions);
    list->setCursor(Qt::PointingHandCursor);
    list->setFocusPolicy(Qt::ClickFocus);
    // Only a pick by the user counts, not FormShow's selection.
    if (spec.changes_settings) {
      connect(list, &QComboBox::activated, this, &TOptoForm::DropBoxChange);
    }
    controls_[spec.id] = list;
  }
  DistaPik = static_cast<ListBox*>(controls_[Control::DistaPik]);
  GalloPik = static_cast<ListBox*>(controls_[Control::GalloPik]);
  Cost1Pik = static_cast<ListBox*>(controls_[Control::Cost1Pik]);
  Cost2Pik = static_cast<ListBox*>(controls_[Control::Cost2Pik]);

  ExitBtn = MakeButton(this, kExitBtn);
  SaveBtn = MakeButton(this, kSaveBtn);
  HelpBtn = MakeButton(this, kHelpBtn);
  setTabOrder(previous_stop, SaveBtn);
  connect(ExitBtn, &TBitBtnWithColor::OnClick, this, &TOptoForm::ExitBtnClick);
  connect(SaveBtn, &TBitBtnWithColor::OnClick, this, &TOptoForm::SaveBtnClick);
  connect(HelpBtn, &TBitBtnWithColor::OnClick, this, &TOptoForm::HelpBtnClick);
  // F1 opens the help, as the Help button does.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          &TOptoForm::HelpBtnClick);

  MaxiEdit->setFocus(Qt::OtherFocusReason);
}

int TOptoForm::ShowModal() {
  FormShow();
  return exec();
}

void TOptoForm::FormShow() {
  FormCenter1->ReferenceForm = Application.MainForm();
  FormCenter1->CenterForm();
  Options::FormShow(*this);
}

void TOptoForm::SaveBtnClick() {
  Application.Guard([this] { Options::SaveBtnClick(*this); });
}

void TOptoForm::ExitBtnClick() {
  Application.Guard([this] { Options::ExitBtnClick(*this); });
  closing_by_exit_ = true;
  close();
  closing_by_exit_ = false;
}

void TOptoForm::HelpBtnClick() {
  ShowHelp();
}

void TOptoForm::DropBoxChange() {
  Options::DropBoxChange();
}

void TOptoForm::CheckKeyPress(KeyPressEdit& box, char32_t& key) {
  Options::CheckKeyPress(box.text().toStdString(), key);
}

void TOptoForm::closeEvent(QCloseEvent* event) {
  if (isVisible() && !closing_by_exit_) {
    Application.Guard([this] { Options::ExitBtnClick(*this); });
  }
  QDialog::closeEvent(event);
}

void TOptoForm::keyPressEvent(QKeyEvent* event) {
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
