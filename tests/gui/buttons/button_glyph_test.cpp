// The glyph machinery: the pixel operations, the layout arithmetic, the state
// images pixel by pixel, the shared image lists and when images are built.
#include "gui/buttons/button_glyph.h"

#include <QtTest>
#include <memory>

#include "gui/buttons/glyph_list.h"
#include "gui/buttons/pixel_ops.h"
#include "gui/buttons/strip_fixtures.h"

using namespace Strips;

// Lets QVariant carry a GlyphLayout, which the layout column of layoutTable_data and its QFETCH
// need; it has to stand at global scope, ahead of both uses.
Q_DECLARE_METATYPE(GlyphLayout)

namespace {

// The pixel checks expect kFace wherever this colour was asked for, so the two constants must name
// the same colour, one as a ColorCode and one as a QRgb.
constexpr ColorCode kFaceColor = 16768460;

// The image a glyph object keeps for `state`, built on `face`.
QImage StateImage(ButtonGlyph& glyph, GlyphState state, ColorCode face = kFaceColor) {
  // Asking for the index builds the image when it is not there yet, so it has to come before
  // GlyphImages(), which is null as long as the glyph holds no image.
  const int slot = glyph.StateImageIndex(state, face);
  // An empty strip gives -1; the null image returned for it then fails a size comparison instead
  // of reading a slot that does not exist.
  if (slot < 0) return {};
  return glyph.GlyphImages()->Image(slot);
}

// Every pixel of `actual` against `expected(x, y)`, naming the first miss.
template <class Expected>
bool SamePixels(const QImage& actual, QSize size, Expected expected, QString* miss) {
  // Sizes are compared first, so the loops below never read a pixel outside `actual`.
  if (actual.size() != size) {
    *miss = QStringLiteral("size %1x%2").arg(actual.width()).arg(actual.height());
    return false;
  }
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      // Alpha is forced to opaque on both sides, so only the colours count, whatever the formats
      // of the two images.
      const QRgb want = expected(x, y) | 0xFF000000, got = actual.pixel(x, y) | 0xFF000000;
      if (want != got) {
        *miss = QStringLiteral("(%1,%2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(got, 8, 16)
                    .arg(want, 8, 16);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// The glyph objects in these tests share one cache, and several tests count its lists and slots
// exactly. Each test therefore keeps its glyphs local, so that none is left holding slots when the
// next test starts.
class ButtonGlyphTest : public QObject {
  Q_OBJECT

 private slots:
  // ---- pixel operations ----

  void paintOverColorPaintsOnlyThatColour() {
    QImage image = Picture({"oro", "koo"});
    // QImage shares its data until one copy is written to, so this copy keeps the old pixels while
    // `image` is painted over.
    const QImage before = image;
    PaintOverColor(image, kOlive, kFace);
    QString miss;
    QVERIFY2(
        SamePixels(
            image, before.size(),
            [&](int x, int y) { return before.pixel(x, y) == kOlive ? kFace : before.pixel(x, y); },
            &miss),
        qPrintable(miss));
  }

  void monochromeIsWhiteExactlyWhereTheBackgroundColourIs() {
    // Gray stands at (1, 0) and (2, 1), and only those two pixels may come out white; the white
    // pixel at (2, 0) is not the background colour and must turn black.
    const QImage picture = Picture({"oaw", "koa"});
    const QImage mono = MonochromeByBackground(picture, kGray);
    QCOMPARE(mono.format(), QImage::Format_Mono);
    QString miss;
    QVERIFY2(
        SamePixels(
            mono, picture.size(),
            [&](int x, int y) { return picture.pixel(x, y) == kGray ? kWhite : kBlack; }, &miss),
        qPrintable(miss));
  }

  void transferPaintsTheBrushThroughWhiteAndClipsAtTheOffset() {
    // The mask is white on its diagonal; placed at (1, 1) it covers only the
    // lower right 2 × 2 of the destination.
    const QImage mask = MonochromeByBackground(Picture({"wk", "kw"}), kWhite);
    QImage dest = Picture({"rgb", "gbr", "brg"});
    const QImage before = dest;
    TransferThroughMask(dest, {1, 1}, mask, kBlue);
    QString miss;
    QVERIFY2(SamePixels(
                 dest, before.size(),
                 [&](int x, int y) {
                   // Destination (x, y) looks at mask (x - 1, y - 1), so (1, 1) and (2, 2) must be
                   // blue. (0, 0) is on the diagonal as well but lies outside the placed mask and
                   // keeps its colour.
                   const bool under_white = x >= 1 && y >= 1 && x - 1 == y - 1;
                   return under_white ? kBlue : before.pixel(x, y);
                 },
                 &miss),
             qPrintable(miss));
  }

  void transferFollowsTheRasterOperationBitByBit() {
    // ((D xor P) and S) xor D with S all ones or all zeros: P or D, for any
    // bit pattern of D and P.
    QImage dest(1, 2, QImage::Format_RGB32);
    // 5A3C96 and A5C369 differ in all 24 colour bits, so D xor P is FFFFFF and every bit is put to
    // the test. Under white, FFFFFF xor 5A3C96 gives A5C369, the brush; under black, 0 xor D
    // leaves 5A3C96.
    dest.setPixel(0, 0, 0xFF5A3C96);
    dest.setPixel(0, 1, 0xFF5A3C96);
    QImage mask(1, 2, QImage::Format_Mono);
    // In a one-bit image setPixel takes an index into this table, so the 1 below means white and
    // the 0 black.
    mask.setColorTable({kBlack, kWhite});
    mask.setPixel(0, 0, 1);
    mask.setPixel(0, 1, 0);
    TransferThroughMask(dest, {0, 0}, mask, 0xFFA5C369);
    QCOMPARE(dest.pixel(0, 0), 0xFFA5C369u);
    QCOMPARE(dest.pixel(0, 1), 0xFF5A3C96u);
  }

  // ---- layout ----

  void layoutTable_data() {
    // The rows below stream their values in this column order, and QFETCH finds them by these
    // names, so a change here has to be followed in both places.
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QSize>("glyph");
    QTest::addColumn<QSize>("text");
    QTest::addColumn<GlyphLayout>("layout");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QPoint>("glyph_at");
    QTest::addColumn<QRect>("text_bounds");

    // Along the main axis the first row has 18 + 4 + 30 = 52 to place in 80: the glyph starts at
    // (80 - 52 + 1) div 2 = 14 and the caption at 14 + 18 + 4 = 36.
    const QRect row(0, 0, 80, 26);
    const QSize glyph(18, 18), text(30, 14), none(0, 0);
    // Cross axis: glyph y (26 - 18 + 1) div 2 = 4, text y (26 - 14 + 1) div 2 = 6.
    QTest::newRow("margin -1 centres the group")
        << row << glyph << text << GlyphLeft << -1 << 4 << QPoint(14, 4) << QRect(36, 6, 30, 14);
    // The free room is 80 - 18 - 30 = 32 and a third of it is 10, used both as margin and as gap:
    // glyph at 10, caption at 10 + 18 + 10 = 38.
    QTest::newRow("both -1 split the room in three")
        << row << glyph << text << GlyphLeft << -1 << -1 << QPoint(10, 4) << QRect(38, 6, 30, 14);
    // The glyph ends at 2 + 18 = 20, which leaves 60 for a caption of 30, so the gap is 15 and the
    // caption starts at 35.
    QTest::newRow("spacing -1 centres the caption beyond the glyph")
        << row << glyph << text << GlyphLeft << 2 << -1 << QPoint(2, 4) << QRect(35, 6, 30, 14);
    QTest::newRow("both given are used")
        << row << glyph << text << GlyphLeft << 3 << 7 << QPoint(3, 4) << QRect(28, 6, 30, 14);
    // The spacing of 4 is dropped: (80 - 18 + 1) div 2 = 31 for the glyph. The empty caption still
    // gets a place, right behind the glyph at 31 + 18 = 49 and halfway down at (26 + 1) div 2 =
    // 13.
    QTest::newRow("empty caption: no spacing, glyph centred")
        << row << glyph << none << GlyphLeft << -1 << 4 << QPoint(31, 4) << QRect(49, 13, 0, 0);
    // Here too the spacing is dropped, so glyph and caption share the x of (80 - 30 + 1) div 2 =
    // 25.
    QTest::newRow("empty glyph: caption centred")
        << row << none << text << GlyphLeft << -1 << 4 << QPoint(25, 13) << QRect(25, 6, 30, 14);
    // (60 - 80 + 1) div 2 is -19 div 2 = -9; rounding down would give -10 and shift the caption by
    // a pixel.
    QTest::newRow("caption wider than the client truncates toward zero")
        << QRect(0, 0, 60, 26) << none << QSize(80, 14) << GlyphLeft << -1 << 4 << QPoint(-9, 13)
        << QRect(-9, 6, 80, 14);
    // The margin is measured from the right edge: glyph at 80 - 5 - 18 = 57, caption at 57 - 4 -
    // 30 = 23.
    QTest::newRow("glyph right with margin 5")
        << row << glyph << text << GlyphRight << 5 << 4 << QPoint(57, 4) << QRect(23, 6, 30, 14);
    // Heights now add up, 18 + 4 + 14 = 36 in 60: glyph y is (60 - 36 + 1) div 2 = 12 and caption
    // y is 12 + 18 + 4 = 34, while x is centred for each on its own.
    QTest::newRow("glyph top: vertical main axis")
        << QRect(0, 0, 80, 60) << glyph << text << GlyphTop << -1 << 4 << QPoint(31, 12)
        << QRect(25, 34, 30, 14);
    // Measured from the bottom edge: glyph y is 60 - 5 - 18 = 37, caption y is 37 - 4 - 14 = 19.
    QTest::newRow("glyph bottom with margin 5")
        << QRect(0, 0, 80, 60) << glyph << text << GlyphBottom << 5 << 4 << QPoint(31, 37)
        << QRect(25, 19, 30, 14);
    // The same figures as the first row with (3, 2) added to both positions.
    QTest::newRow("client offset moves both") << QRect(3, 2, 80, 26) << glyph << text << GlyphLeft
                                              << -1 << 4 << QPoint(17, 6) << QRect(39, 8, 30, 14);
    // Odd room across: the half rounds up. 25 high: glyph y (25 - 18 + 1) div
    // 2 = 4, caption y (25 - 14 + 1) div 2 = 6; 81 wide: glyph x (81 - 18 + 1)
    // div 2 = 32, caption x (81 - 30 + 1) div 2 = 26.
    QTest::newRow("odd height across rounds the half up")
        << QRect(0, 0, 80, 25) << glyph << text << GlyphLeft << -1 << 4 << QPoint(14, 4)
        << QRect(36, 6, 30, 14);
    QTest::newRow("odd width across rounds the half up")
        << QRect(0, 0, 81, 60) << glyph << text << GlyphTop << -1 << 4 << QPoint(32, 12)
        << QRect(26, 34, 30, 14);
    // A caption taller than the client: (10 - 14 + 1) div 2 = -1, truncated
    // toward zero; the empty glyph (10 + 1) div 2 = 5; margin (80 - 30 + 1) div 2.
    QTest::newRow("caption taller than the client truncates toward zero")
        << QRect(0, 0, 80, 10) << none << text << GlyphLeft << -1 << 4 << QPoint(25, 5)
        << QRect(25, -1, 30, 14);
  }

  void layoutTable() {
    QFETCH(QRect, client);
    QFETCH(QSize, glyph);
    QFETCH(QSize, text);
    QFETCH(GlyphLayout, layout);
    QFETCH(int, margin);
    QFETCH(int, spacing);
    QFETCH(QPoint, glyph_at);
    QFETCH(QRect, text_bounds);
    const GlyphPlacement placement =
        ArrangeGlyphAndText(client, glyph, text, layout, margin, spacing);
    QCOMPARE(placement.glyph, glyph_at);
    QCOMPARE(placement.text, text_bounds);
  }

  void layoutMeasuresTheCaptionWithoutItsAccessKeyMarks() {
    QImage canvas_image(10, 10, QImage::Format_RGB32);
    QPainter canvas(&canvas_image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    canvas.setFont(font);
    ButtonGlyph glyph;
    const QRect client(0, 0, 200, 40);
    // The glyph has no strip, and margin and spacing are 0, so the bounds returned depend on the
    // caption alone.
    auto bounds = [&](const QString& caption) {
      return glyph.ComputeLayout(canvas, client, caption, GlyphLeft, 0, 0).text;
    };
    const QFontMetrics metrics(canvas.font());
    QCOMPARE(bounds(QStringLiteral("&Exit")).size(), bounds(QStringLiteral("Exit")).size());
    // With flags 0 QFontMetrics takes the ampersand as an ordinary character, so "A&B" is the
    // width that the doubled mark should come to.
    QCOMPARE(bounds(QStringLiteral("A&&B")).width(),
             metrics.size(0, QStringLiteral("A&B")).width());
    QVERIFY(bounds(QStringLiteral("A&&B")).width() > bounds(QStringLiteral("AB")).width());
    // Lines break at line breaks only: two lines are as wide as the wider one
    // and twice as tall or more.
    const QRect one = bounds(QStringLiteral("Save")), two = bounds(QStringLiteral("Save\nit"));
    QCOMPARE(two.width(), one.width());
    QVERIFY(two.height() >= 2 * one.height());
    // An empty caption has no size but is still centred across: (40 - 0 + 1) div 2 = 20.
    QCOMPARE(bounds(QString()), QRect(0, 20, 0, 0));
  }

  // ---- state images ----

  void upImageTurnsTheTransparentColourIntoTheFace() {
    ButtonGlyph glyph;
    // Four wide and three high is no whole number of squares, so the strip stays a single image;
    // its bottom left pixel makes olive the transparent colour.
    const QImage strip = Picture({"orka", "gwbo", "oooo"});
    glyph.AssignSource(strip);
    QCOMPARE(glyph.TransparentColor(), kOliveColor);
    QString miss;
    QVERIFY2(
        SamePixels(
            StateImage(glyph, GlyphUp), strip.size(),
            [&](int x, int y) { return strip.pixel(x, y) == kOlive ? kFace : strip.pixel(x, y); },
            &miss),
        qPrintable(miss));
  }

  void theBottomLeftPixelIsTheTransparentColour() {
    ButtonGlyph glyph;
    const QImage strip = Picture({"oro", "goo", "ror"});  // red at the bottom left
    glyph.AssignSource(strip);
    QCOMPARE(glyph.TransparentColor(), ColorCode(0x0000FF));
    // Red gives way to the face here, and olive at (0, 0) stays, which shows that the colour is
    // taken from the strip and is not fixed.
    QCOMPARE(StateImage(glyph, GlyphUp).pixel(1, 0), kFace);
    QCOMPARE(StateImage(glyph, GlyphUp).pixel(0, 0), kOlive);
  }

  void pressedShowsTheUpImageUnlessTheStripHasThree_data() {
    // "shown" counts the strip's images from 0, so 2 is the third image.
    QTest::addColumn<int>("images");
    QTest::addColumn<int>("shown");
    QTest::newRow("one image") << 1 << 0;
    QTest::newRow("two images") << 2 << 0;
    QTest::newRow("three images") << 3 << 2;
    QTest::newRow("four images") << 4 << 2;
  }

  void pressedShowsTheUpImageUnlessTheStripHasThree() {
    QFETCH(int, images);
    QFETCH(int, shown);
    ButtonGlyph glyph;
    glyph.AssignSource(NumberedStrip(images, 5, 5));
    QCOMPARE(glyph.ImageCount(), images);
    const QImage down = StateImage(glyph, GlyphDown);
    // Image n of the numbered strip is expected in colour n + 1: with three images the pressed
    // state shows image 2, colour 0xFF000003.
    QCOMPARE(down.pixel(2, 2), 0xFF000000u + shown + 1);
    QCOMPARE(down.pixel(0, 4), kFace);
    // The pressed state has no image of its own here; it answers with the slot of the up image,
    // which asking for GlyphDown alone has already filled.
    if (shown == 0)
      QCOMPARE(glyph.StateImageIndex(GlyphDown, kFaceColor), glyph.StateIndex(GlyphUp));
  }

  void disabledOneImageIsTheBlackPixelsEngraved() {
    // Only black counts; every other colour, white and gray included, gives
    // way to the face. Highlight one pixel right and below, shadow on top.
    const QImage strip = Picture({"okkoo", "okroo", "ogaow", "ooooo"});
    ButtonGlyph glyph;
    glyph.AssignSource(strip);
    QCOMPARE(glyph.ImageCount(), 1);
    // Only the low side needs a check, because the lookup for the highlight goes one pixel left
    // and up and would otherwise reach -1.
    auto black = [&](int x, int y) { return x >= 0 && y >= 0 && strip.pixel(x, y) == kBlack; };
    QString miss;
    QVERIFY2(SamePixels(
                 StateImage(glyph, GlyphDisabled), strip.size(),
                 [&](int x, int y) {
                   // Shadow is asked for first because it lies on top of the highlight. The red
                   // pixel at (2, 1) is not black itself but sits below right of the black (1, 0),
                   // so it becomes highlight.
                   if (black(x, y)) return kShadow;
                   if (black(x - 1, y - 1)) return kHighlight;
                   return kFace;
                 },
                 &miss),
             qPrintable(miss));
  }

  void disabledOneImageOfAOneBitStrip() {
    // A one-bit strip's transparent colour is white; its black is engraved.
    QImage strip(4, 4, QImage::Format_Mono);
    strip.setColorTable({kBlack, kWhite});
    // For a one-bit image fill takes the index, so this is white throughout before the two black
    // pixels are set.
    strip.fill(1);
    strip.setPixel(1, 1, 0);
    strip.setPixel(2, 1, 0);
    ButtonGlyph glyph;
    glyph.AssignSource(strip);
    QCOMPARE(glyph.TransparentColor(), kWhiteColor);
    const QImage up = StateImage(glyph, GlyphUp);
    QCOMPARE(up.pixel(0, 0), kFace);
    QCOMPARE(up.pixel(1, 1), kBlack);
    const QImage disabled = StateImage(glyph, GlyphDisabled);
    QCOMPARE(disabled.pixel(1, 1), kShadow);
    QCOMPARE(disabled.pixel(2, 1), kShadow);
    // (3, 2) is one right of and below the black (2, 1), and nothing black covers it.
    QCOMPARE(disabled.pixel(3, 2), kHighlight);
    QCOMPARE(disabled.pixel(0, 0), kFace);
  }

  void disabledTwoImagesRecoloursImageOne() {
    // Image 1 with white turned highlight, gray turned shadow, the
    // transparent colour turned face, every other colour as drawn.
    const QImage strip =
        Picture({"kkk"
                 "owa",
                 "kkk"
                 "rgb",
                 "okk"
                 "kaw"});
    // The adjacent literals join into three rows of six pixels, "kkkowa" and so on, each pair
    // being one row of image 0 followed by the same row of image 1.
    ButtonGlyph glyph;
    glyph.AssignSource(strip);
    QCOMPARE(glyph.ImageCount(), 2);
    const QImage image1 = strip.copy(3, 0, 3, 3);
    QString miss;
    QVERIFY2(SamePixels(
                 StateImage(glyph, GlyphDisabled), image1.size(),
                 [&](int x, int y) {
                   // Olive is transparent because of the bottom left pixel of the whole strip; the
                   // bottom left of image 1 is black. That black stays as drawn, since the
                   // engraving applies to one-image strips only.
                   const QRgb drawn = image1.pixel(x, y);
                   if (drawn == kWhite) return kHighlight;
                   if (drawn == kGray) return kShadow;
                   if (drawn == kOlive) return kFace;
                   return drawn;
                 },
                 &miss),
             qPrintable(miss));
  }

  void stripProportionsGiveTheImageCount_data() {
    QTest::addColumn<QSize>("strip");
    QTest::addColumn<int>("count_before");
    QTest::addColumn<int>("images");
    QTest::addColumn<QSize>("image");
    // A width that is a multiple of the height gives that many square images, here 64 / 16 = 4.
    QTest::newRow("64 x 16: four of 16 x 16") << QSize(64, 16) << 1 << 4 << QSize(16, 16);
    // Five squares do not count as five images: the strip becomes one wide image, and the earlier
    // count of 2 is overwritten.
    QTest::newRow("80 x 16: one of 80 x 16") << QSize(80, 16) << 2 << 1 << QSize(80, 16);
    QTest::newRow("36 x 18: two of 18 x 18") << QSize(36, 18) << 1 << 2 << QSize(18, 18);
    // 30 is no multiple of 18, so the count of 3 stands and each image is 30 / 3 = 10 wide.
    QTest::newRow("30 x 18 keeps the count it had") << QSize(30, 18) << 3 << 3 << QSize(10, 18);
  }

  void stripProportionsGiveTheImageCount() {
    QFETCH(QSize, strip);
    QFETCH(int, count_before);
    QFETCH(int, images);
    QFETCH(QSize, image);
    ButtonGlyph glyph;
    // Has to precede AssignSource, which starts from the count it finds and may replace it.
    glyph.SetImageCount(count_before);
    QImage picture(strip, QImage::Format_RGB32);
    picture.fill(kRed);
    glyph.AssignSource(picture);
    QCOMPARE(glyph.ImageCount(), images);
    QCOMPARE(StateImage(glyph, GlyphUp).size(), image);
    // The shared list is sized for one image, not for the whole strip.
    QCOMPARE(QSize(glyph.GlyphImages()->Width(), glyph.GlyphImages()->Height()), image);
  }

  void anEmptyStripBuildsAndPaintsNothing() {
    ButtonGlyph glyph;
    glyph.AssignSource(QImage());
    // -1 is the answer for "no image"; PaintGlyph must accept it and leave the target alone, and
    // no list is taken from the cache.
    QCOMPARE(glyph.StateImageIndex(GlyphUp, kFaceColor), -1);
    QImage target(8, 8, QImage::Format_RGB32);
    target.fill(kWhite);
    QPainter canvas(&target);
    glyph.PaintGlyph(canvas, 0, 0, GlyphUp, kFaceColor);
    canvas.end();
    QCOMPARE(glyph.ImagesBuilt(), 0);
    QCOMPARE(glyph.GlyphImages(), nullptr);
    QCOMPARE(target.pixel(0, 0), kWhite);
  }

  // ---- shared lists ----

  void twoGlyphsShareOneListAndTheLowestSlotIsReused() {
    ButtonGlyph a, b;
    // The strips are 32 x 16 and 16 x 16, but both hold 16 x 16 images, and the list is chosen by
    // image size.
    a.AssignSource(NumberedStrip(2, 16, 16));
    b.AssignSource(NumberedStrip(1, 16, 16));
    QCOMPARE(a.StateImageIndex(GlyphUp, kFaceColor), 0);
    QCOMPARE(b.StateImageIndex(GlyphUp, kFaceColor), 1);
    QCOMPARE(a.StateImageIndex(GlyphDisabled, kFaceColor), 2);
    // The pointer stays good across a.ReleaseImages() below, because b's slot 1 keeps the list in
    // use.
    GlyphImageList* list = a.GlyphImages();
    QCOMPARE(b.GlyphImages(), list);
    QCOMPARE(SharedGlyphCacheIfMade()->Count(), 1);
    QCOMPARE(list->UsedCount(), 3);

    a.ReleaseImages();  // frees slots 0 and 2
    QCOMPARE(a.GlyphImages(), nullptr);
    QCOMPARE(list->UsedCount(), 1);
    // Slots 0 and 2 are free; b takes the lower one, which leaves 2 for a's next image.
    QCOMPARE(b.StateImageIndex(GlyphDisabled, kFaceColor), 0);
    QCOMPARE(a.StateImageIndex(GlyphUp, kFaceColor), 2);
    QCOMPARE(a.GlyphImages(), list);
    QCOMPARE(list->Count(), 3);  // the list never grew past three images
    // The reused slots hold the new pictures.
    QCOMPARE(list->Image(2).pixel(5, 5), 0xFF000001u);
  }

  void aListIsFreedWhenItsLastSlotIsHandedBack() {
    auto a = std::make_unique<ButtonGlyph>();
    ButtonGlyph b;
    a->AssignSource(NumberedStrip(1, 16, 16));
    b.AssignSource(NumberedStrip(1, 20, 20));
    a->StateImageIndex(GlyphUp, kFaceColor);
    b.StateImageIndex(GlyphUp, kFaceColor);
    QCOMPARE(SharedGlyphCacheIfMade()->Count(), 2);  // one list per size
    a->ReleaseImages();
    // The 16 x 16 list had only a's slot in use and goes with it; b's 20 x 20 list remains.
    QCOMPARE(SharedGlyphCacheIfMade()->Count(), 1);
    a.reset();  // the cache still holds b's list
    QVERIFY(SharedGlyphCacheIfMade() != nullptr);
    b.ReleaseImages();
    // Handing back the last list empties the cache but does not delete it while b is alive.
    QVERIFY(SharedGlyphCacheIfMade()->IsEmpty());
  }

  void theLastGlyphObjectFreesTheCacheAndANewBuildMakesIt() {
    {
      ButtonGlyph only;
      // Constructing a glyph object is enough to make the cache; no image has to be built.
      QVERIFY(SharedGlyphCacheIfMade() != nullptr);
    }
    QCOMPARE(SharedGlyphCacheIfMade(), nullptr);
    auto kept = std::make_unique<ButtonGlyph>();
    { ButtonGlyph passing; }  // leaves an empty cache behind: freed
    // The cache goes although `kept` is still alive, so a living glyph cannot count on it being
    // there and has to make it again when it builds.
    QCOMPARE(SharedGlyphCacheIfMade(), nullptr);
    kept->AssignSource(NumberedStrip(1, 4, 4));
    QVERIFY(kept->StateImageIndex(GlyphUp, kFaceColor) >= 0);
    QCOMPARE(SharedGlyphCacheIfMade()->Count(), 1);
    // Destroying the glyph hands back its slot as well, which empties the list and then the cache.
    kept.reset();
    QCOMPARE(SharedGlyphCacheIfMade(), nullptr);
  }

  void listSlotsAndCacheLookup() {
    // A cache of the test's own, apart from the shared one, so its counts do not depend on any
    // glyph.
    GlyphCache cache;
    GlyphImageList* list = cache.AcquireList(4, 4);
    QCOMPARE(cache.AcquireList(4, 4), list);
    QVERIFY(cache.AcquireList(4, 5) != list);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(kRed);
    QCOMPARE(list->StoreImage(image), 0);
    // Storing the same picture again takes a new slot; pictures are not compared.
    QCOMPARE(list->StoreImage(image), 1);
    list->FreeSlot(0);
    list->FreeSlot(0);  // not in use any more: nothing happens
    // An index past the last slot is ignored in the same way.
    list->FreeSlot(7);
    QCOMPARE(list->UsedCount(), 1);
    cache.ReleaseList(list);  // slot 1 still in use: kept
    cache.ReleaseList(nullptr);
    QCOMPARE(cache.Count(), 2);
    QCOMPARE(cache.AcquireList(4, 4), list);
    // Freeing the last slot leaves the list in the cache; it is ReleaseList that then finds it
    // unused and drops it. The list counted afterwards is the 4 x 5 one, which was never released.
    list->FreeSlot(1);
    cache.ReleaseList(list);
    QCOMPARE(cache.Count(), 1);
  }

  // ---- built once ----

  void eachStateImageIsBuiltOnceUntilItsInputsChange() {
    ButtonGlyph glyph;
    int changes = 0;
    glyph.OnSourceChange = [&] { ++changes; };
    glyph.AssignSource(NumberedStrip(2, 6, 6));
    QCOMPARE(changes, 1);
    QImage target(20, 20, QImage::Format_RGB32);
    QPainter canvas(&target);
    for (int i = 0; i < 3; ++i) {
      glyph.PaintGlyph(canvas, 0, 0, GlyphUp, kFaceColor);
      glyph.PaintGlyph(canvas, 0, 0, GlyphDown, kFaceColor);  // the up image again
      glyph.PaintGlyph(canvas, 0, 0, GlyphDisabled, kFaceColor);
    }
    // Nine paints but two builds, one for up and one for disabled, as pressed borrows the up image
    // of a two-image strip.
    QCOMPARE(glyph.ImagesBuilt(), 2);

    glyph.SetImageCount(2);  // unchanged: nothing released
    glyph.PaintGlyph(canvas, 0, 0, GlyphUp, kFaceColor);
    QCOMPARE(glyph.ImagesBuilt(), 2);

    glyph.SetImageCount(1);  // released; SetImageCount does not notify
    // StateIndex only looks the slot up and builds nothing, so -1 proves the images were released.
    QCOMPARE(glyph.StateIndex(GlyphUp), -1);
    glyph.PaintGlyph(canvas, 0, 0, GlyphUp, kFaceColor);
    QCOMPARE(glyph.ImagesBuilt(), 3);
    QCOMPARE(changes, 1);

    // The strip assigned again with another face: rebuilt on it.
    glyph.AssignSource(glyph.SourceBitmap());
    // Assigning notifies even when the strip is the one already held, and it releases the images.
    // The 12 x 6 strip also sets the count back to 2.
    QCOMPARE(changes, 2);
    QCOMPARE(glyph.StateIndex(GlyphUp), -1);
    glyph.PaintGlyph(canvas, 0, 0, GlyphUp, kWhiteColor);
    QCOMPARE(glyph.ImagesBuilt(), 4);
    canvas.end();
    // Pixel (0, 5) is the bottom left of the 6 x 6 image, a transparent one, so it shows the face
    // it was built on.
    QCOMPARE(StateImage(glyph, GlyphUp, kWhiteColor).pixel(0, 5), kWhite);
  }

  // ---- painting ----

  void paintContentDrawsTheGlyphWhereTheLayoutPutsIt() {
    ButtonGlyph glyph;
    glyph.AssignSource(Picture({"rrr", "rrr", "orr"}));
    QImage target(40, 20, QImage::Format_RGB32);
    target.fill(kWhite);
    QPainter canvas(&target);
    QRect text_bounds;
    // The spacing, 4, comes before the margin, -1, the reverse of ArrangeGlyphAndText; exchanged,
    // the glyph would start at 2 + 4 = 6.
    glyph.PaintContent(canvas, QRect(2, 2, 36, 16), text_bounds, kFaceColor, GlyphUp, 4, -1,
                       GlyphLeft, QString());
    canvas.end();
    // No caption: the glyph is centred, (36 - 3 + 1) div 2 = 17 in from x 2.
    QCOMPARE(text_bounds.size(), QSize(0, 0));
    // The glyph covers x 19 to 21 and, with (16 - 3 + 1) div 2 = 7 down from y 2, y 9 to 11. The
    // two white checks are the columns just outside it.
    QCOMPARE(target.pixel(19, 9), kRed);
    QCOMPARE(target.pixel(19, 11), kFace);
    QCOMPARE(target.pixel(18, 9), kWhite);
    QCOMPARE(target.pixel(22, 9), kWhite);
  }

  void captionEnabledIsOneCentredLineDisabledIsEngravedLines() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    // Without smoothing every text pixel has exactly the colour it was drawn in, which the
    // comparisons by colour below rely on.
    font.setStyleStrategy(QFont::NoAntialias);
    const QRect bounds(0, 0, 100, 40);
    auto draw = [&](GlyphState state) {
      QImage target(bounds.size(), QImage::Format_RGB32);
      // Blue is none of the text colours, so whatever is not blue was drawn by PaintCaption.
      target.fill(kBlue);
      QPainter canvas(&target);
      canvas.setFont(font);
      canvas.setPen(Qt::black);
      ButtonGlyph().PaintCaption(canvas, QStringLiteral("W\nW"), bounds, state);
      return target;
    };
    auto rows_with = [](const QImage& image, QRgb colour) {
      QList<int> rows;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          if (image.pixel(x, y) == colour) {
            // One entry per row is enough, hence the break; the list comes out in rising order, so
            // first() and last() are the top and bottom rows.
            rows << y;
            break;
          }
        }
      }
      return rows;
    };
    const int line = QFontMetrics(font).height();

    const QImage enabled = draw(GlyphUp);
    const QList<int> ink = rows_with(enabled, kBlack);
    QVERIFY(!ink.isEmpty());
    // The line break in the caption does not start a new line here, so the ink spans less than one
    // line height.
    QVERIFY(ink.last() - ink.first() < line);  // one line
    QVERIFY(ink.first() > 10);                 // centred in 40
    QCOMPARE(rows_with(enabled, kWhite), QList<int>());

    const QImage disabled = draw(GlyphDisabled);
    const QList<int> gray = rows_with(disabled, kGray);
    QVERIFY(gray.first() < line);                 // top-aligned
    QVERIFY(gray.last() - gray.first() >= line);  // two lines
    // The white copy is the gray one moved one pixel right and down, seen
    // where the gray does not cover it.
    for (int y = 0; y + 1 < disabled.height(); ++y) {
      for (int x = 0; x + 1 < disabled.width(); ++x) {
        const QRgb here = disabled.pixel(x, y), below_right = disabled.pixel(x + 1, y + 1);
        // White can show only one right of and below a gray pixel.
        if (below_right == kWhite) QCOMPARE(here, kGray);
        // The other way round, each gray pixel has its white copy there unless another gray pixel
        // hides it.
        if (here == kGray) QVERIFY(below_right == kWhite || below_right == kGray);
      }
    }
    QCOMPARE(disabled.pixel(0, 0), kBlue);  // no background drawn
  }

  void theAccessKeyIsUnderlined() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    auto ink_rows = [&](const QString& caption) {
      QImage target(60, 30, QImage::Format_RGB32);
      target.fill(kWhite);
      QPainter canvas(&target);
      canvas.setFont(font);
      canvas.setPen(Qt::black);
      ButtonGlyph().PaintCaption(canvas, caption, target.rect(), GlyphUp);
      canvas.end();
      // Holds the lowest row with ink, or -1 when nothing was drawn.
      int last = -1;
      for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
          if (target.pixel(x, y) == kBlack) last = y;
        }
      }
      return last;
    };
    // The letter "o" does not reach below the baseline, so its underline is the lowest ink and
    // moves the last row down.
    QVERIFY(ink_rows(QStringLiteral("&o")) > ink_rows(QStringLiteral("o")));
  }
};

// Supplies main with an application object, which the fonts and metrics used above need.
QTEST_MAIN(ButtonGlyphTest)
#include "button_glyph_test.moc"
