// Writes pictures out as C++ source: the pixels Qt's own decoder gives for
// each file, in the format it gives them, so that the program shows them
// without decoding anything at start.
//
//   embed_pictures OUT.cpp RESOURCES NAME...
//   embed_pictures picture_data.cpp resources pictures/fuel_gauge.png glyphs/BBCOK.xpm
//
// Each NAME is a file under RESOURCES, read in the format its suffix names
// (png, xpm) and never guessed, as the program read it before. OUT.cpp defines
// EmbeddedPictureTable() (gui/app/embedded_pictures.h), one row per NAME in
// the order given. Row padding is written as zeros, so that the same files
// give the same source. Exits 1, writing nothing, if a file cannot be read.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>
#include <QTextStream>
#include <cstdio>
#include <cstring>

namespace {

// The bytes of `image`, row after row of bytesPerLine, padding zeroed.
QByteArray Pixels(const QImage& image) {
  QByteArray bytes(image.bytesPerLine() * image.height(), '\0');
  const qsizetype used = (qsizetype(image.width()) * image.depth() + 7) / 8;
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(bytes.data() + y * image.bytesPerLine(), image.constScanLine(y), used);
  }
  return bytes;
}

void WriteBytes(QTextStream& out, const QByteArray& bytes) {
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    out << unsigned(static_cast<unsigned char>(bytes[i])) << ',';
    if (i % 24 == 23) out << '\n';
  }
  out << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: embed_pictures OUT.cpp RESOURCES NAME...\n");
    return 2;
  }
  QString source;
  QTextStream out(&source);
  out << "// Written by tools/embed_pictures from the files under resources/; do not edit.\n"
         "#include \"gui/app/embedded_pictures.h\"\n\n"
         "namespace {\n\n";
  QString rows;
  QTextStream table(&rows);
  for (int i = 3; i < argc; ++i) {
    const QString name = QString::fromLocal8Bit(argv[i]);
    const QString path = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') + name;
    QImageReader reader(path, QFileInfo(name).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) {
      std::fprintf(stderr, "embed_pictures: %s: %s\n", qPrintable(path),
                   qPrintable(reader.errorString()));
      return 1;
    }
    const int n = i - 3;
    out << "// " << name << ": " << image.width() << " x " << image.height() << "\n";
    out << "alignas(16) constexpr unsigned char kPixels" << n << "[] = {\n";
    WriteBytes(out, Pixels(image));
    out << "};\n";
    QString colors = QStringLiteral("{}");
    if (!image.colorTable().isEmpty()) {
      out << "constexpr unsigned kColors" << n << "[] = {";
      for (QRgb rgb : image.colorTable()) out << "0x" << Qt::hex << rgb << Qt::dec << "u,";
      out << "};\n";
      colors = QStringLiteral("{kColors%1}").arg(n);
    }
    out << "\n";
    table << "    {\"" << name << "\", " << image.width() << ", " << image.height() << ", "
          << image.bytesPerLine() << ", " << int(image.format()) << ", kPixels" << n << ", "
          << colors << "},\n";
  }
  out << "constexpr EmbeddedPicture kPictures[] = {\n"
      << rows << "};\n\n}  // namespace\n\n"
      << "std::span<const EmbeddedPicture> EmbeddedPictureTable() {\n  return kPictures;\n}\n";
  out.flush();

  QSaveFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::WriteOnly) || file.write(source.toUtf8()) < 0 || !file.commit()) {
    std::fprintf(stderr, "embed_pictures: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
