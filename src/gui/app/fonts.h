// Fonts by the names the window layouts use, at pixel sizes.
//
// "Arial" and "MS Sans Serif" are not on Linux; both are drawn with
// Liberation Sans, which has Arial's metrics. UiFont asks for Liberation Sans
// by name, so that Qt finds it at once; other families are asked for as given.
//
//   UiFont("Arial", 12, true)   // the input boxes: Liberation Sans, 12 px, bold
#pragma once

#include <QFont>

QFont UiFont(const char* family, int pixel_size, bool bold = false);

// While it lives, the application font is `font` (what it leaves unset
// taken from the application font): for the moments when Qt lays text out in
// the application font although the widget will draw with its own, such as a
// new line edit's empty text. Only Qt Gui's font is swapped: the widgets'
// class fonts stay, and no widget is told.
class ScopedApplicationFont {
 public:
  explicit ScopedApplicationFont(const QFont& font);
  ~ScopedApplicationFont();
  ScopedApplicationFont(const ScopedApplicationFont&) = delete;
  ScopedApplicationFont& operator=(const ScopedApplicationFont&) = delete;

 private:
  QFont saved_;
};

// Makes Qt draw the two Windows family names with Liberation Sans wherever a
// font is asked for by them and not through UiFont.
void InstallFontSubstitutes();
