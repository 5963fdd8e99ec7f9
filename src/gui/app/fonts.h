// Fonts by the names the window layouts use, at pixel sizes.
//
// "Arial" and "MS Sans Serif" are not on Linux; both are drawn with
// Liberation Sans, which has Arial's metrics.
//
//   UiFont("Arial", 12, true)   // the input boxes
#pragma once

#include <QFont>

QFont UiFont(const char* family, int pixel_size, bool bold = false);

// Makes Qt draw the two Windows family names with Liberation Sans.
void InstallFontSubstitutes();
