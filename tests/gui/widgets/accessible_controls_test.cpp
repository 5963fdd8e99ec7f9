// What screen readers get of the boxes, lists and panels: the bounded text
// look-ups on their own, then each interface as the accessibility bus asks
// for it, on real widgets offscreen.
#include "gui/widgets/accessible_controls.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QAccessible>
#include <QLabel>
#include <QtTest>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/widgets/colors.h"
#include "gui/widgets/drop_down_list.h"
#include "gui/widgets/filtered_box.h"
#include "gui/widgets/panel_label.h"

// The macro specialises a template in the global namespace, so it stands outside the unnamed
// namespace below. It lets the test tables hold a boundary type in a column and QFETCH take it out
// again.
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

// A question put to a control's accessible interface, answered as text.
using Question = std::function<QString(QAccessibleInterface*)>;
// A table column of this type carries the call itself, which runs only when its row does. A
// metatype has to be default-constructible and copyable, and std::function is both.
Q_DECLARE_METATYPE(Question)

namespace {

// Goes through the table as an int and is cast back in boundedLookUps, so it needs no metatype of
// its own.
enum class LookUp { At, Before, After };

// The three functions share one signature, so a single table can drive them all, with the row
// choosing which one is called.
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
  // Reached only by a value that is none of the enumerators, which the cast from the table's int
  // would allow. The caller's start and end then keep what they held.
  return {};
}

// A look-up as "text start end", what a reader is handed.
QString Answer(const QString& text, int start, int end) {
  // Puts three results into one string, so that one comparison checks them together and a failure
  // prints all of them: "Bongo", 6, 11 becomes "Bongo 6 11". An empty text leaves its blank in
  // front, as in " 4 4".
  return QStringLiteral("%1 %2 %3").arg(text).arg(start).arg(end);
}

constexpr ColorPair kPanelColors{0xFFF0E8, kBlackColor};

// A reader's look-up, which has to come back: one that never does hangs the
// program the reader is talking to, so it ends the test at once.
template <typename Question>
QString Promptly(Question question) {
  // Question is the template parameter here and hides the alias above, so any callable that gives
  // a QString will do. A packaged_task is used because the future of std::async would wait in its
  // destructor for a call that never ends.
  std::packaged_task<QString()> task(question);
  std::future<QString> answer = task.get_future();
  // A packaged_task can only be moved, hence the move. The thread is detached because a hung one
  // could never be joined. Meanwhile the calling thread only waits, so it makes no calls on the
  // widget alongside the question.
  std::thread(std::move(task)).detach();
  // qFatal ends the whole process, the stuck thread included. A failed QVERIFY would merely return
  // from the test and leave that thread running.
  if (answer.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    qFatal("A text look-up did not return within 5 seconds");
  }
  return answer.get();
}

