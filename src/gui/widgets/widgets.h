// Small widgets the window layouts are built from, each adding one thing to
// its Qt base: colour panels, bevels, white captions, edit boxes with a
// key-press hook, list-only drop-downs.
#pragma once

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// The few operations the program's logic needs of a control, whatever its
// kind: the text of a box, the caption of a panel or label, the selected item
// of a list (-1 for none), and the focus.
std::string ControlText(const QWidget* control);
void SetControlText(QWidget* control, std::string_view text);
int ControlItemIndex(const QWidget* list);
void SetControlItemIndex(QWidget* list, int index);
void FocusControl(QWidget* control);

// A Windows colour value (0x00BBGGRR) as a Qt colour: 8413248 is (64, 96, 128).
QColor ColorOf(std::uint32_t bgr);

// Puts a widget at its designed place and size.
void Place(QWidget* widget, QRect geometry);

// Puts a caption at its designed place, widened to its text when the font
// draws it wider than designed: a right-aligned caption keeps its right edge.
void PlaceAutoSized(QLabel* label, QRect geometry, Qt::Alignment align);

// A background colour the program fixes and the colour of the text on it.
// A widget takes both from here or both from the desktop's palette, never
// one of each: a dark palette would put its light text on our light panels.
//
//   constexpr ColorPair kPanelColors{16773352, 0x000000};  // black on light blue
struct ColorPair {
  std::uint32_t background;  // Windows colour values, 0x00BBGGRR
  std::uint32_t text;
};

// A window or panel background of one colour, and the text drawn on it
// (its own and its children's captions).
void SetBackground(QWidget* widget, ColorPair colors);

// An edit box's field and text colours; the selection keeps the palette's
// highlight colours, which belong together.
void SetBoxColors(QLineEdit* box, ColorPair colors);

// Names a control for screen readers after the caption beside it, without
// the blanks around it, and ties the caption to it as its label (buddy)
// unless the caption already labels a box: a list takes the label from a
// box, as screen readers on Linux name a list by its label alone.
//
//   NameAfterCaption(edit, "Fuel Used 1 - Ltrs", captions);  // captions by text
void NameAfterCaption(QWidget* control, const char* caption,
                      const std::map<QString, QLabel*>& captions);

// Makes screen readers see a window in `role` (QAccessible::Window reads as
// a frame, AlertMessage as an alert) instead of Qt's role for its class.
// Call before the window is first shown.
void SetAccessibleRole(QWidget* window, QAccessible::Role role);

// A panel with a lowered inner bevel and centred caption. Screen readers
// get its accessible name (when set) as its name and its caption as its
// text, so that a result panel reads as "Miles / Gallon" showing "36.37".
class PanelLabel : public QLabel {
 public:
  PanelLabel(QWidget* parent, ColorPair colors);
};

// A decorative frame: an etched box, or one etched line along its left edge.
class Bevel : public QWidget {
 public:
  enum class Shape { Frame, LeftLine, TopLine };
  Bevel(QWidget* parent, Shape shape, bool raised = false);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Shape shape_;
  bool raised_;
};

// An edit box whose typed characters pass a key-press handler first. The
// handler gets the character by reference; setting it to 0 discards it.
// Characters are what a key types: printable text, and Backspace (8), Enter
// (13), Escape (27) and Ctrl+letter (1 to 26) as control characters. Keys
// that type nothing (arrows, Delete, Home, Tab) never reach the handler.
class FilteredBox : public QLineEdit {
 public:
  using KeyPressHandler = std::function<void(FilteredBox& box, char32_t& key)>;
  explicit FilteredBox(QWidget* parent);
  void SetKeyPressHandler(KeyPressHandler handler) { on_key_press_ = std::move(handler); }

  // The character a key event types, or 0 for none.
  static char32_t TypedCharacter(const QKeyEvent& event);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  KeyPressHandler on_key_press_;
};

// A drop-down list without a typing field; selecting an index outside the
// list leaves no item selected. Its field is black on white whatever the
// palette; its open list takes both colours from the palette.
class DropDownList : public QComboBox {
 public:
  explicit DropDownList(QWidget* parent);
  void SetItemIndex(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
