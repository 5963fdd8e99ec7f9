#include "gui/app/fonts.h"

#include <QGuiApplication>
#include <cstring>

namespace {
constexpr const char* kMetricSubstitute = "Liberation Sans";

bool IsWindowsFamily(const char* family) {
  return std::strcmp(family, "Arial") == 0 || std::strcmp(family, "MS Sans Serif") == 0;
}
}  // namespace

ScopedApplicationFont::ScopedApplicationFont(const QFont& font) : saved_(QGuiApplication::font()) {
  QGuiApplication::setFont(font.resolve(saved_));
}

ScopedApplicationFont::~ScopedApplicationFont() {
  QGuiApplication::setFont(saved_);
}

void InstallFontSubstitutes() {
  QFont::insertSubstitution(QStringLiteral("Arial"), QLatin1String(kMetricSubstitute));
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QLatin1String(kMetricSubstitute));
}

QFont UiFont(const char* family, int pixel_size, bool bold) {
  // Named directly: a family missing from the font database sends Qt through
  // fontconfig's fallback search (about 2.5 M instructions per font) before
  // it tries the substitutes.
  QFont font{QString::fromLatin1(IsWindowsFamily(family) ? kMetricSubstitute : family)};
  font.setPixelSize(pixel_size);
  font.setBold(bold);
  return font;
}
