/*
 * Finds pictures by scanning the table for an exact name; the first match wins.
 */
#include "gui/app/embedded_pictures.h"

QImage EmbeddedImage(std::string_view name) {
  for (const EmbeddedPicture& picture : EmbeddedPictureTable()) {
    if (name != picture.name) continue;
    // QImage keeps this pointer without copying, so the pixels must outlive it.
    QImage image(picture.pixels, picture.width, picture.height, picture.bytes_per_line,
                 static_cast<QImage::Format>(picture.format));
    if (!picture.colors.empty()) {
      image.setColorTable(QList<QRgb>(picture.colors.begin(), picture.colors.end()));
    }
    return image;
  }
  return {};
}

QPixmap EmbeddedPixmap(std::string_view name) {
  // An unknown name's null image becomes a null pixmap.
  return QPixmap::fromImage(EmbeddedImage(name));
}
