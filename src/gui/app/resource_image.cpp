/*
 * Decodes a picture with a reader held to the caller's format; the pixmap version converts that
 * result.
 */
#include "gui/app/resource_image.h"

#include <QImageReader>

QImage ResourceImage(const QString& path, const char* format) {
  QImageReader reader(path, format);
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QPixmap ResourcePixmap(const QString& path, const char* format) {
  return QPixmap::fromImage(ResourceImage(path, format));
}
