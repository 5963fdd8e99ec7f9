/*
 * Turns a window's layout tables into child widgets of one form. Construction sets the form's
 * size, colours and font first, because controls made later take that font unless they are given
 * their own. Captions records each label under the address of its table row, and the methods that
 * make named controls look the address up through Name, so captions have to be made before the
 * controls that point at them. The form is the parent of the widgets and deletes them; the builder
 * keeps only a reference to the form and pointers to its labels, so it must not be used after the
 * form is gone.
 */
#include "gui/windows/form_builder.h"

#include "gui/app/fonts.h"
#include "gui/buttons/program_button.h"
#include "gui/widgets/accessibility.h"
#include "gui/widgets/palettes.h"
#include "gui/widgets/placement.h"

FormBuilder::FormBuilder(QWidget& form, const WindowLayout& layout) : form_(form) {
  form_.setFixedSize(layout.client_size);
  form_.move(layout.designed_place);
  if (layout.title != nullptr) form_.setWindowTitle(Utf8(layout.title));
  SetBackground(&form_, layout.colors);
  // Set before any control exists: children inherit it, and NewBox lends this same font to the
  // application while it makes a box.
  form_.setFont(UiFont("MS Sans Serif", 11));
}

void FormBuilder::Bevels(std::span<const BevelLayout> bevels) {
  for (const BevelLayout& bevel : bevels) {
    Place(new Bevel(&form_, bevel.shape, bevel.raised), bevel.geometry);
  }
}

void FormBuilder::Captions(std::span<const CaptionLayout* const> captions) {
  for (const CaptionLayout* drawn : captions) {
    const CaptionLayout& caption = *drawn;
    auto* label = new QLabel(Utf8(caption.text), &form_);
    label->setTextFormat(Qt::PlainText);
    label->setFont(UiFont("Arial", caption.pixel_size, caption.bold));
    label->setAlignment(caption.align);
    PlaceAutoSized(label, caption.geometry, caption.align);
    label->setAccessibleName(SpokenWords(caption));
    // Keyed by the row's address, not its text: two captions spelt alike stay apart, and a copy of
    // a row would not be found.
    captions_[drawn] = label;
  }
}

void FormBuilder::Name(QWidget* control, CaptionRef name) const {
  if (name.drawn == nullptr) {
    control->setAccessibleName(Utf8(name.uncaptioned_name));
    return;
  }
  const auto caption = captions_.find(name.drawn);
  if (caption == captions_.end()) {
    qFatal("FormBuilder: a control names the caption \"%s\", which the window does not draw",
           name.drawn->text);
  }
  NameAfterCaption(control, caption->second);
}

void FormBuilder::Box(QLineEdit* box, const BoxLayout& layout, ColorPair colors) {
  Place(box, layout.geometry);
  box->setFont(UiFont("Arial", 12, true));
  SetBoxColors(box, colors);
  if (layout.max_length > 0) box->setMaxLength(layout.max_length);
  Name(box, layout.name);
  if (layout.hint != nullptr) {
    box->setToolTip(Utf8(layout.hint));
  } else {
    // Read after Name has run, since it copies the name set there. With a hint no description is
    // set, and Qt offers the tool tip to screen readers in its place.
    box->setAccessibleDescription(box->accessibleName());
  }
}

FilteredBox* FormBuilder::NewBox() {
  // A new line edit lays its empty text out in the application's font before
  // it takes the form's: with the form's font standing in, no font is loaded
  // that the window never draws with.
  ScopedApplicationFont stand_in(form_.font());
  return new FilteredBox(&form_);
}

FilteredBox* FormBuilder::NumberBox(const BoxLayout& layout, ColorPair colors,
                                    FilteredBox::KeyPressHandler handler,
                                    FilteredBox::TextRule rule) {
  auto* box = NewBox();
  box->SetKeyPressHandler(std::move(handler));
  box->SetTextRule(std::move(rule));
  Box(box, layout, colors);
  return box;
}

FilteredBox* FormBuilder::TextBox(const BoxLayout& layout, ColorPair colors) {
  auto* box = NewBox();
  Box(box, layout, colors);
  return box;
}

DropDownList* FormBuilder::List(const ListLayout& layout) {
  auto* list = new DropDownList(&form_);
  Place(list, layout.geometry);
  // Set only where it differs from the form's: a list given a font builds
  // its open list at once rather than when it is first opened.
  if (layout.arial && list->font() != UiFont("Arial", 11)) list->setFont(UiFont("Arial", 11));
  list->addItems({Utf8(layout.items[0]), Utf8(layout.items[1])});
  list->setToolTip(Utf8(layout.hint));
  Name(list, layout.name);
  list->setCursor(Qt::PointingHandCursor);
  list->setFocusPolicy(Qt::ClickFocus);
  return list;
}

PanelLabel* FormBuilder::Panel(const PanelLayout& layout, ColorPair colors) {
  auto* panel = new PanelLabel(&form_, colors);
  Place(panel, layout.geometry);
  panel->OfferCopy();
  panel->setToolTip(Utf8(layout.hint));
  Name(panel, layout.name);
  panel->setCursor(Qt::WhatsThisCursor);
  // PanelFont::Window matches neither test, so such a panel keeps the font it already has.
  if (layout.font == PanelFont::Bold12) panel->setFont(UiFont("Arial", 12, true));
  if (layout.font == PanelFont::Regular11) panel->setFont(UiFont("Arial", 11));
  return panel;
}

PanelLabel* FormBuilder::PlainPanel(QRect geometry, ColorPair colors) {
  auto* panel = new PanelLabel(&form_, colors);
  Place(panel, geometry);
  panel->setFrameStyle(QFrame::NoFrame);
  return panel;
}

ColorButton* FormBuilder::Button(const ButtonLayout& layout) {
  auto* button =
      MakeProgramButton(&form_, layout.geometry, Utf8(layout.caption),
                        UiFont(layout.font_family, 11, layout.bold), layout.spacing, layout.glyph);
  if (layout.hint != nullptr) button->setToolTip(Utf8(layout.hint));
  button->setFocusPolicy(layout.focus);
  return button;
}