// Ends the test at once if the calls made while it lives have not come back
// within a minute: a look-up that hangs hangs the program the reader
// talks to. Unlike Promptly the calls stay on the widgets' own thread.
class HangGuard {
 public:
  // The watcher starts inside the member initialiser and uses the other members at once, so they
  // have to be constructed before it.
  HangGuard()
      : watcher_([this] {
          // The wait gives up the mutex while it sleeps, which lets the destructor take it and set
          // the flag.
          std::unique_lock lock(mutex_);
          // The predicate is tested before sleeping and after each wake-up, so neither a spurious
          // wake-up nor a guard that ends before the watcher has begun to wait does harm. False
          // comes back only if the minute is over and done_ is still unset.
          if (!done_changed_.wait_for(lock, std::chrono::minutes(1), [this] { return done_; })) {
            qFatal("A call to an accessible interface did not return within a minute");
          }
        }) {}
  ~HangGuard() {
    {
      // The flag changes under the mutex; otherwise the change could fall between the watcher's
      // test of it and its going to sleep, and the notification would be lost.
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    // Sent after the lock is released, so the woken watcher can take the mutex straight away.
    done_changed_.notify_one();
    // The watcher has to be finished before the mutex and the condition it uses are destroyed, and
    // destroying a thread that is still joinable calls std::terminate.
    watcher_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;
  // Must stay the last member: members are constructed in the order they are declared, and the
  // thread reads the three above as soon as it runs.
  std::thread watcher_;
};

// While it lives the process may take no more than `extra` bytes of address
// space beyond what it holds: a call that builds a string of gigabytes
// fails to allocate and ends the test. The sanitizers reserve terabytes of
// address space for themselves, so their build goes without the ceiling and
// relies on the texts compared and the hang guard.
#if defined(__SANITIZE_ADDRESS__)
#define TOVY_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the sanitizer by a macro, Clang through __has_feature. That test sits in an #if of
// its own because a preprocessor that lacks __has_feature could not parse it within a longer
// condition.
#define TOVY_ADDRESS_SANITIZER 1
#endif
#endif
class AddressSpaceCeiling {
 public:
  explicit AddressSpaceCeiling(rlim_t extra) {
#ifndef TOVY_ADDRESS_SANITIZER
    // Keeps both limits: the destructor puts them back, and the hard one is needed for the new
    // ceiling below.
    getrlimit(RLIMIT_AS, &saved_);
    rlim_t pages = 0;
    // The first number in statm is the size of the process's address space in pages, whereas
    // RLIMIT_AS counts bytes, so it is multiplied by the page size. With pages of 4096 bytes,
    // 100,000 pages are 409,600,000 bytes, to which `extra` is added.
    std::ifstream("/proc/self/statm") >> pages;
    // Only the soft limit is lowered. The hard limit stays as it was, because an unprivileged
    // process that lowered it could not raise it again.
    const rlimit ceiling{pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + extra,
                         saved_.rlim_max};
    // If the system refuses, the test goes on without a ceiling and the destructor leaves the
    // limits alone.
    set_ = setrlimit(RLIMIT_AS, &ceiling) == 0;
#else
    (void)extra;
#endif
  }
  ~AddressSpaceCeiling() {
    if (set_) setrlimit(RLIMIT_AS, &saved_);
  }
  // A copy would put the limits back when it died, while the original was still meant to hold them
  // down.
  AddressSpaceCeiling(const AddressSpaceCeiling&) = delete;
  AddressSpaceCeiling& operator=(const AddressSpaceCeiling&) = delete;

 private:
  rlimit saved_{};
  // Stays false in the sanitizers' build too, which makes the destructor do nothing there.
  bool set_ = false;
};

// A look-up by boundary through an interface, as "text start end".
Question Bounded(QString (QAccessibleTextInterface::*look_up)(int, QAccessible::TextBoundaryType,
                                                              int*, int*) const,
                 int offset, QAccessible::TextBoundaryType type) {
  // Captures by value: the question is called from a later test function, when the arguments given
  // here are long gone.
  return [=](QAccessibleInterface* control) {
    // No expected answer contains -7, so a look-up that leaves start or end unwritten shows up in
    // the comparison.
    int start = -7, end = -7;
    const QString got = (control->textInterface()->*look_up)(offset, type, &start, &end);
    return Answer(got, start, end);
  };
}

// A box after an edit: its text, its selection and its caret.
QString BoxState(QAccessibleInterface* box) {
  // Reads everything back through the interface, not from the widget. A box holding "Mazda Bongo"
  // with its last word selected gives "Mazda Bongo|1 6 11|11".
  QAccessibleTextInterface* text = box->textInterface();
  int start = -7, end = -7;
  // Asked even when nothing is selected; the expected states then want 0 0, which also shows that
  // the -7s were overwritten.
  text->selection(0, &start, &end);
  return QStringLiteral("%1|%2 %3 %4|%5")
      .arg(text->text(0, text->characterCount()))
      .arg(text->selectionCount())
      .arg(start)
      .arg(end)
      .arg(text->cursorPosition());
}

// A default QRect comes out as "0,0 0x0", which tells it from an empty rectangle lying somewhere
// else.
QString Describe(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where a label's text is drawn: the pixels that change when it is taken off.
QRect Ink(QLabel* label) {
  // Both pictures are brought to one format without alpha, so that a difference between two pixels
  // is a difference in colour.
  const QImage with_text = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QString shown = label->text();
  label->setText(QString());
  const QImage without = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The caller gets its label back with the text it had.
  label->setText(shown);
  QRect ink;
  for (int y = 0; y < with_text.height(); ++y) {
    for (int x = 0; x < with_text.width(); ++x) {
      // Uniting with a null rectangle gives the other one, so the first changed pixel starts the
      // box and later ones stretch it. If no pixel changes the result stays null, which the caller
      // has to check.
      if (with_text.pixel(x, y) != without.pixel(x, y)) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

}  // namespace

// QtTest runs each private slot as a test, except the set-up and clean-up ones and those ending in
// _data, which fill the table for the slot of the same name. The helpers at the end are plain
// private methods so that they are not run. A test on widgets makes its control in the shared
// window, shows it, and only then asks for the interface.
class AccessibleControlsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the first test, so resources and font substitutes are in place before a
  // control is made or its text measured.
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
  }

  // QtTest calls this after each test and each table row, failed ones too. The controls are
  // children of the window and go with it, so the next call of Window() starts with an empty one.
  void cleanup() { window_.reset(); }

  void boundedLookUps_data() {
    QTest::addColumn<int>("lookUp");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QAccessible::TextBoundaryType>("type");
    QTest::addColumn<QString>("answer");  // text, start and end

    // The values are streamed in the order of the columns above and must have exactly their types,
    // hence the casts to int and QString.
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
    // Offset 4 is the end of the text: a valid place, but one with no character in it. The answer
    // is empty and lies at the end, not at -1 -1.
    row("0300 at 4 char", At, "0300", 4, kChar, "", 4, 4);
    row("0300 at 0 word", At, "0300", 0, kWord, "0300", 0, 4);
    row("0300 at 2 word", At, "0300", 2, kWord, "0300", 0, 4);
    // For words and lines the end still counts as part of the last unit, unlike for characters.
    row("0300 at 4 word", At, "0300", 4, kWord, "0300", 0, 4);
    row("0300 at 0 line", At, "0300", 0, kLine, "0300", 0, 4);
    row("0300 at 4 line", At, "0300", 4, kLine, "0300", 0, 4);
    row("0300 at 2 sentence", At, "0300", 2, QAccessible::SentenceBoundary, "0300", 0, 4);
    row("0300 before 0 char", Before, "0300", 0, kChar, "", 0, 0);
    row("0300 before 1 char", Before, "0300", 1, kChar, "0", 0, 1);
    row("0300 before 4 char", Before, "0300", 4, kChar, "0", 3, 4);
    // "Before" means the whole unit ahead of the one that holds the offset, not the part of the
    // word to its left. With a single word there is none, so the answer is empty at the start of
    // the text.
    row("0300 before 4 word", Before, "0300", 4, kWord, "", 0, 0);
    row("0300 before 4 line", Before, "0300", 4, kLine, "", 0, 0);
    row("0300 after 0 char", After, "0300", 0, kChar, "3", 1, 2);
    row("0300 after 2 char", After, "0300", 2, kChar, "0", 3, 4);
    // The character after the one at 3 would begin at 4, where the text ends. Nothing after is
    // reported as empty at the end, just as nothing before is empty at 0.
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
    // The blank is character 5 and the first word runs from 0 to 6, so an offset on the blank
    // finds "Mazda ". One further, at 6, the second word begins.
    row("Mazda Bongo at 5 word", At, "Mazda Bongo", 5, kWord, "Mazda ", 0, 6);
    row("Mazda Bongo at 6 word", At, "Mazda Bongo", 6, kWord, "Bongo", 6, 11);
    row("Mazda Bongo at 8 word", At, "Mazda Bongo", 8, kWord, "Bongo", 6, 11);
    row("Mazda Bongo at 11 word", At, "Mazda Bongo", 11, kWord, "Bongo", 6, 11);
    row("Mazda Bongo at 5 char", At, "Mazda Bongo", 5, kChar, " ", 5, 6);
    row("Mazda Bongo at 10 char", At, "Mazda Bongo", 10, kChar, "o", 10, 11);
    row("Mazda Bongo at 4 line", At, "Mazda Bongo", 4, kLine, "Mazda Bongo", 0, 11);
    row("Mazda Bongo before 3 word", Before, "Mazda Bongo", 3, kWord, "", 0, 0);
    // Offset 6 is already in "Bongo", so the word before it is "Mazda ". At 3, in the row above,
    // the offset is still inside the first word and there is nothing before it.
    row("Mazda Bongo before 6 word", Before, "Mazda Bongo", 6, kWord, "Mazda ", 0, 6);
    row("Mazda Bongo before 11 word", Before, "Mazda Bongo", 11, kWord, "Mazda ", 0, 6);
    row("Mazda Bongo before 6 char", Before, "Mazda Bongo", 6, kChar, " ", 5, 6);
    row("Mazda Bongo after 3 word", After, "Mazda Bongo", 3, kWord, "Bongo", 6, 11);
    row("Mazda Bongo after 8 word", After, "Mazda Bongo", 8, kWord, "", 11, 11);
    row("Mazda Bongo after 4 char", After, "Mazda Bongo", 4, kChar, " ", 5, 6);

    // Three words: the middle one ends where the last begins.
    row("Miles / Gallon at 7 word", At, "Miles / Gallon", 7, kWord, "/ ", 6, 8);
    // The words begin at 0, 6 and 8, so the one after "Miles " is the slash with its blank, from 6
    // to 8.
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
    // An empty text has one valid offset, 0, which -1 also stands for. Offset 1 is therefore
    // outside, and the answer has no place.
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
    // Impossible values again, so that a look-up which never sets them fails the comparison.
    int start = -7, end = -7;
    const QString got = Run(static_cast<LookUp>(lookUp), text, offset, type, &start, &end);
    QCOMPARE(Answer(got, start, end), answer);
  }

  void aBoxGivesItsWholeTextAsOneRun() {
    // The window is the parent and deletes the box, so the test does not.
    auto* box = new FilteredBox(Window());
    box->setGeometry(10, 10, 94, 23);
    box->setText("0300");
    QVERIFY(ShowWindow());
    // QAccessible keeps the interface and owns it; the test must not delete it.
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
      // Only the range matters here; the empty text lets the two numbers be compared as one value.
      QCOMPARE(Answer("", start, end), Answer("", 0, 4));
    }

    // At the end of the text every look-up answers.
    const auto at_end = [text](QAccessible::TextBoundaryType type) {
      return Promptly([text, type] {
        int start = -7, end = -7;
        // 4 is the length of "0300", so this asks at the caret's place after typing, one past the
        // last character.
        const QString got = text->textAtOffset(4, type, &start, &end);
        return Answer(got, start, end);
      });
    };
    QCOMPARE(at_end(QAccessible::WordBoundary), Answer("0300", 0, 4));
    QCOMPARE(at_end(QAccessible::CharBoundary), Answer("", 4, 4));
    QCOMPARE(at_end(QAccessible::LineBoundary), Answer("0300", 0, 4));

    // Depends on ShowWindow, which clears the selection that focus makes.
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

    // The interfaces fetched earlier are asked again, so they have to read the list as it is now
    // and not a text kept from before. The name must not follow the item.
    list->setCurrentIndex(1);
    QCOMPARE(list_access->text(QAccessible::Name), QString("Trip Distance"));
    QCOMPARE(list_access->text(QAccessible::Value), QString("  Kilometres"));
    QCOMPARE(text->text(0, text->characterCount()), QString("  Kilometres"));
  }

  void aFigurePanelHasNoNameAndPlacesItsCharacters() {
    auto* panel = new PanelLabel(Window(), kPanelColors);
    panel->setGeometry(40, 30, 120, 40);  // room to be off centre
    // Set on purpose, although the name must come back empty below: a panel showing a figure does
    // not pass this name on to the reader.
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
    // With the panel at the screen's corner, screen and panel coordinates would be the same, and
    // mixing them up would go unnoticed.
    QVERIFY2(on_screen.topLeft() != QPoint(0, 0), "the window must be away from the corner");
    QRect previous;
    for (int offset = 0; offset < 5; ++offset) {
      const QRect place = text->characterRect(offset);
      QVERIFY2(!place.isEmpty(), qPrintable(QString::number(offset)));
      QVERIFY2(on_screen.contains(place), qPrintable(QString::number(offset)));
      // QRect::right() is the last column inside, left + width - 1. A character at 10 that is 8
      // wide has its right at 17, so the next may begin at 17 or later: one shared column is
      // allowed, more is not.
      if (offset > 0) QVERIFY(place.left() >= previous.right());
      // The way back: the middle of a character's place has to lead to that character again.
      QCOMPARE(text->offsetAtPoint(place.center()), offset);
      previous = place;
    }
    QVERIFY(text->characterRect(5).isEmpty());

    // Together they cover the figure as it is drawn.
    QRect covered;
    for (int offset = 0; offset < 5; ++offset) {
      // Moved back into the panel's own coordinates, the ones Ink measures in.
      covered |= text->characterRect(offset).translated(-on_screen.topLeft());
    }
    const QRect ink = Ink(panel);
    QVERIFY(!ink.isEmpty());
    const QString where = QString("ink %1, places %2").arg(Describe(ink), Describe(covered));
    // Allows the drawn text one pixel beyond the places on each side.
    QVERIFY2(covered.adjusted(-1, -1, 1, 1).contains(ink), qPrintable(where));
    // Both centred in the panel: a figure's digits sit in the middle of its line.
    const QPoint off_centre = covered.center() - ink.center();
    // Containing the ink is not enough, as places that are much too large would pass too. Middles
    // at most two pixels apart also rule out places that are shifted to one side.
    QVERIFY2(std::abs(off_centre.x()) <= 2 && std::abs(off_centre.y()) <= 2, qPrintable(where));
  }

  void aMessagePanelIsNamedByItsText() {
    auto* panel = new PanelLabel(Window(), kPanelColors);
    panel->setGeometry(10, 10, 200, 22);
    panel->setText("Valid Data Required.");
    QVERIFY(ShowWindow());
    QAccessibleInterface* panel_access = QAccessible::queryAccessibleInterface(panel);
    QVERIFY(panel_access != nullptr);
    // No accessible name was given, so this one can only come from the text, the reverse of the
    // figure panel above.
    QCOMPARE(panel_access->text(QAccessible::Name), QString("Valid Data Required."));
    QAccessibleTextInterface* text = panel_access->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->text(0, text->characterCount()), QString("Valid Data Required."));
  }

  // Every text call of every kind of control with offsets from anywhere
  // in int: each control shows "Mazda Bongo" (11 characters), a box takes
  // at most 14. A range runs from its start to its end, each put into the
  // text, and holds nothing when the end comes first; a caret goes to the
  // nearer end; a look-up by boundary outside the text answers nothing at
  // no place; a character's place outside the text is empty. A reader's
  // insertion keeps to the box's maximum length as typing does: the
  // inserted text is cut, the box's own text stays.
  void extremeOffsets_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Question>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("textAfter");

    // Being constexpr, these two can be used inside the lambdas below without being captured, even
    // in those with an empty capture list.
    constexpr int kMax = INT_MAX;
    constexpr int kMin = INT_MIN;
    const QString whole = "Mazda Bongo";
    using Text = QAccessibleTextInterface;

    // Questions that read: every kind, the text unchanged.
    const auto read = [&](const char* name, const Question& question, const QString& answer) {
      for (const char* kind : {"box", "list", "panel"}) {
        QTest::addRow("%s %s", kind, name) << QString(kind) << question << answer << whole;
      }
    };
    const auto text = [](int start, int end) {
      return Question([=](QAccessibleInterface* control) {
        return control->textInterface()->text(start, end);
      });
    };
    read("text 0 to INT_MAX", text(0, kMax), whole);
    read("text INT_MIN to INT_MAX", text(kMin, kMax), whole);
    // INT_MAX - (-1) does not fit an int, so both ends have to be put into the text, giving 0 to
    // 11, before a length is worked out.
    read("text -1 to INT_MAX: end - start overflows", text(-1, kMax), whole);
    read("text -2 to 3", text(-2, 3), "Maz");
    read("text 6 to INT_MAX", text(6, kMax), "Bongo");
    read("text 6 to 12", text(6, 12), "Bongo");
    read("text 11 to 12", text(11, 12), "");
    read("text 12 to 20", text(12, 20), "");
    read("text INT_MAX to INT_MAX", text(kMax, kMax), "");
    read("text INT_MIN to INT_MIN", text(kMin, kMin), "");
    read("text 5 to 2: end first", text(5, 2), "");
    read("text 11 to 0: end first", text(11, 0), "");
    read("text INT_MAX to INT_MIN: end first, start - end overflows", text(kMax, kMin), "");
    // In a range -1 is merely below the start and becomes 0, so the end comes before 3 and nothing
    // is read. Only the look-ups by boundary take -1 as the end of the text.
    read("text 3 to -1", text(3, -1), "");

    const auto place = [](int offset) {
      return Question([=](QAccessibleInterface* control) {
        return Describe(control->textInterface()->characterRect(offset));
      });
    };
    const QString nowhere = Describe(QRect());
    // 11 is the first offset without a character. The extremes and their neighbours catch
    // arithmetic on the offset before it is checked: INT_MAX + 1 and INT_MIN - 1 both overflow.
    for (const int offset : {-1, kMin, kMin + 1, 11, 12, 1000, kMax / 2, kMax - 1, kMax}) {
      read(qPrintable(QString("place %1").arg(offset)), place(offset), nowhere);
    }
    const auto at_point = [](int x, int y) {
      return Question([=](QAccessibleInterface* control) {
        return QString::number(control->textInterface()->offsetAtPoint(QPoint(x, y)));
      });
    };
    read("offset at INT_MAX, INT_MAX", at_point(kMax, kMax), "-1");
    read("offset at INT_MIN, INT_MIN", at_point(kMin, kMin), "-1");

    const auto run = [](int offset) {
      return Question([=](QAccessibleInterface* control) {
        int start = -7, end = -7;
        control->textInterface()->attributes(offset, &start, &end);
        return Answer("", start, end);
      });
    };
    // Unlike the look-ups, a run is reported in full whatever the offset, since the whole text is
    // one run.
    for (const int offset : {kMin, -1, 11, 12, kMax}) {
      read(qPrintable(QString("run at %1").arg(offset)), run(offset), Answer("", 0, 11));
    }

    const QString outside = Answer("", -1, -1);
    for (const auto type :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary}) {
      const char* unit = type == QAccessible::CharBoundary   ? "char"
                         : type == QAccessible::WordBoundary ? "word"
                                                             : "line";
      // -1 is left out because it stands for the end and has an answer.
      for (const int offset : {kMin, -3, 12, kMax - 1, kMax}) {
        read(qPrintable(QString("%1 at %2").arg(unit).arg(offset)),
             Bounded(&Text::textAtOffset, offset, type), outside);
        read(qPrintable(QString("%1 before %2").arg(unit).arg(offset)),
             Bounded(&Text::textBeforeOffset, offset, type), outside);
        read(qPrintable(QString("%1 after %2").arg(unit).arg(offset)),
             Bounded(&Text::textAfterOffset, offset, type), outside);
      }
    }
    read("word at the end", Bounded(&Text::textAtOffset, 11, QAccessible::WordBoundary),
         Answer("Bongo", 6, 11));
    read("word before the end", Bounded(&Text::textBeforeOffset, 11, QAccessible::WordBoundary),
         Answer("Mazda ", 0, 6));

