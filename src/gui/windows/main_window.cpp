#include "gui/windows/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

#include "core/trip/trip_report.h"
#include "core/trip/trip_calculation.h"
#include "gui/widgets/colors.h"
#include "gui/buttons/program_button.h"
#include "gui/windows/centred_position.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/app/resource_image.h"
#include "gui/app/help_desk.h"
#include "gui/windows/settings_dialog.h"

TFuelForm* FuelForm = nullptr;

using FuelUnit::Control;

namespace {

// Layout of the main window, in client pixels.
constexpr QSize kClientSize{516, 362};
constexpr QPoint kDesignedPlace{281, 204};
// Each fixed background with its text colour, so that a dark desktop
// palette changes neither: white captions on the blue, black figures on the
// panels' light blue and in the white boxes, as in the lists beside them.
constexpr ColorPair kWindowColors{8413248, clWhite};
constexpr ColorPair kPanelColors{16773352, clBlack};
constexpr ColorPair kBoxColors{clWhite, clBlack};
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
    {Control::Edit_1, {30, 100, 94, 22}, 7, "Enter Trip Distance", "Trip Distance"},
    {Control::Edit_2, {30, 172, 94, 22}, 7, "Fuel 1 Used in Litres.", "Fuel Used 1 - Ltrs"},
    {Control::Edit_3, {30, 240, 94, 22}, 7, "Fuel 1 Cost in £s", "Fuel Cost 1"},
    {Control::Edit_4, {172, 172, 94, 23}, 0, "Fuel 2 Used in Litres.", "Fuel Used 2 - Ltrs"},
    {Control::Edit_5, {172, 240, 94, 23}, 0, "Fuel 2 Cost in £s", "Fuel Cost 2 "},
};

