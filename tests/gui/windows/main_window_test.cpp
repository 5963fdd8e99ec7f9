// The main window through its real Qt form, offscreen.
#include "gui/windows/main_window.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QtTest>
#include <filesystem>
#include <iterator>
#include <memory>

#include "core/desktop/beep.h"
#include "core/desktop/clipboard.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_record.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/windows/message_dialog.h"
#include "gui/windows/settings_dialog.h"
#include "support/failing_file_system.h"
#include "support/modal.h"
#include "support/program_fixture.h"
#include "support/temp_folder.h"
#include "support/window_parts.h"

using TestingSupport::ControlsAs;
using TestingSupport::FindButton;
using TestingSupport::ProgramUnderTest;
using TestingSupport::TempFolder;
using TestingSupport::WhenModalShows;

namespace {

// A control that takes touch, as Qt's touch-aware widgets do, and keeps the
// last touch that reached it. None of the main window's own controls takes
// touch, so that Qt never hands them one; this one, placed in the window,
// is where a touch sent to the window has an effect to see.
class TouchArea : public QWidget {
 public:
  // QApplication hands touch events to a widget with this attribute set. Without it the touch rows
  // would read "none" even with no dialog up, and fail their first half.
  explicit TouchArea(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_AcceptTouchEvents); }
  // Holds the enumerator's name, such as "TouchBegin", so that the touch rows can compare it as
  // text with their `before` and `after`.
  QString last = QStringLiteral("none");

 protected:
  // QWidget has no handler of its own for touch, so the events are picked out here, ahead of the
  // base class, which still gets the rest.
  bool event(QEvent* event) override {
    switch (event->type()) {
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
        // The meta-object turns the event type into its key, so TouchUpdate is kept as
        // "TouchUpdate" without a second table of names to hold in step with the cases above.
        last = QString::fromLatin1(
            QEvent::staticMetaObject.enumerator(QEvent::staticMetaObject.indexOfEnumerator("Type"))
                .valueToKey(event->type()));
        // A widget that accepts the TouchBegin is the one the later moves and the end of that
        // touch go to. BeganTouch counts on this for the rows that deliver an update or an end.
        event->accept();
        return true;
      default:
        return QWidget::event(event);
    }
  }
};

// Whether the last ClaimedKey, once delivered, was accepted: a box accepts
// the ShortcutOverride of a key it uses itself, which the window's
// shortcuts then leave to it.
bool g_key_claimed = false;

// Carries its verdict out through its destructor. A posted event belongs to Qt and is deleted once
// handled, so the test can't ask it afterwards; destruction is a moment that sent and posted keys
// share.
class ClaimedKey : public QKeyEvent {
 public:
  using QKeyEvent::QKeyEvent;
  // The flag must be read after the event is gone. Deliver sees to that both ways: it deletes a
  // sent event itself, and a posted one is deleted while the queue is worked off.
  ~ClaimedKey() override { g_key_claimed = isAccepted(); }
};

// The main window's controls that the input below goes to.
struct GuardParts {
  DropDownList* list;  // the distance unit list
  FilteredBox* box;    // the distance box
  // The two fuel 1 boxes are here for HoldApplyDown, which fills them so that the Apply let go
  // later has a trip to work out.
  FilteredBox* fuel1_litres;
  FilteredBox* fuel1_cost;
  QAbstractButton* apply;
  // Made by the test as a child of the main window, so the window deletes it. The pointers in this
  // struct own nothing.
  TouchArea* touch;
  QPointingDevice* touchscreen;
};

// Makes a touch of a single point for the caller to own. The point id is 1 for begin, update and
// end alike, which makes them one finger's touch. The position (5, 5) has to lie inside the area,
// which the test makes 10 by 10.
QTouchEvent* Touch(QEvent::Type type, QEventPoint::State state, const GuardParts& p) {
  const QPointF at(5, 5);
  return new QTouchEvent(type, p.touchscreen, Qt::NoModifier,
                         {QEventPoint(1, state, at, p.touch->mapToGlobal(at))});
}

// Makes a left-button event at the middle of the target, for the caller to own. The held buttons
// are those after the event: a press or double click still has the left one down, a release has
// none.
QMouseEvent* Mouse(QEvent::Type type, QWidget* target) {
  const QPointF at = QRectF(target->rect()).center();
  return new QMouseEvent(type, at, target->mapToGlobal(at), Qt::LeftButton,
                         type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                         Qt::NoModifier);
}

// The unit texts begin with two blanks, so a row's `before` and `after` must have them too: "
// Miles", not "Miles".
QString ListState(const GuardParts& p) {
  return p.list->currentText();
}
// Asks the list's view, which is visible just while the popup is open. The current text would not
// do, as it stays the same when a list merely opens.
QString PopupState(const GuardParts& p) {
  return p.list->view()->isVisible() ? "open" : "closed";
}
// The pressed state is what a release changes: a release that gets through turns "down" into "up",
// and a dropped one leaves "down".
QString ButtonState(const GuardParts& p) {
  return p.apply->isDown() ? "down" : "up";
}
// Apply held down, over a trip it works out without a message once let go
// (the worked trip of fuel 1 alone).
void HoldApplyDown(const GuardParts& p) {
  // The fuel 2 boxes are left at the "0" they start with. With 320, 40 and 60 filled in, the click
  // that follows the release brings up no message box, which would hold up the test.
  p.box->setText("320");
  p.fuel1_litres->setText("40");
  p.fuel1_cost->setText("60");
  // setDown changes the pressed look and emits no click, so Apply's work starts only if the
  // release that follows reaches the button.
  p.apply->setDown(true);
}
// Puts the list on its first entry, so that a step down has a second one, "  Kilometres", to go
// to. It is run again for the second half of the test, which the first half left on Kilometres.
void MilesPicked(const GuardParts& p) {
  p.list->setCurrentIndex(0);
}
// For rows whose `before` already holds in a fresh window, and again once PutBack has closed what
// the first half opened.
void Nothing(const GuardParts&) {}

// One kind of input the modal guard drops: what is sent where, and how the
// window shows that it had its effect.
struct GuardedInput {
  // Becomes the first part of the data row's name; "sent" or "posted" is added to it.
  const char* name;
  // Readies the window, before the dialog is shown (where the guard would
  // drop what it sends); `state` then reads `before`.
  void (*prepare)(const GuardParts&);
  // A function rather than a pointer, because the table is built before a window exists. The
  // control is looked up at delivery, from the parts of the window then shown.
  QWidget* (*target)(const GuardParts&);
  // The event, made anew for each delivery.
  QEvent* (*make)(const GuardParts&, QWidget* target);
  // Read before and after each delivery, with and without the dialog. It must not change the
  // window, or the two readings could not be compared.
  QString (*state)(const GuardParts&);
  // What `state` gives after `prepare`, and also what it must still give after a delivery behind
  // the dialog.
  const char* before;
  const char* after;  // once the event had its effect
};

// A touch begun on the area (and taken), so that it takes the moves and
// the end that follow; nothing recorded yet.
void BeganTouch(const GuardParts& p) {
  // sendEvent does not take the event over, so the unique_ptr frees it on return. The begin has to
  // be really delivered: an update or end with no begin before it has no touch to belong to.
  std::unique_ptr<QTouchEvent> begin(Touch(QEvent::TouchBegin, QEventPoint::State::Pressed, p));
  QCoreApplication::sendEvent(p.touch, begin.get());
  // The begin has just set `last` to "TouchBegin". Without this reset the row would not start from
  // its `before`, "none".
  p.touch->last = "none";
}

