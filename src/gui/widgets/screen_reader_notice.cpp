/*
 * Reuses one widget, renamed while hidden and then shown.
 */
#include "gui/widgets/screen_reader_notice.h"

#include "gui/widgets/accessibility.h"

ScreenReaderNotice::ScreenReaderNotice(QWidget* parent) : QWidget(parent) {
  SetAccessibleRole(this, QAccessible::Notification);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);
  hide();
}

void ScreenReaderNotice::Say(const QString& text) {
  // On a notice already visible, show() alone would do nothing.
  hide();
  setAccessibleName(text);
  show();
}