    const auto selection = [](int index) {
      return Question([=](QAccessibleInterface* control) {
        int start = -7, end = -7;
        control->textInterface()->selection(index, &start, &end);
        return Answer("", start, end);
      });
    };
    // A selection that does not exist is reported as 0 0, and start and end have to be written
    // even so.
    read("selection INT_MAX", selection(kMax), Answer("", 0, 0));
    read("selection INT_MIN", selection(kMin), Answer("", 0, 0));

    // Questions that edit or move: a box, seen afterwards as
    // "text|selections start end|caret". The box starts with its caret at
    // the end and nothing selected.
    const auto edit = [](const char* name, const Question& question, const QString& state) {
      QTest::newRow(name) << QString("box") << question << state << state.section('|', 0, 0);
    };
    const auto insert = [](int offset, const QString& inserted) {
      return Question([=](QAccessibleInterface* box) {
        box->editableTextInterface()->insertText(offset, inserted);
        return BoxState(box);
      });
    };
    edit("insert at INT_MAX: at the end", insert(kMax, "X"), "Mazda BongoX|0 0 0|12");
    edit("insert at 12: at the end", insert(12, "X"), "Mazda BongoX|0 0 0|12");
    edit("insert at 11", insert(11, "X"), "Mazda BongoX|0 0 0|12");
    // The caret stood at 11, behind the insertion, and moves along with the text to 12.
    edit("insert at INT_MIN: at the start", insert(kMin, "X"), "XMazda Bongo|0 0 0|12");
    edit("insert at -1: at the start", insert(-1, "X"), "XMazda Bongo|0 0 0|12");
    // The box holds 11 of its 14 characters, so only "123" fits. It goes in after "Mazda", and the
    // blank and "Bongo" move up by three.
    edit("insert more than the room left: cut to it", insert(5, "123456"),
         "Mazda123 Bongo|0 0 0|14");
    edit("insert a million characters at INT_MAX", insert(kMax, QString(1'000'000, 'x')),
         "Mazda Bongoxxx|0 0 0|14");
    edit("insert nothing at INT_MAX", insert(kMax, ""), "Mazda Bongo|0 0 0|11");