// The lambdas capture nothing, so they convert to the plain function pointers of GuardedInput.
// Their return types are written out because a lambda returning QMouseEvent* or DropDownList*
// would not match a pointer to a function returning QEvent* or QWidget*. A row's index is what the
// data function hands to the test, so rows may be added or moved freely.
const GuardedInput kGuardedInputs[] = {
    {"mouse press opens the list", Nothing, [](const GuardParts& p) -> QWidget* { return p.list; },
     [](const GuardParts&, QWidget* t) -> QEvent* { return Mouse(QEvent::MouseButtonPress, t); },
     PopupState, "closed", "open"},
    {"double click opens the list", Nothing, [](const GuardParts& p) -> QWidget* { return p.list; },
     [](const GuardParts&, QWidget* t) -> QEvent* { return Mouse(QEvent::MouseButtonDblClick, t); },
     PopupState, "closed", "open"},
    {"mouse release lets Apply go", HoldApplyDown,
     [](const GuardParts& p) -> QWidget* { return p.apply; },
     [](const GuardParts&, QWidget* t) -> QEvent* { return Mouse(QEvent::MouseButtonRelease, t); },
     ButtonState, "down", "up"},
    {"wheel picks the next unit", MilesPicked,
     [](const GuardParts& p) -> QWidget* { return p.list; },
     [](const GuardParts&, QWidget* t) -> QEvent* {
       const QPointF at = QRectF(t->rect()).center();
       // The turn is given by the angle alone, with the pixel distance left empty. Its negative
       // sign is a turn downwards, which takes the list from its first entry to the second without
       // opening it.
       return new QWheelEvent(at, t->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
     },
     ListState, "  Miles", "  Kilometres"},
    {"Down picks the next unit", MilesPicked,
     [](const GuardParts& p) -> QWidget* { return p.list; },
     [](const GuardParts&, QWidget*) -> QEvent* {
       // Sent to the closed list, where Down changes the current entry directly. This shows in
       // ListState without a popup.
       return new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
     },
     ListState, "  Miles", "  Kilometres"},
    {"Space let go lets Apply go", HoldApplyDown,
     [](const GuardParts& p) -> QWidget* { return p.apply; },
     [](const GuardParts&, QWidget*) -> QEvent* {
       // Just the release is delivered. The press that would normally come first is replaced by
       // the setDown in HoldApplyDown, and a button that is down takes the release of Space as a
       // click.
       return new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
     },
     ButtonState, "down", "up"},
    {"the box claims Home from the shortcuts", [](const GuardParts&) { g_key_claimed = false; },
     [](const GuardParts& p) -> QWidget* { return p.box; },
     [](const GuardParts&, QWidget*) -> QEvent* {
       // This event comes ahead of a key press and asks the focused widget whether it wants the
       // key for itself. It types and moves nothing, so the accepted flag is its whole effect.
       auto* key = new ClaimedKey(QEvent::ShortcutOverride, Qt::Key_Home, Qt::NoModifier);
       // A new event starts out accepted. Left like that, an event the guard dropped would read as
       // "claimed"; with the flag cleared, "claimed" means that the box itself accepted it.
       key->ignore();  // as the shortcut map asks
       return key;
     },
     [](const GuardParts&) -> QString { return g_key_claimed ? "claimed" : "not claimed"; },
     "not claimed", "claimed"},
    {"touch begins", [](const GuardParts& p) { p.touch->last = "none"; },
     [](const GuardParts& p) -> QWidget* { return p.touch; },
     [](const GuardParts& p, QWidget*) -> QEvent* {
       // The begin itself is under test here, so `prepare` merely clears the record. The two rows
       // below need a touch already begun and use BeganTouch for that.
       return Touch(QEvent::TouchBegin, QEventPoint::State::Pressed, p);
     },
     [](const GuardParts& p) { return p.touch->last; }, "none", "TouchBegin"},
    {"touch moves", BeganTouch, [](const GuardParts& p) -> QWidget* { return p.touch; },
     [](const GuardParts& p, QWidget*) -> QEvent* {
       // The begin was delivered by `prepare` before the dialog came up, so in the second half
       // this update belongs to a touch the area had already taken. The guard must drop it all the
       // same.
       return Touch(QEvent::TouchUpdate, QEventPoint::State::Updated, p);
     },
     [](const GuardParts& p) { return p.touch->last; }, "none", "TouchUpdate"},
    {"touch ends", BeganTouch, [](const GuardParts& p) -> QWidget* { return p.touch; },
     [](const GuardParts& p, QWidget*) -> QEvent* {
       // The same goes for the end: a finger that was down when the dialog opened is lifted behind
       // it, and the area must not hear of it.
       return Touch(QEvent::TouchEnd, QEventPoint::State::Released, p);
     },
     [](const GuardParts& p) { return p.touch->last; }, "none", "TouchEnd"},
    {"context menu opens the box's menu", Nothing,
     [](const GuardParts& p) -> QWidget* { return p.box; },
     [](const GuardParts&, QWidget* t) -> QEvent* {
       const QPoint at = t->rect().center();
       // The request is sent itself, not a right-button press. The state is read as soon as
       // delivery returns, so the menu has to be open by then and must not hold delivery up until
       // it closes.
       return new QContextMenuEvent(QContextMenuEvent::Mouse, at, t->mapToGlobal(at));
     },
     [](const GuardParts&) -> QString {
       // The cast tells a menu from other popups: an open list counts as "no menu" here, and so
       // does no popup at all, as casting null gives null.
       return qobject_cast<QMenu*>(QApplication::activePopupWidget()) ? "menu" : "no menu";
     },
     "no menu", "menu"},
};

// Delivers `input`'s event, sent or posted (and the posted events then
// handled).
void Deliver(const GuardedInput& input, const GuardParts& p, bool posted) {
  // The target is looked up first because `make` needs it for positions within the control and on
  // the screen.
  QWidget* const target = input.target(p);
  QEvent* const event = input.make(p, target);
  if (posted) {
    // From here the event belongs to Qt, which deletes it after handling, whether a filter dropped
    // it or not. Deleting it here as well would free it twice.
    QCoreApplication::postEvent(target, event);
    // Works the queue off now, so that the effect, and the deletion a ClaimedKey reports through,
    // are there when Deliver returns. Without it the state would be read too early and the first
    // half of each posted row would fail.
    QCoreApplication::sendPostedEvents();
  } else {
    // The event stays ours with sendEvent, hence the delete. It must come before the caller reads
    // the state, since a ClaimedKey sets its flag on the way out.
    QCoreApplication::sendEvent(target, event);
    delete event;
  }
}

// Puts back what an event that had its effect left open or down.
void PutBack(const GuardParts& p) {
  // Harmless on a list that is already closed, so the same clean-up serves every row. The loop
  // after it closes popups one by one until none is active, which covers the box's menu.
  p.list->hidePopup();
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  // Lifts the button without a click. After a release that was dropped, Apply is still down, and
  // its trip must not be worked out by the cleaning up.
  p.apply->setDown(false);
}

}  // namespace

