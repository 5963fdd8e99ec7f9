/*
 * Converts between ColorCode, with red in the lowest byte, and Qt's QRgb, with blue there; a
 * system colour becomes a fixed RGB value, and converting back gives that plain colour, not the
 * system index.
 */
#include "gui/widgets/colors.h"

namespace {
constexpr ColorCode kSystemFlag = 0x80000000;
}  // namespace

QRgb ColorToRGB(ColorCode color) {
  // Bit 31 alone marks a system colour, so kNoColor (0x1FFFFFFF) is taken as plain and comes out
  // white.
  if (color & kSystemFlag) {
    switch (color & 0xFF) {
      case 0x06:
        return qRgb(100, 100, 100);  // window frame
      case 0x0F:
        return qRgb(240, 240, 240);  // button face
      case 0x10:
        return qRgb(160, 160, 160);  // button shadow
      case 0x14:
        return qRgb(255, 255, 255);  // button highlight
      case 0x15:
        return qRgb(105, 105, 105);  // 3-D dark shadow
      case 0x16:
        return qRgb(227, 227, 227);  // 3-D light
      default:
        return qRgb(0, 0, 0);
    }
  }
  return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

ColorCode RGBToColor(QRgb rgb) {
  return static_cast<ColorCode>(qRed(rgb)) | static_cast<ColorCode>(qGreen(rgb)) << 8 |
         static_cast<ColorCode>(qBlue(rgb)) << 16;
}
