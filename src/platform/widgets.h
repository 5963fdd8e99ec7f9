// Small widgets the window layouts are built from, each adding one thing to
// its Qt base: colour panels, bevels, white captions, edit boxes with a
// key-press hook, list-only drop-downs.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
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

// A window or panel background of one colour.
void SetBackground(QWidget* widget, std::uint32_t bgr);

// A panel with a lowered inner bevel and centred caption.
class PanelLabel : public QLabel {
 public:
  PanelLabel(QWidget* parent, std::uint32_t bgr);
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
class KeyPressEdit : public QLineEdit {
 public:
  using KeyPressHandler = std::function<void(KeyPressEdit& box, char32_t& key)>;
  explicit KeyPressEdit(QWidget* parent);
  void SetKeyPressHandler(KeyPressHandler handler) { on_key_press_ = std::move(handler); }

  // The character a key event types, or 0 for none.
  static char32_t TypedCharacter(const QKeyEvent& event);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  KeyPressHandler on_key_press_;
};

// A drop-down list without a typing field; selecting an index outside the
// list leaves no item selected.
class ListBox : public QComboBox {
 public:
  explicit ListBox(QWidget* parent);
  void SetItemIndex(int index);
};
