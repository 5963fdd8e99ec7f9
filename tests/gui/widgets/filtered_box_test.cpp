// A key held with Alt or Super types nothing into a box, with or without a
// key handler, and beeps; keys that type nothing and plain keys go on. The
// focus entering a box selects its text unless a mouse click brought it;
// the focus coming back with the window finds the selection as it was.
#include "gui/widgets/filtered_box.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "core/desktop/beep.h"
#include "core/text/format_settings.h"
#include "core/trip/trip_calculation.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/app/locale_watcher.h"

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

// A number box as the main window makes it: its key filter and paste rule,
// at most 7 characters. A name box: no filter, at most 12.
FilteredBox* MakeBox(QWidget* window, const QString& kind) {
  auto* box = new FilteredBox(window);
  box->setGeometry(10, 10, 140, 23);
  if (kind == "number") {
    box->setMaxLength(7);
    box->SetKeyPressHandler(
        [](FilteredBox& b, char32_t& key) { Trip::FilterTripKey(b.text().toStdString(), key); });
    box->SetTextRule(FilteredBox::RuleOf(Trip::AcceptedTripText));
  } else {
    box->setMaxLength(12);
  }
  return box;
}

// Presses the first of the desktop's keys for `command`: a standard
// command's name ("SelectAll", "Undo") or a key ("Ctrl+B").
void PressCommand(QWidget* box, const QString& command) {
  static const QMap<QString, QKeySequence::StandardKey> kCommands{
      {"SelectAll", QKeySequence::SelectAll},
      {"Copy", QKeySequence::Copy},
      {"Cut", QKeySequence::Cut},
      {"Paste", QKeySequence::Paste},
      {"Undo", QKeySequence::Undo},
      {"Redo", QKeySequence::Redo}};
  const QKeySequence keys = kCommands.contains(command)
                                ? QKeySequence::keyBindings(kCommands[command]).value(0)
                                : QKeySequence(command);
  QVERIFY2(!keys.isEmpty(), qPrintable(command));
  QTest::keyClick(box, keys[0].key(), keys[0].keyboardModifiers());
}

// The locale's separators for one test, as the program takes them from Qt.
class LocaleFor {
 public:
  explicit LocaleFor(const QString& name) : saved_(Runtime::FormatSettings()) {
    Runtime::FormatSettings() = FormatSettingsOf(QLocale(name));
  }
  ~LocaleFor() { Runtime::FormatSettings() = saved_; }

 private:
  Runtime::LocaleFormat saved_;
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

