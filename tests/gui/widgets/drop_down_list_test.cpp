// DropDownList's field, arrow and open list, pixel by pixel, in grabs of
// real lists offscreen. The places are worked out by hand from the list's
// look: a 1-pixel border round the list; the drop-down button 14 pixels wide
// plus its 1-pixel left border, at the top right of the area inside the
// list's border and as high as it; the 7 x 4 arrow centred in the 14 pixels
// right of that left border, half a pixel to the right and down; the text 2
// pixels in from the border, in the area left of the button's border.
#include "gui/widgets/drop_down_list.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QProcess>
#include <QStyle>
#include <QtTest>
#include <map>

#include "core/settings/settings_view.h"
#include "core/trip/main_window_view.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/widgets/expanded_state.h"
#include "gui/windows/main_window.h"
#include "gui/windows/settings_dialog.h"
#include "support/program_fixture.h"
#include "support/temp_folder.h"

namespace {

// The list's colours and the arrow's, from the list's look and the arrow's
// picture.
constexpr QRgb kBorder = qRgb(0x7a, 0x7a, 0x7a);
constexpr QRgb kButtonLine = qRgb(0xb0, 0xb0, 0xb0);
constexpr QRgb kButtonFace = qRgb(0xe8, 0xe8, 0xe8);
constexpr QRgb kArrow = qRgb(0x20, 0x20, 0x20);
constexpr QRgb kWhite = qRgb(0xff, 0xff, 0xff);
constexpr QRgb kOpenList = qRgb(0xef, 0xef, 0xef);
// The arrow's pixels: rows of 7, 5, 3 and 1.
constexpr int kArrowPixels = 7 + 5 + 3 + 1;
// Black text drawn smoothed still covers whole pixels with its stems: the
// darkest pixel of a text is at most this grey.
constexpr int kBlackInk = 0x20;

QString Hex(QRgb colour) {
  return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

bool Grey(QRgb colour) {
  return qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour);
}

// A dark desktop palette: light text on dark windows, boxes and buttons.
QPalette DarkPalette() {
  QPalette palette(QColor(0x35, 0x35, 0x35));
  palette.setColor(QPalette::WindowText, Qt::white);
  palette.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
  palette.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
  palette.setColor(QPalette::Text, Qt::white);
  palette.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  palette.setColor(QPalette::ButtonText, Qt::white);
  palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  return palette;
}

// The application's palette, dark or as it was, for one test.
class PaletteFor {
 public:
  explicit PaletteFor(bool dark) : saved_(QApplication::palette()) {
    if (dark) QApplication::setPalette(DarkPalette());
  }
  ~PaletteFor() { QApplication::setPalette(saved_); }

 private:
  QPalette saved_;
};

// The colour most pixels of `area` have.
QRgb CommonColour(const QImage& shot, QRect area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ++counts[shot.pixel(x, y)];
  }
  QRgb common = 0;
  int most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) common = colour, most = count;
  }
  return common;
}

