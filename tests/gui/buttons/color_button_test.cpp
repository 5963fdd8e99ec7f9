// The colour bitmap button through real widgets, offscreen: its defaults, the
// standard kinds, the property writers, its looks, clicks and keys.
#include "gui/buttons/color_button.h"

#include <QDialog>
#include <QLineEdit>
#include <QMetaClassInfo>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "gui/app/application.h"
#include "gui/buttons/glyph_list.h"
#include "gui/buttons/strip_fixtures.h"

using namespace Strips;
using Kind = ColorButton::ColorButtonKind;

// The table of keysClickButtons has columns of these two types, and QTest stores and fetches
// column values by their meta-type.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// Red sits in the low byte of a colour code: 16768460 is 0xFFDDCC, which means red 204, green 221
// and blue 255. The focus dots in activeLookHasAFrameAndFocusDots are computed from the same three
// numbers.
constexpr ColorCode kFaceColor = 16768460;

// Paints the widget into an image, which works without showing it. In Format_RGB32 each pixel
// reads back with alpha 255, so it can be compared directly with opaque QRgb constants.
QImage Grab(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The top-left-most pixel of colour `colour`, scanning rows.
QPoint FirstPixel(const QImage& image, QRgb colour) {
  // Rows are the outer loop, so a pixel in a higher row wins over one further left in a lower row.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == colour) return {x, y};
    }
  }
  // No pixel of that colour: a position outside the image, so callers can tell it from a hit at
  // (0, 0).
  return {-1, -1};
}

int CountPixels(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
  }
  return count;
}

// Asks the form-file rule of `property` through the meta-object.
bool Stored(ColorButton& button, const char* property) {
  // The rule is class info whose key is "Stored:" plus the property name and whose value names an
  // invokable method returning bool. A property without such an entry counts as stored, so a false
  // result also shows that the rule exists.
  const QMetaObject* meta = button.metaObject();
  const int info = meta->indexOfClassInfo(QByteArray("Stored:") + property);
  if (info < 0) return true;
  // The value left standing if the call below cannot be made.
  bool stored = false;
  QMetaObject::invokeMethod(&button, meta->classInfo(info).value(), Qt::DirectConnection,
                            Q_RETURN_ARG(bool, stored));
  return stored;
}

// A red 3 × 3 glyph with an olive bottom-left pixel.
QImage RedGlyph() {
  return Picture({"rrr", "rrr", "orr"});
}

// A window of an edit box and three buttons, Apply the default and Quit the
// cancel button.
struct KeyWindow {
  // Declared first because the initialisers below pass its address as the parent. The window owns
  // the edit box and the buttons and deletes them with itself.
  QWidget window;
  QLineEdit* edit = new QLineEdit(&window);
  ColorButton* apply = new ColorButton(&window);
  ColorButton* quit = new ColorButton(&window);
  ColorButton* clip = new ColorButton(&window);
  // Captions of the clicked buttons in click order, without the ampersand, so "&Clip" is recorded
  // as "Clip".
  QStringList clicks;

  KeyWindow() {
    window.resize(300, 60);
    edit->setGeometry(0, 0, 60, 20);
    const std::pair<ColorButton*, const char*> buttons[] = {
        {apply, "&Apply"}, {quit, "Quit"}, {clip, "&Clip"}};
    // Buttons keep their default width of 75, so steps of 76 leave a one-pixel gap: they start at
    // 70, 146 and 222, and the last ends at 297, within the window's 300.
    int left = 70;
    for (auto [button, caption] : buttons) {
      button->setText(QString::fromLatin1(caption));
      button->move(left, 0);
      left += 76;
      QObject::connect(button, &ColorButton::OnClick,
                       [this, button] { clicks << button->text().remove(u'&'); });
    }
    apply->SetDefault(true);
    quit->SetCancel(true);
  }

  // Maps the focus column of the key table to a widget. A name other than the three tested here
  // gives the Quit button.
  QWidget* Named(const QString& name) {
    if (name == u"edit") return edit;
    if (name == u"apply") return apply;
    if (name == u"clip") return clip;
    return quit;
  }
};

}  // namespace

