// The glyph strips the program carries: the kinds' stock strips and the
// program's own button glyphs, each a 16-colour strip of a normal image and
// its disabled outline in white and gray, on olive.
#include <QSet>
#include <QtTest>

#include "gui/app/application.h"
#include "gui/buttons/button_glyph.h"
#include "gui/buttons/color_button.h"

namespace {
constexpr QRgb kOlive = 0xFF808000, kWhite = 0xFFFFFFFF, kGray = 0xFF808080;
}  // namespace

class GlyphStripsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InitResources(); }

  void strips_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("height");
    // The stock strips of the button kinds; "All" is one pixel taller.
    for (const char* name : {"BBCOK", "BBCCANCEL", "BBCHELP", "BBCYES", "BBCNO", "BBCCLOSE",
                             "BBCABORT", "BBCRETRY", "BBCIGNORE"}) {
      QTest::newRow(name) << QString::fromLatin1(name) << 18;
    }
    QTest::newRow("BBCALL") << QStringLiteral("BBCALL") << 19;
    for (const char* name :
         {"main_exit", "main_apply", "main_clip", "main_setup", "settings_close", "settings_save",
          "settings_help", "message_yes", "message_ok", "message_no"}) {
      QTest::newRow(name) << QString::fromLatin1(name) << 18;
    }
  }

  void strips() {
    QFETCH(QString, name);
    QFETCH(int, height);
    const QImage strip(QStringLiteral(TOVY_RESOURCES "/glyphs/%1.xpm").arg(name));
    QCOMPARE(strip.size(), QSize(36, height));
    QCOMPARE(strip.pixel(0, height - 1), kOlive);

    QSet<QRgb> colours;
    int drawn = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < 36; ++x) {
        const QRgb pixel = strip.pixel(x, y);
        colours.insert(pixel);
        if (x < 18 && pixel != kOlive) ++drawn;
        if (x >= 18) {
          QVERIFY2(pixel == kOlive || pixel == kWhite || pixel == kGray,
                   qPrintable(QStringLiteral("(%1,%2) in the disabled image").arg(x).arg(y)));
        }
      }
    }
    QVERIFY(colours.size() <= 16);
    QVERIFY2(drawn > 20, "the normal image shows a picture");

    ButtonGlyph glyph;
    glyph.AssignSource(strip);
    // BBCALL (36 × 19) is no exact multiple; the kind sets its count itself.
    QCOMPARE(glyph.ImageCount(), height == 18 ? 2 : 1);
    QCOMPARE(glyph.TransparentColor(), kOliveColor);
  }

  void eachKindNamesItsStockStrip() {
    const std::pair<ColorButton::ColorButtonKind, const char*> kinds[] = {
        {ColorButton::KindOk, "BBCOK"},         {ColorButton::KindCancel, "BBCCANCEL"},
        {ColorButton::KindHelp, "BBCHELP"},     {ColorButton::KindYes, "BBCYES"},
        {ColorButton::KindNo, "BBCNO"},         {ColorButton::KindClose, "BBCCLOSE"},
        {ColorButton::KindAbort, "BBCABORT"},   {ColorButton::KindRetry, "BBCRETRY"},
        {ColorButton::KindIgnore, "BBCIGNORE"}, {ColorButton::KindAll, "BBCALL"},
    };
    QCOMPARE(ColorButton::KindResourceNames[ColorButton::KindCustom], nullptr);
    for (const auto& [kind, name] : kinds) {
      QCOMPARE(QString::fromLatin1(ColorButton::KindResourceNames[kind]),
               QString::fromLatin1(name));
    }
  }
};

QTEST_MAIN(GlyphStripsTest)
#include "glyph_strips_test.moc"
