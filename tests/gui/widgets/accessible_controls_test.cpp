// What screen readers get of the boxes, lists and panels: the bounded text
// look-ups on their own, then each interface as the accessibility bus asks
// for it, on real widgets offscreen.
#include "gui/widgets/accessible_controls.h"

#include <QAccessible>
#include <QLabel>
#include <QtTest>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/widgets/colors.h"
#include "gui/widgets/drop_down_list.h"
#include "gui/widgets/filtered_box.h"
#include "gui/widgets/panel_label.h"

Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

namespace {

enum class LookUp { At, Before, After };

QString Run(LookUp look_up, const QString& text, int offset, QAccessible::TextBoundaryType type,
            int* start, int* end) {
  switch (look_up) {
    case LookUp::At:
      return BoundedTextAt(text, offset, type, start, end);
    case LookUp::Before:
      return BoundedTextBefore(text, offset, type, start, end);
    case LookUp::After:
      return BoundedTextAfter(text, offset, type, start, end);
  }
  return {};
}

// A look-up as "text start end", what a reader is handed.
QString Answer(const QString& text, int start, int end) {
  return QStringLiteral("%1 %2 %3").arg(text).arg(start).arg(end);
}

constexpr ColorPair kPanelColors{0xFFF0E8, kBlackColor};

// A reader's look-up, which has to come back: one that never does hangs the
// program the reader is talking to, so it ends the test at once.
template <typename Question>
QString Promptly(Question question) {
  std::packaged_task<QString()> task(question);
  std::future<QString> answer = task.get_future();
  std::thread(std::move(task)).detach();
  if (answer.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    qFatal("A text look-up did not return within 5 seconds");
  }
  return answer.get();
}

QString Describe(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where a label's text is drawn: the pixels that change when it is taken off.
QRect Ink(QLabel* label) {
  const QImage with_text = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QString shown = label->text();
  label->setText(QString());
  const QImage without = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
  label->setText(shown);
  QRect ink;
  for (int y = 0; y < with_text.height(); ++y) {
    for (int x = 0; x < with_text.width(); ++x) {
      if (with_text.pixel(x, y) != without.pixel(x, y)) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

}  // namespace

class AccessibleControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
  }

  void cleanup() { window_.reset(); }

  void boundedLookUps_data() {
    QTest::addColumn<int>("lookUp");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QAccessible::TextBoundaryType>("type");
    QTest::addColumn<QString>("answer");  // text, start and end

    const auto row = [](const char* name, LookUp look_up, const char* text, int offset,
                        QAccessible::TextBoundaryType type, const char* got, int start, int end) {
      QTest::newRow(name) << static_cast<int>(look_up) << QString(text) << offset << type
                          << Answer(got, start, end);
    };
    constexpr auto kChar = QAccessible::CharBoundary;
    constexpr auto kWord = QAccessible::WordBoundary;
    constexpr auto kLine = QAccessible::LineBoundary;
    using enum LookUp;

    // "0300": one word, four characters.
    row("0300 at 0 char", At, "0300", 0, kChar, "0", 0, 1);
    row("0300 at 1 char", At, "0300", 1, kChar, "3", 1, 2);
    row("0300 at 3 char", At, "0300", 3, kChar, "0", 3, 4);
    row("0300 at 4 char", At, "0300", 4, kChar, "", 4, 4);
    row("0300 at 0 word", At, "0300", 0, kWord, "0300", 0, 4);
    row("0300 at 2 word", At, "0300", 2, kWord, "0300", 0, 4);
    row("0300 at 4 word", At, "0300", 4, kWord, "0300", 0, 4);
    row("0300 at 0 line", At, "0300", 0, kLine, "0300", 0, 4);
    row("0300 at 4 line", At, "0300", 4, kLine, "0300", 0, 4);
    row("0300 at 2 sentence", At, "0300", 2, QAccessible::SentenceBoundary, "0300", 0, 4);
    row("0300 before 0 char", Before, "0300", 0, kChar, "", 0, 0);
    row("0300 before 1 char", Before, "0300", 1, kChar, "0", 0, 1);
    row("0300 before 4 char", Before, "0300", 4, kChar, "0", 3, 4);
    row("0300 before 4 word", Before, "0300", 4, kWord, "", 0, 0);
    row("0300 before 4 line", Before, "0300", 4, kLine, "", 0, 0);
    row("0300 after 0 char", After, "0300", 0, kChar, "3", 1, 2);
    row("0300 after 2 char", After, "0300", 2, kChar, "0", 3, 4);
    row("0300 after 3 char", After, "0300", 3, kChar, "", 4, 4);
    row("0300 after 4 char", After, "0300", 4, kChar, "", 4, 4);
    row("0300 after 0 word", After, "0300", 0, kWord, "", 4, 4);
    row("0300 after 0 line", After, "0300", 0, kLine, "", 4, 4);

    // Two words: the blank belongs to the word before it.
    row("  Miles at 0 word: blanks in front belong to the word", At, "  Miles", 0, kWord, "  Miles",
        0, 7);
    row("  Miles at 7 word", At, "  Miles", 7, kWord, "  Miles", 0, 7);
    row("Mazda Bongo at 0 word", At, "Mazda Bongo", 0, kWord, "Mazda ", 0, 6);
    row("Mazda Bongo at 3 word", At, "Mazda Bongo", 3, kWord, "Mazda ", 0, 6);
    row("Mazda Bongo at 5 word", At, "Mazda Bongo", 5, kWord, "Mazda ", 0, 6);
    row("Mazda Bongo at 6 word", At, "Mazda Bongo", 6, kWord, "Bongo", 6, 11);
    row("Mazda Bongo at 8 word", At, "Mazda Bongo", 8, kWord, "Bongo", 6, 11);
    row("Mazda Bongo at 11 word", At, "Mazda Bongo", 11, kWord, "Bongo", 6, 11);
    row("Mazda Bongo at 5 char", At, "Mazda Bongo", 5, kChar, " ", 5, 6);
    row("Mazda Bongo at 10 char", At, "Mazda Bongo", 10, kChar, "o", 10, 11);
    row("Mazda Bongo at 4 line", At, "Mazda Bongo", 4, kLine, "Mazda Bongo", 0, 11);
    row("Mazda Bongo before 3 word", Before, "Mazda Bongo", 3, kWord, "", 0, 0);
    row("Mazda Bongo before 6 word", Before, "Mazda Bongo", 6, kWord, "Mazda ", 0, 6);
    row("Mazda Bongo before 11 word", Before, "Mazda Bongo", 11, kWord, "Mazda ", 0, 6);
    row("Mazda Bongo before 6 char", Before, "Mazda Bongo", 6, kChar, " ", 5, 6);
    row("Mazda Bongo after 3 word", After, "Mazda Bongo", 3, kWord, "Bongo", 6, 11);
    row("Mazda Bongo after 8 word", After, "Mazda Bongo", 8, kWord, "", 11, 11);
    row("Mazda Bongo after 4 char", After, "Mazda Bongo", 4, kChar, " ", 5, 6);

    // Three words: the middle one ends where the last begins.
    row("Miles / Gallon at 7 word", At, "Miles / Gallon", 7, kWord, "/ ", 6, 8);
    row("Miles / Gallon after 0 word", After, "Miles / Gallon", 0, kWord, "/ ", 6, 8);
    row("Miles / Gallon before 10 word", Before, "Miles / Gallon", 10, kWord, "/ ", 6, 8);
    // Blanks between words go with the word before them.
    row("a  b at 2 word", At, "a  b", 2, kWord, "a  ", 0, 3);
    row("a  b at 3 word", At, "a  b", 3, kWord, "b", 3, 4);

    // No text at all.
    row("empty at 0 char", At, "", 0, kChar, "", 0, 0);
    row("empty at 0 word", At, "", 0, kWord, "", 0, 0);
    row("empty at 0 line", At, "", 0, kLine, "", 0, 0);
    row("empty before 0 word", Before, "", 0, kWord, "", 0, 0);
    row("empty after 0 word", After, "", 0, kWord, "", 0, 0);
    row("empty at -1 word", At, "", -1, kWord, "", 0, 0);
    row("empty at 1 char", At, "", 1, kChar, "", -1, -1);

    // -1 is the end of the text.
    row("0300 at -1 char", At, "0300", -1, kChar, "", 4, 4);
    row("Mazda Bongo at -1 word", At, "Mazda Bongo", -1, kWord, "Bongo", 6, 11);
    row("0300 before -1 char", Before, "0300", -1, kChar, "0", 3, 4);
    row("Mazda Bongo before -1 word", Before, "Mazda Bongo", -1, kWord, "Mazda ", 0, 6);
    row("0300 after -1 char", After, "0300", -1, kChar, "", 4, 4);

    // Outside the text: nothing, at no place.
    for (const LookUp look_up : {At, Before, After}) {
      const char* name = look_up == At ? "at" : look_up == Before ? "before" : "after";
      for (const auto type : {kChar, kWord, kLine}) {
        const char* kind = type == kChar ? "char" : type == kWord ? "word" : "line";
        QTest::addRow("0300 %s -5 %s", name, kind)
            << static_cast<int>(look_up) << QString("0300") << -5 << type << Answer("", -1, -1);
        QTest::addRow("0300 %s 5 %s", name, kind)
            << static_cast<int>(look_up) << QString("0300") << 5 << type << Answer("", -1, -1);
      }
    }
    row("Mazda Bongo at 12 word", At, "Mazda Bongo", 12, kWord, "", -1, -1);
  }

  void boundedLookUps() {
    QFETCH(int, lookUp);
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QAccessible::TextBoundaryType, type);
    QFETCH(QString, answer);
    int start = -7, end = -7;
    const QString got = Run(static_cast<LookUp>(lookUp), text, offset, type, &start, &end);
    QCOMPARE(Answer(got, start, end), answer);
  }

  void aBoxGivesItsWholeTextAsOneRun() {
    auto* box = new FilteredBox(Window());
    box->setGeometry(10, 10, 94, 23);
    box->setText("0300");
    QVERIFY(ShowWindow());
    QAccessibleInterface* box_access = QAccessible::queryAccessibleInterface(box);
    QVERIFY(box_access != nullptr);
    QCOMPARE(box_access->role(), QAccessible::EditableText);
    QCOMPARE(box_access->text(QAccessible::Value), QString("0300"));
    QAccessibleTextInterface* text = box_access->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), 4);
    QCOMPARE(text->text(0, 4), QString("0300"));

