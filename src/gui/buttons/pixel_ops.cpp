/*
 * Recolours 32-bit pictures directly or through one-bit masks: a mask is made by comparing a
 * picture with a background colour, and a brush is then painted into another picture where the
 * mask is white. Colours are compared by their low 24 bits, and pixels written here get a full
 * alpha byte.
 */
#include "gui/buttons/pixel_ops.h"

#include <algorithm>

namespace {
constexpr QRgb kRgbMask = 0x00FFFFFF;

bool SameColor(QRgb a, QRgb b) {
  // Equal bits cancel in the xor, so 0xFF0000FF and 0x000000FF count as the same colour.
  return ((a ^ b) & kRgbMask) == 0;
}
}  // namespace

QImage CopyAsColor(const QImage& source, QRect part) {
  return source.copy(part).convertToFormat(QImage::Format_RGB32);
}

void PaintOverColor(QImage& image, QRgb color, QRgb brush) {
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (SameColor(line[x], color)) line[x] = brush | 0xFF000000;
    }
  }
}

QImage MonochromeByBackground(const QImage& source, QRgb background) {
  const QImage color = source.convertToFormat(QImage::Format_RGB32);
  QImage mono(color.size(), QImage::Format_Mono);
  // TransferThroughMask reads the index, not the colour, so white must stay at 1.
  mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  for (int y = 0; y < color.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(color.constScanLine(y));
    for (int x = 0; x < color.width(); ++x) {
      mono.setPixel(x, y, SameColor(line[x], background) ? 1 : 0);
    }
  }
  return mono;
}

void TransferThroughMask(QImage& dest, QPoint at, const QImage& mono, QRgb brush) {
  const QRgb pattern = brush & kRgbMask;
  // With at.x() = -2 the loop starts at column 0 and reads mask column 2.
  const int x0 = std::max(0, at.x()), y0 = std::max(0, at.y());
  const int x1 = std::min(dest.width(), at.x() + mono.width());
  const int y1 = std::min(dest.height(), at.y() + mono.height());
  for (int y = y0; y < y1; ++y) {
    auto* line = reinterpret_cast<QRgb*>(dest.scanLine(y));
    for (int x = x0; x < x1; ++x) {
      const QRgb source = mono.pixelIndex(x - at.x(), y - at.y()) == 1 ? kRgbMask : 0;
      const QRgb d = line[x] & kRgbMask;
      line[x] = (((d ^ pattern) & source) ^ d) | 0xFF000000;
    }
  }
}
