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
  // A box keeps its selection while its window is inactive (a message or
  // the settings dialog over it) but shows it only in the active window,
  // as the desktop's boxes do: behind a dialog its text stays as readable
  // as the rest of the window.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, ScreenColor(colors.background));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, ScreenColor(colors.text));
  box->setPalette(palette);
}
