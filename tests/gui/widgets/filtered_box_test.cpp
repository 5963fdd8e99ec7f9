// A key held with Alt or Super types nothing into a box, with or without a
// key handler, and beeps; keys that type nothing and plain keys go on. The
// focus entering a box selects its text unless a mouse click brought it;
// the focus coming back with the window finds the selection as it was.
#include "gui/widgets/filtered_box.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "core/desktop/beep.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"

namespace {

// The keys that reach a window: those its box left to it.
class KeysReaching : public QObject {
 public:
  explicit KeysReaching(QWidget* window) { window->installEventFilter(this); }
  QList<int> keys;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Qt Test presses each modifier key on its own first.
    if (key != Qt::Key_Alt && key != Qt::Key_Meta && key != Qt::Key_Shift) keys << key;
    return false;
  }
};

}  // namespace

class FilteredBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    Runtime::SetBeepHandler([this](unsigned type) { beeps_ << type; });
  }

  void cleanupTestCase() { Runtime::SetBeepHandler({}); }

  void keysWithAltOrSuper_data() {
    QTest::addColumn<bool>("handler");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("after");  // typed into "300", the caret at its end
    QTest::addColumn<QList<unsigned>>("beeps");
    QTest::addColumn<int>("handled");    // times a handler is asked
    QTest::addColumn<bool>("passedOn");  // the window gets the key

    const QList<unsigned> one_beep{Runtime::kBeepDefault};
    const QList<unsigned> none;
    const auto alt = Qt::KeyboardModifiers(Qt::AltModifier);
    const auto super = Qt::KeyboardModifiers(Qt::MetaModifier);
    for (const bool handler : {true, false}) {
      const char* box = handler ? "handler" : "plain";
      const auto row = [&](const char* name, Qt::Key key, Qt::KeyboardModifiers modifiers,
                           const char* after, const QList<unsigned>& beeps, int handled,
                           bool passed_on) {
        QTest::addRow("%s: %s", box, name) << handler << int(key) << modifiers << QString(after)
                                           << beeps << (handler ? handled : 0) << passed_on;
      };
      row("Alt+S", Qt::Key_S, alt, "300", one_beep, 0, false);
      row("Super+S", Qt::Key_S, super, "300", one_beep, 0, false);
      row("Alt+5", Qt::Key_5, alt, "300", one_beep, 0, false);
      row("Alt+Shift+S", Qt::Key_S, alt | Qt::ShiftModifier, "300", one_beep, 0, false);
      // A box does nothing with Alt+Left: it goes on to the window.
      row("Alt+Left", Qt::Key_Left, alt, "300", none, 0, true);
      row("5", Qt::Key_5, Qt::NoModifier, "3005", none, 1, false);
      row("S", Qt::Key_S, Qt::NoModifier, "300s", none, 1, false);
    }
  }

  void keysWithAltOrSuper() {
    QFETCH(bool, handler);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, after);
    QFETCH(QList<unsigned>, beeps);
    QFETCH(int, handled);
    QFETCH(bool, passedOn);

    QWidget window;
    auto* box = new FilteredBox(&window);
    box->setGeometry(10, 10, 94, 23);
    int asked = 0;
    if (handler) box->SetKeyPressHandler([&asked](FilteredBox&, char32_t&) { ++asked; });
    box->setText("300");
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    box->setCursorPosition(3);
    const KeysReaching reaching(&window);
    beeps_.clear();

    QTest::keyClick(box, static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(box->text(), after);
    QCOMPARE(beeps_, beeps);
    QCOMPARE(asked, handled);
    QCOMPARE(reaching.keys, passedOn ? QList<int>{key} : QList<int>());
  }

  // Alt+Backspace is the desktop's Undo: a key with Alt that types nothing
  // still does what the box does with it.
  void altBackspaceStillUndoes() {
    for (const bool handler : {true, false}) {
      QWidget window;
      auto* box = new FilteredBox(&window);
      box->setGeometry(10, 10, 94, 23);
      if (handler) box->SetKeyPressHandler([](FilteredBox&, char32_t&) {});
      box->setText("300");
      window.show();
      QVERIFY(QTest::qWaitForWindowActive(&window));
      box->setFocus();
      box->setCursorPosition(3);
      QTest::keyClick(box, Qt::Key_5);
      QCOMPARE(box->text(), QString("3005"));
      beeps_.clear();
      QTest::keyClick(box, Qt::Key_Backspace, Qt::AltModifier);
      QCOMPARE(box->text(), QString("300"));
      QCOMPARE(beeps_, QList<unsigned>());
    }
  }

  // Two boxes, "300" and "4.5", the caret at the end of each. The focus
  // starts in the first (having left the second, where it was before) and
  // enters the second the way named, or starts in the second as the
  // window is shown.
  void focusEnteringTheSecondBox_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("selected");
    QTest::newRow("Tab") << "Tab"
                         << "4.5";
    QTest::newRow("Shift+Tab") << "Shift+Tab"
                               << "4.5";
    QTest::newRow("moved by the program") << "program"
                                          << "4.5";
    // As after a message: the window is active again only once the program
    // has moved the focus.
    QTest::newRow("moved by the program behind another window") << "program behind"
                                                                << "4.5";
    QTest::newRow("window shown with the focus in it") << "shown"
                                                       << "4.5";
    QTest::newRow("window hidden and shown again") << "shown again"
                                                   << "4.5";
    QTest::newRow("mouse click") << "click"
                                 << "";
  }

  void focusEnteringTheSecondBox() {
    QFETCH(QString, way);
    QFETCH(QString, selected);
    QWidget window;
    auto* first = new FilteredBox(&window);
    first->setGeometry(10, 10, 94, 23);
    first->setText("300");
    auto* second = new FilteredBox(&window);
    second->setGeometry(10, 40, 94, 23);
    second->setText("4.5");
    std::unique_ptr<QSignalSpy> selections;
    if (way == "shown" || way == "shown again") second->setFocus();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (way == "shown again") {
      second->end(false);
      window.hide();
      window.show();
      QApplication::setActiveWindow(&window);
      QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    if (way.startsWith("shown")) {
      QCOMPARE(QApplication::focusWidget(), second);
    } else {
      // The second box had the focus once, and it left for the first.
      second->setFocus();
      second->end(false);
      first->setFocus();
      QCOMPARE(QApplication::focusWidget(), first);
      selections = std::make_unique<QSignalSpy>(second, &QLineEdit::selectionChanged);
      if (way == "Tab") QTest::keyClick(first, Qt::Key_Tab);
      if (way == "Shift+Tab") QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier);
      if (way == "program") second->setFocus(Qt::OtherFocusReason);
      if (way == "program behind") {
        QWidget other;
        other.setGeometry(200, 200, 100, 50);
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        second->setFocus(Qt::OtherFocusReason);
        other.hide();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
      }
      if (way == "click") QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(4, 11));
      QCOMPARE(QApplication::focusWidget(), second);
    }
    QCOMPARE(second->selectedText(), selected);
    if (selected.isEmpty()) {
      // Not even for a moment, which a screen reader would announce.
      QCOMPARE(selections->count(), 0);
      QCOMPARE(second->cursorPosition(), 0);
    }
    QTest::keyClicks(second, "7");
    QCOMPARE(second->text(), selected.isEmpty() ? QString("74.5") : QString("7"));
  }

  // The window loses its activation to another and gets it back: the box
  // that had the focus keeps its caret where it was, nothing selected.
  void theFocusComingBackWithItsWindowKeepsTheCaret() {
    QWidget window;
    auto* box = new FilteredBox(&window);
    box->setGeometry(10, 10, 94, 23);
    box->setText("12.5");
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), box);
    box->setCursorPosition(1);

    QWidget other;
    other.setGeometry(200, 200, 100, 50);
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!box->hasFocus());
    other.hide();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->selectedText(), QString());
    QCOMPARE(box->cursorPosition(), 1);
    QTest::keyClicks(box, "7");
    QCOMPARE(box->text(), QString("172.5"));
  }

 private:
  QList<unsigned> beeps_;
};

QTEST_MAIN(FilteredBoxTest)
#include "filtered_box_test.moc"