    const auto remove = [](int start, int end) {
      return Question([=](QAccessibleInterface* box) {
        box->editableTextInterface()->deleteText(start, end);
        return BoxState(box);
      });
    };
    edit("delete 0 to INT_MAX", remove(0, kMax), "|0 0 0|0");
    edit("delete -2 to INT_MAX: end - start overflows", remove(-2, kMax), "|0 0 0|0");
    // Becomes 0 to 6, which takes away "Mazda " and leaves five characters with the caret behind
    // them.
    edit("delete INT_MIN to 6", remove(kMin, 6), "Bongo|0 0 0|5");
    edit("delete 6 to 12", remove(6, 12), "Mazda |0 0 0|6");
    edit("delete 11 to INT_MAX: nothing", remove(11, kMax), "Mazda Bongo|0 0 0|11");
    edit("delete INT_MAX to INT_MAX: nothing", remove(kMax, kMax), "Mazda Bongo|0 0 0|11");
    edit("delete 6 to 2: end first, nothing", remove(6, 2), "Mazda Bongo|0 0 0|11");
    edit("delete INT_MAX to INT_MIN: end first, nothing", remove(kMax, kMin),
         "Mazda Bongo|0 0 0|11");

    const auto replace = [](int start, int end, const QString& inserted) {
      return Question([=](QAccessibleInterface* box) {
        box->editableTextInterface()->replaceText(start, end, inserted);
        return BoxState(box);
      });
    };
    edit("replace -1 to INT_MAX", replace(-1, kMax, "Honda"), "Honda|0 0 0|5");
    edit("replace INT_MAX to INT_MAX: an insertion at the end", replace(kMax, kMax, "X"),
         "Mazda BongoX|0 0 0|12");
    edit("replace 6 to 2: end first, an insertion at 6", replace(6, 2, "X"),
         "Mazda XBongo|0 0 0|12");
    // The room is what is left once the old range is gone: without "Mazda" six characters remain,
    // so eight fit, and the insertion is cut to "Isuzu El". Measured before the removal there
    // would be room for only three.
    edit("replace INT_MIN to 5 by more than the room", replace(kMin, 5, "Isuzu Elf Pickup"),
         "Isuzu El Bongo|0 0 0|14");

