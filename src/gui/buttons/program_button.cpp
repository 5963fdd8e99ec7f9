/*
 * Builds a command button in the program's shared look and returns it for the caller to connect.
 */
#include "gui/buttons/program_button.h"

#include <QImage>
#include <QPalette>
#include <string>

#include "gui/app/embedded_pictures.h"

ColorButton* MakeProgramButton(QWidget* parent, QRect geometry, const QString& caption,
                               const QFont& font, int spacing, const char* glyph) {
  auto* button = new ColorButton(parent);
  button->setText(caption);
  button->setGeometry(geometry);
  button->setFont(font);
  button->setCursor(Qt::PointingHandCursor);
  // Set before the glyph, because a later colour change would rebuild the glyph images.
  button->SetColor(kProgramButtonColor);
  button->SetSpacing(spacing);
  button->SetGlyph(EmbeddedImage(std::string("glyphs/") + glyph + ".xpm"));
  // Changing a copy of the button's palette keeps its other colours.
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, Qt::black);
  button->setPalette(palette);
  return button;
}
