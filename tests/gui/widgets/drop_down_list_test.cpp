// DropDownList's field and arrow, pixel by pixel, in grabs of real lists
// offscreen. The places are worked out by hand from the list's style sheet:
// a 1-pixel border round the list; the drop-down button 14 pixels wide plus
// its 1-pixel left border, at the top right of the area inside the list's
// border and as high as it; the 7 x 4 arrow centred in the 14 pixels right
// of that left border, half a pixel to the right and down.
#include "gui/widgets/drop_down_list.h"

#include <QtTest>

#include "gui/app/application.h"

namespace {

// The drop-down button's face and the arrow, from the style sheet and the
// arrow's picture.
constexpr QRgb kButtonFace = qRgb(0xe8, 0xe8, 0xe8);
constexpr QRgb kArrow = qRgb(0x20, 0x20, 0x20);

}  // namespace

class DropDownListTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InitResources(); }

  // For a list W x H: inside the border x 1 to W - 2, y 1 to H - 2; the
  // button x W - 16 to W - 2 (its border at W - 16), so the arrow's room is
  // the 14 pixels from W - 15, and the arrow's left is
  // W - 15 + (14 - 7 + 1) / 2 = W - 11; the room is H - 2 high from y 1, and
  // the arrow's top is 1 + (H - 2 - 4 + 1) / 2.
  void theArrowStandsCentredInTheButton_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("arrow");
    // The program's lists: top 1 + 17 / 2 = 9.
    QTest::newRow("94 x 22") << QSize(94, 22) << QPoint(83, 9);
    QTest::newRow("120 x 22") << QSize(120, 22) << QPoint(109, 9);
    // One pixel higher: top 1 + 18 / 2 = 10.
    QTest::newRow("94 x 23") << QSize(94, 23) << QPoint(83, 10);
  }

  void theArrowStandsCentredInTheButton() {
    QFETCH(QSize, size);
    QFETCH(QPoint, arrow);
    DropDownList list(nullptr);
    list.addItems({QStringLiteral("  Miles"), QStringLiteral("  Kilometres")});
    list.resize(size);
    const QImage shot = list.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), size);
    // The arrow with a ring of the button's face round it.
    static const char* const kPicture[] = {
        ".........",  //
        ".#######.",  //
        "..#####..",  //
        "...###...",  //
        "....#....",  //
        ".........",
    };
    QStringList wrong;
    for (int row = 0; row < 6; ++row) {
      for (int column = 0; column < 9; ++column) {
        const QPoint at = arrow + QPoint(column - 1, row - 1);
        const QRgb expected = kPicture[row][column] == '#' ? kArrow : kButtonFace;
        if (shot.pixel(at) != expected) {
          wrong << QStringLiteral("(%1, %2) is #%3, not #%4")
                       .arg(at.x())
                       .arg(at.y())
                       .arg(shot.pixel(at) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                       .arg(expected & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        }
      }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    // The button's left border, which the room starts after.
    QCOMPARE(shot.pixel(size.width() - 16, arrow.y()), qRgb(0xb0, 0xb0, 0xb0));
  }
};

QTEST_MAIN(DropDownListTest)
#include "drop_down_list_test.moc"
