// Makes a window and its controls from the window's layout tables: each at
// its designed place and size, with the fonts, colours, hints and
// screen-reader names the tables give. The controls are made in the order
// they are asked for, which is the order screen readers list them.
//
//   FormBuilder build(*this, {{444, 304}, {370, 242}, "  Change Default Settings", kWindowColors});
//   build.Bevels(kBevels);
//   build.Captions(kCaptions);        // before the controls they name
//   FilteredBox* box = build.NumberBox({{262, 96, 68, 22}, 8, "Maximum MPG Warning", "Max MPG"},
//                                      kBoxColors, key_handler);
//   ColorButton* save = build.Button(kSaveButton);
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QWidget>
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

// A box of bold Arial 12. Named for screen readers after `name`, the caption
// beside it (which becomes its label): by the caption's spoken words;
// described by `hint`, or, with none, by its name.
struct BoxLayout {
  QRect geometry;
  int max_length;  // 0: no limit
  const char* hint;
  const char* name;
};

// A drop-down list of two items, picked by the mouse only.
struct ListLayout {
  QRect geometry;
  std::array<const char*, 2> items;
  const char* hint;
  const char* name;
  bool arial;  // Arial 11, else the window's font
};

// A result panel: a figure on a coloured field, with a hint and a name.
enum class PanelFont { Window, Regular11, Bold12 };
struct PanelLayout {
  QRect geometry;
  const char* hint;
  const char* name;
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
  // White (the window's text colour) captions; the controls made later are
  // named after them.
  void Captions(std::span<const CaptionLayout> captions);

  FilteredBox* NumberBox(const BoxLayout& layout, ColorPair colors,
                         FilteredBox::KeyPressHandler handler);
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

  QWidget& form_;
  std::map<QString, QLabel*> captions_;  // by text
};

// The tables' texts are UTF-8.
inline QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}