// QtTest runs each private slot as a test, once per row where a _data slot goes with it, between
// init and cleanup. The window is not made in init: a test calls Create itself, so that it can
// first put a settings file, a folder or a failing file system in its way. The window comes from
// Create unshown; tests of focus or keys must show it and wait until it is active.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, ahead of the tests. The resources and font substitutes have to be in place before a
  // window is built; layoutFollowsTheDesign checks the family that results.
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    // Counts the beeps in place of sounding them and ignores the argument. The handler holds
    // `this` and stays set for the whole run; init puts the count back to zero.
    Runtime::SetBeepHandler([this](unsigned) { ++beeps_; });
    // Registered once and shared by the tests, since a touch event must name the device it comes
    // from.
    touchscreen_ = QTest::createTouchDevice();
  }

  // Runs before each test and each data row. The folder is made before the program, and cleanup
  // lets them go the other way round, so the program never outlives the folder its files are in.
  void init() {
    folder_ = std::make_unique<TempFolder>();
    program_ = std::make_unique<ProgramUnderTest>();
    beeps_ = 0;
  }

  // Runs after a failed test too, where the QVERIFY or QCOMPARE returned early. The window pointer
  // is cleared before the program it came from goes, so that nothing is left pointing at a deleted
  // window.
  void cleanup() {
    TestingSupport::CancelModalAnswers();
    window_ = nullptr;
    program_.reset();
    folder_.reset();
  }

  // The folder is new, so there is no settings file and what is shown comes from the defaults: a
  // tank of 55.00, Mazda Bongo, UK Sterling, and the first entry in each list.
  void firstStartShowsZerosAndTheSettings() {
    Create();
    for (QLineEdit* box : {window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox),
                           window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox),
                           window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox),
                           window_->ControlAs<FilteredBox>(Trip::Control::Fuel2LitresBox),
                           window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox)}) {
      QCOMPARE(box->text(), QString("0"));
    }
    for (QLabel* panel : ControlsAs<PanelLabel>(
             *window_, {Trip::Control::TotalCostPanel, Trip::Control::SavingPanel,
                        Trip::Control::MilesPerGallonPanel, Trip::Control::MilesPerLitrePanel,
                        Trip::Control::KmPerLitrePanel, Trip::Control::CostPer100MilesPanel,
                        Trip::Control::CostPer100KmPanel, Trip::Control::MilesPerTankPanel,
                        Trip::Control::KmPerTankPanel})) {
      QCOMPARE(panel->text(), QString("0"));
    }
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::TankLitresPanel)->text(),
             QString("55.00"));
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::VehicleNamePanel)->text(),
             QString("Mazda Bongo"));
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::CurrencyPanel)->text(),
             QString("UK Sterling"));
    QCOMPARE(window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList)->currentText(),
             QString("  Miles"));
    QCOMPARE(window_->ControlAs<DropDownList>(Trip::Control::Fuel1CostModeList)->currentText(),
             QString("Total Fuel Cost"));
    QCOMPARE(window_->ControlAs<DropDownList>(Trip::Control::Fuel2CostModeList)->currentText(),
             QString("Total Fuel Cost"));
    QCOMPARE(window_->windowTitle(), QString("Odrey - V 3.00    "));
    // Creating the window has already written the settings, before it is even shown. The size is
    // that of the whole record, so a changed record layout shows up here.
    QVERIFY(std::filesystem::file_size("TovyV300.cfg") == 80);
    // The window is the application's main window; neither dialog is made
    // before it is needed.
    QCOMPARE(program_->application.MainForm(), window_);
    // The IfMade calls are used because they can answer null; asking for a dialog in a way that
    // makes it would defeat the check.
    QVERIFY(window_->SettingsDialogIfMade() == nullptr);
    QVERIFY(program_->message_dialog.DialogIfMade() == nullptr);
    // Shown last, because a widget gets the application's focus only once its window is active.
    // The checks above need no visible window.
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QCOMPARE(QApplication::focusWidget(),
             window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox));
  }

  // Fixes sizes, positions, fonts and limits to exact numbers. The window need not be shown for
  // this, as the form sets them while it is made. A deliberate change to the form has to be made
  // here as well.
  void layoutFollowsTheDesign() {
    Create();
    QCOMPARE(window_->size(), QSize(516, 362));
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::Fuel2LitresBox)->geometry(),
             QRect(172, 172, 94, 23));
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::TankLitresPanel)->geometry(),
             QRect(412, 254, 80, 22));
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::SavingPanel)->geometry(),
             QRect(172, 286, 94, 21));
    QCOMPARE(FindButton(*window_, "Setup")->geometry(), QRect(426, 324, 84, 32));
    // The limit that aPasteIntoABoxIsJudgedWhole relies on: "99999.9" just fits with its seven
    // characters, and "99999.99" is one too long.
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->maxLength(), 7);
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox)->maxLength(), 7);
    // 32767 is the length a QLineEdit has by default, so this box, unlike the cost box of fuel 1,
    // was given no limit of its own.
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox)->maxLength(),
             32767);  // no limit
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox)->toolTip(),
             QString("Fuel 1 Cost in £s"));
    // pixelSize gives -1 for a font sized in points, so this also checks that the form sets its
    // fonts in pixels and does not follow the screen's resolution.
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->font().pixelSize(), 12);
    QVERIFY(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->font().bold());
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::CurrencyPanel)->font().pixelSize(), 11);
    QVERIFY(!window_->ControlAs<PanelLabel>(Trip::Control::CurrencyPanel)->font().bold());
    // font() would give the family asked for, whatever is installed. QFontInfo gives the one
    // actually used, which shows that the substitution made in initTestCase works.
    QCOMPARE(QFontInfo(window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->font())
                 .family(),
             QString("Liberation Sans"));
    QCOMPARE(window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList)->itemText(1),
             QString("  Kilometres"));
    QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(window_->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(window_->windowFlags() & Qt::WindowCloseButtonHint);
  }

  // The boxes are made with the window's font standing in for the
  // application's; afterwards the application's is as it was, for tooltips
  // and menus.
  void makingTheWindowLeavesTheApplicationFontAsItWas() {
    // A size and a slant unlike the window's own, so that both would show if the window's font
    // were left behind as the application's.
    QFont before = QApplication::font();
    before.setPointSize(17);
    before.setItalic(true);
    // Has to be set before Create, since the swap under test happens while the boxes are being
    // made.
    QApplication::setFont(before);
    Create();
    QCOMPARE(QApplication::font(), before);
    // A default-made QFont takes the application's font, so this checks what widgets and menus
    // made later would get.
    QCOMPARE(QFont(), before);
    // The other half of the bargain: the controls have their own size of 12 or 11 pixels and took
    // nothing from the 17-point italic.
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->font().pixelSize(), 12);
    QCOMPARE(window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList)->font().pixelSize(),
             11);
    QApplication::setFont(QFont());
  }

  // Plain Tab goes round the five boxes and Apply. The lists and the other buttons are left out of
  // this cycle and are reached by Ctrl+Tab, tested further down.
  void tabGoesThroughTheBoxesAndApply() {
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->setFocus();
    const QList<QWidget*> expected = {
        window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox),
        window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox),
        FindButton(*window_, "Apply"),
        window_->ControlAs<FilteredBox>(Trip::Control::Fuel2LitresBox),
        window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox),
        window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)};
    for (QWidget* next : expected) {
      // The key goes to whatever has the focus, as a real one would, so a wrong turn is carried
      // into the next step. Six presses close the circle, ending at the distance box where it
      // began.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }

  // At start the focus is in the distance box with its "0" selected, so
  // that the first trip typed replaces it.
  void theDistanceBoxStartsAllSelected() {
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QCOMPARE(QApplication::focusWidget(),
             window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox));
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->selectedText(),
             QString("0"));
    // Typed character by character: the "3" replaces the selected "0", then "2" and "0" follow it.
    // Without the selection the text would still hold the old "0".
    QTest::keyClicks(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), "320");
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->text(), QString("320"));
  }

  // Tab and Shift+Tab select the whole text of each box they reach; a
  // click into a box places the caret and selects nothing.
  void tabSelectsEachBoxAndAClickSelectsNothing() {
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    const QList<QLineEdit*> boxes = {window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox),
                                     window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox),
                                     window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox),
                                     window_->ControlAs<FilteredBox>(Trip::Control::Fuel2LitresBox),
                                     window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox)};
    // Each box gets a different text, so that a selection found in one can't be mistaken for
    // another's.
    const QStringList texts = {"320", "40", "60", "12.5", "9"};
    for (int i = 0; i < boxes.size(); ++i) boxes[i]->setText(texts[i]);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      // Six steps are one full round of the cycle, so the Tab pass ends in the distance box and
      // the Shift+Tab pass starts from there.
      for (int step = 0; step < 6; ++step) {
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (box == nullptr) continue;  // Apply
        QCOMPARE(box->selectedText(), box->text());
        // Moves the caret to the end and drops the selection. Otherwise the one found on the way
        // back could be left over from the way forward rather than made by the key.
        box->end(false);
      }
    }
    for (QLineEdit* box : boxes) {
      // Nothing selected even for a moment, which a screen reader would say.
      const QSignalSpy selections(box, &QLineEdit::selectionChanged);
      // The first box clicked already has the focus from the last round; the others gain it by the
      // click. Neither case may select anything.
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
      QCOMPARE(QApplication::focusWidget(), box);
      QCOMPARE(box->selectedText(), QString());
      QCOMPARE(selections.count(), 0);
    }
  }

  // Ctrl+Tab goes through every box, list and button in reading order: rows
  // from the top (by the controls' tops in the layout), each from the left;
  // the result panels are passed over. Ctrl+Shift+Tab goes back, whether
  // the desktop sends it as Ctrl+Shift+Tab or as Ctrl+Shift+Backtab.
  void ctrlTabVisitsEveryControlInReadingOrder_data() {
    QTest::addColumn<int>("back_key");
    QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Tab);
    QTest::newRow("Ctrl+Shift+Backtab") << int(Qt::Key_Backtab);
  }
  // Both passes record where the focus went and compare whole lists at the end, so a failure
  // concerns the order as a whole, not one step.
  void ctrlTabVisitsEveryControlInReadingOrder() {
    QFETCH(int, back_key);
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QCOMPARE(QApplication::focusWidget(),
             window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox));
    const QList<QWidget*> order = {
        window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList),   // top 78
        window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox),         // top 100
        window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox),      // top 172, left 30
        window_->ControlAs<FilteredBox>(Trip::Control::Fuel2LitresBox),      // top 172, left 172
        window_->ControlAs<DropDownList>(Trip::Control::Fuel1CostModeList),  // top 218, left 30
        window_->ControlAs<DropDownList>(Trip::Control::Fuel2CostModeList),  // top 218, left 172
        window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox),        // top 240, left 30
        window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox),        // top 240, left 172
        FindButton(*window_, "Exit"),                                        // top 324, left 10
        FindButton(*window_, "Apply"),                                       // left 98
        FindButton(*window_, "Clip"),                                        // left 338
        FindButton(*window_, "Setup"),                                       // left 426
    };
    // Starts with the focus in the distance box, the second entry of `order`. As many presses as
    // there are controls lead once round and back to it.
    QList<QWidget*> forward;
    for (int i = 0; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
      forward << QApplication::focusWidget();
      if (auto* box = qobject_cast<QLineEdit*>(forward.last())) {
        QCOMPARE(box->selectedText(), box->text());  // entered as by Tab
      }
    }
    // The first press goes on to index 2, the litres of fuel 1. The walk runs on to Setup, wraps
    // to the unit list at index 0 and ends at index 1, the distance box.
    QCOMPARE(forward, order.mid(2) + order.mid(0, 2));
    QList<QWidget*> back;
    for (int i = 0; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key(back_key),
                      Qt::ControlModifier | Qt::ShiftModifier);
      back << QApplication::focusWidget();
    }
    QList<QWidget*> reversed(order.rbegin(), order.rend());
    // With 12 controls the distance box is at index 10 of `reversed`. Going back, the first stop
    // is therefore index 11, the unit list; then it wraps to Setup at index 0 and runs through to
    // index 10, the distance box.
    QCOMPARE(back, reversed.mid(order.size() - 1) + reversed.mid(0, order.size() - 1));
    // The keys typed nothing into the boxes, beeped nowhere and left the
    // Tab cycle as it was.
    for (QLineEdit* box : {window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox),
                           window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox),
                           window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox),
                           window_->ControlAs<FilteredBox>(Trip::Control::Fuel2LitresBox),
                           window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox)}) {
      QCOMPARE(box->text(), QString("0"));
    }
    QCOMPARE(beeps_, 0);
    QCOMPARE(QApplication::focusWidget(),
             window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox));
    QTest::keyClick(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(),
             window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox));
  }

  // Alt+Down or F4 in a box opens the list above it, which sets its unit or
  // cost mode; the arrows and Return pick, and the focus is back in the box.
  void altDownOrF4InABoxOpensItsList_data() {
    // The controls are given by name, because the data function runs before there is a window to
    // take pointers from. An empty list name means that the key must open nothing.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("picked");
    QTest::newRow("distance, Alt+Down")
        << "DistanceBox"
        << "DistanceUnitList" << int(Qt::Key_Down) << int(Qt::AltModifier) << "  Kilometres";
    QTest::newRow("distance, F4") << "DistanceBox"
                                  << "DistanceUnitList" << int(Qt::Key_F4) << int(Qt::NoModifier)
                                  << "  Kilometres";
    QTest::newRow("cost 1, Alt+Down")
        << "Fuel1CostBox"
        << "Fuel1CostModeList" << int(Qt::Key_Down) << int(Qt::AltModifier) << "Cost per Litre";
    QTest::newRow("cost 2, F4") << "Fuel2CostBox"
                                << "Fuel2CostModeList" << int(Qt::Key_F4) << int(Qt::NoModifier)
                                << "Cost per Litre";
    QTest::newRow("litres 1 has none") << "Fuel1LitresBox"
                                       << "" << int(Qt::Key_Down) << int(Qt::AltModifier) << "";
    QTest::newRow("litres 2 has none") << "Fuel2LitresBox"
                                       << "" << int(Qt::Key_F4) << int(Qt::NoModifier) << "";
  }
  void altDownOrF4InABoxOpensItsList() {
    QFETCH(QString, box);
    QFETCH(QString, list);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, picked);
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // Keys here must match the names in the data rows; `at` throws for a name that is missing, so
    // a mistyped row cannot pass unnoticed.
    const std::map<QString, QLineEdit*> boxes = {
        {"DistanceBox", window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)},
        {"Fuel1LitresBox", window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox)},
        {"Fuel1CostBox", window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox)},
        {"Fuel2LitresBox", window_->ControlAs<FilteredBox>(Trip::Control::Fuel2LitresBox)},
        {"Fuel2CostBox", window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox)}};
    const std::map<QString, QComboBox*> lists = {
        {"DistanceUnitList", window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList)},
        {"Fuel1CostModeList", window_->ControlAs<DropDownList>(Trip::Control::Fuel1CostModeList)},
        {"Fuel2CostModeList", window_->ControlAs<DropDownList>(Trip::Control::Fuel2CostModeList)}};
    QLineEdit* const in = boxes.at(box);
    in->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(in, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Gathers every list that is open, not just the one expected. This also catches a second list
    // opening along with the right one, and a list opening from a litres box.
    QStringList open;
    for (const auto& [name, each] : lists) {
      if (each->view()->isVisible()) open << name;
    }
    QCOMPARE(open, list.isEmpty() ? QStringList() : QStringList{list});
    if (!list.isEmpty()) {
      QComboBox* const opened = lists.at(list);
      QWidget* const popup = opened->view();
      // The list starts on its first entry, so one Down and Return pick the second, which is what
      // `picked` names. The keys go to the view, as the open popup takes the keyboard.
      QTest::keyClick(popup, Qt::Key_Down);
      QTest::keyClick(popup, Qt::Key_Return);
      // The popup closes and the focus returns through the event loop, so both are waited for
      // rather than checked at once.
      QTRY_VERIFY(!popup->isVisible());
      QCOMPARE(opened->currentText(), picked);
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(in));
    }
    // Checked for the litres boxes too: the key that found no list was neither typed nor beeped
    // at.
    QCOMPARE(in->text(), QString("0"));
    QCOMPARE(beeps_, 0);
  }

  // A list reached by Ctrl+Tab opens with Alt+Down or Space, as lists do,
  // and picks with the arrows and Return.
  void aListReachedByCtrlTabOpensAndPicks_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
  }
  void aListReachedByCtrlTabOpensAndPicks() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // The count depends on the reading order fixed in ctrlTabVisitsEveryControlInReadingOrder; a
    // control moved in the layout changes it.
    for (int i = 0; i < 3; ++i) {  // Fuel1LitresBox, Fuel2LitresBox, Fuel1CostModeList
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    }
    QCOMPARE(QApplication::focusWidget(),
             window_->ControlAs<DropDownList>(Trip::Control::Fuel1CostModeList));
    QTest::keyClick(window_->ControlAs<DropDownList>(Trip::Control::Fuel1CostModeList),
                    Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QWidget* const popup =
        window_->ControlAs<DropDownList>(Trip::Control::Fuel1CostModeList)->view();
    QVERIFY(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(window_->ControlAs<DropDownList>(Trip::Control::Fuel1CostModeList)->currentText(),
             QString("Cost per Litre"));
    // The same move must leave the other fuel's list alone, as each cost has a mode of its own.
    QCOMPARE(window_->ControlAs<DropDownList>(Trip::Control::Fuel2CostModeList)->currentText(),
             QString("Total Fuel Cost"));
    // The list was opened from itself, not from a box, so the focus comes back to the list.
    QTRY_COMPARE(QApplication::focusWidget(),
                 window_->ControlAs<DropDownList>(Trip::Control::Fuel1CostModeList));
  }

  // "32" typed into the distance box entered by a click, so with its caret
  // after the "2" and nothing selected. The box's list opened by Alt+Down
  // or F4 and picked from, or the box's own menu opened by a right click
  // and closed with Escape, gives the focus back to the box as it was: a
  // "0" typed next makes "320", where a box selected anew would hold "0".
  void theFocusBackFromAPopupKeepsTheCaret_data() {
    QTest::addColumn<QString>("popup");
    QTest::newRow("list by Alt+Down") << "Alt+Down";
    QTest::newRow("list by F4") << "F4";
    QTest::newRow("the box's menu") << "menu";
  }
  void theFocusBackFromAPopupKeepsTheCaret() {
    QFETCH(QString, popup);
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    FilteredBox* const box = window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox);
    DropDownList* const list = window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList);
    box->clear();
    // The distance box has the focus from the start. Moving it away first makes the click below a
    // real entry into the box.
    window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox)->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QTest::keyClicks(box, "32");
    QCOMPARE(box->text(), QString("32"));
    QCOMPARE(box->selectedText(), QString());
    // The three checks before the popup fix the state that must come back: text "32", nothing
    // selected, caret at 2. If one failed here, the popup would not be to blame.
    QCOMPARE(box->cursorPosition(), 2);

    if (popup == "menu") {
      const QPoint at(box->width() / 2, box->height() / 2);
      // The right click is played out in its parts: press, menu request, and the release only
      // after the menu has been closed. The late release must not disturb the caret either.
      QTest::mousePress(box, Qt::RightButton, {}, at);
      QContextMenuEvent menu_request(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
      QCoreApplication::sendEvent(box, &menu_request);
      QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
      QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
      QTest::mouseRelease(box, Qt::RightButton, {}, at);
    } else {
      QTest::keyClick(box, popup == "F4" ? Qt::Key_F4 : Qt::Key_Down,
                      popup == "F4" ? Qt::NoModifier : Qt::AltModifier);
      QWidget* const shown = list->view();
      QVERIFY(shown->isVisible());
      // Kilometres is really picked, so that the focus comes back after a change of unit and not
      // just after a list closed unused.
      QTest::keyClick(shown, Qt::Key_Down);
      QTest::keyClick(shown, Qt::Key_Return);
      QTRY_VERIFY(!shown->isVisible());
      QCOMPARE(list->currentText(), QString("  Kilometres"));
    }
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    // The same three facts as before the popup, now with the focus back. With the caret at 2 the
    // "0" lands behind the "2".
    QCOMPARE(box->selectedText(), QString());
    QCOMPARE(box->cursorPosition(), 2);
    QTest::keyClicks(box, "0");
    QCOMPARE(box->text(), QString("320"));
    QCOMPARE(beeps_, 0);
  }

  // Ctrl+, opens the settings, as Setup does, from any control; the box it
  // was pressed in takes no character and does not beep.
  void ctrlCommaOpensTheSettingsDialog() {
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // Moved off the settings' value on purpose: back at Miles afterwards, the list shows that
    // closing the dialog restored it.
    window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList)->setCurrentIndex(1);
    QWidget* shown = nullptr;
    // Must be set up before the key is pressed. The dialog runs its own event loop, so keyClick
    // does not return until this answer has closed it; that is also why the lambda may use local
    // variables by reference.
    WhenModalShows([&](QWidget* modal) {
      shown = modal;
      modal->close();
    });
    QTest::keyClick(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), Qt::Key_Comma,
                    Qt::ControlModifier);
    // Still null if the key opened nothing, so the test fails here instead of passing unanswered.
    QVERIFY(shown != nullptr);
    QCOMPARE(shown, window_->SettingsDialogIfMade());
    // Closed, the dialog gave the main window its settings back, as after Setup.
    QCOMPARE(window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList)->currentText(),
             QString("  Miles"));
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->text(), QString("0"));
    QCOMPARE(beeps_, 0);
  }

  // Input sent or posted straight to the main window while the settings
  // dialog is shown modally is dropped, every kind the modal guard takes:
  // the window is as it was. Each row shows first, with no dialog up, that
  // the same event has its effect, so that none can pass by doing nothing.
  void inputBehindTheSettingsDialogIsDropped_data() {
    QTest::addColumn<int>("input");
    QTest::addColumn<bool>("posted");
    for (int i = 0; i < int(std::size(kGuardedInputs)); ++i) {
      // A sent event goes straight to its target, a posted one comes through the queue. The guard
      // has to stop both, so each kind of input gets two rows.
      for (const bool posted : {false, true}) {
        QTest::addRow("%s, %s", kGuardedInputs[i].name, posted ? "posted" : "sent") << i << posted;
      }
    }
  }
  // Runs the row twice with the same preparation and delivery. First it expects `after`, then,
  // with the dialog up, it expects `before` to have stayed.
  void inputBehindTheSettingsDialogIsDropped() {
    QFETCH(int, input);
    QFETCH(bool, posted);
    const GuardedInput& row = kGuardedInputs[input];
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // Placed in the main window so that the guard treats it as it does the window's own controls.
    // It belongs to the window and goes with it.
    auto* touch = new TouchArea(window_);
    // Large enough to hold the point (5, 5) that Touch uses.
    touch->setGeometry(0, 0, 10, 10);
    touch->show();
    const GuardParts parts{window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList),
                           window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox),
                           window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox),
                           window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox),
                           FindButton(*window_, "Apply"),
                           touch,
                           touchscreen_};

    // No dialog up: the event has its effect.
    row.prepare(parts);
    // Were the window already in the `after` state, the delivery would prove nothing.
    QCOMPARE(row.state(parts), QString(row.before));
    Deliver(row, parts, posted);
    QCOMPARE(row.state(parts), QString(row.after));
    // Closes the list or menu the event opened, and lifts Apply. Otherwise the second half would
    // start from the state left by the first.
    PutBack(parts);

    // The settings dialog up: it has none.
    row.prepare(parts);
    // The answer only records; the checks follow once the dialog is closed. A failing QCOMPARE
    // inside the lambda would return from it before the close, and the click on Setup would never
    // come back.
    QString before_event, after_event;
    QWidget* modal_then = nullptr;
    WhenModalShows([&](QWidget* modal) {
      // Asked while the dialog is up, as afterwards there is no active modal widget to compare
      // with.
      modal_then = QApplication::activeModalWidget();
      before_event = row.state(parts);
      Deliver(row, parts, posted);
      after_event = row.state(parts);
      // Also needed here: an event that did get through would leave a popup open over the dialog
      // or Apply held down.
      PutBack(parts);
      modal->close();
    });
    FindButton(*window_, "Setup")->click();
    // Makes sure that it was the settings dialog that stood in the way, not some message box.
    QCOMPARE(modal_then, static_cast<QWidget*>(window_->SettingsDialogIfMade()));
    // Opening the dialog must not have altered the state by itself; if it had, the next check
    // could blame the event for it.
    QCOMPARE(before_event, QString(row.before));
    QCOMPARE(after_event, QString(row.before));
    QCOMPARE(beeps_, 0);
  }

  // Screen readers read each control's key after its hint, and the
  // settings' currency where the hint abbreviates it ("£s"); the hints that
  // are shown stay as they were.
  void theDescriptionsGiveTheKeys() {
    Create();
    const QList<std::pair<QWidget*, QString>> expected = {
        {window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox),
         "Enter Trip Distance. Alt+Down or F4 opens the list above."},
        {window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox),
         "Fuel 1 Cost in UK Sterling. Alt+Down or F4 opens the list above."},
        {window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox),
         "Fuel 2 Cost in UK Sterling. Alt+Down or F4 opens the list above."},
        {window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox), "Fuel 1 Used in Litres."},
        {window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList),
         "Select Miles or Kilometres. Alt+Down or Space opens the list."},
        {window_->ControlAs<DropDownList>(Trip::Control::Fuel1CostModeList),
         "Total or per Litre, in UK Sterling. Alt+Down or Space opens the list."},
        {window_->ControlAs<DropDownList>(Trip::Control::Fuel2CostModeList),
         "Total or per Litre, in UK Sterling. Alt+Down or Space opens the list."},
        {FindButton(*window_, "Exit"), "Exit Program. Alt+E."},
        {FindButton(*window_, "Apply"), "Calculate Results. Alt+A."},
        {FindButton(*window_, "Clip"), "Copy Results to Clipboard. Alt+C."},
        {FindButton(*window_, "Setup"), "Change Configuration Data.. Ctrl+Comma."},
    };
    // Asks the accessibility interface, as a screen reader does, since the spoken text is put
    // together there from more than the tooltip.
    for (const auto& [control, description] : expected) {
      QAccessibleInterface* access = QAccessible::queryAccessibleInterface(control);
      QVERIFY(access != nullptr);
      QCOMPARE(access->text(QAccessible::Description), description);
    }
    // The tooltip ends without the full stop and the key that the spoken description adds.
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->toolTip(),
             QString("Enter Trip Distance"));
    QCOMPARE(FindButton(*window_, "Setup")->toolTip(), QString("Change Configuration Data.."));
    QCOMPARE(window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList)->toolTip(),
             QString("Select Miles or Kilometres."));
  }

  // Screen readers speak names without the captions' abbreviations, and a
  // box under a list with what the list chooses, as it changes: by the
  // user, or by the settings that Setup hands back. The currency comes from
  // the settings; with none, the costs' hints name none.
  void spokenNamesSpellOutAndFollowTheLists() {
    const auto name = [](QWidget* control) {
      QAccessibleInterface* access = QAccessible::queryAccessibleInterface(control);
      return access != nullptr ? access->text(QAccessible::Name) : QString("(none)");
    };
    const auto description = [](QWidget* control) {
      return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
    };
    // Gives the names of all widgets that label the control, joined by a bar. A control with two
    // labels would read "a|b" and fail, and one with none would give an empty text.
    const auto label = [](QWidget* control) {
      QStringList labels;
      for (const auto& [label, relation] :
           QAccessible::queryAccessibleInterface(control)->relations(QAccessible::Label)) {
        labels << label->text(QAccessible::Name);
      }
      return labels.join(QLatin1Char('|'));
    };
    Create();
    QCOMPARE(name(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)),
             QString("Trip Distance in Miles"));
    QCOMPARE(name(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox)),
             QString("Fuel Used 1 in Litres"));
    QCOMPARE(label(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox)),
             QString("Fuel Used 1 in Litres"));
    QCOMPARE(name(window_->ControlAs<FilteredBox>(Trip::Control::Fuel2LitresBox)),
             QString("Fuel Used 2 in Litres"));
    QCOMPARE(name(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox)),
             QString("Fuel Cost 1, total"));
    QCOMPARE(name(window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox)),
             QString("Fuel Cost 2, total"));
    QCOMPARE(label(window_->ControlAs<PanelLabel>(Trip::Control::CostPer100KmPanel)),
             QString("Fuel Cost per 100 Kilometres"));
    QCOMPARE(label(window_->ControlAs<PanelLabel>(Trip::Control::KmPerTankPanel)),
             QString("Maximum Kilometres per Tank"));
    QCOMPARE(label(window_->ControlAs<PanelLabel>(Trip::Control::TankLitresPanel)),
             QString("Current Tank Sizes in Litres"));
    // Drawn as the captions always were.
    QStringList captions;
    // Takes the texts of all labels in the window, result panels included; this is enough to look
    // for single captions in it.
    for (const QLabel* caption : window_->findChildren<QLabel*>()) captions << caption->text();
    QVERIFY(captions.contains("Fuel Cost / 100 Klmtr"));
    QVERIFY(captions.contains("Fuel Used 1 - Ltrs"));

    // Setting the index from code stands in for the user's pick; the names have to follow the
    // list's change whatever caused it.
    window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList)->setCurrentIndex(1);
    window_->ControlAs<DropDownList>(Trip::Control::Fuel2CostModeList)->setCurrentIndex(1);
    QCOMPARE(name(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)),
             QString("Trip Distance in Kilometres"));
    // Fuel 1's list was not touched, so its name must not have moved along with fuel 2's.
    QCOMPARE(name(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox)),
             QString("Fuel Cost 1, total"));
    QCOMPARE(name(window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox)),
             QString("Fuel Cost 2, per Litre"));
    // Index -1 is no choice at all, as a settings value outside the list leaves it. The name then
    // drops its ending rather than keep the last one.
    window_->ControlAs<DropDownList>(Trip::Control::Fuel2CostModeList)->setCurrentIndex(-1);
    QCOMPARE(name(window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox)),
             QString("Fuel Cost 2"));

    // New settings: miles again, cost 1 per litre, a currency of its own.
    program_->settings.Record().DistanceUnit = 0;
    program_->settings.Record().Cost1Mode = 1;
    // The blanks around the name are there to be trimmed: the hints below say "in Euro.", with a
    // single space.
    program_->settings.Record().CurrencyName.SetText(" Euro ");
    // Changing the record alone alters nothing on the window; this call carries it over to the
    // lists, names and hints.
    window_->ShowSettings();
    QCOMPARE(name(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)),
             QString("Trip Distance in Miles"));
    QCOMPARE(name(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox)),
             QString("Fuel Cost 1, per Litre"));
    QCOMPARE(description(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox)),
             QString("Fuel 1 Cost in Euro. Alt+Down or F4 opens the list above."));
    QCOMPARE(description(window_->ControlAs<DropDownList>(Trip::Control::Fuel2CostModeList)),
             QString("Total or per Litre, in Euro. Alt+Down or Space opens the list."));
    program_->settings.Record().CurrencyName.SetText("");
    window_->ShowSettings();
    QCOMPARE(description(window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox)),
             QString("Fuel 2 Cost. Alt+Down or F4 opens the list above."));
    QCOMPARE(description(window_->ControlAs<DropDownList>(Trip::Control::Fuel1CostModeList)),
             QString("Total or per Litre. Alt+Down or Space opens the list."));
    // The drawn hint is fixed text with "£s" and does not follow the currency; only the spoken one
    // does.
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox)->toolTip(),
             QString("Fuel 1 Cost in £s"));
  }

  // A settings file may hold selector values for which the lists have no entry. They must leave
  // the list empty rather than fall back to the first entry.
  void aSelectorOutsideTheListSelectsNothing() {
    Settings::SettingsRecord record{};
    Settings::SetDefaults(record);
    record.Cost1Mode = 2;
    // The largest value an unsigned 16-bit number holds, at the far end from the 2 above, which is
    // just past the list's two entries.
    record.DistanceUnit = 65535;
    const Settings::SettingsBytes bytes = Settings::ToBytes(record);
    // Has to be written before Create, which reads the settings while it starts the window.
    TestingSupport::WriteBytes("TovyV300.cfg", {bytes.begin(), bytes.end()});
    Create();
    QCOMPARE(window_->ControlAs<DropDownList>(Trip::Control::Fuel1CostModeList)->currentIndex(),
             -1);
    QCOMPARE(window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList)->currentIndex(), -1);
    // The selector left at its default still works, so the two odd values did not make the whole
    // file be thrown away.
    QCOMPARE(window_->ControlAs<DropDownList>(Trip::Control::Fuel2CostModeList)->currentIndex(), 0);
  }

  // Three things are changed by hand first. The unit and the tank size belong to the settings and
  // must come back; the miles per gallon are a result and must stay at 36.37.
  void setupClosedWithoutSavingRestoresTheSelectorsAndTank() {
    Create();
    window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList)->setCurrentIndex(1);
    window_->ControlAs<PanelLabel>(Trip::Control::TankLitresPanel)->setText("115.00");
    window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->setText("36.37");
    QWidget* shown = nullptr;
    WhenModalShows([&](QWidget* modal) {
      shown = modal;
      modal->close();
    });
    FindButton(*window_, "Setup")->click();
    QVERIFY(shown != nullptr);
    QCOMPARE(shown, window_->SettingsDialogIfMade());
    QCOMPARE(window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList)->currentText(),
             QString("  Miles"));
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::TankLitresPanel)->text(),
             QString("55.00"));
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->text(),
             QString("36.37"));
  }

  // The vehicle's name has no caption on the window: screen readers get one
  // that is never drawn, as its label.
  void theVehicleNameIsLabelledByACaptionNeverDrawn() {
    Create();
    window_->show();
    // Being drawn is enough here; no key is sent, so the window need not be active.
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(
        window_->ControlAs<PanelLabel>(Trip::Control::VehicleNamePanel));
    QVERIFY(panel != nullptr);
    QStringList labels;
    for (const auto& [label, relation] : panel->relations(QAccessible::Label)) {
      labels << label->text(QAccessible::Name);
      // Checked before the cast below, which takes the object for a widget without asking.
      QVERIFY(label->object()->isWidgetType());
      // isHidden tells a widget hidden on its own account from one unseen because its window is
      // not shown. The window is shown here, so a merely unshown parent cannot explain it.
      QVERIFY(static_cast<QWidget*>(label->object())->isHidden());
    }
    QCOMPARE(labels, QStringList{"Vehicle Number"});
    QCOMPARE(panel->text(QAccessible::Name), QString());
    // "Mazda Bongo" has 11 characters, so 0 to 11 is the whole name. It is offered as the panel's
    // text while its accessible name stays empty, as checked above.
    QCOMPARE(panel->textInterface()->text(0, 11), QString("Mazda Bongo"));
  }

  void aFileErrorAtStartIsShownBeforeTheWindowAndStartGoesOn() {
    // Makes the program's attempt to create its settings file fail. `use` is declared after `fs`
    // and so is destroyed before it, which keeps the file system alive as long as it is in use.
    TestingSupport::FailingFileSystem fs(TestingSupport::FileStep::CreateUnique);
    Runtime::ScopedFileSystem use(fs);
    QString line1;
    // Both flags start at the wrong answer. If no message ever appeared, the lambda would not run
    // and the checks below would fail instead of passing by default.
    bool main_visible = true;
    bool main_form_set = true;
    WhenModalShows([&](QWidget*) {
      line1 = program_->MessageDialog().FirstLine();
      main_visible = false;
      // window_ is still null at this point, as Create has not returned, so the main window is
      // looked for among the top-level widgets.
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (dynamic_cast<MainWindow*>(top) != nullptr && top->isVisible()) main_visible = true;
      }
      main_form_set = program_->application.MainForm() != nullptr;
      FindButton(program_->MessageDialog(), "OK")->click();
    });
    // Blocks while the message is up and returns the window after OK, which shows that the start
    // went on.
    Create();
    QCOMPARE(line1, QString("File Create Error"));
    QVERIFY(!main_visible);
    QVERIFY(!main_form_set);  // the message is centred as no window is
    QCOMPARE(program_->application.MainForm(), window_);
    // With the file not created, the window shows an empty record: 0.00 and no vehicle. A file
    // that cannot be opened, as in the next test, leaves the defaults of 55.00 instead.
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::TankLitresPanel)->text(),
             QString("0.00"));
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::VehicleNamePanel)->text(), QString());
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox)->text(), QString("0"));
    QVERIFY(!std::filesystem::exists("TovyV300.cfg"));
  }

  void anUnopenableFileIsLeftAsItWas() {
    // A folder under the settings file's name: it exists, so the program does not try to create
    // the file, but it can't be opened as one.
    std::filesystem::create_directory("TovyV300.cfg");
    QString line1;
    WhenModalShows([&](QWidget*) {
      line1 = program_->MessageDialog().FirstLine();
      FindButton(program_->MessageDialog(), "OK")->click();
    });
    Create();
    QCOMPARE(line1, QString("File Open Error"));
    QVERIFY(std::filesystem::is_directory("TovyV300.cfg"));
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::TankLitresPanel)->text(),
             QString("55.00"));
  }

  void closingTheWindowEndsTheProgramWithoutWriting() {
    Create();
    // Taken after Create, because creating the window is what writes the file in the first place.
    const auto written = std::filesystem::last_write_time("TovyV300.cfg");
    QVERIFY(!program_->application.Terminated());
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    window_->close();
    QVERIFY(program_->application.Terminated());
    QCOMPARE(std::filesystem::last_write_time("TovyV300.cfg"), written);
  }

  // A box whose value was selected finds it selected again when a list
  // opened from it closes, by a pick or by Escape: what is typed next
  // replaces the value.
  void theSelectionComesBackWhenAListOpenedFromTheBoxCloses_data() {
    // The controls travel as integers and are cast back in the test, as a data column needs a type
    // known to Qt's meta-type system.
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("closing");
    const auto row = [](const char* name, Trip::Control box, Trip::Control list, Qt::Key key) {
      QTest::newRow(name) << static_cast<int>(box) << static_cast<int>(list) << int(key);
    };
    row("distance, a pick", Trip::Control::DistanceBox, Trip::Control::DistanceUnitList,
        Qt::Key_Return);
    row("distance, Escape", Trip::Control::DistanceBox, Trip::Control::DistanceUnitList,
        Qt::Key_Escape);
    row("cost 1, a pick", Trip::Control::Fuel1CostBox, Trip::Control::Fuel1CostModeList,
        Qt::Key_Return);
    row("cost 2, a pick", Trip::Control::Fuel2CostBox, Trip::Control::Fuel2CostModeList,
        Qt::Key_Return);
  }

  void theSelectionComesBackWhenAListOpenedFromTheBoxCloses() {
    QFETCH(int, box);
    QFETCH(int, list);
    QFETCH(int, closing);
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    auto* edit = window_->ControlAs<FilteredBox>(static_cast<Trip::Control>(box));
    auto* opened = window_->ControlAs<DropDownList>(static_cast<Trip::Control>(list));
    edit->setText("320");
    edit->setFocus(Qt::TabFocusReason);
    // Selects explicitly, so that this test does not depend on Tab's own selecting, which is
    // tested elsewhere.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(opened->view()->isVisible());
    // Moves the highlight in both cases. Return then takes the new entry and Escape gives it up;
    // the box must come out the same.
    QTest::keyClick(opened->view(), Qt::Key_Down);
    QTest::keyClick(opened->view(), static_cast<Qt::Key>(closing));
    QTRY_VERIFY(!opened->view()->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
    QCOMPARE(edit->selectedText(), QString("320"));
    QTest::keyClicks(edit, "5");
    QCOMPARE(edit->text(), QString("5"));
  }

  // Each result panel copies its figure alone: from its menu, whose first
  // entry is Copy, or as a screen reader does, by its accessible action
  // "Copy". The text goes to the clipboard as the panel shows it.
  void eachResultPanelCopiesItsFigure_data() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("way");
    for (const Trip::Control panel :
         {Trip::Control::MilesPerGallonPanel, Trip::Control::MilesPerLitrePanel,
          Trip::Control::KmPerLitrePanel, Trip::Control::CostPer100MilesPanel,
          Trip::Control::CostPer100KmPanel, Trip::Control::MilesPerTankPanel,
          Trip::Control::KmPerTankPanel, Trip::Control::TankLitresPanel,
          Trip::Control::CurrencyPanel, Trip::Control::TotalCostPanel, Trip::Control::SavingPanel,
          Trip::Control::VehicleNamePanel}) {
      for (const char* way : {"menu", "accessible action"}) {
        QTest::addRow("panel %d, %s", static_cast<int>(panel), way)
            << static_cast<int>(panel) << QString(way);
      }
    }
  }

  void eachResultPanelCopiesItsFigure() {
    QFETCH(int, panel);
    QFETCH(QString, way);
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    auto* shown = window_->ControlAs<PanelLabel>(static_cast<Trip::Control>(panel));
    // The text is put in by hand, so every panel can be tested alike without working out a trip.
    // The comma shows that the figure is copied as drawn, not turned into a number first.
    shown->setText("1,234.57");
    std::vector<std::string> copied;
    // Catches the text in place of the clipboard. The lambda holds `copied` by reference, so the
    // handler is taken off again before the list goes out of scope.
    Runtime::SetClipboardHandler([&](const std::string& text) { copied.push_back(text); });
    if (way == "menu") {
      const QPoint at = shown->rect().center();
      QContextMenuEvent request(QContextMenuEvent::Mouse, at, shown->mapToGlobal(at));
      QCoreApplication::sendEvent(shown, &request);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu != nullptr);
      QCOMPARE(menu->actions().value(0)->text(), QString("Copy"));
      // Triggering the action does not close the menu, so that is done separately; an open popup
      // would otherwise outlast the test's work.
      menu->actions().constFirst()->trigger();
      menu->close();
    } else {
      QAccessibleActionInterface* actions =
          QAccessible::queryAccessibleInterface(shown)->actionInterface();
      QVERIFY(actions != nullptr);
      QVERIFY(actions->actionNames().contains("Copy"));
      actions->doAction("Copy");
    }
    Runtime::SetClipboardHandler({});
    // Comparing the whole list also catches a figure that was copied twice.
    QCOMPARE(copied, std::vector<std::string>{"1,234.57"});
  }

  // Behind the settings dialog a panel's Copy does nothing for a screen
  // reader, as a click there does nothing.
  void aPanelsCopyWaitsForTheSettingsDialog() {
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    auto* panel = window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel);
    std::vector<std::string> copied;
    Runtime::SetClipboardHandler([&](const std::string& text) { copied.push_back(text); });
    TestingSupport::WhenModalShows([&](QWidget* modal) {
      // Done while the dialog is up. A screen reader's action is a direct call and not an input
      // event, so dropping events would not stop it; the panel's action has to check for itself.
      QAccessible::queryAccessibleInterface(panel)->actionInterface()->doAction("Copy");
      static_cast<QDialog*>(modal)->reject();
    });
    FindButton(*window_, "Setup")->click();
    QVERIFY(copied.empty());
    // The same call once the dialog is gone does copy, so the empty list above was due to the
    // dialog and not to an action that never works. The "0" is the panel's text at start.
    QAccessible::queryAccessibleInterface(panel)->actionInterface()->doAction("Copy");
    Runtime::SetClipboardHandler({});
    QCOMPARE(copied, std::vector<std::string>{"0"});
  }

  // A paste into a box is judged whole: a text the key filter would not
  // let in, or longer than the box takes (7 characters), is refused with a
  // beep; blanks around a number are trimmed.
  void aPasteIntoABoxIsJudgedWhole() {
    Create();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    auto* box = window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox);
    // The text put on the clipboard, what the box holds after the paste, and how many beeps it
    // made.
    struct Case {
      const char* pasted;
      const char* held;
      int beeps;
    };
    // "100000" has six characters and would fit, so it is the key filter that refuses it.
    // "99999.9" fits with exactly seven; "99999.99" has eight and is refused whole, not cut to
    // seven. " 12.5 " loses its blanks and goes in silently.
    for (const Case c : {Case{"x1,5abc", "0", 1}, Case{"100000", "0", 1}, Case{" 12.5 ", "12.5", 0},
                         Case{"99999.9", "99999.9", 0}, Case{"99999.99", "0", 1}}) {
      // Begins each case with a selected "0": an accepted paste replaces it, and a refused one
      // must leave it.
      box->setText("0");
      box->selectAll();
      QGuiApplication::clipboard()->setText(c.pasted);
      beeps_ = 0;
      // Takes the platform's own first key for Paste instead of assuming Ctrl+V, so the test works
      // wherever that differs.
      const QKeyCombination paste = QKeySequence::keyBindings(QKeySequence::Paste).value(0)[0];
      QTest::keyClick(box, paste.key(), paste.keyboardModifiers());
      QCOMPARE(box->text(), QString(c.held));
      QCOMPARE(beeps_, c.beeps);
    }
  }

 private:
  // Starts the program and keeps its window, not yet shown. Call it once per test, after the files
  // it should find are in place. If the start shows a message, this does not return until an
  // answer set up beforehand closes it.
  void Create() { window_ = &program_->StartMainWindow(); }

  // Declared before the program, so that even without cleanup it would be destroyed after it.
  std::unique_ptr<TempFolder> folder_;
  std::unique_ptr<ProgramUnderTest> program_;
  // Not owned. Null until Create returns, and so still null inside an answer to a message shown
  // during the start.
  MainWindow* window_ = nullptr;
  // Beeps since init, or since a test last set it back; raised by the handler set in initTestCase.
  int beeps_ = 0;
  QPointingDevice* touchscreen_ = nullptr;
};

// Supplies the main function, with a QApplication for the widgets. The .moc file included after it
// holds the meta-object code of the test class, which is needed here because the class is declared
// in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
