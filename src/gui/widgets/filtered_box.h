// An edit box whose typed characters pass a key-press handler first. The
// handler gets the character by reference; setting it to 0 discards it.
// Characters are what a key types: printable text, and Backspace (8), Enter
// (13), Escape (27) and Ctrl+letter (1 to 26) as control characters. Keys
// that type nothing (arrows, Delete, Home, Tab) never reach the handler.
//
// A key pressed with Alt, Super or Meta is a command, never text: the
// window's access keys take theirs before the box sees them, and any other
// such key types nothing and sounds the beep of a refused key. Without a
// handler the box is a plain edit box with that rule alone.
//
// The box selects all its text whenever the focus enters it other than by a
// mouse click into it: by Tab, when the program moves the focus there from
// another control, and when its window is shown (again) with the focus in
// it. A click places the caret and selects nothing. The focus coming back
// with its window (a message closed, the window activated again) or from a
// popup opened over it (a list, the box's menu) finds the selection and
// the caret as it left them. So what is typed next replaces the whole value.
#pragma once

#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <functional>

class FilteredBox : public QLineEdit {
 public:
  using KeyPressHandler = std::function<void(FilteredBox& box, char32_t& key)>;
  explicit FilteredBox(QWidget* parent);
  void SetKeyPressHandler(KeyPressHandler handler) { on_key_press_ = std::move(handler); }

  // The character a key event types, or 0 for none.
  static char32_t TypedCharacter(const QKeyEvent& event);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  KeyPressHandler on_key_press_;
  // Whether the focus, when it next comes, enters the box anew: true until
  // the box first has it, and again once it left for another control or
  // the window was hidden. Only a window losing its activation (a message,
  // another program) or a popup opening (a list, a menu) keeps the box as
  // the place the focus returns to.
  bool focus_enters_anew_ = true;
};
