// The look every command button of the program shares: a colour bitmap
// button with the light-blue face, the hand cursor, a black caption and a
// glyph strip compiled into the program ("glyphs/<name>.xpm").
//
//   auto* save = MakeProgramButton(this, {186, 272, 76, 26}, "Save",
//                                  UiFont("MS Sans Serif", 11), 8, "settings_save");
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include "gui/buttons/color_button.h"

// The face colour of the program's buttons (red 204, green 221, blue 255).
constexpr ColorCode kProgramButtonColor = 16768460;

ColorButton* MakeProgramButton(QWidget* parent, QRect geometry, const QString& caption,
                               const QFont& font, int spacing, const char* glyph);
