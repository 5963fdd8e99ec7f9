// The program's pictures and glyphs compiled in as pixels: what Qt's decoder
// gives for each PNG and XPM file under resources/, written out at build time
// by tools/embed_pictures, so that showing one decodes nothing.
//
//   QImage strip = EmbeddedImage("glyphs/BBCOK.xpm");   // 36 x 18, as read from the file
//   label->setPixmap(EmbeddedPixmap("pictures/fuel_gauge.png"));
//
// An image shares the program's read-only pixels until it is changed; a name
// not compiled in gives a null image.
#pragma once

#include <QImage>
#include <QPixmap>
#include <span>
#include <string_view>

QImage EmbeddedImage(std::string_view name);
QPixmap EmbeddedPixmap(std::string_view name);

// One picture as the build wrote it: NAME is its path under resources/.
struct EmbeddedPicture {
  const char* name;
  int width;
  int height;
  int bytes_per_line;
  int format;  // a QImage::Format
  const unsigned char* pixels;
  std::span<const unsigned> colors;  // the colour table of an indexed format
};

// Every picture compiled in (defined in the source the build writes).
std::span<const EmbeddedPicture> EmbeddedPictureTable();