    const auto select = [](int index, int start, int end) {
      return Question([=](QAccessibleInterface* box) {
        box->textInterface()->setSelection(index, start, end);
        return BoxState(box);
      });
    };
    edit("select -1 to INT_MAX", select(0, -1, kMax), "Mazda Bongo|1 0 11|11");
    edit("select INT_MIN to INT_MAX", select(0, kMin, kMax), "Mazda Bongo|1 0 11|11");
    edit("select 6 to INT_MAX", select(0, 6, kMax), "Mazda Bongo|1 6 11|11");
    // Here an end that comes first does not empty the range. The selection runs from 11 back to 0,
    // is reported as 0 to 11, and leaves the caret where it ended.
    edit("select INT_MAX to INT_MIN: backwards, caret at the start", select(0, kMax, kMin),
         "Mazda Bongo|1 0 11|0");
    edit("select 8 to 2: backwards", select(0, 8, 2), "Mazda Bongo|1 2 8|2");
    edit("select INT_MAX to INT_MAX: none", select(0, kMax, kMax), "Mazda Bongo|0 0 0|11");
    // The range itself is valid, but there is no selection of that number to change, so the caret
    // also stays at 11.
    edit("select in selection INT_MAX: none", select(kMax, 0, 3), "Mazda Bongo|0 0 0|11");
    edit("add a selection -5 to 3", Question([](QAccessibleInterface* box) {
           box->textInterface()->addSelection(-5, 3);
           return BoxState(box);
         }),
         "Mazda Bongo|1 0 3|3");

