// What screen readers get of a command button: what Qt gives a push button
// (its caption without the "&" as its name, Alt and the access key as its
// shortcut, the press and focus actions, the pressed state), except that
// a press or a focus request does nothing while a modal window blocks the
// button (gui/widgets/modal_block.h). Qt's own interface presses any
// button, behind a modal dialog too.
#pragma once

#include <QAccessibleWidget>
#include <QPushButton>

class AccessibleCommandButton : public QAccessibleWidget {
 public:
  explicit AccessibleCommandButton(QPushButton* button);

  QString text(QAccessible::Text kind) const override;
  QAccessible::State state() const override;
  QStringList actionNames() const override;
  void doAction(const QString& action) override;
  QStringList keyBindingsForAction(const QString& action) const override;

 private:
  QPushButton* Button() const;
};

// Installs, once, the factory that gives every ColorButton this interface.
// The button calls it before it can be seen.
void InstallCommandButtonAccessible();
