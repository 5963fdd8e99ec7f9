// An edit box whose typed characters pass a key-press handler first. The
// handler gets the character by reference; setting it to 0 discards it.
// Characters are what a key types: printable text, and Backspace (8), Enter
// (13), Escape (27) and Ctrl+letter (1 to 26) as control characters. Keys
// that type nothing (arrows, Delete, Home, Tab) never reach the handler.
//
// The editing commands are commands, never typed characters: select all,
// copy, cut, paste, undo and redo by the desktop's keys for them
// (QKeySequence::SelectAll, Copy, Cut, Paste, Undo, Redo: Ctrl+A, Ctrl+C,
// Ctrl+X, Ctrl+V, Ctrl+Z, Ctrl+Y and their other bindings) and from the
// box's menu, whose entries are exactly these and Delete. The handler never
// sees them.
//
// A paste is judged whole by the box's text rule, when it has one: by key,
// from the menu (whoever made the box's menu), by the middle mouse button
// (the desktop's primary selection) or by a drop. The pasted text, its
// blanks around it trimmed, takes the place of the selection (or goes in at
// the caret, or where it is dropped); the box takes it only when the text it
// would then hold is within its maximum length and passes the rule, and
// then as the rule writes it (a point as the locale's separator, say).
// Otherwise the box beeps and stays as it was. Without a rule a paste goes
// in as in a plain edit box, cut by its maximum length and its validator.
//
// A printable character that the box refuses for its length (its maximum
// length, or its validator's limit) beeps, as a refused key does.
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

#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class FilteredBox : public QLineEdit {
 public:
  using KeyPressHandler = std::function<void(FilteredBox& box, char32_t& key)>;
  explicit FilteredBox(QWidget* parent);
  void SetKeyPressHandler(KeyPressHandler handler) { on_key_press_ = std::move(handler); }

  // The rule a paste is judged by: given the whole text the box would hold,
  // the text it is to hold instead (the same, or with the locale's point),
  // or nothing when the box refuses it.
  using TextRule = std::function<std::optional<QString>(const QString& text)>;
  void SetTextRule(TextRule rule) { text_rule_ = std::move(rule); }
  // A rule of the core, over UTF-8 (Trip::AcceptedTripText, say).
  static TextRule RuleOf(std::optional<std::string> (*accepted)(std::string_view text));

  // Where a middle click takes its text from: the desktop's primary
  // selection, or nothing where the platform has none. Tests replace it;
  // an empty function puts the desktop's back.
  static void SetPrimarySelectionSource(std::function<std::optional<QString>()> source);

  // The character a key event types, or 0 for none.
  static char32_t TypedCharacter(const QKeyEvent& event);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The clipboard's text pasted in place of the selection, or at the caret.
  void PasteFromClipboard();
  // `pasted` judged whole in place of the characters from `from` to `to`:
  // put there as the rule writes it, or refused with a beep.
  void PasteJudged(const QString& pasted, int from, int to);

  KeyPressHandler on_key_press_;
  TextRule text_rule_;
  // Whether the focus, when it next comes, enters the box anew: true until
  // the box first has it, and again once it left for another control or
  // the window was hidden. Only a window losing its activation (a message,
  // another program) or a popup opening (a list, a menu) keeps the box as
  // the place the focus returns to.
  bool focus_enters_anew_ = true;
};
