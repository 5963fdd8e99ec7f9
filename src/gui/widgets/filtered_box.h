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
#pragma once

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

 private:
  KeyPressHandler on_key_press_;
};
