// Every text of the three windows contrasts with what it is drawn on, under
// the default palette and under a dark desktop palette, measured from the
// rendered pixels; the boxes keep their black on white in a window that is
// not the active one.
//
// A text's pixels are found by rendering its spot of the window twice, with
// the text and without it (button glyphs are taken off for both, so that
// only the caption moves nothing): the pixels that differ are the text's.
// Each such pixel pairs the colour drawn with the background under it; the
// highest WCAG contrast ratio among them is the text's full colour against
// its background (edge pixels, blended, only lower it). No text drawn at all
// gives 1.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>
#include <cmath>

#include "core/messages/messages.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/buttons/color_button.h"
#include "gui/windows/main_window.h"
#include "gui/windows/message_dialog.h"
#include "gui/windows/settings_dialog.h"
#include "support/program_fixture.h"
#include "support/temp_folder.h"

namespace {

// WCAG 2 relative luminance and contrast ratio.
double Luminance(QRgb rgb) {
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kMinimumContrast = 4.5;

// The "darker" colour scheme of the qt6ct platform theme, role by role in
// QPalette::ColorRole order (WindowText to ToolTipText), then PlaceholderText.
QPalette DarkerPalette() {
  static const QRgb roles[] = {
      0xffffff, 0x424245, 0x979797, 0x5e5c5b, 0x302f2e, 0x4a4947, 0xffffff,
      0xffffff, 0xffffff, 0x3d3d3d, 0x222020, 0xe7e4e0, 0x12608a, 0xf9f9f9,
      0x0986d3, 0xa70b06, 0x5c5b5a, 0x000000, 0x3f3f36, 0xffffff,
  };
  QPalette palette;
  for (int role = 0; role < static_cast<int>(std::size(roles)); ++role) {
    if (role == QPalette::NoRole) continue;
    palette.setColor(static_cast<QPalette::ColorRole>(role), QColor::fromRgb(roles[role]));
  }
  palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 128));
  return palette;
}

QImage Shot(QWidget* window, QWidget* spot) {
  const QRect area(spot->mapTo(window, QPoint(0, 0)), spot->size());
  return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// The contrast of what differs between two renders of one spot, within `area`.
double TextContrast(const QImage& with_text, const QImage& without, QRect area) {
  area &= with_text.rect();
  double best = 1.0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb drawn = with_text.pixel(x, y), under = without.pixel(x, y);
      if (drawn != under) best = std::max(best, Contrast(drawn, under));
    }
  }
  return best;
}

struct Reading {
  QString what;
  double contrast;
};

// Renders `control` of `window` with and without its text.
Reading ReadText(QWidget* window, QWidget* control) {
  const QString kind = QString::fromLatin1(control->metaObject()->className());
  QImage with_text, without;
  QString text;
  if (auto* button = qobject_cast<ColorButton*>(control)) {
    const QImage glyph = button->Glyph();
    const int images = button->NumGlyphs();
    text = button->text();
    button->SetGlyph(QImage());
    with_text = Shot(window, button);
    button->setText(QString());
    without = Shot(window, button);
    button->setText(text);
    button->SetGlyph(glyph);
    button->SetNumGlyphs(images);
  } else if (auto* list = qobject_cast<QComboBox*>(control)) {
    const int index = list->currentIndex();
    text = list->currentText();
    with_text = Shot(window, list);
    list->setCurrentIndex(-1);
    without = Shot(window, list);
    list->setCurrentIndex(index);
  } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
    text = box->text();
    with_text = Shot(window, box);
    box->setText(QString());
    without = Shot(window, box);
    box->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    text = label->text();
    with_text = Shot(window, label);
    label->setText(QString());
    without = Shot(window, label);
    label->setText(text);
  }
  return {QStringLiteral("%1 \"%2\"").arg(kind, text),
          TextContrast(with_text, without, with_text.rect())};
}

bool ShowsText(const QWidget* control) {
  if (auto* label = qobject_cast<const QLabel*>(control)) return !label->text().isEmpty();
  if (auto* box = qobject_cast<const QLineEdit*>(control)) return !box->text().isEmpty();
  if (auto* list = qobject_cast<const QComboBox*>(control)) return list->currentIndex() >= 0;
  if (auto* button = qobject_cast<const ColorButton*>(control)) return !button->text().isEmpty();
  return false;
}

