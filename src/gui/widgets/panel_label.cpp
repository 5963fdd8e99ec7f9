#include "gui/widgets/panel_label.h"

#include "gui/widgets/accessibility.h"
#include "gui/widgets/palettes.h"

PanelLabel::PanelLabel(QWidget* parent, ColorPair colors) : QLabel(parent) {
  InstallAccessibleFactory();
  setTextFormat(Qt::PlainText);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  setAlignment(Qt::AlignCenter);
  SetBackground(this, colors);
}