// Where the ink of a text drawn dark on a light row lies, in the row's
// device pixels: its first and last column, or -1 for none. A smoothed
// letter's edge counts from a quarter dark.
std::pair<int, int> InkColumns(const QImage& shot, QRect row) {
  int first = -1, last = -1;
  for (int x = row.left(); x <= row.right(); ++x) {
    for (int y = row.top(); y <= row.bottom(); ++y) {
      if (qRed(shot.pixel(x, y)) < 0xC0) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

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

  // For a list W x H: the border on rows 0 and H - 1 and columns 0 and W - 1;
  // the button's line at column W - 16 and its face from W - 15 to W - 2, on
  // rows 1 to H - 2; the field from column 1 to W - 17, white, with the text
  // black from column 3 (the "T" of "Total" stands at its left edge), cut
  // off before the button, and never in the indent, whatever a letter of
  // the font reaches out to. The same under a dark palette and disabled.
  void theFieldIsBlackOnWhiteInItsBorders_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("item");  // none: no item selected
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("arial");     // or the default font
    QTest::addColumn<int>("first_ink");  // the text's first column, -1 unchecked
    const QString total = QStringLiteral("Total Fuel Cost");
    const QString too_long = QStringLiteral("Total Fuel Cost per Litre per Mile");
    QTest::newRow("light, 94 x 22") << false << QSize(94, 22) << total << true << true << 3;
    QTest::newRow("dark, 94 x 22") << true << QSize(94, 22) << total << true << true << 3;
    QTest::newRow("light, 94 x 23, none")
        << false << QSize(94, 23) << QString() << true << true << -1;
    QTest::newRow("dark, 120 x 22, none")
        << true << QSize(120, 22) << QString() << true << true << -1;
    QTest::newRow("dark, 94 x 22, disabled")
        << true << QSize(94, 22) << total << false << true << 3;
    QTest::newRow("light, 120 x 22, blanks first")
        << false << QSize(120, 22) << QStringLiteral("  Miles") << true << true << -1;
    QTest::newRow("dark, 94 x 22, too long")
        << true << QSize(94, 22) << too_long << true << true << 3;
    QTest::newRow("light, 120 x 22, default font")
        << false << QSize(120, 22) << total << true << false << -1;
    QTest::newRow("dark, 94 x 22, default font, too long")
        << true << QSize(94, 22) << too_long << true << false << -1;
  }

  void theFieldIsBlackOnWhiteInItsBorders() {
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(QString, item);
    QFETCH(bool, enabled);
    QFETCH(bool, arial);
    QFETCH(int, first_ink);
    const PaletteFor palette(dark);
    DropDownList list(nullptr);
    if (arial) list.setFont(UiFont("Arial", 11));
    list.addItems({item.isEmpty() ? QStringLiteral("Total Fuel Cost") : item,
                   QStringLiteral("Cost per Litre")});
    list.SetItemIndex(item.isEmpty() ? -1 : 0);
    list.setEnabled(enabled);
    list.resize(size);
    // Drawn by the list, not by a style sheet and its style.
    QVERIFY(list.styleSheet().isEmpty());
    QCOMPARE(list.style(), QApplication::style());
    QVERIFY(!list.style()->inherits("QStyleSheetStyle"));

    const QImage shot = list.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), size);
    const int w = size.width(), h = size.height();
    QStringList wrong;
    const auto expect = [&](int x, int y, QRgb colour, const char* what) {
      if (shot.pixel(x, y) != colour) {
        wrong << QStringLiteral("%1 (%2, %3) is %4, not %5")
                     .arg(QLatin1String(what))
                     .arg(x)
                     .arg(y)
                     .arg(Hex(shot.pixel(x, y)), Hex(colour));
      }
    };
    for (int x = 0; x < w; ++x) {
      expect(x, 0, kBorder, "border");
      expect(x, h - 1, kBorder, "border");
    }
    for (int y = 1; y < h - 1; ++y) {
      expect(0, y, kBorder, "border");
      expect(w - 1, y, kBorder, "border");
      expect(w - 16, y, kButtonLine, "button line");
      // The indent.
      expect(1, y, kWhite, "field");
      expect(2, y, kWhite, "field");
    }
    // The face: its colour but for the arrow's pixels.
    int arrow = 0;
    for (int y = 1; y < h - 1; ++y) {
      for (int x = w - 15; x < w - 1; ++x) {
        if (shot.pixel(x, y) == kArrow) {
          ++arrow;
        } else {
          expect(x, y, kButtonFace, "face");
        }
      }
    }
    if (arrow != kArrowPixels) wrong << QStringLiteral("%1 arrow pixels").arg(arrow);
    // The field: greys only (black on white), the darkest black when there
    // is a text, none darker than white when there is none.
    int darkest = 0xff, ink_from = -1;
    for (int x = 1; x < w - 16; ++x) {
      for (int y = 1; y < h - 1; ++y) {
        const QRgb pixel = shot.pixel(x, y);
        if (!Grey(pixel))
          wrong << QStringLiteral("field (%1, %2) is %3").arg(x).arg(y).arg(Hex(pixel));
        darkest = std::min(darkest, qRed(pixel));
        if (pixel != kWhite && ink_from < 0) ink_from = x;
      }
    }
    if (item.isEmpty()) {
      QCOMPARE(darkest, 0xff);
    } else {
      QVERIFY2(darkest <= kBlackInk, qPrintable(QStringLiteral("darkest %1").arg(darkest, 0, 16)));
      if (first_ink >= 0) QCOMPARE(ink_from, first_ink);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 12).join(QStringLiteral("; "))));
  }

  // Opened on its first item: as wide as the list, its items fitting; the
  // other row black on light grey, the selected one white; under a dark
  // palette too.
  void theOpenListIsBlackOnLightGrey_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }

  void theOpenListIsBlackOnLightGrey() {
    QFETCH(bool, dark);
    const PaletteFor palette(dark);
    QWidget window;
    window.resize(200, 120);
    auto* list = new DropDownList(&window);
    list->setGeometry(20, 20, 94, 22);
    list->setFont(UiFont("Arial", 11));
    list->addItems({QStringLiteral("Total Fuel Cost"), QStringLiteral("Cost per Litre")});
    list->SetItemIndex(0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    list->showPopup();
    QWidget* popup = list->view()->window();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // At least as wide as the list: "Total Fuel Cost" needs more.
    QVERIFY(popup->width() >= 94);
    const QImage shot = popup->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto row = [&](int index) {
      const QRect rect = list->view()->visualRect(list->model()->index(index, 0));
      return QRect(list->view()->viewport()->mapTo(popup, rect.topLeft()), rect.size()) &
             shot.rect();
    };
    QCOMPARE(Hex(CommonColour(shot, row(1))), Hex(kOpenList));
    QCOMPARE(Hex(CommonColour(shot, row(0))), Hex(kWhite));
    for (int index : {0, 1}) {
      const QRect area = row(index);
      int darkest = 0xff;
      for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
          const QRgb pixel = shot.pixel(x, y);
          QVERIFY2(Grey(pixel), qPrintable(QStringLiteral("row %1 (%2, %3) is %4")
                                               .arg(index)
                                               .arg(x)
                                               .arg(y)
                                               .arg(Hex(pixel))));
          darkest = std::min(darkest, qRed(pixel));
        }
      }
      QVERIFY2(darkest <= kBlackInk,
               qPrintable(QStringLiteral("row %1 darkest %2").arg(index).arg(darkest, 0, 16)));
    }
    list->hidePopup();
  }

  // The open list shows every item whole, however wide the list is, at any
  // scale and under either palette: each item's ink is as wide as its text
  // in the open list's font, and ends inside its row. A scale other than
  // this process's runs in a process of its own.
  void theOpenListShowsEveryItemWhole_data() {
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QStringList>("items");
    const QStringList costs{QStringLiteral("Total Fuel Cost"), QStringLiteral("Cost per Litre")};
    const QStringList units{QStringLiteral("  Miles"), QStringLiteral("  Kilometres")};
    for (const int scale : {1, 2}) {
      for (const bool dark : {false, true}) {
        const char* palette = dark ? "dark" : "light";
        QTest::addRow("scale %d, %s, costs", scale, palette) << scale << dark << costs;
        QTest::addRow("scale %d, %s, units", scale, palette) << scale << dark << units;
      }
    }
  }

  void theOpenListShowsEveryItemWhole() {
    QFETCH(int, scale);
    QFETCH(bool, dark);
    QFETCH(QStringList, items);
    if (qRound(qApp->devicePixelRatio()) != scale) {
      QVERIFY2(qEnvironmentVariableIsEmpty("TOVY_SCALED_RUN"), "QT_SCALE_FACTOR was not taken");
      QProcess scaled;
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
      environment.insert(QStringLiteral("TOVY_SCALED_RUN"), QStringLiteral("1"));
      scaled.setProcessEnvironment(environment);
      scaled.setProcessChannelMode(QProcess::MergedChannels);
      scaled.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("theOpenListShowsEveryItemWhole:") +
                    QString::fromLatin1(QTest::currentDataTag())});
      QVERIFY(scaled.waitForFinished(120000));
      const QByteArray output = scaled.readAll();
      QVERIFY2(scaled.exitStatus() == QProcess::NormalExit && scaled.exitCode() == 0,
               output.constData());
      QVERIFY2(output.contains("PASS   : DropDownListTest::theOpenListShowsEveryItemWhole("),
               output.constData());
      return;
    }
    const PaletteFor palette(dark);
    QWidget window;
    window.resize(200, 120);
    auto* list = new DropDownList(&window);
    list->setGeometry(20, 20, 94, 22);
    list->setFont(UiFont("Arial", 11));
    list->addItems(items);
    list->SetItemIndex(0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    list->showPopup();
    QWidget* popup = list->view()->window();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    const QFontMetrics metrics(list->view()->font());
    int widest = 0;
    for (const QString& item : items) widest = std::max(widest, metrics.horizontalAdvance(item));
    QVERIFY2(
        popup->width() >= widest + 2,
        qPrintable(QStringLiteral("open %1 px for %2 px of text").arg(popup->width()).arg(widest)));
    const QImage shot = popup->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shot.devicePixelRatio();
    QCOMPARE(qRound(ratio), scale);
    for (int index = 0; index < items.size(); ++index) {
      const QRect rect = list->view()->visualRect(list->model()->index(index, 0));
      // Where the row shows, inside the frame a selected item is drawn in.
      QWidget* viewport = list->view()->viewport();
      const QRect shows(viewport->mapTo(popup, QPoint(0, 0)), viewport->size());
      const QRect row = (QRect(viewport->mapTo(popup, rect.topLeft()), rect.size()) & shows)
                            .adjusted(2, 2, -2, -2);
      const QRect pixels(qRound(row.left() * ratio), qRound(row.top() * ratio),
                         qRound(row.width() * ratio), qRound(row.height() * ratio));
      const auto [first, last] = InkColumns(shot, pixels & shot.rect());
      QVERIFY2(first >= 0, qPrintable(items[index]));
      const int ink = qRound((last - first + 1) / ratio);
      // Ink only: the blanks in front of "  Miles" draw none.
      const int text = metrics.tightBoundingRect(items[index].trimmed()).width();
      QVERIFY2(
          ink >= text - 2,
          qPrintable(
              QStringLiteral("%1: ink %2 px, text %3 px").arg(items[index]).arg(ink).arg(text)));
      QVERIFY2(last < pixels.right(), qPrintable(items[index]));
    }
    list->hidePopup();
  }

  // Opening the list makes its state expanded, closing it collapsed, and
  // each is told as it happens (expanded_state.h): a reader that keeps the
  // states it read learns of both. Opened from a box, by a key, or closed
  // by a pick, the same.
  void theOpenStateIsToldAsItChanges() {
    QWidget window;
    window.resize(200, 120);
    auto* list = new DropDownList(&window);
    list->setGeometry(20, 20, 94, 22);
    list->addItems({QStringLiteral("Total Fuel Cost"), QStringLiteral("Cost per Litre")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QList<std::pair<QWidget*, bool>> told;
    QList<bool> open_when_told;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
    SetExpandedTeller([&](QWidget& control, bool expanded) {
      told << std::pair(&control, expanded);
      open_when_told << accessible->state().expanded;
    });
    const QList<std::pair<QWidget*, bool>> opened{{list, true}};

    list->showPopup();
    QVERIFY(QTest::qWaitForWindowExposed(list->view()->window()));
    const auto told_opening = told;
    const auto state_opening = open_when_told;
    told.clear();
    open_when_told.clear();
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QTRY_VERIFY(!list->view()->isVisible());
    const auto told_closing = told;
    const auto state_closing = open_when_told;
    SetExpandedTeller({});
    QCOMPARE(told_opening, opened);
    QCOMPARE(state_opening, QList<bool>{true});
    QCOMPARE(told_closing, (QList<std::pair<QWidget*, bool>>{{list, false}}));
    QCOMPARE(state_closing, QList<bool>{false});
    QCOMPARE(list->currentIndex(), 1);
  }

  // Every list of the program, in the main window and in the settings
  // dialog, opens at least as wide as itself, however short its items: the
  // open list covers the field it drops from.
  void eachListOfTheProgramOpensAtLeastAsWideAsItself_data() {
    QTest::addColumn<bool>("in_settings");  // or in the main window
    QTest::addColumn<int>("id");            // its view id in that window
    QTest::newRow("main window, distance unit")
        << false << static_cast<int>(Trip::Control::DistanceUnitList);
    QTest::newRow("main window, cost 1")
        << false << static_cast<int>(Trip::Control::Fuel1CostModeList);
    QTest::newRow("main window, cost 2")
        << false << static_cast<int>(Trip::Control::Fuel2CostModeList);
    QTest::newRow("settings, distance unit")
        << true << static_cast<int>(Settings::Control::DistanceUnitList);
    QTest::newRow("settings, gallons")
        << true << static_cast<int>(Settings::Control::GallonKindList);
    QTest::newRow("settings, cost 1")
        << true << static_cast<int>(Settings::Control::Fuel1CostModeList);
    QTest::newRow("settings, cost 2")
        << true << static_cast<int>(Settings::Control::Fuel2CostModeList);
  }

  void eachListOfTheProgramOpensAtLeastAsWideAsItself() {
    QFETCH(bool, in_settings);
    QFETCH(int, id);
    const TestingSupport::TempFolder folder;  // the settings file is made here
    TestingSupport::ProgramUnderTest program;
    QWidget* window = &program.StartMainWindow();
    DropDownList* list = nullptr;
    if (in_settings) {
      window = &program.SettingsDialog();
      list = program.SettingsDialog().ControlAs<DropDownList>(static_cast<Settings::Control>(id));
    } else {
      list = program.main_window->ControlAs<DropDownList>(static_cast<Trip::Control>(id));
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    list->showPopup();
    QWidget* popup = list->view()->window();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY2(popup->width() >= list->width(),
             qPrintable(
                 QStringLiteral("open %1 px, list %2 px").arg(popup->width()).arg(list->width())));
    list->hidePopup();
    window->hide();
  }
};

QTEST_MAIN(DropDownListTest)
#include "drop_down_list_test.moc"
