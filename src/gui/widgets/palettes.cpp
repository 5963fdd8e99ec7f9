#include "gui/widgets/palettes.h"

#include <QColor>
#include <QPalette>

namespace {
QColor ScreenColor(ColorCode color) {
  return QColor::fromRgb(ColorToRGB(color));
}
}  // namespace

void SetBackground(QWidget* widget, ColorPair colors) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, ScreenColor(colors.background));
  palette.setColor(QPalette::WindowText, ScreenColor(colors.text));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void SetBoxColors(QLineEdit* box, ColorPair colors) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, ScreenColor(colors.background));
  palette.setColor(QPalette::Text, ScreenColor(colors.text));
  box->setPalette(palette);
}