// Every visible control of `window` that shows a text.
QList<Reading> ReadWindow(QWidget* window) {
  QList<Reading> readings;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (control->isVisibleTo(window) && ShowsText(control)) {
      readings.append(ReadText(window, control));
    }
  }
  return readings;
}

// The rows of each list of `window` as they show when it is opened.
QList<Reading> ReadOpenLists(QWidget* window) {
  QList<Reading> readings;
  for (QComboBox* list : window->findChildren<QComboBox*>()) {
    list->showPopup();
    QWidget* popup = list->view()->window();
    if (!QTest::qWaitForWindowExposed(popup)) {
      readings.append({QStringLiteral("open list \"%1\" not shown").arg(list->currentText()), 1});
      continue;
    }
    QTest::qWait(50);
    QStringList items;
    for (int row = 0; row < list->count(); ++row) items.append(list->itemText(row));
    const QImage with_text = popup->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < list->count(); ++row) list->setItemText(row, QString());
    const QImage without = popup->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < list->count(); ++row) list->setItemText(row, items[row]);
    for (int row = 0; row < list->count(); ++row) {
      const QRect rect = list->view()->visualRect(list->model()->index(row, 0));
      const QRect area(list->view()->viewport()->mapTo(popup, rect.topLeft()), rect.size());
      readings.append({QStringLiteral("open list row \"%1\"").arg(items[row]),
                       TextContrast(with_text, without, area)});
    }
    list->hidePopup();
    QTest::qWait(20);
  }
  return readings;
}

}  // namespace

class DarkPaletteTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    default_palette_ = QApplication::palette();
    default_style_ = QApplication::style()->name();
  }

  // The windows are made by each test, once its palette is set.
  void init() {
    folder_ = std::make_unique<TestingSupport::TempFolder>();
    program_ = std::make_unique<TestingSupport::ProgramUnderTest>();
  }

  void cleanup() {
    program_.reset();
    folder_.reset();
    QApplication::setPalette(default_palette_);
    QApplication::setStyle(default_style_);
  }

  // The measure itself, against figures worked out by hand: black on white
  // 21; #777777 on white 4.48, the grey that just fails; white on the
  // windows' blue (64, 96, 128), of luminance 0.1101, 1.05 / 0.1601 = 6.56.
  void contrastRatioMatchesKnownPairs() {
    QCOMPARE(qRound(Contrast(qRgb(0, 0, 0), qRgb(255, 255, 255)) * 100), 2100);
    QCOMPARE(qRound(Contrast(qRgb(119, 119, 119), qRgb(255, 255, 255)) * 100), 448);
    QCOMPARE(qRound(Contrast(qRgb(255, 255, 255), qRgb(64, 96, 128)) * 100), 656);
  }

  // A button fixes its face colour, so its caption colour too: black.
  void aBareButtonWritesBlackOnItsFace() {
    QApplication::setPalette(DarkerPalette());
    QWidget window;
    window.resize(100, 40);
    auto* button = new ColorButton(&window);
    button->setText(QStringLiteral("Close"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Reading reading = ReadText(&window, button);
    QVERIFY2(reading.contrast >= kMinimumContrast, qPrintable(QString::number(reading.contrast)));
  }

  void everyTextContrasts_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("dark_before_start");
    QTest::newRow("default palette") << false << false;
    QTest::newRow("dark palette at start") << true << true;
    QTest::newRow("dark palette while running") << true << false;
  }

  void everyTextContrasts() {
    QFETCH(bool, dark);
    QFETCH(bool, dark_before_start);
    if (dark) QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (dark_before_start) QApplication::setPalette(DarkerPalette());
    MainWindow& main_window = program_->StartMainWindow();
    SettingsDialog& settings_dialog = program_->SettingsDialog();
    MessageDialog& message_dialog = program_->MessageDialog();
    if (dark && !dark_before_start) QApplication::setPalette(DarkerPalette());

    QList<Reading> readings;
    main_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main_window));
    readings += ReadWindow(&main_window);
    readings += ReadOpenLists(&main_window);

    settings_dialog.PrepareToShow();
    settings_dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settings_dialog));
    readings += ReadWindow(&settings_dialog);
    readings += ReadOpenLists(&settings_dialog);
    settings_dialog.hide();

    for (const UserMessages::MessageKind kind :
         {UserMessages::MessageKind::Information, UserMessages::MessageKind::Question}) {
      message_dialog.PrepareToShow(
          {kind, " Information.", "Do you want to Save changes ?.", "Confirm Yes or No."});
      message_dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&message_dialog));
      readings += ReadWindow(&message_dialog);
      message_dialog.hide();
    }

    // Every text of the three windows: in the main window 19 captions, 12
    // panels, 5 boxes, 3 lists of 2 rows and 4 buttons; in the settings
    // dialog 17 captions, 1 panel, 9 boxes, 4 lists of 2 rows and 3 buttons;
    // in the message dialog 2 lines with OK, then with Yes and No.
    QCOMPARE(readings.size(), (19 + 12 + 5 + 3 * 3 + 4) + (17 + 1 + 9 + 4 * 3 + 3) + (3 + 4));
    QStringList faint;
    double lowest = 21;
    for (const Reading& reading : readings) {
      lowest = std::min(lowest, reading.contrast);
      if (reading.contrast < kMinimumContrast) {
        faint.append(QStringLiteral("%1: %2").arg(reading.what).arg(reading.contrast, 0, 'f', 2));
      }
    }
    qInfo("%lld texts, lowest contrast %.2f", static_cast<long long>(readings.size()), lowest);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
  }

  // A window that is not the active one keeps its boxes' colours: the main
  // window's boxes stay black on white while the settings dialog is up, under
  // the dark palette too, whose own field colour is (0x3d, 0x3d, 0x3d).
  void boxesKeepTheirColoursInAnInactiveWindow_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("default palette") << false;
    QTest::newRow("dark palette") << true;
  }

  void boxesKeepTheirColoursInAnInactiveWindow() {
    QFETCH(bool, dark);
    if (dark) {
      QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
      QApplication::setPalette(DarkerPalette());
    }
    MainWindow& main_window = program_->StartMainWindow();
    SettingsDialog& settings_dialog = program_->SettingsDialog();
    main_window.show();
    QVERIFY(QTest::qWaitForWindowActive(&main_window));
    settings_dialog.PrepareToShow();
    settings_dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&settings_dialog));
    QVERIFY(!main_window.isActiveWindow());

    const QList<QLineEdit*> boxes = main_window.findChildren<QLineEdit*>();
    QCOMPARE(boxes.size(), 5);
    for (QLineEdit* box : boxes) {
      // Its text black on white: contrast 21 where the glyphs are solid.
      const Reading reading = ReadText(&main_window, box);
      QVERIFY2(
          reading.contrast >= 20,
          qPrintable(QStringLiteral("%1: contrast %2").arg(reading.what).arg(reading.contrast)));
      // The field inside the box's 2-pixel frame, its text taken out: white.
      const QString text = box->text();
      box->setText(QString());
      const QImage field = Shot(&main_window, box).copy(box->rect().adjusted(2, 2, -2, -2));
      box->setText(text);
      int white = 0;
      for (int y = 0; y < field.height(); ++y) {
        for (int x = 0; x < field.width(); ++x) white += field.pixel(x, y) == qRgb(255, 255, 255);
      }
      QVERIFY2(white == field.width() * field.height(),
               qPrintable(QStringLiteral("%1: %2 of %3 field pixels white")
                              .arg(reading.what)
                              .arg(white)
                              .arg(field.width() * field.height())));
    }
    settings_dialog.hide();
  }

 private:
  QPalette default_palette_;
  QString default_style_;
  std::unique_ptr<TestingSupport::TempFolder> folder_;
  std::unique_ptr<TestingSupport::ProgramUnderTest> program_;
};

QTEST_MAIN(DarkPaletteTest)
#include "dark_palette_test.moc"
