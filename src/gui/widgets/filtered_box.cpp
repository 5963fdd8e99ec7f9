#include "gui/widgets/filtered_box.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <array>

#include "core/base/replaceable.h"
#include "core/desktop/beep.h"
#include "gui/widgets/accessibility.h"

namespace {

struct PrimarySelectionHook;
auto& PrimarySelectionSource() {
  return Runtime::Replaceable<PrimarySelectionHook, std::optional<QString>()>();
}

std::optional<QString> PrimarySelection() {
  if (const auto& source = PrimarySelectionSource()) return source();
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr || !clipboard->supportsSelection()) return std::nullopt;
  return clipboard->text(QClipboard::Selection);
}

// The editing commands the line edit itself carries out; Paste is judged
// by the box first.
constexpr std::array kLineEditCommands{QKeySequence::SelectAll, QKeySequence::Copy,
                                       QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo};

void RefusedBeep() {
  Runtime::MessageBeep(Runtime::kBeepDefault);
}

}  // namespace

FilteredBox::FilteredBox(QWidget* parent) : QLineEdit(parent) {
  InstallAccessibleFactory();
}

FilteredBox::TextRule FilteredBox::RuleOf(
    std::optional<std::string> (*accepted)(std::string_view text)) {
  return [accepted](const QString& text) -> std::optional<QString> {
    const std::optional<std::string> held = accepted(text.toStdString());
    if (!held) return std::nullopt;
    return QString::fromStdString(*held);
  };
}

void FilteredBox::SetPrimarySelectionSource(std::function<std::optional<QString>()> source) {
  PrimarySelectionSource() = std::move(source);
}

bool FilteredBox::event(QEvent* event) {
  // The box's menu, made by the line edit (or by the window, for the Menu
  // key) as the box's child, is polished just before it is shown, with all
  // its entries: its Paste is the box's judged paste.
  if (event->type() == QEvent::ChildPolished && text_rule_) {
    if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child())) {
      for (QAction* action : menu->actions()) {
        // Qt connects its entries by their signatures.
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
            disconnect(action, &QAction::triggered, this, &QLineEdit::paste)) {
          connect(action, &QAction::triggered, this, &FilteredBox::PasteFromClipboard);
        }
      }
    }
  }
  return QLineEdit::event(event);
}

void FilteredBox::PasteFromClipboard() {
  if (isReadOnly()) return;
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QString pasted = clipboard != nullptr ? clipboard->text() : QString();
  if (!text_rule_) {
    paste();
    return;
  }
  const int from = hasSelectedText() ? selectionStart() : cursorPosition();
  const int to = hasSelectedText() ? selectionEnd() : from;
  PasteJudged(pasted, from, to);
}

void FilteredBox::PasteJudged(const QString& pasted, int from, int to) {
  // Nothing to paste is no paste at all, as in any edit box.
  if (pasted.isEmpty()) return;
  const QString inserted = pasted.trimmed();
  const QString before = text().left(from);
  const QString after = text().mid(to);
  const QString candidate = before + inserted + after;
  std::optional<QString> held;
  if (!inserted.isEmpty() && candidate.size() <= maxLength()) held = text_rule_(candidate);
  if (!held) {
    RefusedBeep();
    return;
  }
  // As an edit of the pasted part alone, so that Undo takes back the paste.
  if (held->size() == candidate.size() && held->startsWith(before) && held->endsWith(after)) {
    setSelection(from, to - from);
    insert(held->mid(before.size(), inserted.size()));
  } else {
    selectAll();
    insert(*held);
  }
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
  if (event->matches(QKeySequence::Paste)) {
    PasteFromClipboard();
    event->accept();
    return;
  }
  for (const QKeySequence::StandardKey command : kLineEditCommands) {
    if (event->matches(command)) {
      QLineEdit::keyPressEvent(event);
      return;
    }
  }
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
  }
  // A character that leaves the text as it was, with nothing selected for
  // it to replace, was refused for the box's length.
  const bool printable = key >= 0x20 && key != 0x7F;
  const bool may_be_refused = printable && !hasSelectedText() && !isReadOnly();
  const QString before = text();
  if (key != typed) {
    // The handler typed another character in place of the key's own.
    QKeyEvent replaced(event->type(), 0, Qt::NoModifier, QString::fromUcs4(&key, 1));
    QLineEdit::keyPressEvent(&replaced);
    event->accept();
  } else {
    QLineEdit::keyPressEvent(event);
  }
  if (may_be_refused && text() == before) RefusedBeep();
}

void FilteredBox::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the primary selection at the caret its press
  // placed, judged as any paste.
  if (event->button() == Qt::MiddleButton && text_rule_ && !isReadOnly()) {
    if (const std::optional<QString> selection = PrimarySelection()) {
      deselect();
      PasteJudged(*selection, cursorPosition(), cursorPosition());
      event->accept();
      return;
    }
  }
  QLineEdit::mouseReleaseEvent(event);
}

void FilteredBox::dropEvent(QDropEvent* event) {
  if (!text_rule_ || isReadOnly() || !event->mimeData()->hasText()) {
    QLineEdit::dropEvent(event);
    return;
  }
  const QString before = text();
  const int at = cursorPositionAt(event->position().toPoint());
  PasteJudged(event->mimeData()->text(), at, at);
  if (text() != before) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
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
  if (into_popup && reason != Qt::PopupFocusReason) {
    // Qt's line edit drops its selection when the focus leaves for a
    // reason other than a popup or the window's activation; the list's
    // items taking the focus are the popup's, and the selection is to be
    // there when the list closes.
    QFocusEvent popup_reason(event->type(), Qt::PopupFocusReason);
    QLineEdit::focusOutEvent(&popup_reason);
    return;
  }
  QLineEdit::focusOutEvent(event);
}

void FilteredBox::hideEvent(QHideEvent* event) {
  // Hidden by the program (a dialog closed), not minimised: the next
  // showing enters the box anew.
  if (!event->spontaneous()) focus_enters_anew_ = true;
  QLineEdit::hideEvent(event);
}
