// Small glyph strips drawn from letters, one letter a pixel.
#pragma once

#include <QImage>
#include <QRgb>
#include <QStringList>

namespace Strips {

constexpr QRgb kOlive = 0xFF808000;  // the strips' transparent colour
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kGray = 0xFF808080;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF008000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kFace = 0xFFCCDDFF;  // 16768460, the program's button face

// The system colours of a button's edges, written out: Windows 10's defaults.
constexpr QRgb kFrame = 0xFF646464;       // window frame: 100, 100, 100
constexpr QRgb kLight3D = 0xFFE3E3E3;     // 3-D light: 227, 227, 227
constexpr QRgb kDarkShadow = 0xFF696969;  // 3-D dark shadow: 105, 105, 105
constexpr QRgb kHighlight = 0xFFFFFFFF;   // button highlight: 255, 255, 255
constexpr QRgb kShadow = 0xFFA0A0A0;      // button shadow: 160, 160, 160

inline QRgb ColourOfLetter(QChar letter) {
  switch (letter.unicode()) {
    case 'o':
      return kOlive;
    case 'k':
      return kBlack;
    case 'w':
      return kWhite;
    case 'a':
      return kGray;
    case 'r':
      return kRed;
    case 'g':
      return kGreen;
    case 'b':
      return kBlue;
    default:
      return 0xFF123456;
  }
}

// "ok" "ro": a 2 × 2 picture, olive and black over red and olive.
inline QImage Picture(const QStringList& rows) {
  QImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
               QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, ColourOfLetter(rows[y][x]));
  }
  return image;
}

// A strip of `count` images of w × h, image k filled with colour
// 0xFF000000 + k + 1 except its bottom-left pixel, which is olive.
inline QImage NumberedStrip(int count, int w, int h) {
  QImage image(w * count, h, QImage::Format_RGB32);
  for (int k = 0; k < count; ++k) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) image.setPixel(k * w + x, y, 0xFF000000u + k + 1);
    }
  }
  for (int k = 0; k < count; ++k) image.setPixel(k * w, h - 1, kOlive);
  return image;
}

}  // namespace Strips