    // A reader walking the runs reads to the run's end: all four characters.
    for (const int offset : {0, 3}) {
      int start = -7, end = -7;
      text->attributes(offset, &start, &end);
      QCOMPARE(Answer("", start, end), Answer("", 0, 4));
    }

    // At the end of the text every look-up answers.
    const auto at_end = [text](QAccessible::TextBoundaryType type) {
      return Promptly([text, type] {
        int start = -7, end = -7;
        const QString got = text->textAtOffset(4, type, &start, &end);
        return Answer(got, start, end);
      });
    };
    QCOMPARE(at_end(QAccessible::WordBoundary), Answer("0300", 0, 4));
    QCOMPARE(at_end(QAccessible::CharBoundary), Answer("", 4, 4));
    QCOMPARE(at_end(QAccessible::LineBoundary), Answer("0300", 0, 4));

    QCOMPARE(text->selectionCount(), 0);
    box->selectAll();
    QCOMPARE(text->selectionCount(), 1);
    int start = -7, end = -7;
    text->selection(0, &start, &end);
    QCOMPARE(Answer("", start, end), Answer("", 0, 4));
  }

  void aListIsNamedByItsCaptionAndReadsItsItem() {
    auto* list = new DropDownList(Window());
    list->setGeometry(10, 10, 94, 22);
    list->addItems({"  Miles", "  Kilometres"});
    list->setAccessibleName("Trip Distance");
    QVERIFY(ShowWindow());
    QAccessibleInterface* list_access = QAccessible::queryAccessibleInterface(list);
    QVERIFY(list_access != nullptr);
    QCOMPARE(list_access->role(), QAccessible::ComboBox);
    QCOMPARE(list_access->text(QAccessible::Name), QString("Trip Distance"));
    QCOMPARE(list_access->text(QAccessible::Value), QString("  Miles"));
    QAccessibleTextInterface* text = list_access->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->text(0, text->characterCount()), QString("  Miles"));

    // Every look-up answers, at the start and past the end too.
    for (const int offset : {0, 7, -1}) {
      const QString word = Promptly([text, offset] {
        int start = -7, end = -7;
        const QString got = text->textAtOffset(offset, QAccessible::WordBoundary, &start, &end);
        return Answer(got, start, end);
      });
      QCOMPARE(word, Answer("  Miles", 0, 7));
    }

    list->setCurrentIndex(1);
    QCOMPARE(list_access->text(QAccessible::Name), QString("Trip Distance"));
    QCOMPARE(list_access->text(QAccessible::Value), QString("  Kilometres"));
    QCOMPARE(text->text(0, text->characterCount()), QString("  Kilometres"));
  }

  void aFigurePanelHasNoNameAndPlacesItsCharacters() {
    auto* panel = new PanelLabel(Window(), kPanelColors);
    panel->setGeometry(40, 30, 120, 40);  // room to be off centre
    panel->setAccessibleName("Miles / Gallon");
    panel->setText("36.37");
    QVERIFY(ShowWindow());
    QAccessibleInterface* panel_access = QAccessible::queryAccessibleInterface(panel);
    QVERIFY(panel_access != nullptr);
    QCOMPARE(panel_access->text(QAccessible::Name), QString());
    QAccessibleTextInterface* text = panel_access->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), 5);
    QCOMPARE(text->text(0, 5), QString("36.37"));

    // Each character lies inside the panel on the screen, left to right.
    const QRect on_screen(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    QVERIFY2(on_screen.topLeft() != QPoint(0, 0), "the window must be away from the corner");
    QRect previous;
    for (int offset = 0; offset < 5; ++offset) {
      const QRect place = text->characterRect(offset);
      QVERIFY2(!place.isEmpty(), qPrintable(QString::number(offset)));
      QVERIFY2(on_screen.contains(place), qPrintable(QString::number(offset)));
      if (offset > 0) QVERIFY(place.left() >= previous.right());
      QCOMPARE(text->offsetAtPoint(place.center()), offset);
      previous = place;
    }
    QVERIFY(text->characterRect(5).isEmpty());

    // Together they cover the figure as it is drawn.
    QRect covered;
    for (int offset = 0; offset < 5; ++offset) {
      covered |= text->characterRect(offset).translated(-on_screen.topLeft());
    }
    const QRect ink = Ink(panel);
    QVERIFY(!ink.isEmpty());
    const QString where = QString("ink %1, places %2").arg(Describe(ink), Describe(covered));
    QVERIFY2(covered.adjusted(-1, -1, 1, 1).contains(ink), qPrintable(where));
    // Both centred in the panel: a figure's digits sit in the middle of its line.
    const QPoint off_centre = covered.center() - ink.center();
    QVERIFY2(std::abs(off_centre.x()) <= 2 && std::abs(off_centre.y()) <= 2, qPrintable(where));
  }

  void aMessagePanelIsNamedByItsText() {
    auto* panel = new PanelLabel(Window(), kPanelColors);
    panel->setGeometry(10, 10, 200, 22);
    panel->setText("Valid Data Required.");
    QVERIFY(ShowWindow());
    QAccessibleInterface* panel_access = QAccessible::queryAccessibleInterface(panel);
    QVERIFY(panel_access != nullptr);
    QCOMPARE(panel_access->text(QAccessible::Name), QString("Valid Data Required."));
    QAccessibleTextInterface* text = panel_access->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->text(0, text->characterCount()), QString("Valid Data Required."));
  }

 private:
  QWidget* Window() {
    if (!window_) {
      window_ = std::make_unique<QWidget>();
      window_->setGeometry(230, 170, 300, 120);
    }
    return window_.get();
  }

  bool ShowWindow() {
    window_->show();
    return QTest::qWaitForWindowExposed(window_.get());
  }

  std::unique_ptr<QWidget> window_;
};

QTEST_MAIN(AccessibleControlsTest)
#include "accessible_controls_test.moc"