    const auto caret = [](int position) {
      return Question([=](QAccessibleInterface* box) {
        // The box starts with its caret at the end, where these rows expect it; without this step
        // a call that did nothing would pass.
        box->textInterface()->setCursorPosition(0);
        box->textInterface()->setCursorPosition(position);
        return BoxState(box);
      });
    };
    edit("caret to INT_MAX: the end", caret(kMax), "Mazda Bongo|0 0 0|11");
    edit("caret to 12: the end", caret(12), "Mazda Bongo|0 0 0|11");
    // Needs no step to the start first, because the caret begins at the other end of the text.
    edit("caret to INT_MIN: the start", Question([](QAccessibleInterface* box) {
           box->textInterface()->setCursorPosition(kMin);
           return BoxState(box);
         }),
         "Mazda Bongo|0 0 0|0");
    edit("scroll to INT_MIN to INT_MAX: caret at the start",
         Question([](QAccessibleInterface* box) {
           box->textInterface()->scrollToSubstring(kMin, kMax);
           return BoxState(box);
         }),
         "Mazda Bongo|0 0 0|0");
    edit("scroll to INT_MAX to INT_MAX: caret at the end", Question([](QAccessibleInterface* box) {
           // Away from the end first, so that the scroll has to move the caret there.
           box->textInterface()->setCursorPosition(0);
           box->textInterface()->scrollToSubstring(kMax, kMax);
           return BoxState(box);
         }),
         "Mazda Bongo|0 0 0|11");
  }

  void extremeOffsets() {
    QFETCH(QString, kind);
    QFETCH(Question, question);
    QFETCH(QString, answer);
    QFETCH(QString, textAfter);
    // The control comes before ShowWindow, as making it is what creates the window.
    QWidget* control = MakeControl(kind, "Mazda Bongo");
    QVERIFY(ShowWindow());
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(control);
    QVERIFY(access != nullptr && access->textInterface() != nullptr);
    QCOMPARE(access->textInterface()->text(0, 11), QString("Mazda Bongo"));
    QString got;
    {
      // Made before the ceiling, so that the watcher's thread already has its stack when the
      // address space is measured. Destruction runs the other way round: the ceiling is lifted
      // first, then the watcher is joined.
      const HangGuard hang_guard;
      // 512 << 20 is 536,870,912 bytes. A QString of INT_MAX characters at two bytes each would
      // need about 4 GiB and cannot be allocated under it.
      const AddressSpaceCeiling ceiling(512 << 20);
      got = question(access);
    }
    QCOMPARE(got, answer);
    // Asked of every kind, so a question that should only read is also checked for leaving the
    // text alone.
    QCOMPARE(access->text(QAccessible::Value), textAfter);
  }

  // A reader that asks for the place of every character, and of offsets
  // far past the end, costs one layout of the text: none for an offset
  // outside it, one more when the text changes.
  void placesAreLaidOutOncePerText_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("box") << QString("box");
    QTest::newRow("list") << QString("list");
    QTest::newRow("panel") << QString("panel");
  }

  void placesAreLaidOutOncePerText() {
    QFETCH(QString, kind);
    const QString first = "Mazda Bongo";
    QWidget* control = MakeControl(kind, first);
    QVERIFY(ShowWindow());
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(control)->textInterface();
    QVERIFY(text != nullptr);

    // The counter keeps running from one control to the next, so only its growth from here on is
    // compared.
    const int before = CharacterLayoutsMade();
    for (const int offset : {11, 12, 1000, INT_MAX - 1, INT_MAX, -1, INT_MIN}) {
      QVERIFY2(text->characterRect(offset).isNull(), qPrintable(QString::number(offset)));
    }
    QCOMPARE(CharacterLayoutsMade(), before);

    // The second pass has to be answered from the layout that the first one made. Finding the
    // offset at a point must use the same layout, or the count below would be higher.
    for (int pass = 0; pass < 2; ++pass) {
      for (int offset = 0; offset < 11; ++offset) {
        const QRect place = text->characterRect(offset);
        QVERIFY2(!place.isEmpty(), qPrintable(QString::number(offset)));
        QCOMPARE(text->offsetAtPoint(place.center()), offset);
      }
    }
    QCOMPARE(CharacterLayoutsMade(), before + 1);

    // Another text is laid out afresh, once: its places are its own.
    const QRect wide_before = text->characterRect(0);
    // Twelve characters, within the 14 that the box takes, so no kind of control cuts the text.
    SetControlText(control, "WMazda Bongo");
    QCOMPARE(text->characterCount(), 12);
    for (int offset = 0; offset < 12; ++offset) QVERIFY(!text->characterRect(offset).isEmpty());
    QCOMPARE(CharacterLayoutsMade(), before + 2);
    QVERIFY(text->characterRect(0).width() > wide_before.width());  // "W" is wider than "M"
    QVERIFY(text->characterRect(12).isNull());
  }

 private:
  // A box (at most 14 characters), a list or a panel showing `shown`.
  QWidget* MakeControl(const QString& kind, const QString& shown) {
    if (kind == "box") {
      auto* box = new FilteredBox(Window());
      box->setGeometry(10, 10, 200, 23);
      // Set before the text, and three more than "Mazda Bongo" has, which is the room the
      // insertions count on.
      box->setMaxLength(14);
      box->setText(shown);
      return box;
    }
    if (kind == "list") {
      auto* list = new DropDownList(Window());
      list->setGeometry(10, 10, 200, 22);
      // The second item is never shown; the tests read and change the first.
      list->addItems({shown, "Isuzu Elf"});
      return list;
    }
    // Every kind other than "box" and "list" ends up here, a misspelt one too.
    auto* panel = new PanelLabel(Window(), kPanelColors);
    panel->setGeometry(10, 10, 200, 22);
    panel->setText(shown);
    return panel;
  }

  // The casts find out which kind the control is, so the test need not carry its type along.
  static void SetControlText(QWidget* control, const QString& shown) {
    if (auto* box = dynamic_cast<FilteredBox*>(control)) box->setText(shown);
    // Renames the item on show, so the list's text changes without another item being chosen.
    if (auto* list = dynamic_cast<DropDownList*>(control)) list->setItemText(0, shown);
    if (auto* panel = dynamic_cast<PanelLabel*>(control)) panel->setText(shown);
  }

  QWidget* Window() {
    // Made on first use and again after cleanup() has removed it, so each test or row gets a
    // window of its own.
    if (!window_) {
      window_ = std::make_unique<QWidget>();
      // Kept away from the screen's corner, which the figure panel's test checks before comparing
      // screen places.
      window_->setGeometry(230, 170, 300, 120);
    }
    return window_.get();
  }

  // Needs an earlier call of Window(), since window_ is used here without a check. Callers wrap it
  // in QVERIFY, so a window that never becomes active fails the test.
  bool ShowWindow() {
    window_->show();
    // Has to come before the carets are reset: focus arriving later would select the text again.
    if (!QTest::qWaitForWindowActive(window_.get())) return false;
    // The focus entering a box as its window shows selects its text; the
    // look-ups start where setText leaves a box: the caret at the end,
    // nothing selected.
    for (QLineEdit* box : window_->findChildren<QLineEdit*>()) box->end(false);
    return true;
  }

  // Owns the window, and through it every control the tests create with new.
  std::unique_ptr<QWidget> window_;
};

// Supplies main() with an application object and runs the slots. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(AccessibleControlsTest)
#include "accessible_controls_test.moc"
