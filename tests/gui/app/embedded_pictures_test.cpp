// The pictures compiled into the program are, pixel for pixel and in the
// same format, what Qt's decoder reads from their files under resources/,
// and every picture the windows show is among them.
#include "gui/app/embedded_pictures.h"

#include <QDir>
#include <QImageReader>
#include <QSet>
#include <QtTest>
#include <string>

namespace {

// The files the program shows at start: every picture and glyph, and the
// icon sizes handed to the window system (the larger ones stay files).
QStringList FilesShownAtStart() {
  QStringList names;
  const QDir resources(QStringLiteral(TOVY_RESOURCES));
  for (const QString& folder : {QStringLiteral("pictures"), QStringLiteral("glyphs")}) {
    for (const QString& file : QDir(resources.filePath(folder)).entryList(QDir::Files)) {
      names << folder + QLatin1Char('/') + file;
    }
  }
  for (int side : {16, 24, 32, 48, 64}) names << QStringLiteral("icons/tovycalc-%1.png").arg(side);
  return names;
}

QImage DecodedFile(const QString& name) {
  QImageReader reader(QStringLiteral(TOVY_RESOURCES "/") + name,
                      QFileInfo(name).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace

class EmbeddedPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void theTableHoldsEveryFileShownAtStartAndNoOther() {
    QStringList compiled_in;
    for (const EmbeddedPicture& picture : EmbeddedPictureTable()) {
      compiled_in << QString::fromLatin1(picture.name);
    }
    QStringList expected = FilesShownAtStart();
    QVERIFY(expected.size() >= 25);  // 3 pictures, 20 glyph strips, the icon sizes
    expected.sort();
    compiled_in.sort();
    QCOMPARE(compiled_in, expected);
  }

  void eachIsWhatItsFileDecodesTo_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : FilesShownAtStart()) QTest::newRow(qPrintable(name)) << name;
  }

  void eachIsWhatItsFileDecodesTo() {
    QFETCH(QString, name);
    const QImage file = DecodedFile(name);
    QVERIFY2(!file.isNull(), "the file decodes");
    const QImage compiled = EmbeddedImage(name.toStdString());
    QCOMPARE(compiled.format(), file.format());
    QCOMPARE(compiled.size(), file.size());
    QCOMPARE(compiled.colorTable(), file.colorTable());
    for (int y = 0; y < file.height(); ++y) {
      for (int x = 0; x < file.width(); ++x) {
        if (compiled.pixel(x, y) != file.pixel(x, y)) {
          QFAIL(qPrintable(QStringLiteral("(%1, %2) is %3, the file's %4")
                               .arg(x)
                               .arg(y)
                               .arg(compiled.pixel(x, y), 8, 16)
                               .arg(file.pixel(x, y), 8, 16)));
        }
      }
    }
    QCOMPARE(EmbeddedPixmap(name.toStdString()).toImage(), QPixmap::fromImage(file).toImage());
  }

  // Showing a picture copies nothing until someone changes it.
  void anImageSharesTheProgramsPixelsUntilChanged() {
    QImage first = EmbeddedImage("pictures/fuel_gauge.png");
    const QImage second = EmbeddedImage("pictures/fuel_gauge.png");
    QCOMPARE(first.constBits(), second.constBits());
    const QRgb before = second.pixel(30, 30);
    first.setPixel(30, 30, ~before);
    QVERIFY(first.constBits() != second.constBits());
    QCOMPARE(second.pixel(30, 30), before);
    QCOMPARE(EmbeddedImage("pictures/fuel_gauge.png").pixel(30, 30), before);
  }

  void aNameNotCompiledInGivesANullImage() {
    QVERIFY(!EmbeddedImage("glyphs/BBCOK.xpm").isNull());
    QVERIFY(EmbeddedImage("glyphs/BBCOK").isNull());
    QVERIFY(EmbeddedImage("icons/tovycalc-256.png").isNull());
    QVERIFY(EmbeddedPixmap("").isNull());
  }
};

QTEST_MAIN(EmbeddedPicturesTest)
#include "embedded_pictures_test.moc"
