/*
 * Paints an etched frame or line as one-pixel strokes side by side, in the shape and relief fixed
 * at construction.
 */
#include "gui/widgets/bevel.h"

#include <QPainter>

Bevel::Bevel(QWidget* parent, Shape shape, bool raised)
    : QWidget(parent), shape_(shape), raised_(raised) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::paintEvent(QPaintEvent*) {
  // An etched line is a dark line with a light one beside it.
  QPainter painter(this);
  // When raised, the two swap: `dark` holds white and `light` the grey, so the strokes below serve
  // both reliefs.
  const QColor dark = raised_ ? QColor(Qt::white) : QColor(128, 128, 128);
  const QColor light = raised_ ? QColor(128, 128, 128) : QColor(Qt::white);
  const int w = width(), h = height();
  switch (shape_) {
    case Shape::Frame:
      painter.setPen(dark);
      // The outline ends at w - 2 and h - 2, leaving the last column and row to the light lines:
      // at w = 10, dark at x = 8, light at 9.
      painter.drawRect(0, 0, w - 2, h - 2);
      painter.setPen(light);
      painter.drawLine(1, 1, w - 3, 1);
      painter.drawLine(1, 1, 1, h - 3);
      painter.drawLine(0, h - 1, w - 1, h - 1);
      painter.drawLine(w - 1, 0, w - 1, h - 1);
      break;
    case Shape::LeftLine:
      painter.setPen(dark);
      painter.drawLine(0, 0, 0, h - 1);
      painter.setPen(light);
      painter.drawLine(1, 0, 1, h - 1);
      break;
    case Shape::TopLine:
      painter.setPen(dark);
      painter.drawLine(0, 0, w - 1, 0);
      painter.setPen(light);
      painter.drawLine(0, 1, w - 1, 1);
      break;
  }
}