struct ListSpec {
  Control id;
  QRect geometry;
  const char* items[2];
  const char* hint;
  const char* name;
};
constexpr ListSpec kLists[] = {
    {Control::DistaPick,
     {30, 78, 94, 22},
     {"  Miles", "  Kilometres"},
     "Select Miles or Kilometres.",
     "Trip Distance"},
    {Control::CostPick1,
     {30, 218, 94, 22},
     {"Total Fuel Cost", "Cost per Litre"},
     "Total or per Litre - £",
     "Fuel Cost 1"},
    {Control::CostPick2,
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
  const char* name;  // NamePan has no caption: named for what it shows
};
constexpr PanelSpec kPanels[] = {
    {Control::Fdata_1, {412, 86, 80, 22}, "Miles per Gallon", PanelFont::Bold12, "Miles / Gallon"},
    {Control::Fdata_2, {412, 110, 80, 22}, "Miles per Litre", PanelFont::Bold12, "Miles / Litre"},
    {Control::Fdata_3,
     {412, 134, 80, 22},
     "Kilometers per Litre",
     PanelFont::Bold12,
     "Kilometres / Litre"},
    {Control::Fdata_4,
     {412, 158, 80, 22},
     "Fuel Cost per 100 Miles.",
     PanelFont::Bold12,
     "Fuel Cost / 100 Miles"},
    {Control::Fdata_5,
     {412, 182, 80, 22},
     "Fuel Cost per 100 Kilometres.",
     PanelFont::Bold12,
     "Fuel Cost / 100 Klmtr"},
    {Control::Fdata_6,
     {412, 206, 80, 22},
     "Maximum Miles per Tank.",
     PanelFont::Bold12,
     "Max Miles / Tank"},
    {Control::Fdata_7,
     {412, 230, 80, 22},
     "Maximum Kilometres per Tank.",
     PanelFont::Bold12,
     "Max Kilometres / Tank"},
    {Control::Fdata_8,
     {412, 254, 80, 22},
     "Current Tanks - Litres.",
     PanelFont::Bold12,
     "Current Tank Sizes"},
    {Control::CrcyPan, {412, 278, 80, 22}, "Metric Currency", PanelFont::Regular11, "Currency"},
    {Control::CostPan,
     {30, 286, 94, 22},
     "Combined Total Cost.",
     PanelFont::Bold12,
     "Total Fuel Cost"},
    {Control::SavePan,
     {172, 286, 94, 21},
     "Fuel cost saving using Fuel 2.",
     PanelFont::Bold12,
     "Fuel Cost Saving"},
    {Control::NamePan, {212, 328, 100, 22}, "Vehicle Number.", PanelFont::Window, "Vehicle Number"},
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
constexpr ButtonSpec kExitBtn{{10, 324}, "&Exit", "Exit Program", "MS Sans Serif",
                              12,        false,   "main_exit"};
constexpr ButtonSpec kCalcBtn{{98, 324}, "&Apply", "Calculate Results", "MS Sans Serif",
                              4,         true,     "main_apply"};
constexpr ButtonSpec kClipBtn{{338, 324},      "&Clip", "Copy Results to Windows Clipboard",
                              "MS Sans Serif", 8,       false,
                              "main_clip"};
constexpr ButtonSpec kOptoBtn{{426, 324}, "Setup",     "Change Configuration Data..", "Arial", 4,
                              false,      "main_setup"};

constexpr QRect kImage2{144, 18, 345, 28};
constexpr QRect kImage3{184, 68, 65, 65};

QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

TBitBtnWithColor* MakeButton(QWidget* parent, const ButtonSpec& spec) {
  auto* button = MakeProgramButton(parent, QRect(spec.place, kButtonSize), Utf8(spec.caption),
                                   UiFont(spec.font_family, 11, true), spec.spacing, spec.glyph);
  button->setToolTip(Utf8(spec.hint));
  button->setFocusPolicy(spec.tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
  return button;
}

}  // namespace

TFuelForm::TFuelForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  SetAccessibleRole(this, QAccessible::Window);  // a frame, as a main window reads
  setFixedSize(kClientSize);
  move(kDesignedPlace);
  setWindowTitle(Utf8(kCaption));
  SetBackground(this, kWindowColors);
  setFont(UiFont("MS Sans Serif", 11));

  for (const BevelSpec& spec : kBevels) Place(new Bevel(this, spec.shape), spec.geometry);

  Image2 = new QLabel(this);
  Place(Image2, kImage2);
  Image2->setPixmap(ResourcePixmap(QStringLiteral(":/pictures/title_banner.png"), "png"));
  Image3 = new QLabel(this);
  Place(Image3, kImage3);
  Image3->setPixmap(ResourcePixmap(QStringLiteral(":/pictures/fuel_gauge.png"), "png"));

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
    auto* edit = new KeyPressEdit(this);
    Place(edit, spec.geometry);
    edit->setFont(UiFont("Arial", 12, true));
    SetBoxColors(edit, kBoxColors);
    if (spec.max_length > 0) edit->setMaxLength(spec.max_length);
    edit->SetKeyPressHandler(
        [this](KeyPressEdit& box, char32_t& key) { Edit_1KeyPress(box, key); });
    edit->setToolTip(Utf8(spec.hint));
    NameAfterCaption(edit, spec.name, captions);
    controls_[spec.id] = edit;
  }
  Edit_1 = static_cast<KeyPressEdit*>(controls_[Control::Edit_1]);
  Edit_2 = static_cast<KeyPressEdit*>(controls_[Control::Edit_2]);
  Edit_3 = static_cast<KeyPressEdit*>(controls_[Control::Edit_3]);
  Edit_4 = static_cast<KeyPressEdit*>(controls_[Control::Edit_4]);
  Edit_5 = static_cast<KeyPressEdit*>(controls_[Control::Edit_5]);

  for (const ListSpec& spec : kLists) {
    auto* list = new ListBox(this);
    Place(list, spec.geometry);
    list->setFont(UiFont("Arial", 11));
    list->addItems({Utf8(spec.items[0]), Utf8(spec.items[1])});
    list->setToolTip(Utf8(spec.hint));
    NameAfterCaption(list, spec.name, captions);
    list->setCursor(Qt::PointingHandCursor);
    list->setFocusPolicy(Qt::ClickFocus);
    controls_[spec.id] = list;
  }
  DistaPick = static_cast<ListBox*>(controls_[Control::DistaPick]);
  CostPick1 = static_cast<ListBox*>(controls_[Control::CostPick1]);
  CostPick2 = static_cast<ListBox*>(controls_[Control::CostPick2]);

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
  Fdata_1 = panel(Control::Fdata_1);
  Fdata_2 = panel(Control::Fdata_2);
  Fdata_3 = panel(Control::Fdata_3);
  Fdata_4 = panel(Control::Fdata_4);
  Fdata_5 = panel(Control::Fdata_5);
  Fdata_6 = panel(Control::Fdata_6);
  Fdata_7 = panel(Control::Fdata_7);
  Fdata_8 = panel(Control::Fdata_8);
  CrcyPan = panel(Control::CrcyPan);
  CostPan = panel(Control::CostPan);
  SavePan = panel(Control::SavePan);
  NamePan = panel(Control::NamePan);

  ExitBtn = MakeButton(this, kExitBtn);
  CalcBtn = MakeButton(this, kCalcBtn);
  ClipBtn = MakeButton(this, kClipBtn);
  OptoBtn = MakeButton(this, kOptoBtn);
  connect(ExitBtn, &TBitBtnWithColor::OnClick, this, &TFuelForm::ExitBtnClick);
  connect(CalcBtn, &TBitBtnWithColor::OnClick, this, &TFuelForm::CalcBtnClick);
  connect(ClipBtn, &TBitBtnWithColor::OnClick, this, &TFuelForm::ClipBtnClick);
  connect(OptoBtn, &TBitBtnWithColor::OnClick, this, &TFuelForm::OptoBtnClick);
  // F1 opens the help, as the settings dialog's Help button does.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          [] { ShowHelp(); });

  // Tab: Edit_1, Edit_2, Edit_3, Apply, Edit_4, Edit_5, and round again.
  setTabOrder(Edit_1, Edit_2);
  setTabOrder(Edit_2, Edit_3);
  setTabOrder(Edit_3, CalcBtn);
  setTabOrder(CalcBtn, Edit_4);
  setTabOrder(Edit_4, Edit_5);

  // Shown at the centre of the screen; a message at start is centred over it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    const FormCenter::Position place = FormCenter::ScreenCenteredPosition(
        {area.left(), area.top(), area.width(), area.height()}, width(), height());
    move(place.left, place.top);
  }
  FormCreate();
  Edit_1->setFocus(Qt::OtherFocusReason);
}

void TFuelForm::FormCreate() {
  FuelUnit::FormCreate(*this);
}

void TFuelForm::StartData() {
  FuelUnit::StartData(*this);
}

void TFuelForm::CalcBtnClick() {
  Application.Guard([this] { FuelUnit::CalcBtnClick(*this); });
}

void TFuelForm::ClipBtnClick() {
  Application.Guard([this] { FuelUnit::ClipBtnClick(*this, rtl::Now()); });
}

void TFuelForm::SetMonoBuffer() {
  FuelUnit::SetMonoBuffer(*this, rtl::Now());
}

void TFuelForm::SetDualBuffer() {
  FuelUnit::SetDualBuffer(*this, rtl::Now());
}

void TFuelForm::Edit_1KeyPress(KeyPressEdit& box, char32_t& key) {
  FuelUnit::Edit_1KeyPress(box.text().toStdString(), key);
}

void TFuelForm::OptoBtnClick() {
  EnsureOptoForm()->ShowModal();
  StartData();
}

void TFuelForm::ExitBtnClick() {
  Application.Terminate();
}

void TFuelForm::closeEvent(QCloseEvent* event) {
  Application.Terminate();
  QWidget::closeEvent(event);
}
