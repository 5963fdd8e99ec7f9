#include "gui/widgets/filtered_box.h"

#include <QApplication>

#include "core/desktop/beep.h"
#include "gui/widgets/accessibility.h"

FilteredBox::FilteredBox(QWidget* parent) : QLineEdit(parent) {
  InstallAccessibleFactory();
}

char32_t FilteredBox::TypedCharacter(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  if (mods & (Qt::AltModifier | Qt::MetaModifier)) return 0;
  const int key = event.key();
  if (mods & Qt::ControlModifier) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char32_t>(key - Qt::Key_A + 1);
    if (key == Qt::Key_Backspace) return 0x7F;
  }
  switch (key) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 0;
    default:
      break;
  }
  const QString text = event.text();
  if (text.isEmpty()) return 0;
  const uint code = text.toUcs4().value(0);
  return (code == 0x7F || code < 0x20) ? 0 : static_cast<char32_t>(code);
}

void FilteredBox::keyPressEvent(QKeyEvent* event) {
  // Alt+S would otherwise type "s" past the filter: Qt inserts the text of
  // a key held with Alt. Keys that type nothing (Alt+Left, say) go on.
  if ((event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && !event->text().isEmpty() &&
      event->text().at(0).isPrint()) {
    Runtime::MessageBeep(Runtime::kBeepDefault);
    event->accept();
    return;
  }
  const char32_t typed = TypedCharacter(*event);
  char32_t key = typed;
  if (key != 0 && on_key_press_) {
    on_key_press_(*this, key);
    if (key == 0) {
      event->accept();
      return;
    }
    if (key != typed) {
      // The handler typed another character in place of the key's own.
      QKeyEvent replaced(event->type(), 0, Qt::NoModifier, QString::fromUcs4(&key, 1));
      QLineEdit::keyPressEvent(&replaced);
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void FilteredBox::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  const bool returning = !focus_enters_anew_ &&
                         (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason);
  focus_enters_anew_ = false;
  QLineEdit::focusInEvent(event);
  // Qt selects only on Tab and shortcuts, and keeps a part selected then.
  if (reason != Qt::MouseFocusReason && !returning) selectAll();
}

void FilteredBox::focusOutEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  // A list opened from the box takes the focus twice: with the popup's
  // reason as it opens, then with no particular reason as its items take
  // it. Both give it back when the list closes.
  const bool into_popup = QApplication::activePopupWidget() != nullptr;
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !into_popup) {
    focus_enters_anew_ = true;
  }
  QLineEdit::focusOutEvent(event);
}

void FilteredBox::hideEvent(QHideEvent* event) {
  // Hidden by the program (a dialog closed), not minimised: the next
  // showing enters the box anew.
  if (!event->spontaneous()) focus_enters_anew_ = true;
  QLineEdit::hideEvent(event);
}
