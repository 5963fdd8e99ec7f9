/*
 * Answers screen readers' questions about a ColorButton by reading the live button at each call,
 * with no copy of its caption or state. The factory hands Qt the interface for such a button;
 * presses and focus requests then come in through doAction, which checks the button before it
 * acts.
 */
#include "gui/buttons/accessible_button.h"

#include <QKeySequence>

#include "gui/buttons/color_button.h"
#include "gui/widgets/modal_block.h"

namespace {

// The caption as it reads: the access key's "&" dropped, "&&" as "&".
QString Readable(QString caption) {
  // The marker goes first, by its index, so that only pairs are left to fold: "R&&D &Go" becomes
  // "R&&D Go", then "R&D Go".
  const qsizetype index = AccessKeyIndex(caption);
  if (index != -1) caption.remove(index, 1);
  return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QAccessibleInterface* ButtonAccessible(const QString&, QObject* object) {
  if (auto* button = qobject_cast<ColorButton*>(object)) return new AccessibleCommandButton(button);
  // Null for other objects leaves them to Qt's remaining factories.
  return nullptr;
}

}  // namespace

AccessibleCommandButton::AccessibleCommandButton(QPushButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {
  addControllingSignal(QStringLiteral("clicked()"));
}

QPushButton* AccessibleCommandButton::Button() const {
  return static_cast<QPushButton*>(widget());
}

QString AccessibleCommandButton::text(QAccessible::Text kind) const {
  QString text;
  if (kind == QAccessible::Name) {
    text = widget()->accessibleName();
    if (text.isEmpty()) text = Readable(Button()->text());
  } else if (kind == QAccessible::Accelerator) {
    const QString caption = Button()->text();
    const qsizetype index = AccessKeyIndex(caption);
    if (index != -1) {
      // There is a character after the marker, as AccessKeyIndex stops before the last one.
      text = QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + caption[index + 1];
    }
  }
  return text.isEmpty() ? QAccessibleWidget::text(kind) : text;
}

QAccessible::State AccessibleCommandButton::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  if (Button()->isDown()) state.pressed = true;
  if (Button()->isDefault()) state.defaultButton = true;
  return state;
}

QStringList AccessibleCommandButton::actionNames() const {
  QStringList names;
  if (widget()->isEnabled()) names << pressAction();
  return names << QAccessibleWidget::actionNames();
}

void AccessibleCommandButton::doAction(const QString& action) {
  // Checked again here, since a client may hold action names it read before the button was
  // disabled or blocked.
  if (!widget()->isEnabled() || BlockedByModal(widget())) return;
  // A press shows the button down for a moment, then clicks it, as Qt's does.
  if (action == pressAction()) {
    Button()->animateClick();
  } else {
    QAccessibleWidget::doAction(action);
  }
}

QStringList AccessibleCommandButton::keyBindingsForAction(const QString& action) const {
  if (action == pressAction()) return {Button()->shortcut().toString()};
  return {};
}

void InstallCommandButtonAccessible() {
  // The initializer of a static runs once, so later buttons add no second factory.
  static const bool installed = [] {
    QAccessible::installFactory(ButtonAccessible);
    return true;
  }();
  (void)installed;
}
