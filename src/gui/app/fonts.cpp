#include "gui/app/fonts.h"

namespace {
constexpr const char* kMetricSubstitute = "Liberation Sans";
}  // namespace

void InstallFontSubstitutes() {
  QFont::insertSubstitution(QStringLiteral("Arial"), QLatin1String(kMetricSubstitute));
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QLatin1String(kMetricSubstitute));
}

QFont UiFont(const char* family, int pixel_size, bool bold) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixel_size);
  font.setBold(bold);
  return font;
}
