// The program's fixed colours laid onto a widget's palette.
#pragma once

#include <QLineEdit>
#include <QWidget>

#include "gui/widgets/colors.h"

// A window or panel background of one colour, and the text drawn on it
// (its own and its children's captions).
void SetBackground(QWidget* widget, ColorPair colors);

// An edit box's field and text colours; the selection keeps the palette's
// highlight colours, which belong together.
void SetBoxColors(QLineEdit* box, ColorPair colors);
