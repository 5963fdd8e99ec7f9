// A glyph strip of any size, with any caption, laid out and painted in every
// state: no crash, and nothing painted outside the button.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

#include "gui/buttons/button_glyph.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

constexpr QRgb kOutside = 0xFF123456;     // a colour no strip pixel is made of
constexpr QRect kButton{16, 16, 84, 32};  // inside a 116 × 64 canvas

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  const int width = data[0] % 80, height = data[1] % 40;
  const int count = data[2] % 6;
  const int margin = static_cast<std::int8_t>(data[3]) % 40;
  const int spacing = static_cast<std::int8_t>(data[4]) % 40;
  const auto layout = static_cast<GlyphLayout>(data[5] % 4);
  const std::uint8_t* rest = data + 6;
  const std::size_t rest_size = size - 6;

  QImage strip;
  if (width > 0 && height > 0) {
    strip = QImage(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint8_t b = rest_size ? rest[(y * width + x) % rest_size] : 0;
        // Sixteen colours, as the strips have, none of them the outside colour.
        strip.setPixel(x, y, qRgb((b & 3) * 85, ((b >> 2) & 3) * 85, ((b >> 4) & 3) * 85));
      }
    }
  }
  const QString caption =
      QString::fromUtf8(reinterpret_cast<const char*>(rest),
                        static_cast<qsizetype>(std::min<std::size_t>(rest_size, 40)));

  ButtonGlyph glyph;
  glyph.AssignSource(strip);
  glyph.SetImageCount(count);
  for (GlyphState state : {GlyphUp, GlyphDisabled, GlyphDown, GlyphLatched}) {
    QImage canvas(kButton.width() + 32, kButton.height() + 32, QImage::Format_ARGB32);
    canvas.fill(kOutside);
    {
      QPainter painter(&canvas);
      painter.setClipRect(kButton);  // the button's own area, as its paint event has
      QRect text;
      glyph.PaintContent(painter, kButton.adjusted(2, 2, -2, -2), text, 0xFFDDCC, state, spacing,
                         margin, layout, caption);
    }
    for (int y = 0; y < canvas.height(); ++y) {
      for (int x = 0; x < canvas.width(); ++x) {
        if (!kButton.contains(x, y)) Require(canvas.pixel(x, y) == kOutside);
      }
    }
  }
  return 0;
}
