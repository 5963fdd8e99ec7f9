// A panel with a lowered inner bevel and centred caption. Screen readers
// get its accessible name (when set) as its name and its caption as its
// text, so that a result panel reads as "Miles / Gallon" showing "36.37".
#pragma once

#include <QLabel>
#include <QWidget>

#include "gui/widgets/colors.h"

class PanelLabel : public QLabel {
 public:
  PanelLabel(QWidget* parent, ColorPair colors);
};
