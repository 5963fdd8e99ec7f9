// Putting controls at the places and sizes the window layouts design.
#pragma once

#include <QLabel>
#include <QRect>
#include <QWidget>

// Puts a widget at its designed place and size.
void Place(QWidget* widget, QRect geometry);

// Puts a caption at its designed place, widened to its text when the font
// draws it wider than designed: a right-aligned caption keeps its right edge.
void PlaceAutoSized(QLabel* label, QRect geometry, Qt::Alignment align);
