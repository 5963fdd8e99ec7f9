// Makes a window and its controls from the window's layout tables: each at
// its designed place and size, with the fonts, colours, hints and
// screen-reader names the tables give. The controls are made in the order
// they are asked for, which is the order screen readers list them.
//
//   FormBuilder build(*this, {{444, 304}, {370, 242}, "  Change Default Settings", kWindowColors});
//   build.Bevels(kBevels);
//   constexpr CaptionLayout kMaxMpg{{270, 82, 51, 18}, "Max MPG", 11, false, kLeft};
//   constexpr const CaptionLayout* kCaptions[] = {&kMaxMpg};  // in the order drawn
//   build.Captions(kCaptions);        // before the controls they name
//   FilteredBox* box = build.NumberBox({{262, 96, 68, 22}, 8, "Maximum MPG Warning", kMaxMpg},
//                                      kBoxColors, key_handler, text_rule);
//   ColorButton* save = build.Button(kSaveButton);
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <array>
#include <map>
#include <span>

#include "gui/buttons/color_button.h"
#include "gui/widgets/bevel.h"
#include "gui/widgets/colors.h"
#include "gui/widgets/drop_down_list.h"
#include "gui/widgets/filtered_box.h"
#include "gui/widgets/panel_label.h"

// The program's fixed colours, each background with its text colour, so
// that a dark desktop palette changes neither: white captions on the blue
// windows, black figures on the panels' light blue and in the white boxes
// (as in the lists beside them).
inline constexpr ColorPair kWindowColors{8413248, kWhiteColor};
inline constexpr ColorPair kPanelColors{16773352, kBlackColor};
inline constexpr ColorPair kBoxColors{kWhiteColor, kBlackColor};

// The window itself: client size, where it stands before it is centred, its
// title (nullptr: set when shown) and its background with the captions' colour.
struct WindowLayout {
  QSize client_size;
  QPoint designed_place;
  const char* title;
  ColorPair colors;
};

struct BevelLayout {
  QRect geometry;
  Bevel::Shape shape;
  bool raised = false;
};

// A caption in Arial; widened to its text when the font draws it wider.
// `spoken` is what screen readers say for it, and for the control it labels,
// where the drawn text abbreviates ("Fuel Cost / 100 Klmtr" is spoken
// "Fuel Cost per 100 Kilometres"); nullptr: the text without its blanks.
struct CaptionLayout {
  QRect geometry;
  const char* text;
  int pixel_size;
  bool bold;
  Qt::Alignment align;
  const char* spoken = nullptr;
};

// What names a control for screen readers: one of the window's drawn
// captions, which becomes its label and lends it its spoken words (see
// NameAfterCaption); or, for a control the window draws no caption beside,
// Uncaptioned(name), its name alone. A row points at the caption object
// itself, so a pairing never depends on how a caption's text is spelt.
//
//   {..., kTripDistance}                   // labelled by that caption
//   {..., Uncaptioned("Vehicle Number")}   // named so, labelled by nothing drawn
struct CaptionRef {
  // NOLINTNEXTLINE(google-explicit-constructor): rows name the caption itself
  constexpr CaptionRef(const CaptionLayout& drawn) : drawn(&drawn) {}

  const CaptionLayout* drawn = nullptr;  // nullptr: none drawn
  const char* uncaptioned_name = nullptr;

 private:
  constexpr CaptionRef() = default;
  friend constexpr CaptionRef Uncaptioned(const char* name);
};

constexpr CaptionRef Uncaptioned(const char* name) {
  CaptionRef ref;
  ref.uncaptioned_name = name;
  return ref;
}

// True when each row's caption (`caption_of(row)`) is one of `drawn` or
// explicitly none: a window asserts it of its tables, so that a row cannot
// point at a caption it never draws.
//
//   static_assert(CaptionsAmong(kBoxes, kCaptions, [](const BoxSpec& s) { return s.layout.name;
//   }));
template <typename Rows, typename CaptionOf>
constexpr bool CaptionsAmong(const Rows& rows, std::span<const CaptionLayout* const> drawn,
                             CaptionOf caption_of) {
  return std::ranges::all_of(rows, [&](const auto& row) {
    const CaptionRef ref = caption_of(row);
    return ref.drawn == nullptr ? ref.uncaptioned_name != nullptr
                                : std::ranges::find(drawn, ref.drawn) != drawn.end();
  });
}

// A box of bold Arial 12. Named for screen readers after `name`, the caption
// beside it (which becomes its label): by the caption's spoken words;
// described by `hint`, or, with none, by its name.
struct BoxLayout {
  QRect geometry;
  int max_length;  // 0: no limit
  const char* hint;
  CaptionRef name;
};

// A drop-down list of two items, picked by the mouse only.
struct ListLayout {
  QRect geometry;
  std::array<const char*, 2> items;
  const char* hint;
  CaptionRef name;
  bool arial;  // Arial 11, else the window's font
};

// A result panel: a figure on a coloured field, with a hint and a name.
enum class PanelFont { Window, Regular11, Bold12 };
struct PanelLayout {
  QRect geometry;
  const char* hint;
  CaptionRef name;
  PanelFont font;
};

// A program button (MakeProgramButton) of the given font at pixel size 11.
struct ButtonLayout {
  QRect geometry;
  const char* caption;
  const char* hint;  // nullptr: none
  const char* font_family;
  bool bold;
  int spacing;
  Qt::FocusPolicy focus;
  const char* glyph;
};

class FormBuilder {
 public:
  // Sizes, places, titles and colours `form`, whose font becomes
  // "MS Sans Serif" 11.
  FormBuilder(QWidget& form, const WindowLayout& layout);

  void Bevels(std::span<const BevelLayout> bevels);
  // White (the window's text colour) captions, made in the order given; the
  // controls made later are named after them. A control naming a caption
  // not made here stops the program: its pairing is a fault of the tables.
  void Captions(std::span<const CaptionLayout* const> captions);

  // A box for a number: `handler` filters its keys, `rule` judges a paste
  // whole (FilteredBox::SetTextRule).
  FilteredBox* NumberBox(const BoxLayout& layout, ColorPair colors,
                         FilteredBox::KeyPressHandler handler, FilteredBox::TextRule rule);
  // A box for any text, with no filter but the one on command keys.
  FilteredBox* TextBox(const BoxLayout& layout, ColorPair colors);
  DropDownList* List(const ListLayout& layout);
  PanelLabel* Panel(const PanelLayout& layout, ColorPair colors);
  // A panel with neither hint nor name, and no frame: a line of a message.
  PanelLabel* PlainPanel(QRect geometry, ColorPair colors);
  ColorButton* Button(const ButtonLayout& layout);

 private:
  FilteredBox* NewBox();
  void Box(QLineEdit* box, const BoxLayout& layout, ColorPair colors);
  void Name(QWidget* control, CaptionRef name) const;

  QWidget& form_;
  std::map<const CaptionLayout*, QLabel*> captions_;  // by the table's caption
};

// The tables' texts are UTF-8.
inline QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

// What screen readers say for a caption: its spoken words, else its text
// without the blanks around it ("Fuel Cost 2 " is "Fuel Cost 2").
inline QString SpokenWords(const CaptionLayout& caption) {
  return caption.spoken != nullptr ? Utf8(caption.spoken) : Utf8(caption.text).trimmed();
}
