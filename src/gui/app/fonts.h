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

// Makes Qt draw the two Windows family names with Liberation Sans wherever a
// font is asked for by them and not through UiFont.
void InstallFontSubstitutes();