// QTest runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. Each test builds its own widgets, so the order does
// not matter, but the static ShowHelpContext hook is shared and has to be put back by the test
// that sets it.
class ButtonWithColorTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this once, ahead of every test, so the resources are set up before a kind or a
  // test loads a strip.
  void initTestCase() { InitResources(); }

  void aNewButton() {
    ColorButton button;
    QCOMPARE(button.Color(), kButtonFaceColor);
    QCOMPARE(button.Kind(), ColorButton::KindCustom);
    QCOMPARE(button.Layout(), GlyphLeft);
    QCOMPARE(button.Margin(), -1);
    QCOMPARE(button.Spacing(), 4);
    QCOMPARE(button.NumGlyphs(), 1);
    QCOMPARE(button.Style(), ColorButton::StyleAutoDetect);
    QCOMPARE(button.size(), QSize(75, 25));
    QCOMPARE(button.focusPolicy(), Qt::StrongFocus);
    QVERIFY(!button.Default() && !button.Cancel());
    QCOMPARE(button.ModalResult(), kModalNone);
    QVERIFY(button.Glyph().isNull());
    QVERIFY(!button.ShowsActive());
  }

  // OK and Yes become the default button, Cancel and No the cancel button. Help and Close carry no
  // modal result, as their clicks do something else, shown by the click tests below. The All strip
  // is 19 pixels high, the others 18.
  void standardKinds_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("is_default");
    QTest::addColumn<bool>("is_cancel");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("strip");
    QTest::newRow("OK") << ColorButton::KindOk << true << false << kModalOk << "BBCOK"
                        << QSize(36, 18);
    QTest::newRow("Cancel") << ColorButton::KindCancel << false << true << kModalCancel
                            << "BBCCANCEL" << QSize(36, 18);
    QTest::newRow("Help") << ColorButton::KindHelp << false << false << kModalNone << "BBCHELP"
                          << QSize(36, 18);
    QTest::newRow("Yes") << ColorButton::KindYes << true << false << kModalYes << "BBCYES"
                         << QSize(36, 18);
    QTest::newRow("No") << ColorButton::KindNo << false << true << kModalNo << "BBCNO"
                        << QSize(36, 18);
    QTest::newRow("Close") << ColorButton::KindClose << false << false << kModalNone << "BBCCLOSE"
                           << QSize(36, 18);
    QTest::newRow("Abort") << ColorButton::KindAbort << false << false << kModalAbort << "BBCABORT"
                           << QSize(36, 18);
    QTest::newRow("Retry") << ColorButton::KindRetry << false << false << kModalRetry << "BBCRETRY"
                           << QSize(36, 18);
    QTest::newRow("Ignore") << ColorButton::KindIgnore << false << false << kModalIgnore
                            << "BBCIGNORE" << QSize(36, 18);
    QTest::newRow("All") << ColorButton::KindAll << false << false << kModalAll << "BBCALL"
                         << QSize(36, 19);
  }

  void standardKinds() {
    QFETCH(Kind, kind);
    QFETCH(bool, is_default);
    QFETCH(bool, is_cancel);
    QFETCH(int, result);
    QFETCH(QString, resource);
    QFETCH(QSize, strip);
    ColorButton button;
    // A caption and the opposite Cancel value are set first, so the checks below pass only if
    // SetKind really writes both instead of leaving what was there.
    button.setText(QStringLiteral("Before"));
    button.SetCancel(!is_cancel);
    button.SetKind(kind);
    QCOMPARE(button.Default(), is_default);
    QCOMPARE(button.Cancel(), is_cancel);
    QCOMPARE(button.ModalResult(), result);
    QCOMPARE(button.text(), QString());  // the program has no kind captions
    QCOMPARE(button.Glyph().size(), strip);
    QCOMPARE(button.Glyph(), QImage(QStringLiteral(TOVY_RESOURCES "/glyphs/%1.xpm").arg(resource)));
    // This holds for All too, although GlyphStripsTest shows that its 36 × 19 strip counts as a
    // single image when assigned without a kind.
    QCOMPARE(button.NumGlyphs(), 2);
    QCOMPARE(button.Kind(), kind);
    QCOMPARE(button.GlyphPainter().TransparentColor(), kOliveColor);
    // The kind implies these values, so a form file need not hold them. Stored answers true where
    // no rule exists, so each of the six must have a rule and that rule must say no.
    for (const char* property :
         {"Cancel", "Default", "Glyph", "ModalResult", "NumGlyphs", "Caption"}) {
      QVERIFY2(!Stored(button, property), property);
    }
  }

  // The second SetKind finds the kind unchanged and leaves the caption alone. A changed caption is
  // stored by itself and does not turn the kind into Custom, so the glyph is still implied by the
  // kind.
  void writingTheSameKindAgainChangesNothing() {
    ColorButton button;
    button.SetKind(ColorButton::KindOk);
    button.setText(QStringLiteral("Go"));
    button.SetKind(ColorButton::KindOk);
    QCOMPARE(button.text(), QStringLiteral("Go"));
    QVERIFY(Stored(button, "Caption"));
    QVERIFY(!Stored(button, "Glyph"));
  }

  // Going to Custom resets nothing: the button stays the default with its result and its two-image
  // strip. Only the storing changes, because without a kind the glyph has to be written out.
  void writingCustomKeepsWhatTheKindSet() {
    ColorButton button;
    button.SetKind(ColorButton::KindYes);
    button.SetKind(ColorButton::KindCustom);
    QCOMPARE(button.Kind(), ColorButton::KindCustom);
    QVERIFY(button.Default());
    QCOMPARE(button.ModalResult(), kModalYes);
    QCOMPARE(button.Glyph().size(), QSize(36, 18));
    QCOMPARE(button.NumGlyphs(), 2);
    QVERIFY(Stored(button, "Glyph"));
  }

  void aKindNoLongerMatchedReadsCustomForGood_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("ModalResult") << "ModalResult";
    QTest::newRow("Default") << "Default";
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Color") << "Color";
    QTest::newRow("Glyph") << "Glyph";
  }

  // Each row changes one value of an OK button. The kind must then read Custom and stay so, even
  // after the OK values are written back.
  void aKindNoLongerMatchedReadsCustomForGood() {
    QFETCH(QString, change);
    ColorButton button;
    button.SetKind(ColorButton::KindOk);
    // The Glyph row writes this very picture back. The kind is lost all the same, so it is the
    // write that counts, not a difference in pixels.
    const QImage stock = button.Glyph();
    if (change == u"ModalResult") button.SetModalResult(kModalNone);
    if (change == u"Default") button.SetDefault(false);
    if (change == u"Cancel") button.SetCancel(true);
    if (change == u"Color") button.SetColor(kFaceColor);
    if (change == u"Glyph") button.SetGlyph(stock);
    // Asked before Kind is read, so the rule has to notice the mismatch by itself rather than
    // profit from an earlier call of Kind.
    QVERIFY(Stored(button, "Glyph"));  // the storing rule reads Kind too
    QCOMPARE(button.Kind(), ColorButton::KindCustom);
    // Putting the value back does not bring the kind back.
    button.SetModalResult(kModalOk);
    button.SetDefault(true);
    button.SetCancel(false);
    QCOMPARE(button.Kind(), ColorButton::KindCustom);
    QVERIFY(Stored(button, "Default") && Stored(button, "Cancel") &&
            Stored(button, "ModalResult") && Stored(button, "NumGlyphs"));
  }

  void propertyWriters() {
    ColorButton button;
    // Too large a count is cut to 4, while 0 is ignored rather than raised to 1: after 7 and then
    // 0 the count is still 4.
    button.SetNumGlyphs(7);
    QCOMPARE(button.NumGlyphs(), 4);
    button.SetNumGlyphs(0);
    QCOMPARE(button.NumGlyphs(), 4);
    // The only negative margin accepted here is -1, the default. Writing -5 after 3 leaves 3, but
    // -1 then takes effect.
    button.SetMargin(3);
    button.SetMargin(-5);
    QCOMPARE(button.Margin(), 3);
    button.SetMargin(-1);
    QCOMPARE(button.Margin(), -1);
    button.SetSpacing(-1);
    QCOMPARE(button.Spacing(), -1);
    // The same writers behind the Qt properties.
    QVERIFY(button.setProperty("Layout", QVariant::fromValue(GlyphTop)));
    // The order matters: the kind goes in before the colour, so the colour write below ends the
    // match with No and Kind reads back Custom.
    QVERIFY(button.setProperty("Kind", QVariant::fromValue(ColorButton::KindNo)));
    QVERIFY(button.setProperty("Style", QVariant::fromValue(ColorButton::StyleNew)));
    QVERIFY(button.setProperty("Color", QVariant::fromValue<quint32>(kFaceColor)));
    QCOMPARE(button.Layout(), GlyphTop);
    QCOMPARE(button.Style(), ColorButton::StyleNew);
    QCOMPARE(button.Color(), kFaceColor);
    QCOMPARE(button.property("Kind").value<Kind>(),
             ColorButton::KindCustom);  // Color was written
    // The kind replaced the earlier 4 with its own 2, and falling back to Custom keeps that 2.
    QCOMPARE(button.property("NumGlyphs").toInt(), 2);
  }

  void kindGlyphsAreLoadedOnceAndShared() {
    const QImage first = ColorButton::KindGlyph(ColorButton::KindRetry);
    const QImage again = ColorButton::KindGlyph(ColorButton::KindRetry);
    QVERIFY(!first.isNull());
    // Copies of a QImage share their data and its cache key; loading the file a second time would
    // give a different key even for equal pixels.
    QCOMPARE(again.cacheKey(), first.cacheKey());  // the same picture, not a new load
    QVERIFY(ColorButton::KindGlyph(ColorButton::KindCustom).isNull());
  }

  // ---- looks ----

  void upLook() {
    ColorButton button;
    button.resize(84, 32);
    button.SetColor(kFaceColor);
    const QImage look = Grab(button);
    // The last column and row of the 84 × 32 button.
    const int r = 83, b = 31;
    QCOMPARE(look.pixel(0, 0), kLight3D);
    QCOMPARE(look.pixel(r, 0), kDarkShadow);
    QCOMPARE(look.pixel(0, b), kDarkShadow);
    QCOMPARE(look.pixel(r, b), kDarkShadow);
    QCOMPARE(look.pixel(1, 1), kHighlight);
    QCOMPARE(look.pixel(r - 1, b - 1), kShadow);
    QCOMPARE(look.pixel(2, 2), kFace);
    QCOMPARE(look.pixel(r - 2, b - 2), kFace);
    // Two edge pixels are lost on each side, 84 - 4 = 80 and 32 - 4 = 28. The button has no
    // caption or glyph, so the whole inside is face colour, and the count also shows that no edge
    // pixel has it.
    QCOMPARE(CountPixels(look, kFace), 80 * 28);  // the face from the third pixel in
    // The two rings of the edge pixel by pixel: each ring's top row and left
    // column light up to the pixel before its far corner, its bottom row and
    // right column (the top-right and bottom-left corners too) dark; 3-D
    // light over dark shadow outside, highlight over shadow inside.
    QStringList wrong;
    for (int y = 0; y <= b; ++y) {
      for (int x = 0; x <= r; ++x) {
        // The distance to the nearest side: 0 is the outer ring, 1 the inner one, and anything
        // greater is the face.
        const int ring = std::min({x, y, r - x, b - y});
        if (ring > 1) continue;
        // On the inner ring's top row, (81, 1) is light because 81 < 83 - 1, while the corner (82,
        // 1) is not and must be shadow.
        const bool light = (y == ring && x < r - ring) || (x == ring && y < b - ring);
        const QRgb expected =
            ring == 0 ? (light ? kLight3D : kDarkShadow) : (light ? kHighlight : kShadow);
        // Wrong pixels are collected instead of stopping at the first, so a failure lists them all
        // with their colours.
        if (look.pixel(x, y) != expected) {
          wrong << QStringLiteral("(%1, %2) #%3").arg(x).arg(y).arg(look.pixel(x, y), 8, 16);
        }
      }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
  }

  void pressedLookMovesTheContentOnePixel() {
    ColorButton button;
    button.resize(84, 32);
    button.SetColor(kFaceColor);
    button.SetGlyph(RedGlyph());
    // Measured before the button goes down, as the reference for the shift checked at the end.
    const QPoint up = FirstPixel(Grab(button), kRed);
    button.setDown(true);
    const QImage look = Grab(button);
    QCOMPARE(look.pixel(0, 0), kShadow);
    QCOMPARE(look.pixel(83, 31), kShadow);
    // Face colour already at the second pixel: the pressed edge is a single ring, where the raised
    // one has two.
    QCOMPARE(look.pixel(1, 1), kFace);
    // Rules out the -1 that FirstPixel gives when the glyph was not drawn at all.
    QVERIFY(up.x() > 0);
    QCOMPARE(FirstPixel(look, kRed), up + QPoint(1, 1));
  }

  void activeLookHasAFrameAndFocusDots() {
    QWidget window;
    auto* button = new ColorButton(&window);
    button->resize(84, 32);
    button->SetColor(kFaceColor);
    button->SetGlyph(RedGlyph());
    // With no margin the glyph touches the left side of its layout area, so its x position shows
    // directly how far that area is inset.
    button->SetMargin(0);
    const QPoint up = FirstPixel(Grab(*button), kRed);
    button->SetDefault(true);  // no control has the focus: the default is active
    QVERIFY(button->ShowsActive());
    const QImage look = Grab(*button);
    // The frame takes the outermost ring and pushes the raised edge inwards, so the light colour
    // that upLook finds at (0, 0) is now at (1, 1).
    QCOMPARE(look.pixel(0, 0), kFrame);
    QCOMPARE(look.pixel(83, 31), kFrame);
    QCOMPARE(look.pixel(1, 1), kLight3D);
    // The face colour with each channel inverted: 204, 221, 255 becomes 51, 34, 0.
    const QRgb inverted = qRgb(255 - 204, 255 - 221, 255 - 255);
    // The dots form a rectangle 4 pixels in from each side, from (4, 4) to (79, 27), as 83 - 4 =
    // 79 and 31 - 4 = 27. Every second pixel is inverted, those checked having an even x + y.
    QCOMPARE(look.pixel(4, 4), inverted);
    QCOMPARE(look.pixel(5, 4), kFace);
    QCOMPARE(look.pixel(6, 4), inverted);
    QCOMPARE(look.pixel(79, 27), inverted);
    // Laid out in the client shrunk by 1 instead of 3.
    QCOMPARE(up.x(), 3);
    QCOMPARE(FirstPixel(look, kRed).x(), 1);
  }

  void disabledLookEngravesCaptionAndGlyph() {
    ColorButton button;
    button.resize(84, 32);
    button.SetColor(kFaceColor);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    // Smoothed letters would have blended edge colours; without smoothing the caption is drawn in
    // pure colours that CountPixels can find.
    font.setStyleStrategy(QFont::NoAntialias);
    button.setFont(font);
    button.setText(QStringLiteral("&Save"));
    button.SetGlyph(QImage(QStringLiteral(TOVY_RESOURCES "/glyphs/settings_save.xpm")));
    const QImage enabled = Grab(button);
    QVERIFY(CountPixels(enabled, kBlack) > 0);
    button.setEnabled(false);
    const QImage look = Grab(button);
    // Nothing of the black caption may remain: the disabled look replaces it with a white and a
    // gray copy, counted next.
    QCOMPARE(CountPixels(look, kBlack), 0);
    QVERIFY(CountPixels(look, kGray) > 20);
    QVERIFY(CountPixels(look, kWhite) > 20);
    QCOMPARE(look.pixel(2, 2), kFace);
    // The glyph is the strip's own disabled image: its gray became shadow.
    QVERIFY(CountPixels(look, kShadow) > CountPixels(enabled, kShadow));
  }

  void writingTheSameColourKeepsTheImagesAnotherRebuildsThem() {
    ColorButton button;
    button.resize(84, 32);
    button.SetColor(kFaceColor);
    button.SetGlyph(RedGlyph());
    // The picture is not needed, only the painting: each count below is read after a paint, so
    // images built while painting are included.
    Grab(button);
    const int built = button.GlyphPainter().ImagesBuilt();
    QCOMPARE(built, 1);
    button.SetColor(kFaceColor);
    Grab(button);
    QCOMPARE(button.GlyphPainter().ImagesBuilt(), built);
    // Low byte 255 is red, the middle byte 255 green and the high byte 0 blue.
    button.SetColor(0x00FFFF);  // yellow
    const QImage look = Grab(button);
    QCOMPARE(button.GlyphPainter().ImagesBuilt(), built + 1);
    const QPoint glyph = FirstPixel(look, kRed);
    // The glyph's transparent pixel, two rows below its first red one, shows the button colour. It
    // is part of the built image, which is why a new colour needs a new build.
    QCOMPARE(look.pixel(glyph + QPoint(0, 2)), qRgb(255, 255, 0));  // the olive pixel
  }

  // ---- clicks ----

  void aDoubleClickClicksTwice_data() {
    QTest::addColumn<bool>("second_press");
    QTest::newRow("double click instead of the second press") << false;
    QTest::newRow("double click after the second press") << true;
  }

  // The second click may arrive as a double click alone or as a press followed by a double click.
  // Both must count as one more click, so the total is 2 in either row, not 1 or 3.
  void aDoubleClickClicksTwice() {
    QFETCH(bool, second_press);
    ColorButton button;
    int clicks = 0;
    connect(&button, &ColorButton::OnClick, [&] { ++clicks; });
    const QPoint at(10, 10);
    QTest::mousePress(&button, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, at);
    if (second_press) QTest::mousePress(&button, Qt::LeftButton, {}, at);
    // Built and sent by hand so that exactly this one event is added to the sequence, with the
    // press before it decided by the row.
    QMouseEvent double_click(QEvent::MouseButtonDblClick, QPointF(at),
                             button.mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
    QApplication::sendEvent(&button, &double_click);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, at);
    QCOMPARE(clicks, 2);
  }

  void aCloseButtonClosesItsFormWithoutOnClick() {
    QWidget form;
    auto* button = new ColorButton(&form);
    button->SetKind(ColorButton::KindClose);
    int clicks = 0;
    connect(button, &ColorButton::OnClick, [&] { ++clicks; });
    // The form has to be visible first; otherwise the check that it is hidden after the click
    // would pass without the button doing anything.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QCOMPARE(clicks, 0);
  }

  // Without a parent there is no form to close, so the click falls through to OnClick.
  void aCloseButtonOnNoFormClicksAsUsual() {
    ColorButton button;
    button.SetKind(ColorButton::KindClose);
    int clicks = 0;
    connect(&button, &ColorButton::OnClick, [&] { ++clicks; });
    button.click();
    QCOMPARE(clicks, 1);
  }

  void aHelpButtonShowsTheFirstHelpContextUpItsParents() {
    QWidget form;
    auto* panel = new QWidget(&form);
    auto* button = new ColorButton(panel);
    button->SetKind(ColorButton::KindHelp);
    int clicks = 0;
    QList<int> shown;
    connect(button, &ColorButton::OnClick, [&] { ++clicks; });
    // The hook is static and its lambda refers to the local list, so it must be cleared before
    // this function returns.
    ColorButton::ShowHelpContext = [&](int context) { shown << context; };
    button->click();  // no context anywhere: an ordinary click
    QCOMPARE(clicks, 1);
    form.setProperty("HelpContext", 7);
    button->click();
    // The panel is nearer to the button than the form, so its 12 now wins over the form's 7. Both
    // clicks showed help instead of reaching OnClick, which is why the click count stays at 1.
    panel->setProperty("HelpContext", 12);
    button->click();
    ColorButton::ShowHelpContext = nullptr;
    QCOMPARE(shown, QList<int>({7, 12}));
    QCOMPARE(clicks, 1);
  }

  void theModalResultEndsAModalDialog() {
    QDialog dialog;
    auto* yes = new ColorButton(&dialog);
    yes->SetModalResult(kModalYes);
    auto* plain = new ColorButton(&dialog);
    QStringList seen;
    connect(yes, &ColorButton::OnClick,
            [&] { seen << QStringLiteral("yes ran, open %1").arg(dialog.isVisible()); });
    // This button has no modal result, so its click leaves the dialog running, and the click on
    // the other button it queues is still handled inside exec.
    connect(plain, &ColorButton::OnClick, [&] {
      seen << QStringLiteral("plain ran");
      QTimer::singleShot(0, yes, &QAbstractButton::click);
    });
    // Queued beforehand because exec blocks until the dialog ends; the timer fires in the dialog's
    // own event loop. OnClick of the closing button runs while the dialog is still visible, hence
    // "open 1".
    QTimer::singleShot(0, plain, &QAbstractButton::click);
    QCOMPARE(dialog.exec(), kModalYes);
    QCOMPARE(seen, QStringList({"plain ran", "yes ran, open 1"}));
  }

  // ---- keys and the active look ----

  void theActiveLookFollowsTheFocus() {
    KeyWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // Focus changes may take effect only after events are processed, so the checks that follow a
    // setFocus poll with QTRY_VERIFY, and plain checks come after it.
    w.edit->setFocus();
    QTRY_VERIFY(w.edit->hasFocus());
    QVERIFY(w.apply->ShowsActive());  // the default, while no button has the focus
    QVERIFY(!w.clip->ShowsActive());
    w.clip->setFocus();
    QTRY_VERIFY(w.clip->ShowsActive());
    // A focused button takes the active look away from the default button, which gets it back once
    // the edit box has the focus.
    QVERIFY(!w.apply->ShowsActive());
    w.edit->setFocus();
    QTRY_VERIFY(w.apply->ShowsActive());
    QVERIFY(!w.clip->ShowsActive());
    w.apply->SetDefault(false);
    QVERIFY(!w.apply->ShowsActive());
  }

  void keysClickButtons_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("held");
    QTest::addColumn<QString>("clicked");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("Enter in the edit: the default") << "edit" << Qt::Key_Return << none << "Apply";
    // The keypad modifier only tells where the key is and does not block the click, unlike Shift
    // in the next row.
    QTest::newRow("keypad Enter") << "edit" << Qt::Key_Enter
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier) << "Apply";
    QTest::newRow("Shift+Enter: nothing")
        << "edit" << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier) << "";
    QTest::newRow("Enter on a button: that button") << "clip" << Qt::Key_Return << none << "Clip";
    QTest::newRow("Esc: the cancel button") << "edit" << Qt::Key_Escape << none << "Quit";
    QTest::newRow("Ctrl+Esc: nothing")
        << "edit" << Qt::Key_Escape << Qt::KeyboardModifiers(Qt::ControlModifier) << "";
    // A plain letter works as an access key only where it is not text: on a button C clicks Clip,
    // in the edit box it is typed, and Alt makes it an access key there too.
    QTest::newRow("access key typed on a button") << "apply" << Qt::Key_C << none << "Clip";
    QTest::newRow("access key typed into the edit: text") << "edit" << Qt::Key_C << none << "";
    QTest::newRow("Alt+access key from the edit")
        << "edit" << Qt::Key_C << Qt::KeyboardModifiers(Qt::AltModifier) << "Clip";
  }

  void keysClickButtons() {
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, held);
    QFETCH(QString, clicked);
    KeyWindow w;
    w.window.show();
    // Keyboard focus goes to a widget only in the active window, so setting it earlier would leave
    // the wait for hasFocus hanging on the activation.
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QWidget* target = w.Named(focus);
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    QTest::keyClick(target, key, held);
    if (clicked.isEmpty()) {
      QTest::qWait(200);  // an access key clicks after a short press
      QCOMPARE(w.clicks, QStringList());
    } else {
      // The whole list is compared, so a click on the wrong button fails as well as a missing one.
      QTRY_COMPARE(w.clicks, QStringList({clicked}));
    }
  }

  void keysLeaveAButtonThatCannotTakeTheFocus() {
    KeyWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.edit->setFocus();
    QTRY_VERIFY(w.edit->hasFocus());
    // The default button is disabled and the cancel button hidden, two different ways of being
    // unable to take the focus. Enter and Esc must then click neither of them, nor fall back to
    // Clip.
    w.apply->setEnabled(false);
    w.quit->hide();
    QTest::keyClick(w.edit, Qt::Key_Return);
    QTest::keyClick(w.edit, Qt::Key_Escape);
    QCOMPARE(w.clicks, QStringList());
  }
};

// Supplies a main that creates the application object the widgets need. The class is declared in a
// source file, so its moc code is included after it.
QTEST_MAIN(ButtonWithColorTest)
#include "color_button_test.moc"