  // The editing commands by their keys, in a number box and in a name box:
  // the text and selection before, what is typed first (for Undo), the
  // commands, what is typed after them, and then the text, the clipboard
  // ("35" before) and the beeps. A character refused for the box's length
  // beeps; a command is no character and never beeps.
  void editingKeys_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("from");    // the selection, or the caret when as long as nothing
    QTest::addColumn<int>("length");  // selected backwards from its end
    QTest::addColumn<QString>("typedFirst");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("typedAfter");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("beeps");
    const QStringList none;
    // clang-format off
    QTest::newRow("number: Ctrl+A, then 25 replaces 20") << "number" << "20" << 2 << 0 << "" << QStringList{"SelectAll"} << "25" << "25" << "35" << 0;
    QTest::newRow("number: Copy") << "number" << "12.5" << 0 << 4 << "" << QStringList{"Copy"} << "" << "12.5" << "12.5" << 0;
    QTest::newRow("number: Cut") << "number" << "12.5" << 1 << 3 << "" << QStringList{"Cut"} << "" << "1" << "2.5" << 0;
    QTest::newRow("number: Paste over the selection") << "number" << "20" << 0 << 2 << "" << QStringList{"Paste"} << "" << "35" << "35" << 0;
    QTest::newRow("number: Paste at the caret") << "number" << "20" << 1 << 0 << "" << QStringList{"Paste"} << "" << "2350" << "35" << 0;
    QTest::newRow("number: Undo") << "number" << "20" << 2 << 0 << "5" << QStringList{"Undo"} << "" << "20" << "35" << 0;
    QTest::newRow("number: Undo, Redo") << "number" << "20" << 2 << 0 << "5" << QStringList{"Undo", "Redo"} << "" << "205" << "35" << 0;
    QTest::newRow("number: Ctrl+B is a refused key") << "number" << "20" << 2 << 0 << "" << QStringList{"Ctrl+B"} << "" << "20" << "35" << 1;
    QTest::newRow("number: a digit past 7 characters") << "number" << "99999.9" << 7 << 0 << "" << none << "9" << "99999.9" << "35" << 1;
    QTest::newRow("number: the 7th character") << "number" << "99999." << 6 << 0 << "" << none << "9" << "99999.9" << "35" << 0;
    QTest::newRow("name: Ctrl+A, then Van replaces it") << "name" << "Mazda Bongo" << 11 << 0 << "" << QStringList{"SelectAll"} << "Van" << "Van" << "35" << 0;
    QTest::newRow("name: Copy") << "name" << "Mazda Bongo" << 0 << 5 << "" << QStringList{"Copy"} << "" << "Mazda Bongo" << "Mazda" << 0;
    QTest::newRow("name: Cut") << "name" << "Mazda Bongo" << 5 << 6 << "" << QStringList{"Cut"} << "" << "Mazda" << " Bongo" << 0;
    QTest::newRow("name: Paste") << "name" << "Van" << 3 << 0 << "" << QStringList{"Paste"} << "" << "Van35" << "35" << 0;
    QTest::newRow("name: Undo, Redo") << "name" << "Van" << 3 << 0 << "s" << QStringList{"Undo", "Redo"} << "" << "Vans" << "35" << 0;
    QTest::newRow("name: the 13th character") << "name" << "Skoda Octavi" << 12 << 0 << "" << none << "a" << "Skoda Octavi" << "35" << 1;
    QTest::newRow("name: a character over a selection at 12") << "name" << "Skoda Octavi" << 11 << 1 << "" << none << "a" << "Skoda Octava" << "35" << 0;
    // clang-format on
  }

  void editingKeys() {
    QFETCH(QString, kind);
    QFETCH(QString, before);
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(QString, typedFirst);
    QFETCH(QStringList, commands);
    QFETCH(QString, typedAfter);
    QFETCH(QString, after);
    QFETCH(QString, clipboard);
    QFETCH(int, beeps);
    QWidget window;
    FilteredBox* box = MakeBox(&window, kind);
    box->setText(before);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus(Qt::MouseFocusReason);
    box->setCursorPosition(from);
    QTest::keyClicks(box, typedFirst);
    if (length > 0) box->setSelection(from, length);
    QGuiApplication::clipboard()->setText("35");
    beeps_.clear();

    for (const QString& command : commands) PressCommand(box, command);
    QTest::keyClicks(box, typedAfter);
    QCOMPARE(box->text(), after);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(beeps_.size(), beeps);
  }

  // A paste is judged whole, whichever way it comes: the box takes the
  // pasted text, its blanks trimmed, only when the text it then holds is a
  // number it accepts (within 99999.99 and 7 characters, with "." or the
  // locale's point); otherwise it beeps and keeps its text. A middle click
  // or a drop puts the text at its point; the keys and the menu in place
  // of the selection.
  void pastesAreJudgedWhole_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");
    struct Row {
      const char* name;
      const char* locale;
      const char* before;
      int from, to;
      const char* pasted;
      const char* after;
      int beeps;
    };
    // clang-format off
    const Row rows[] = {
        {"a number over the selection", "C", "20", 0, 2, "12.5", "12.5", 0},
        {"blanks around it trimmed", "C", "20", 0, 2, " 12.5 \n", "12.5", 0},
        {"1,5 under a comma locale", "de_DE", "20", 0, 2, "1,5", "1,5", 0},
        {"1.5 under a comma locale", "de_DE", "20", 0, 2, "1.5", "1,5", 0},
        {"1,5 under a point locale", "C", "20", 0, 2, "1,5", "20", 1},
        {"an exponent", "C", "20", 0, 2, "1e3", "20", 1},
        {"over the limit", "C", "20", 0, 2, "100000", "20", 1},
        {"letters", "C", "1239", 4, 4, "x1,5abc", "1239", 1},
        {"blanks alone", "C", "20", 0, 2, "   ", "20", 1},
        {"digits at the caret", "C", "12", 1, 1, "5", "152", 0},
        {"a point at the end", "C", "12", 2, 2, ".5", "12.5", 0},
        {"a second point", "C", "12.5", 4, 4, ".5", "12.5", 1},
        {"at the caret, over the limit", "C", "99999", 5, 5, "9", "99999", 1},
        {"more than 7 characters", "C", "1234", 4, 4, "0.125", "1234", 1},
    };
    // clang-format on
    for (const char* way : {"key", "menu", "middle click", "drop"}) {
      const bool at_a_point = QByteArray(way) == "middle click" || QByteArray(way) == "drop";
      for (const Row& row : rows) {
        // A click or a drop selects nothing: it puts the text at its point.
        if (at_a_point && row.from != row.to) continue;
        QTest::addRow("%s: %s", way, row.name)
            << QString(way) << QString(row.locale) << QString(row.before) << row.from << row.to
            << QString(row.pasted) << QString(row.after) << row.beeps;
      }
    }
  }

  void pastesAreJudgedWhole() {
    QFETCH(QString, way);
    QFETCH(QString, locale);
    QFETCH(QString, before);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(int, beeps);
    const LocaleFor separators(locale);
    QWidget window;
    FilteredBox* box = MakeBox(&window, "number");
    box->setText(before);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus(Qt::MouseFocusReason);
    box->setSelection(from, to - from);
    box->setCursorPosition(from);
    box->setSelection(from, to - from);
    // Where the caret at `from` stands: a middle click or a drop there puts
    // the text at `from`.
    const QPoint point = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QGuiApplication::clipboard()->setText(way == "key" || way == "menu" ? pasted : "35");
    FilteredBox::SetPrimarySelectionSource([&] { return std::optional<QString>(pasted); });
    beeps_.clear();

    if (way == "key") PressCommand(box, "Paste");
    if (way == "menu") {
      QContextMenuEvent request(QContextMenuEvent::Keyboard, point, box->mapToGlobal(point));
      QCoreApplication::sendEvent(box, &request);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu != nullptr);
      QAction* paste = nullptr;
      for (QAction* action : menu->actions()) {
        if (action->text().contains("Paste")) paste = action;
      }
      QVERIFY(paste != nullptr);
      QVERIFY(paste->isEnabled());
      paste->trigger();
      menu->close();
    }
    if (way == "middle click") QTest::mouseClick(box, Qt::MiddleButton, {}, point);
    if (way == "drop") {
      QMimeData data;
      data.setText(pasted);
      // A drop reaches the control its drag entered.
      QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(box, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(box, &drop);
      QCOMPARE(drop.isAccepted(), beeps == 0);
    }
    FilteredBox::SetPrimarySelectionSource({});
    QCOMPARE(box->text(), after);
    QCOMPARE(beeps_.size(), beeps);
  }

 private:
  QList<unsigned> beeps_;
};

QTEST_MAIN(FilteredBoxTest)
#include "filtered_box_test.moc"
