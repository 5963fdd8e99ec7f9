/*
 * Adds keyboard routes to a window and tells screen readers about them. MoveFocus calls
 * ReadingOrder at each key press, so controls that were moved, hidden or disabled since the last
 * press are taken into account. DescribeAccessKeys passes its text to DescribeKeys, which appends,
 * so a second call for the same keys repeats them.
 */
#include "gui/windows/keyboard_navigation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <algorithm>

namespace {

bool IsControl(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) != nullptr ||
         qobject_cast<const QComboBox*>(widget) != nullptr ||
         qobject_cast<const QAbstractButton*>(widget) != nullptr;
}

// Moves the focus one control on (`forward`) or back in reading order; from
// a widget outside the order, to the first or the last control.
void MoveFocus(const QWidget& window, bool forward) {
  const QList<QWidget*> order = ReadingOrder(window);
  if (order.isEmpty()) return;
  const qsizetype at = order.indexOf(window.focusWidget());
  const qsizetype count = order.size();
  qsizetype next = 0;
  if (at < 0) {
    next = forward ? 0 : count - 1;
  } else {
    // Adding count - 1 steps back without going negative: of 5 controls, from 0, (0 + 4) % 5 = 4,
    // the last.
    next = (at + (forward ? 1 : count - 1)) % count;
  }
  order[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

}  // namespace

QList<QWidget*> ReadingOrder(const QWidget& window) {
  QList<QWidget*> order;
  // Direct children share one coordinate system, which the sort below needs, and a line edit
  // nested inside a list stays out.
  for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (IsControl(child) && !child->isHidden() && child->isEnabled()) order << child;
  }
  // Tops are compared exactly: a control at top 100 precedes one at 101, however far right it is.
  std::stable_sort(order.begin(), order.end(), [](const QWidget* a, const QWidget* b) {
    const QRect ga = a->geometry();
    const QRect gb = b->geometry();
    if (ga.top() != gb.top()) return ga.top() < gb.top();
    return ga.left() < gb.left();
  });
  return order;
}

void AddReadingOrderKeys(QWidget& window) {
  // Ctrl+Shift+Tab also matches Ctrl+Backtab, as the desktop sends it:
  // Qt's shortcut map tries a Shift+Backtab as Shift+Tab.
  auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), &window);
  QObject::connect(next, &QShortcut::activated, &window, [&window] { MoveFocus(window, true); });
  auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), &window);
  QObject::connect(previous, &QShortcut::activated, &window,
                   [&window] { MoveFocus(window, false); });
}

void AddListKeys(QWidget& box, QComboBox& list) {
  auto* open = new QShortcut(&box);
  open->setKeys({QKeySequence(Qt::ALT | Qt::Key_Down), QKeySequence(Qt::Key_F4)});
  // Only the focused box answers, so several boxes in one window can use the same keys.
  open->setContext(Qt::WidgetShortcut);
  QObject::connect(open, &QShortcut::activated, &list, [&list] {
    if (!list.isEnabled() || list.isHidden()) return;
    list.showPopup();
  });
}

void DescribeAccessKeys(QWidget& window) {
  for (auto* button : window.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
    // "&Exit" yields Alt+E; a caption without an ampersand yields an empty sequence and is
    // skipped.
    const QKeySequence key = QKeySequence::mnemonic(button->text());
    if (!key.isEmpty()) {
      DescribeKeys(*button, key.toString(QKeySequence::PortableText) + QLatin1Char('.'));
    }
  }
}

void DescribeKeys(QWidget& control, const QString& keys) {
  QString hint = control.accessibleDescription();
  // The tooltip is copied in because a description, once set, is read instead of it: "Exit
  // Program" becomes "Exit Program. Alt+E."
  if (hint.isEmpty()) hint = control.toolTip();
  hint = hint.trimmed();
  if (!hint.isEmpty() && !hint.endsWith(QLatin1Char('.'))) hint += QLatin1Char('.');
  control.setAccessibleDescription(hint.isEmpty() ? keys : hint + QLatin1Char(' ') + keys);
}
