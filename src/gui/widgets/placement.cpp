/*
 * Sets the rectangle as given, or first widens a label's to its text.
 */
#include "gui/widgets/placement.h"

void Place(QWidget* widget, QRect geometry) {
  widget->setGeometry(geometry);
}

void PlaceAutoSized(QLabel* label, QRect geometry, Qt::Alignment align) {
  const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 1;
  if (needed > geometry.width()) {
    if (align & Qt::AlignRight) {
      // right() is left + width - 1, hence the + 1.
      geometry.setLeft(geometry.right() + 1 - needed);
    } else {
      geometry.setWidth(needed);
    }
  }
  label->setGeometry(geometry);
}
