// The settings dialog through its real Qt form, offscreen: opened by the main
// window's Setup, typed into, saved and closed, every message answered.
#include "gui/windows/settings_dialog.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QtTest>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>

#include "core/desktop/beep.h"
#include "core/settings/settings_editing.h"
#include "core/settings/settings_file.h"
#include "core/text/format_settings.h"
#include "gui/app/application.h"
#include "gui/app/desktop_services.h"
#include "gui/app/fonts.h"
#include "gui/windows/main_window.h"
#include "gui/windows/message_dialog.h"
#include "support/event_counter.h"
#include "support/failing_file_system.h"
#include "support/modal.h"
#include "support/program_fixture.h"
#include "support/settings_bytes.h"
#include "support/temp_folder.h"
#include "support/window_parts.h"

using TestingSupport::BytesOf;
using TestingSupport::FileStep;
using TestingSupport::FindButton;
using TestingSupport::FindNotice;
using TestingSupport::ReadBytes;
using TestingSupport::RecordInFile;
using TestingSupport::TempFolder;
using TestingSupport::WhenModalShows;
using Bytes = std::vector<std::uint8_t>;

namespace {

const std::filesystem::path& kFile = TestingSupport::kSettingsFile;

// Widens without rounding: a Real48 holds 40 significant bits at most, so tests may compare the
// results with ==. A decimal such as 3.9 has no exact binary form, and the expected value must
// then pass through Real48 as well.
long double Value(Runtime::Real48 r) {
  return static_cast<long double>(r);
}

// A message as the message dialog showed it: caption, first and second line.
QString Message(const char* caption, const char* line1, const char* line2) {
  // Same layout as the entries StartAnswering adds to shown_, so the two can be compared as
  // strings.
  return QString("%1|%2|%3").arg(caption, line1, line2);
}
QString Question() {
  return Message("Confirmation.", "Do you want to Save changes ?.", "Confirm Yes or No.");
}

}  // namespace

// Gives each test function and data row a program of its own, made in init() and dropped in
// cleanup(). A test hands its steps to RunSetup, which presses Setup and runs them inside the
// dialog's modal loop. Messages that come up there are recorded in shown_ and answered by the
// timer of StartAnswering, so a click on Save returns although it waits for an answer. Most checks
// stand after RunSetup, because a failed QCOMPARE within the steps leaves the lambda and not the
// test.
class SettingsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    // Counts beeps whatever their type; init() sets the count back to zero for each test.
    Runtime::SetBeepHandler([this](unsigned) { ++beeps_; });
  }

  // Runs before each test and each data row. The folder comes first, because starting the main
  // window writes the settings file there, and the counters are cleared last, so that nothing from
  // the start-up counts against the test.
  void init() {
    folder_ = std::make_unique<TempFolder>();
    // The format settings belong to the process and not to the program object, so a comma locale
    // set by one test would otherwise reach the next.
    Runtime::FormatSettings() = {};
    program_ = std::make_unique<TestingSupport::ProgramUnderTest>();
    // Collects reported errors as "title|text" instead of presenting them, so a test can compare
    // them in reports_.
    program_->application.SetErrorPresenter(
        [this](const QString& title, const QString& text) { reports_ << title + "|" + text; });
    main_window_ = &program_->StartMainWindow();  // creates the settings file with the defaults
    dialog_ = &program_->SettingsDialog();
    main_window_->show();
    // Focus and key tests need an active window; without the wait the first key could come before
    // the window has its activation.
    QVERIFY(QTest::qWaitForWindowActive(main_window_));
    beeps_ = 0;
    reports_.clear();
    shown_.clear();
    answers_.clear();
    // Started last: from here on any message that shows is recorded and answered.
    StartAnswering();
  }

  // Undoes init() in reverse. The timer goes first, because its handler looks into program_.
  void cleanup() {
    answerer_->stop();
    delete answerer_;
    TestingSupport::CancelModalAnswers();
    // The help tests install handlers that capture their local lists by reference. Empty ones are
    // put back here too, so that a test left early by a failed check leaves no handler pointing at
    // lists that are gone.
    SetDocumentOpener({});
    SetDocumentViewerCheck({});
    dialog_ = nullptr;
    main_window_ = nullptr;
    program_.reset();
    // Reset after the program is gone, so that the test's own number format stays in force for as
    // long as its program lives.
    Runtime::FormatSettings() = {};
    folder_.reset();
  }

  // The expected texts follow the order of collection: the seven number boxes as Boxes() lists
  // them (two tank sizes, MPG maximum and minimum, cost maximum and minimum, pump price), the two
  // names, the four lists and the location panel.
  void showsTheDefaultsCentredOverTheMainWindow() {
    QStringList texts;
    QWidget* focus = nullptr;
    QPoint offset;
    RunSetup([&] {
      for (QLineEdit* box : Boxes()) texts << box->text();
      texts << dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox)->text()
            << dialog_->ControlAs<QLineEdit>(Settings::Control::CurrencyBox)->text();
      for (QComboBox* list : Lists()) texts << list->currentText();
      texts << dialog_->ControlAs<PanelLabel>(Settings::Control::SettingsPathPanel)->text();
      focus = dialog_->focusWidget();
      // A difference of two positions, so the expected offset holds wherever the main window was
      // put.
      offset = dialog_->pos() - main_window_->pos();
    });
    const QString path = QDir::currentPath() + "/TovyV300.cfg";
    QCOMPARE(texts, QStringList({"55.00", "0.00", "40.00", "20.00", "2.00", "0.50", "1.50",
                                 "Mazda Bongo", "UK Sterling", "  Miles", "UK Gallons",
                                 "Total Fuel Cost", "Total Fuel Cost", path}));
    QCOMPARE(focus, dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox));
    QCOMPARE(offset, QPoint(36, 29));
    QCOMPARE(shown_, QStringList());
  }

  // Pins positions, sizes, texts and fonts as literal numbers. The dialog is not shown for this:
  // it exists since init(), and its geometry can be read while it is hidden.
  void layoutFollowsTheDesign() {
    QCOMPARE(dialog_->size(), QSize(444, 304));
    QCOMPARE(dialog_->windowTitle(), QString("  Change Default Settings"));
    QVERIFY(dialog_->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(dialog_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(dialog_->ControlAs<PanelLabel>(Settings::Control::SettingsPathPanel)->geometry(),
             QRect(8, 24, 428, 24));
    QCOMPARE(dialog_->ControlAs<PanelLabel>(Settings::Control::SettingsPathPanel)->toolTip(),
             QString("Program and Configuration Folder."));
    QCOMPARE(dialog_->ControlAs<FilteredBox>(Settings::Control::PumpPriceBox)->geometry(),
             QRect(296, 228, 94, 22));
    QCOMPARE(dialog_->ControlAs<FilteredBox>(Settings::Control::Tank2SizeBox)->geometry(),
             QRect(140, 184, 94, 23));
    QCOMPARE(dialog_->ControlAs<DropDownList>(Settings::Control::GallonKindList)->geometry(),
             QRect(140, 96, 93, 21));
    QCOMPARE(dialog_->ControlAs<DropDownList>(Settings::Control::Fuel2CostModeList)->geometry(),
             QRect(140, 140, 94, 22));
    QCOMPARE(FindButton(*dialog_, "Close")->geometry(), QRect(10, 272, 76, 26));
    QCOMPARE(FindButton(*dialog_, "Save")->geometry(), QRect(186, 272, 76, 26));
    QCOMPARE(FindButton(*dialog_, "Help")->geometry(), QRect(362, 272, 76, 26));
    // Eight characters leave room for the largest number that can be typed, "9999.99", which takes
    // seven.
    for (QLineEdit* box : Boxes()) QCOMPARE(box->maxLength(), 8);
    // The names' limit of 12 characters counts composed characters (see
    // aNameBoxHoldsTwelveComposedCharacters), not the box's UTF-16 units.
    QCOMPARE(dialog_->ControlAs<FilteredBox>(Settings::Control::PumpPriceBox)->toolTip(),
             QString("Current Commercial Pump Price per Litre."));
    QCOMPARE(dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox)->toolTip(),
             QString("Primary Tank Size."));
    QCOMPARE(dialog_->ControlAs<FilteredBox>(Settings::Control::Tank2SizeBox)->toolTip(),
             QString());
    QCOMPARE(FindButton(*dialog_, "Save")->toolTip(), QString("Save Default Values."));
    QCOMPARE(FindButton(*dialog_, "Help")->toolTip(), QString("Display Help."));
    QCOMPARE(dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox)->font().pixelSize(), 12);
    QVERIFY(dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox)->font().bold());
    QCOMPARE(
        dialog_->ControlAs<DropDownList>(Settings::Control::Fuel1CostModeList)->font().pixelSize(),
        11);
    QCOMPARE(dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList)->itemText(1),
             QString("  Kilometres"));
    QCOMPARE(dialog_->ControlAs<DropDownList>(Settings::Control::GallonKindList)->itemText(1),
             QString("US Gallons"));
    QCOMPARE(dialog_->ControlAs<DropDownList>(Settings::Control::Fuel1CostModeList)->itemText(1),
             QString("Cost per Litre"));
    QCOMPARE(dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList)->toolTip(),
             QString("Miles or Kilometres."));
    QCOMPARE(FindButton(*dialog_, "Save")->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(
        dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList)->cursor().shape(),
        Qt::PointingHandCursor);
    QStringList captions;
    // The location panel is a label too, but its text depends on the folder of the run, so it is
    // left out of the captions and of their count.
    for (QLabel* label : dialog_->findChildren<QLabel*>()) {
      if (label != dialog_->ControlAs<PanelLabel>(Settings::Control::SettingsPathPanel))
        captions << label->text();
    }
    QVERIFY(captions.contains("Current Program Location"));
    QVERIFY(captions.contains(" Tank Size 1 - Ltrs"));
    QVERIFY(captions.contains(" Fuel Cost 1"));
    QCOMPARE(captions.size(), 17);
  }

  // The focus starts in MaxMpgBox, so six presses go once round the cycle and end where they
  // began. The tank sizes, the names, the lists, Close and Help are not in this cycle; Ctrl+Tab is
  // the way to them.
  void tabCyclesThroughFiveBoxesAndSave() {
    QList<QWidget*> visited;
    RunSetup([&] {
      for (int i = 0; i < 6; ++i) {
        // The focused widget is looked up again for each press, since the press before has moved
        // it.
        QTest::keyClick(dialog_->focusWidget(), Qt::Key_Tab);
        visited << dialog_->focusWidget();
      }
    });
    QCOMPARE(visited,
             QList<QWidget*>({dialog_->ControlAs<FilteredBox>(Settings::Control::MinMpgBox),
                              dialog_->ControlAs<FilteredBox>(Settings::Control::MaxCostBox),
                              dialog_->ControlAs<FilteredBox>(Settings::Control::MinCostBox),
                              dialog_->ControlAs<FilteredBox>(Settings::Control::PumpPriceBox),
                              FindButton(*dialog_, "Save"),
                              dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox)}));
  }

  // Ctrl+Tab goes through every box, list and button in reading order: rows
  // from the top (by the controls' tops in the layout), each from the left,
  // across both frames; the location panel is passed over. Ctrl+Shift+Tab
  // goes back.
  void ctrlTabVisitsEveryControlInReadingOrder() {
    // Sixteen steps are one full round. Forward, the round ends on MaxMpgBox where it began, so
    // the way back starts from the same control, and so does the plain Tab at the end.
    QList<QWidget*> forward;
    QList<QWidget*> back;
    QWidget* after_tab = nullptr;
    RunSetup([&] {
      for (int i = 0; i < 16; ++i) {
        QTest::keyClick(dialog_->focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        forward << dialog_->focusWidget();
      }
      for (int i = 0; i < 16; ++i) {
        // Qt reports Shift+Tab as Key_Backtab, so that is the key sent here.
        QTest::keyClick(dialog_->focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        back << dialog_->focusWidget();
      }
      QTest::keyClick(dialog_->focusWidget(), Qt::Key_Tab);
      after_tab = dialog_->focusWidget();
    });
    const QList<QWidget*> order = {
        dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList),   // top 96: left 24
        dialog_->ControlAs<DropDownList>(Settings::Control::GallonKindList),     // 140
        dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox),           // 262
        dialog_->ControlAs<FilteredBox>(Settings::Control::MinMpgBox),           // 354
        dialog_->ControlAs<DropDownList>(Settings::Control::Fuel1CostModeList),  // top 140: left 24
        dialog_->ControlAs<DropDownList>(Settings::Control::Fuel2CostModeList),  // 140
        dialog_->ControlAs<FilteredBox>(Settings::Control::MaxCostBox),          // 262
        dialog_->ControlAs<FilteredBox>(Settings::Control::MinCostBox),          // 354
        dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox),        // top 184: left 24
        dialog_->ControlAs<FilteredBox>(Settings::Control::Tank2SizeBox),        // 140
        dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox),        // top 228: left 24
        dialog_->ControlAs<QLineEdit>(Settings::Control::CurrencyBox),           // 140
        dialog_->ControlAs<FilteredBox>(Settings::Control::PumpPriceBox),        // 296
        FindButton(*dialog_, "Close"),                                           // top 272: left 10
        FindButton(*dialog_, "Save"),                                            // 186
        FindButton(*dialog_, "Help"),                                            // 362
    };
    // From MaxMpgBox, which has the focus when the dialog shows.
    QCOMPARE(forward, order.mid(3) + order.mid(0, 3));
    // MaxMpgBox has index 2 in the order, so the first step back lands on index 1, which is index
    // 15 - 1 = 14 of the reversed list. mid(14) gives the two controls before MaxMpgBox, and
    // mid(0, 14) the rest from Help back to MaxMpgBox.
    QList<QWidget*> reversed(order.rbegin(), order.rend());
    QCOMPARE(back, reversed.mid(14) + reversed.mid(0, 14));
    QCOMPARE(after_tab, dialog_->ControlAs<FilteredBox>(
                            Settings::Control::MinMpgBox));  // the Tab cycle as it was
    QCOMPARE(beeps_, 0);
    QCOMPARE(shown_, QStringList());
  }

  // A tank size, a name and a unit changed and saved with keys alone: each
  // control reached by Ctrl+Tab, a box's text replaced as it is entered, the
  // list opened by Space and picked by Down and Return, Save pressed by
  // Return and Close by Space.
  void aTankANameAndAUnitChangedAndSavedByKeysAlone() {
    // Read before any edit: the expected file is built from these bytes, so bytes that no edit
    // touches are compared as well.
    const Bytes before = ReadBytes(kFile);
    // Moves the focus `times` controls on, or back when Shift is added. The counts below are steps
    // in the 16-control order of the test above, where MaxMpgBox has index 2.
    const auto next = [this](int times, Qt::KeyboardModifiers more = Qt::NoModifier) {
      for (int i = 0; i < times; ++i) {
        QTest::keyClick(dialog_->focusWidget(), Qt::Key_Tab, Qt::ControlModifier | more);
      }
    };
    RunSetup([&] {
      next(6);  // MaxMpgBox to Tank1SizeBox
      QVERIFY(dialog_->focusWidget() ==
              dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox));
      // No clearing first: arriving in the box selects its text, so "60" replaces "55.00".
      QTest::keyClicks(dialog_->focusWidget(), "60");
      next(2);
      QVERIFY(dialog_->focusWidget() ==
              dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox));
      QTest::keyClicks(dialog_->focusWidget(), "Van");
      // From the vehicle name at index 10, six steps reach index 16, which wraps round to 0, the
      // distance list.
      next(6);  // round to the first control
      QVERIFY(dialog_->focusWidget() ==
              dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList));
      QTest::keyClick(dialog_->focusWidget(), Qt::Key_Space);
      QWidget* const popup =
          dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList)->view();
      QVERIFY(popup->isVisible());
      // The open list is a window of its own, so the keys go to its view and no longer to the
      // drop-down.
      QTest::keyClick(popup, Qt::Key_Down);
      QTest::keyClick(popup, Qt::Key_Return);
      // The popup may close and hand the focus back through the event loop, so both are waited for
      // and not checked at once.
      QTRY_VERIFY(!popup->isVisible());
      QTRY_VERIFY(dialog_->focusWidget() ==
                  dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList));
      // Two steps back from index 0 are index 14, Save; one more further down is index 13, Close.
      next(2, Qt::ShiftModifier);
      QVERIFY(dialog_->focusWidget() == FindButton(*dialog_, "Save"));
      // Blocks while the question is up. The answering timer fires inside that wait and clicks
      // "Yes".
      QTest::keyClick(dialog_->focusWidget(), Qt::Key_Return);
      // The question answered, the dialog takes the keys again: a desktop
      // gives it back the activation, which offscreen Qt leaves with the
      // question.
      dialog_->activateWindow();
      QTRY_VERIFY(QApplication::activeWindow() == dialog_);
      next(1, Qt::ShiftModifier);
      QVERIFY(dialog_->focusWidget() == FindButton(*dialog_, "Close"));
      QTest::keyClick(dialog_->focusWidget(), Qt::Key_Space);
    });
    QVERIFY(!dialog_->isVisible());
    // One question for the Save and none for the Close: the saved edits no longer count as
    // changes.
    QCOMPARE(shown_, QStringList{Question()});
    // The defaults' bytes with the three fields changed: the unit (offset
    // 0, 16 bits) 1; tank 1 (offset 14) 60 = 1.875 * 2^5, exponent byte
    // 5 + 129, top fraction bits 111; the name (offset 50) "Van", the bytes
    // behind its length as they were.
    Bytes expected = before;
    // The low byte comes first, so a 1 in 16 bits is the bytes 1, 0.
    expected[0] = 1;
    expected[1] = 0;
    // The exponent byte comes first and the top of the fraction last: 0x86 is 134 = 5 + 129, and
    // 0x70 is a clear sign bit followed by the fraction bits 111, which add 0.5 + 0.25 + 0.125 to
    // the implied 1.
    const Bytes sixty = {0x86, 0, 0, 0, 0, 0x70};
    std::copy(sixty.begin(), sixty.end(), expected.begin() + 14);
    // "Mazda Bongo" stood here. After the edit the length is 3 and the bytes read "Van" followed
    // by the old "da Bongo", which the save must leave in place.
    expected[50] = 3;
    expected[51] = 'V';
    expected[52] = 'a';
    expected[53] = 'n';
    QCOMPARE(ReadBytes(kFile), expected);
    QCOMPARE(beeps_, 0);
  }

  // Screen readers read each control's key after its hint.
  void theDescriptionsGiveTheKeys() {
    const QList<std::pair<QWidget*, QString>> expected = {
        {FindButton(*dialog_, "Help"), "Display Help. F1."},
        {FindButton(*dialog_, "Save"), "Save Default Values."},
        {dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList),
         "Miles or Kilometres. Alt+Down or Space opens the list."},
        {dialog_->ControlAs<DropDownList>(Settings::Control::GallonKindList),
         "Select US or UK Gallons. Alt+Down or Space opens the list."},
        {dialog_->ControlAs<DropDownList>(Settings::Control::Fuel1CostModeList),
         "Total or Per Litre. Alt+Down or Space opens the list."},
        {dialog_->ControlAs<DropDownList>(Settings::Control::Fuel2CostModeList),
         "Total or Per Litre. Alt+Down or Space opens the list."},
        {dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox), "Maximum MPG Warning"},
    };
    // Goes through the interface a screen reader would use, so it checks what is really offered to
    // it and not a property of the widget.
    for (const auto& [control, description] : expected) {
      QAccessibleInterface* access = QAccessible::queryAccessibleInterface(control);
      QVERIFY(access != nullptr);
      QCOMPARE(access->text(QAccessible::Description), description);
    }
    // The key belongs to the spoken description alone; the visible hint stays without it.
    QCOMPARE(FindButton(*dialog_, "Help")->toolTip(), QString("Display Help."));
  }

  // Each showing of the dialog selects the text of the box the focus is
  // in, wherever the caret was left in it at the last closing.
  void eachShowingSelectsTheFocusedBox_data() {
    QTest::addColumn<bool>("clickedIntoTank1");  // before the first closing
    QTest::newRow("focus left in Max MPG") << false;
    QTest::newRow("focus left in Tank Size 1 by a click") << true;
  }

  // Shows the dialog twice. The first time it records the selection, moves the focus if the row
  // asks for it, and leaves the caret at the end with nothing selected. The second time the box in
  // focus must be selected again, which typing "45" proves: it replaces the old text instead of
  // adding to it.
  void eachShowingSelectsTheFocusedBox() {
    QFETCH(bool, clickedIntoTank1);
    QStringList selected;
    for (int showing = 0; showing < 2; ++showing) {
      RunSetup([&] {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(box != nullptr);
        selected << box->selectedText();
        if (showing == 0 && clickedIntoTank1) {
          // A click puts the caret where it lands and selects nothing, unlike a focus change made
          // by the program.
          QTest::mouseClick(dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox),
                            Qt::LeftButton, {}, QPoint(4, 11));
          QCOMPARE(dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox)->selectedText(),
                   QString());
        }
        if (showing == 0) {
          // The caret left at the end, nothing selected.
          box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
          QVERIFY(box != nullptr);
          // `false` moves the caret without extending the selection, which clears it.
          box->end(false);
        } else {
          QTest::keyClicks(box, "45");
          selected << box->text();
        }
      });
    }
    // The row with the click comes back to Tank Size 1 and its stored 55.00; the other row stays
    // with Max MPG and 40.00.
    const QString second = clickedIntoTank1 ? "55.00" : "40.00";
    QCOMPARE(selected, QStringList({"40.00", second, "45"}));
  }

  // A refused save sends the focus to the box at fault, all selected, and
  // every box, the names too, selects its text when the program moves the
  // focus there.
  void theBoxAtFaultAndEveryBoxTheProgramFocusesIsAllSelected() {
    QString at_fault;
    QStringList texts, selected;
    RunSetup([&] {
      // 1000 is just over the limit of 999.99, so Save refuses it and the timer closes the message
      // with OK.
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox), "1000");
      QTest::mouseClick(FindButton(*dialog_, "Save"), Qt::LeftButton);
      // Waited for, because the focus may reach the box only some turns of the event loop after
      // the message has closed.
      QTRY_COMPARE(dialog_->focusWidget(),
                   dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox));
      // Active again, as the desktop makes the window a message closed on.
      QApplication::setActiveWindow(dialog_);
      QTRY_COMPARE(QApplication::focusWidget(),
                   dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox));
      at_fault = dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox)->selectedText();
      for (QLineEdit* box : AllBoxes()) {
        // The focus is parked on Save first, so that each setFocus below is a real move, also for
        // the box that already had it.
        FindButton(*dialog_, "Save")->setFocus();
        box->setFocus(Qt::OtherFocusReason);
        texts << box->text();
        selected << box->selectedText();
      }
    });
    QCOMPARE(at_fault, QString("1000"));
    QCOMPARE(selected, texts);
    // Seven number boxes and two names; a box missing from the walk would otherwise go unnoticed,
    // since the two lists would still agree.
    QCOMPARE(texts.size(), 9);
  }

  // Emptied boxes are no error: Save puts a default text into them and stores the value it stands
  // for. The texts are read between Save and Close, while the dialog is still up.
  void allBoxesEmptiedThenSavedHoldTheDefaultTexts() {
    QStringList texts;
    RunSetup([&] {
      for (QLineEdit* box : AllBoxes()) TypeInto(box, "");
      FindButton(*dialog_, "Save")->click();
      for (QLineEdit* box : AllBoxes()) texts << box->text();
      FindButton(*dialog_, "Close")->click();
    });
    // In the dialog's order: Tank1SizeBox, Tank2SizeBox, MaxMpgBox, MinMpgBox, MaxCostBox,
    // MinCostBox, PumpPriceBox, VehicleNameBox, CurrencyBox.
    QCOMPARE(texts, QStringList({"5", "0", "100", "1", "100", "1", "1.5", "?", ""}));
    // Close comes after a save that took everything in, so the question of the Save stays the only
    // one.
    QCOMPARE(shown_, QStringList{Question()});
    const Settings::SettingsRecord saved = RecordInFile();
    QCOMPARE(Value(saved.TankSize1), 5.0L);
    QCOMPARE(Value(saved.TankSize2), 0.0L);
    QCOMPARE(Value(saved.MinMpg), 1.0L);
    QCOMPARE(Value(saved.MaxMpg), 100.0L);
    QCOMPARE(Value(saved.MinCost), 1.0L);
    QCOMPARE(Value(saved.MaxCost), 100.0L);
    QCOMPARE(Value(saved.PumpPrice), 1.5L);
    QCOMPARE(saved.VehicleName.Text(), std::string("?"));
    QCOMPARE(saved.CurrencyName.Text(), std::string());
    QCOMPARE(main_window_->ControlAs<PanelLabel>(Trip::Control::VehicleNamePanel)->text(),
             QString("?"));
    // The main window formats the stored number itself: "5" in the dialog's box is "5.00" here.
    QCOMPARE(main_window_->ControlAs<PanelLabel>(Trip::Control::TankLitresPanel)->text(),
             QString("5.00"));
  }

  // One value on each side of the allowed 5.00 to 999.99.
  void tankOneOutOfRange_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("4.99") << "4.99";
    QTest::newRow("1000") << "1000";
  }

  // A refused Save changes nothing: the typed text stays for correction, the focus goes to the box
  // at fault, and the file keeps its bytes. The reject() at the end leaves the dialog without a
  // further message.
  void tankOneOutOfRange() {
    QFETCH(QString, typed);
    const Bytes before = ReadBytes(kFile);
    QString text;
    QWidget* focus = nullptr;
    RunSetup([&] {
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox), typed);
      FindButton(*dialog_, "Save")->click();
      text = dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox)->text();
      focus = dialog_->focusWidget();
      dialog_->reject();
    });
    QCOMPARE(shown_, QStringList{Message(" Information.", "Tank Size 1 must be 5.00 to 999.99",
                                         "Tnput Data may be out of range.")});
    QCOMPARE(text, typed);
    QCOMPARE(focus, dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox));
    QCOMPARE(ReadBytes(kFile), before);
  }

  // Both rows have the same gap on paper, 0.9, but the first is refused and the second accepted.
  // The pair pins how the check calculates, so a change to its arithmetic or rounding shows here.
  void gapOfPointNineAsTyped_data() {
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<bool>("passes");
    QTest::newRow("1 to 1.9 fails") << "1"
                                    << "1.9" << false;
    QTest::newRow("3 to 3.9 passes") << "3"
                                     << "3.9" << true;
  }

  void gapOfPointNineAsTyped() {
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(bool, passes);
    QWidget* focus = nullptr;
    RunSetup([&] {
      // The stored limits are 20 and 40, and both are typed anew. The check runs on Save, so it
      // does not matter that the pair is inconsistent between the two edits.
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::MinMpgBox), minimum);
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox), maximum);
      FindButton(*dialog_, "Save")->click();
      focus = dialog_->focusWidget();
      dialog_->reject();
    });
    if (passes) {
      QCOMPARE(shown_, QStringList{Question()});
      // 3.9 is rounded when stored, so the expected value is rounded the same way. Against a plain
      // 3.9L the comparison would fail.
      QCOMPARE(Value(RecordInFile().MaxMpg), Value(Runtime::Real48(3.9L)));
    } else {
      QCOMPARE(shown_, QStringList{Message(" Information.", "Maximum Must be Greater Than Minimum.",
                                           "Tnput Data may be out of range.")});
      QCOMPARE(focus, dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox));
      // After the refusal the file still has the default maximum.
      QCOMPARE(Value(RecordInFile().MaxMpg), 40.0L);
    }
  }

  // "No" to the Save question keeps the dialog open but settles the edit: the Close that follows
  // asks nothing more. Neither the file nor the settings in memory take the 45.
  void answerNoThenCloseClosesWithoutAQuestion() {
    const Bytes before = ReadBytes(kFile);
    // The timer uses this for the first question. If a second one came it would be answered "Yes",
    // and shown_ would hold two entries.
    answers_ << "No";
    bool open_after_no = false;
    RunSetup([&] {
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox), "45");
      FindButton(*dialog_, "Save")->click();
      open_after_no = dialog_->isVisible();
      FindButton(*dialog_, "Close")->click();
    });
    QVERIFY(open_after_no);
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(shown_, QStringList{Question()});
    QCOMPARE(ReadBytes(kFile), before);
    QCOMPARE(Value(Record().MaxMpg), 40.0L);
  }

  void namesAndGallonsChangedThenCloseAsksAndSaves_data() {
    QTest::addColumn<bool>("by_close_box");
    QTest::newRow("Close button") << false;
    QTest::newRow("close box") << true;
  }

  // Closing with changes asks the same question as Save, and "Yes" stores them. Both rows must end
  // in the same bytes, whether the button or the window's close box was used.
  void namesAndGallonsChangedThenCloseAsksAndSaves() {
    QFETCH(bool, by_close_box);
    const Bytes before = ReadBytes(kFile);
    RunSetup([&] {
      TypeInto(dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox), "Van 2");
      TypeInto(dialog_->ControlAs<QLineEdit>(Settings::Control::CurrencyBox), "Euro");
      dialog_->ControlAs<DropDownList>(Settings::Control::GallonKindList)->setFocus();
      // Down on a closed list picks the next entry, here from UK Gallons to US Gallons.
      QTest::keyClick(dialog_->ControlAs<DropDownList>(Settings::Control::GallonKindList),
                      Qt::Key_Down);
      if (by_close_box) {
        dialog_->close();
      } else {
        FindButton(*dialog_, "Close")->click();
      }
    });
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(shown_, QStringList{Question()});
    // The defaults' bytes with the gallon (offset 6, 16 bits) 1 and the two
    // names (offsets 50 and 63: a length byte, then the characters; the
    // bytes behind the new length as they were).
    Bytes expected = before;
    expected[6] = 1;
    const Bytes vehicle = {5, 'V', 'a', 'n', ' ', '2'};
    // "Van 2" has length 5 and fills offsets 51 to 55. A name takes 13 bytes, one for the length
    // and 12 for characters, which is why the second name starts at 50 + 13 = 63.
    std::copy(vehicle.begin(), vehicle.end(), expected.begin() + 50);
    const Bytes currency = {4, 'E', 'u', 'r', 'o'};
    std::copy(currency.begin(), currency.end(), expected.begin() + 63);
    QCOMPARE(ReadBytes(kFile), expected);
    QCOMPARE(main_window_->ControlAs<PanelLabel>(Trip::Control::VehicleNamePanel)->text(),
             QString("Van 2"));
  }

  // One edit of any kind a Save stores, and Close: the question comes.
  void closingAfterOneEditAsks_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("asks");
    QTest::newRow("vehicle name typed") << "vehicle name typed" << true;
    QTest::newRow("currency typed") << "currency typed" << true;
    QTest::newRow("vehicle name by a screen reader") << "vehicle name by a screen reader" << true;
    QTest::newRow("gallon kind picked") << "gallon kind picked" << true;
    QTest::newRow("distance unit picked") << "distance unit picked" << true;
    QTest::newRow("number typed") << "number typed" << true;
    QTest::newRow("number cut by Delete") << "number cut by Delete" << true;
    // The counter-case: without an edit no question may come, or the other rows would prove
    // nothing.
    QTest::newRow("nothing") << "nothing" << false;
  }

  // Each row makes one edit and closes by the button; the question in shown_ tells whether the
  // dialog noticed it. The edits differ in how they arrive: as typed characters, as a list pick,
  // as a key without text, or without any key at all.
  void closingAfterOneEditAsks() {
    QFETCH(QString, edit);
    QFETCH(bool, asks);
    const auto pick_next = [](QComboBox* list) {
      list->setFocus();
      QTest::keyClick(list, Qt::Key_Down);
    };
    RunSetup([&] {
      auto* name = dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox);
      auto* price = dialog_->ControlAs<FilteredBox>(Settings::Control::PumpPriceBox);
      if (edit == "vehicle name typed") {
        TypeInto(name, "Van");
      } else if (edit == "currency typed") {
        TypeInto(dialog_->ControlAs<QLineEdit>(Settings::Control::CurrencyBox), "Euro");
      } else if (edit == "vehicle name by a screen reader") {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(name);
        QVERIFY(access != nullptr && access->editableTextInterface() != nullptr);
        // Changes the text with no key event, so a dialog that watched only the keyboard would
        // miss it.
        access->editableTextInterface()->insertText(0, "A ");
      } else if (edit == "gallon kind picked") {
        pick_next(dialog_->ControlAs<DropDownList>(Settings::Control::GallonKindList));
      } else if (edit == "distance unit picked") {
        pick_next(dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList));
      } else if (edit == "number typed") {
        TypeInto(price, "2");
      } else if (edit == "number cut by Delete") {
        price->setFocus();
        // Home first: taking the focus selects the whole text, and Delete would then remove all of
        // it instead of the first character.
        QTest::keyClick(price, Qt::Key_Home);
        QTest::keyClick(price, Qt::Key_Delete);  // "1.50" to ".50"
        QCOMPARE(price->text(), QString(".50"));
      }
      FindButton(*dialog_, "Close")->click();
    });
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(shown_, asks ? QStringList{Question()} : QStringList());
  }

  // Values the boxes cannot show whole, or that a check would refuse if
  // typed, read from the file: a save of the vehicle name alone writes their
  // bytes back as they were, and asks only its question.
  void untouchedValuesAreSavedAsTheFileHeldThem() {
    // The dialog must store the values it was given and not read its boxes back. "1.70141E" is no
    // complete number, and 12318.084 is shown as "12,318.1", so saving the texts would spoil the
    // values.
    Bytes file = ReadBytes(kFile);
    // Overwrites bytes in place from `offset` on, leaving the length of the file as it is.
    const auto put = [&file](std::size_t offset, const Bytes& bytes) {
      std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    put(8, {0x8E, 0x12, 0x34, 0x56, 0x78, 0x40});   // pump price 12318.084...
    put(14, {0x8A, 0, 0, 0, 0, 0x7A});              // tank 1: 1000
    put(32, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});  // max MPG (2 - 2^-39) * 2^126
    put(44, {0x91, 0x9A, 0xBC, 0xDE, 0xF0, 0x71});  // max cost 123873.74...
    TestingSupport::WriteBytes(kFile, file);
    // The dialog fills its boxes from the settings in memory, so they are read again after the
    // file was changed behind the program's back.
    Record() = RecordInFile();
    QStringList held;
    RunSetup([&] {
      for (Settings::Control box :
           {Settings::Control::PumpPriceBox, Settings::Control::Tank1SizeBox,
            Settings::Control::MaxMpgBox, Settings::Control::MaxCostBox}) {
        held << dialog_->ControlAs<FilteredBox>(box)->text();
      }
      TypeInto(dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox), "Van");
      FindButton(*dialog_, "Save")->click();
      FindButton(*dialog_, "Close")->click();
    });
    // Eight characters at most in each. Tank 1 fits whole as "1,000.00" but lies above the 999.99
    // that a typed value may have, so untouched values must also pass the check.
    QCOMPARE(held, QStringList({"12,318.1", "1,000.00", "1.70141E", "123,874."}));
    QCOMPARE(shown_, QStringList{Question()});
    Bytes expected = file;
    const Bytes van = {3, 'V', 'a', 'n'};
    std::copy(van.begin(), van.end(), expected.begin() + 50);
    QCOMPARE(ReadBytes(kFile), expected);
  }

  // Tried with both the button and the close box. The file is dated back first, because rewriting
  // the same bytes would not show in a comparison of contents.
  void setupOpenedAndClosedWithoutAChangeWritesNothing() {
    const auto mtime = AgeSettingsFile();
    const Bytes before = ReadBytes(kFile);
    RunSetup([this] { FindButton(*dialog_, "Close")->click(); });
    RunSetup([this] { dialog_->close(); });
    QCOMPARE(shown_, QStringList());
    QCOMPARE(ReadBytes(kFile), before);
    QVERIFY(std::filesystem::last_write_time(kFile) == mtime);
    // The folder holds the settings file alone, so no temporary file of a save was left either.
    QCOMPARE(TestingSupport::NamesIn(), std::vector<std::string>{"TovyV300.cfg"});
  }

  // The dialog object is used again for each showing, so "45" and "Van", refused by the "No",
  // would still be there if the boxes were not refilled. The changed flag must start cleared as
  // well.
  void eachShowingStartsFromTheStoredSettings() {
    answers_ << "No";
    RunSetup([this] {
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox), "45");
      TypeInto(dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox), "Van");
      FindButton(*dialog_, "Close")->click();
    });
    QString again;
    bool changed = true;
    RunSetup([&] {
      again = dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox)->text() + "|" +
              dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox)->text();
      changed = dialog_->SettingsChanged();
      FindButton(*dialog_, "Close")->click();
    });
    QCOMPARE(again, QString("40.00|Mazda Bongo"));
    QVERIFY(!changed);
    QCOMPARE(shown_, QStringList{Question()});
  }

  // Neither 7 nor 2 matches an entry, so both lists show no selection, index -1. Stored in 16
  // bits, -1 becomes 0xFFFF.
  void aListWithNoSelectionSaves65535() {
    Record().Cost2Mode = 7;
    Record().GallonKind = 2;
    int cost2_index = 0;
    RunSetup([&] {
      cost2_index =
          dialog_->ControlAs<DropDownList>(Settings::Control::Fuel2CostModeList)->currentIndex();
      FindButton(*dialog_, "Save")->click();
      FindButton(*dialog_, "Close")->click();
    });
    QCOMPARE(cost2_index, -1);
    const Bytes file = ReadBytes(kFile);
    // The file starts with four 16-bit fields. The first two stay 0; the cost mode at offset 4 and
    // the gallon at offset 6 each read FF FF.
    QCOMPARE(Bytes(file.begin(), file.begin() + 8), Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  }

  // The flag follows the key and not its effect: 'a' and '-' are refused with a beep and still
  // count as a change. That gives 4 keys in 7 boxes and 3 other edits, 31 flags in all, and 2
  // beeps for each box, 14 in all.
  void everyKeyIntoTheSevenBoxesSetsTheFlag() {
    QStringList flagged;
    QStringList unflagged;
    RunSetup([&] {
      for (FilteredBox* box : Boxes()) {
        // The box's index names it in the lists, so a failure shows which box and key it was: "2a"
        // is an 'a' in MaxMpgBox.
        const QString name = QString::number(Boxes().indexOf(box));
        box->setFocus();
        for (const char key : {'5', 'a', '-'}) {
          // Cleared before each key, or the flag of the key before would be read again.
          ClearChangedFlag();
          QTest::keyClick(box, key);
          (dialog_->SettingsChanged() ? flagged : unflagged) << name + key;
        }
        ClearChangedFlag();
        QTest::keyClick(box, Qt::Key_Backspace);
        (dialog_->SettingsChanged() ? flagged : unflagged) << name + " backspace";
      }
      // The names and the gallon count as much.
      ClearChangedFlag();
      QTest::keyClicks(dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox), "x");
      (dialog_->SettingsChanged() ? flagged : unflagged) << "vehicle";
      ClearChangedFlag();
      QTest::keyClicks(dialog_->ControlAs<QLineEdit>(Settings::Control::CurrencyBox), "y");
      (dialog_->SettingsChanged() ? flagged : unflagged) << "currency";
      ClearChangedFlag();
      dialog_->ControlAs<DropDownList>(Settings::Control::GallonKindList)->setFocus();
      QTest::keyClick(dialog_->ControlAs<DropDownList>(Settings::Control::GallonKindList),
                      Qt::Key_Down);
      (dialog_->SettingsChanged() ? flagged : unflagged) << "gallons";
      dialog_->reject();
    });
    QCOMPARE(unflagged, QStringList());
    QCOMPARE(flagged.size(), 7 * 4 + 3);
    QCOMPARE(beeps_, 7 * 2);
  }

  // Down is sent to the closed list, as a user would change it without opening it. Setting the
  // index from code would not test the same thing.
  void theUnitAndCostListsSetTheFlagWhenPicked() {
    QList<bool> flags;
    RunSetup([&] {
      for (QComboBox* list :
           {static_cast<QComboBox*>(
                dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList)),
            static_cast<QComboBox*>(
                dialog_->ControlAs<DropDownList>(Settings::Control::Fuel1CostModeList)),
            static_cast<QComboBox*>(
                dialog_->ControlAs<DropDownList>(Settings::Control::Fuel2CostModeList))}) {
        ClearChangedFlag();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        flags << dialog_->SettingsChanged();
      }
      dialog_->reject();
    });
    QCOMPARE(flags, QList<bool>({true, true, true}));
  }

  // The limit works key by key. "9999.99" goes in without a beep; of "10000" the first four digits
  // are taken and the last zero is refused with one beep, which leaves "1000".
  void nineThousandNineHundredNinetyNinePointNineNineIsTheLimit() {
    QStringList texts;
    RunSetup([&] {
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::MaxCostBox), "9999.99");
      texts << dialog_->ControlAs<FilteredBox>(Settings::Control::MaxCostBox)->text()
            << QString::number(beeps_);
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::MaxCostBox), "10000");
      texts << dialog_->ControlAs<FilteredBox>(Settings::Control::MaxCostBox)->text()
            << QString::number(beeps_);
      dialog_->reject();
    });
    QCOMPARE(texts, QStringList({"9999.99", "0", "1000", "1"}));
  }

  void aSaveFailingAtAnyStepKeepsTheFileAndShowsAFileError_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("line1");
    // One step for each message the dialog can show; the core's table
    // (WriteSettingsFailureTest) fails every step of the save.
    QTest::newRow("create") << int(FileStep::CreateUnique) << "File Create Error";
    QTest::newRow("write") << int(FileStep::Write) << "File Write Error";
    QTest::newRow("close") << int(FileStep::Close) << "File Close Error";
  }

  // The edit is saved through Close, the file system fails at the given step, and the error
  // message comes after the question. The old file must be whole and without a leftover beside it,
  // yet the dialog closes.
  void aSaveFailingAtAnyStepKeepsTheFileAndShowsAFileError() {
    QFETCH(int, step);
    QFETCH(QString, line1);
    const Bytes before = ReadBytes(kFile);
    TestingSupport::FailingFileSystem fs(static_cast<FileStep>(step));
    // In force until the test returns. Being declared after `fs`, it is also taken down before it,
    // so the replaced file system is not used after its end.
    Runtime::ScopedFileSystem use(fs);
    RunSetup([this] {
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox), "70");
      FindButton(*dialog_, "Close")->click();
    });
    QCOMPARE(shown_, QStringList({Question(), Message(" File System.", line1.toUtf8().constData(),
                                                      "TovyV300.cfg")}));
    QCOMPARE(ReadBytes(kFile), before);
    QCOMPARE(TestingSupport::NamesIn(), std::vector<std::string>{"TovyV300.cfg"});
    // The settings in memory keep the new values; the main window shows them.
    QCOMPARE(Value(Record().TankSize1), 70.0L);
    QCOMPARE(main_window_->ControlAs<PanelLabel>(Trip::Control::TankLitresPanel)->text(),
             QString("70.00"));
  }

  // A save that reached the file is announced to screen readers, nothing
  // drawn; a check that fails, "No", or a failed write says nothing, and the
  // dialog's next showing does not repeat an earlier announcement.
  void aSaveThatReachesTheFileIsAnnounced() {
    // The notice is a widget of no size whose Show event stands for the announcement. Four saves
    // follow: refused by the check, answered "No", saved, and failed in writing. The counter may
    // move for the third alone, so it reads 0, 0, 1, 1.
    ScreenReaderNotice* notice = FindNotice(*dialog_);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(notice);
    QVERIFY(access != nullptr);
    QCOMPARE(access->role(), QAccessible::Notification);
    int said = 0;
    TestingSupport::EventCounter shows(notice, QEvent::Show, &said);
    QList<int> said_after;
    RunSetup([&] {
      // The stored minimum is 20, so a maximum of 10 fails the check before any question is asked.
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox),
               "10");  // below the minimum: refused
      FindButton(*dialog_, "Save")->click();
      said_after << said;
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox), "45");
      answers_ << "No";
      FindButton(*dialog_, "Save")->click();
      said_after << said;
      FindButton(*dialog_, "Save")->click();  // "Yes"
      said_after << said;
      QVERIFY(notice->isVisible());
      QCOMPARE(notice->accessibleName(), QString("Settings saved."));
      QCOMPARE(notice->size(), QSize(0, 0));
      // Made inside the steps, so that the save before it reaches the real file and the next
      // showing has the usual file system again.
      TestingSupport::FailingFileSystem fs(FileStep::Write);
      Runtime::ScopedFileSystem use(fs);
      FindButton(*dialog_, "Save")->click();
      said_after << said;
    });
    QCOMPARE(said_after, QList<int>({0, 0, 1, 1}));
    QCOMPARE(Value(RecordInFile().MaxMpg), 45.0L);
    // The count still stands at 1 and the notice is hidden: showing the dialog again must neither
    // repeat the announcement nor leave the old one up.
    RunSetup([&] { said_after << said << int(notice->isVisible()); });
    QCOMPARE(said_after.mid(4), QList<int>({1, 0}));
  }

  // The main window shows the new values as soon as RunSetup returns. The distance unit is checked
  // in the main window's own list, which has to follow the dialog's.
  void theMainWindowTakesTheSavedSettingsWhenTheDialogCloses() {
    RunSetup([this] {
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox), "60");
      TypeInto(dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox), "Van 2");
      TypeInto(dialog_->ControlAs<QLineEdit>(Settings::Control::CurrencyBox), "Euro");
      dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList)->setFocus();
      QTest::keyClick(dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList),
                      Qt::Key_Down);
      dialog_->close();  // the close box saves the changes first
    });
    QCOMPARE(shown_, QStringList{Question()});
    QCOMPARE(main_window_->ControlAs<PanelLabel>(Trip::Control::TankLitresPanel)->text(),
             QString("60.00"));
    QCOMPARE(main_window_->ControlAs<PanelLabel>(Trip::Control::VehicleNamePanel)->text(),
             QString("Van 2"));
    QCOMPARE(main_window_->ControlAs<PanelLabel>(Trip::Control::CurrencyPanel)->text(),
             QString("Euro"));
    QCOMPARE(main_window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList)->currentText(),
             QString("  Kilometres"));
    QCOMPARE(RecordInFile().VehicleName.Text(), std::string("Van 2"));
  }

  // A name box holds at most 12 characters as the settings file counts them,
  // composed (NFC): a letter typed as a base and a combining mark is one,
  // a character outside the BMP is one. Keys (one event per code point, the
  // way a keyboard sends a combining mark), then Home when asked, then a
  // paste at the cursor.
  void aNameBoxHoldsTwelveComposedCharacters_data() {
    // Each row gives keys, an optional Home, a paste and the text expected afterwards. A row may
    // leave out the keys or the paste, so the two ways into the box are tested apart and together.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("home");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    // Twelve base letters with a mark are 24 UTF-16 units and compose to 12 characters, so a limit
    // counted in units would stop halfway.
    const QString decomposed = QString("e\u0301").repeated(12);
    const QString composed = QString(QChar(0xE9)).repeated(12);
    // One character made of two UTF-16 units. Twelve of them are 24 units and must fit; a cut by
    // units could also split a pair.
    const QString grin = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("twelve e acute typed") << decomposed << false << "" << composed;
    QTest::newRow("a thirteenth e acute typed")
        << decomposed + "e\u0301" << false << "" << composed;
    QTest::newRow("a thirteenth letter typed") << "abcdefghijklm" << false << ""
                                               << "abcdefghijkl";
    // The box is full and the cursor stands at the start: the "z" is refused, and nothing is
    // pushed out at the end to make room.
    QTest::newRow("typed into a full box") << "abcdefghijkl" << true << "z"
                                           << "abcdefghijkl";
    QTest::newRow("twelve e acute pasted") << "" << false << decomposed << composed;
    QTest::newRow("a long paste is cut") << "" << false << "Peugeot 205 Diesel"
                                         << "Peugeot 205 ";
    // "Peugeot " is 8 characters and "Café" 4 once composed, exactly 12. Cutting before composing
    // would keep the "e" and lose its accent.
    QTest::newRow("the cut after composing") << "" << false << "Peugeot Cafe\u0301 Noir"
                                             << "Peugeot Caf\u00E9";
    // Ten characters are there, so two of the three pasted ones fit. The paste is cut, not the
    // text behind the cursor.
    QTest::newRow("a paste at the start keeps the rest") << "abcdefghij" << true << "xyz"
                                                         << "xyabcdefghij";
    QTest::newRow("a megabyte pasted")
        << "" << false << QString(1024 * 1024, 'x') << QString(12, 'x');
    QTest::newRow("thirteen outside the BMP")
        << "" << false << grin.repeated(13) << grin.repeated(12);
    // A single character that NFC replaces by another, so the text is composed even where its
    // length does not change.
    QTest::newRow("angstrom sign") << "" << false << "\u212B"
                                   << "\u00C5";
    // No composed form exists for this pair, so it stays as typed and counts as two characters.
    QTest::newRow("mark that composes with nothing") << "" << false << "q\u0301"
                                                     << "q\u0301";
  }
  void aNameBoxHoldsTwelveComposedCharacters() {
    QFETCH(QString, keys);
    QFETCH(bool, home);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QString texts;
    RunSetup([&] {
      for (QLineEdit* box : {dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox),
                             dialog_->ControlAs<QLineEdit>(Settings::Control::CurrencyBox)}) {
        TypeInto(box, "");
        // Split into code points and not UTF-16 units, so that a character outside the BMP would
        // arrive in one event.
        for (const char32_t c : keys.toUcs4()) {
          QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                              Qt::NoModifier);
        }
        if (home) QTest::keyClick(box, Qt::Key_Home);
        // Any selection would be replaced, but after the typing or Home there is only the cursor.
        box->insert(pasted);  // what a paste does
        texts += box->text() + "|";
      }
    });
    // Both name boxes must give the same result, hence the expected text twice.
    QCOMPARE(texts, shown + "|" + shown + "|");
  }

  // A name box at its limit beeps for each character it refuses, as an edit
  // box does, and its description says the limit; the number boxes'
  // descriptions stay their hints.
  void aNameBoxAtItsLimitBeepsAndSaysSo() {
    QStringList texts;
    QList<int> beeps;
    RunSetup([&] {
      for (QLineEdit* box : {dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox),
                             dialog_->ControlAs<QLineEdit>(Settings::Control::CurrencyBox)}) {
        TypeInto(box, "");
        // Cleared after TypeInto, so that only the letters typed next are counted: 17 characters,
        // 12 kept, 5 refused.
        beeps_ = 0;
        QTest::keyClicks(box, "Skoda Octavia LPG");
        texts << box->text();
        beeps << beeps_;
      }
    });
    QCOMPARE(texts, (QStringList{"Skoda Octavi", "Skoda Octavi"}));
    QCOMPARE(beeps, (QList<int>{5, 5}));  // "a LPG"
    // Reads the description as a screen reader gets it; the limit follows the hint for the two
    // names and is absent for a number box.
    const auto described = [this](Settings::Control id) {
      return QAccessible::queryAccessibleInterface(dialog_->ControlAs<QWidget>(id))
          ->text(QAccessible::Description);
    };
    QCOMPARE(described(Settings::Control::VehicleNameBox),
             QString("Vehicle Number. At most 12 characters."));
    QCOMPARE(described(Settings::Control::CurrencyBox),
             QString("Metric Currency. At most 12 characters."));
    QCOMPARE(described(Settings::Control::MaxMpgBox), QString("Maximum MPG Warning"));
  }

  // A paste into a number box is judged whole, as the dialog's key filter
  // judges a number: within 9999.99, digits and one point.
  void aPasteIntoANumberBoxIsJudgedWhole() {
    // One paste: the text on the clipboard, what the box holds afterwards, and the beeps expected.
    struct Case {
      const char* pasted;
      const char* held;
      int beeps;
    };
    QStringList held;
    QList<int> beeps;
    RunSetup([&] {
      auto* box = dialog_->ControlAs<QLineEdit>(Settings::Control::MaxMpgBox);
      // "12345" exceeds 9999.99 and is refused whole: the old 40.00 stays and one beep comes, not
      // one for each character. Digits inside "x1,5abc" are not picked out either. Spaces round a
      // number are dropped, so " 45.5 " goes in as "45.5".
      for (const Case c : {Case{"12345", "40.00", 1}, Case{"x1,5abc", "40.00", 1},
                           Case{" 45.5 ", "45.5", 0}, Case{"9999.99", "9999.99", 0}}) {
        box->setFocus();
        box->setText("40.00");
        // Everything is selected, so an accepted paste replaces the 40.00, and a refused one must
        // leave it.
        box->selectAll();
        QGuiApplication::clipboard()->setText(c.pasted);
        beeps_ = 0;
        // The platform's own first shortcut for Paste, so the test does not depend on which keys
        // that is.
        const QKeyCombination paste = QKeySequence::keyBindings(QKeySequence::Paste).value(0)[0];
        QTest::keyClick(box, paste.key(), paste.keyboardModifiers());
        held << box->text();
        beeps << beeps_;
        QCOMPARE(held.last(), QString(c.held));
        QCOMPARE(beeps.last(), c.beeps);
      }
    });
    // A failed check above leaves the lambda early; the count makes sure that all four cases ran.
    QCOMPARE(held.size(), 4);
  }

  // Twelve "é" typed as decomposed pairs are saved as twelve bytes E9.
  void twelveDecomposedLettersAreSavedAsTwelveBytes() {
    RunSetup([this] {
      TypeInto(dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox), "");
      // Each letter arrives as two key events, "e" and then the mark, which has to join the letter
      // already in the box. If the pair counted as two, the box would be full after six letters.
      for (int i = 0; i < 12; ++i) {
        QTest::sendKeyEvent(QTest::Click,
                            dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox),
                            Qt::Key_E, "e", Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click,
                            dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox),
                            Qt::Key_unknown, "\u0301", Qt::NoModifier);
      }
      FindButton(*dialog_, "Save")->click();
    });
    // The length byte counts characters, and each "é" takes a single byte in the file, so twelve
    // fill the field completely.
    const Settings::Name12 saved = RecordInFile().VehicleName;
    QCOMPARE(int(saved.Length), 12);
    QCOMPARE(QByteArray(saved.Chars.data(), 12), QByteArray(12, '\xE9'));
    QCOMPARE(main_window_->ControlAs<PanelLabel>(Trip::Control::VehicleNamePanel)->text(),
             QString(QChar(0xE9)).repeated(12));
  }

  void closingWithAFailingCheckReportsOnceAndCloses_data() {
    QTest::addColumn<bool>("by_close_box");
    QTest::newRow("Close button") << false;
    QTest::newRow("close box") << true;
  }

  // Unlike Save, which keeps the dialog open on a failed check, closing reports the fault once and
  // then closes. The save question is not asked, and the edit does not reach the file.
  void closingWithAFailingCheckReportsOnceAndCloses() {
    QFETCH(bool, by_close_box);
    const Bytes before = ReadBytes(kFile);
    RunSetup([&] {
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox), "3");
      if (by_close_box) {
        dialog_->close();
      } else {
        FindButton(*dialog_, "Close")->click();
      }
    });
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(shown_, QStringList{Message(" Information.", "Tank Size 1 must be 5.00 to 999.99",
                                         "Tnput Data may be out of range.")});
    QCOMPARE(ReadBytes(kFile), before);
  }

  // Return in a box does not press Save, and Escape does not reject the dialog, even with an
  // unsaved edit. Return on the focused Save button does press it, which the single question in
  // shown_ proves.
  void enterAndEscapeCloseNothingAndEnterPressesAFocusedButton() {
    bool still_open = false;
    RunSetup([&] {
      TypeInto(dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox), "Van");
      QTest::keyClick(dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox),
                      Qt::Key_Return);
      QTest::keyClick(dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox),
                      Qt::Key_Escape);
      QTest::keyClick(dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox),
                      Qt::Key_Escape);
      // No message so far either, so the keys did not close or save anything and did not start a
      // question.
      still_open = dialog_->isVisible() && shown_.isEmpty();
      answers_ << "No";
      FindButton(*dialog_, "Save")->setFocus();
      QTest::keyClick(FindButton(*dialog_, "Save"), Qt::Key_Return);
      dialog_->reject();
    });
    QVERIFY(still_open);
    QCOMPARE(shown_, QStringList{Question()});
  }

  // The separators are changed after the program has started and before the dialog is shown, so
  // the boxes must take them up when they are filled.
  void aCommaLocaleShowsTypesAndSavesTheSameValues() {
    Runtime::FormatSettings().DecimalSeparator = ",";
    Runtime::FormatSettings().ThousandSeparator = ".";
    Record().MaxCost = Runtime::Real48(1234.5L);
    // One third is shown as "0,33". Saving without an edit must keep the stored fraction and not
    // the two decimals on display.
    Record().TankSize2 = Runtime::Real48(1.0L / 3);
    // A copy taken before the dialog runs; Record() itself is a reference and would change along
    // with the settings.
    const Settings::SettingsRecord shown_record = Record();
    QStringList texts;
    RunSetup([&] {
      texts << dialog_->ControlAs<FilteredBox>(Settings::Control::MaxCostBox)->text()
            << dialog_->ControlAs<FilteredBox>(Settings::Control::Tank2SizeBox)->text();
      FindButton(*dialog_, "Save")->click();  // without an edit: the same record
      // The comparison goes into the list as "1" or "0", because a check placed here would leave
      // only the lambda.
      texts << QString::number(ReadBytes(kFile) == BytesOf(shown_record));
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox),
               "45.5");  // the point key types the locale's comma
      texts << dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox)->text();
      FindButton(*dialog_, "Close")->click();
    });
    QCOMPARE(texts, QStringList({"1.234,50", "0,33", "1", "45,5"}));
    QCOMPARE(Value(RecordInFile().MaxMpg), 45.5L);
    QCOMPARE(Value(RecordInFile().MaxCost), Value(Runtime::Real48(1234.5L)));
    QCOMPARE(Value(RecordInFile().TankSize2), Value(Runtime::Real48(1.0L / 3)));
  }

  // 1e39 is beyond the largest Real48, about 1.7e38. setText gets it past the key filter, which
  // would refuse it. The fault goes to the error presenter and so to reports_, and the stored
  // price stays as it was.
  void aNumberTooLargeIsReportedAndTheDialogStaysOpen() {
    bool open = false;
    RunSetup([&] {
      dialog_->ControlAs<FilteredBox>(Settings::Control::PumpPriceBox)->setText("1e39");  // pasted
      FindButton(*dialog_, "Save")->click();
      open = dialog_->isVisible();
      dialog_->reject();
    });
    QVERIFY(open);
    QCOMPARE(reports_, QStringList{"Tovycalc|Floating point overflow."});
    QCOMPARE(Value(Record().PumpPrice), 1.5L);
  }

  // Both desktop calls are replaced by recorders, so no viewer starts. Help has to ask once
  // whether the document can be shown and then open it once, by absolute path.
  void helpAsksTheDesktopForTheDocumentInTheCurrentFolder() {
    QStringList opened;
    QStringList viewer_asked;
    SetDocumentOpener([&](const QString& path) { opened << path; });
    SetDocumentViewerCheck([&](const QString& path) {
      viewer_asked << path;
      return true;
    });
    // An empty file is enough: the replaced handlers look at the path and not at the contents.
    QFile document("Tovyhelp.chm");
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.close();
    RunSetup([this] {
      FindButton(*dialog_, "Help")->click();
      FindButton(*dialog_, "Close")->click();
    });
    SetDocumentViewerCheck({});
    const QString path = QDir::currentPath() + "/Tovyhelp.chm";
    QCOMPARE(opened, QStringList{path});
    QCOMPARE(viewer_asked, QStringList{path});
    QVERIFY(QDir::isAbsolutePath(opened.value(0)));
    QCOMPARE(shown_, QStringList());
  }

  // The folder is new for each test, so there is no help document in it. The message comes instead
  // of a call to the opener.
  void helpWithoutTheDocumentSaysSoAndOpensNothing() {
    QStringList opened;
    SetDocumentOpener([&](const QString& path) { opened << path; });
    RunSetup([this] {
      FindButton(*dialog_, "Help")->click();
      FindButton(*dialog_, "Close")->click();
    });
    QCOMPARE(opened, QStringList());
    QCOMPARE(shown_,
             QStringList{Message(" Information.", "No help file Tovyhelp.chm in this folder.",
                                 "Start Odrey from the menu or copy it here.")});
  }

  // The document is there this time, but the viewer check says no, so the message is about the
  // viewer and the opener is not called.
  void helpWithoutAViewerSaysSoAndOpensNothing() {
    QStringList opened;
    SetDocumentOpener([&](const QString& path) { opened << path; });
    SetDocumentViewerCheck([](const QString&) { return false; });
    QFile document("Tovyhelp.chm");
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.close();
    RunSetup([this] {
      FindButton(*dialog_, "Help")->click();
      FindButton(*dialog_, "Close")->click();
    });
    SetDocumentViewerCheck({});
    QCOMPARE(opened, QStringList());
    QCOMPARE(shown_, QStringList{Message(" Information.", "No viewer for CHM help files installed.",
                                         "Install one: sudo apt install xchm")});
  }

  // The folder the program runs in is removed while it runs: the location
  // line says so, and Help names the folder and opens nothing ("/Tovyhelp.chm"
  // least of all).
  void locationAndHelpWhenTheFolderWasRemoved() {
    QStringList opened;
    QStringList viewer_asked;
    SetDocumentOpener([&](const QString& path) { opened << path; });
    SetDocumentViewerCheck([&](const QString& path) {
      viewer_asked << path;
      return true;
    });
    // The folder is made within the test's own, entered and then removed, which leaves the process
    // with a current folder that no longer exists.
    const std::filesystem::path gone = folder_->path() / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    QString location;
    RunSetup([&] {
      location = dialog_->ControlAs<PanelLabel>(Settings::Control::SettingsPathPanel)->text();
      FindButton(*dialog_, "Help")->click();
      FindButton(*dialog_, "Close")->click();
    });
    // Back to an existing folder before the checks: a failing one leaves the function, and the
    // next test would start in the removed folder.
    std::filesystem::current_path(folder_->path());
    SetDocumentViewerCheck({});
    QCOMPARE(location, QString("(the program's folder was removed)"));
    QCOMPARE(opened, QStringList());
    // The viewer is not asked about either: with no folder there is no path to ask about.
    QCOMPARE(viewer_asked, QStringList());
    QCOMPARE(shown_, QStringList{Message(" Information.", "The folder Odrey runs in was removed.",
                                         "Start Odrey again from the menu.")});
  }

  // The ways a press reaches a button behind a modal dialog without the
  // mouse: a screen reader's or test tool's press over the accessibility
  // bus, click() called on it, a mouse press and release sent to it.
  void pressWays_data() {
    // The names are read by Press, which treats anything but the first two as the mouse way.
    QTest::addColumn<QString>("way");
    QTest::newRow("accessible press") << "accessible press";
    QTest::newRow("click()") << "click()";
    QTest::newRow("mouse events sent") << "mouse events sent";
  }

  // Kilometres picked and Save pressed; while the question is up the main
  // window's Setup is pressed behind it. Setup does nothing: the dialog is
  // not filled again from the settings (which would put Miles back), and
  // the Yes saves Kilometres.
  void setupPressedBehindTheSaveQuestionKeepsTheEdits_data() { pressWays_data(); }
  void setupPressedBehindTheSaveQuestionKeepsTheEdits() {
    QFETCH(QString, way);
    // Qt gives this warning when a dialog's exec() is entered a second time. Here it fails the
    // test, even if everything else looks right.
    QTest::failOnWarning(QRegularExpression("Recursive call"));
    // The timer would answer the question at once, before Setup could be pressed behind it.
    answerer_->stop();  // the question is answered below, after the press
    QString unit_when_answered;
    bool changed_when_answered = false;
    QWidget* modal_when_answered = nullptr;
    RunSetup([&] {
      dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList)->setFocus();
      QTest::keyClick(dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList),
                      Qt::Key_Down);  // Kilometres
      // Registered while the settings dialog is already up, so it catches the next modal, which is
      // the question that Save raises below.
      WhenModalShows([&](QWidget* question) {
        Press(way, FindButton(*main_window_, "Setup"));
        // Read while the question is still up. After the "Yes" a refilled list could no longer be
        // told from one that was kept.
        unit_when_answered =
            dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList)->currentText();
        changed_when_answered = dialog_->SettingsChanged();
        modal_when_answered = QApplication::activeModalWidget();
        FindButton(*question, "Yes")->click();
      });
      FindButton(*dialog_, "Save")->click();
      // No question may come here: the edits are saved, and with the timer stopped nobody would
      // answer it.
      FindButton(*dialog_, "Close")->click();
    });
    QCOMPARE(unit_when_answered, QString("  Kilometres"));
    QVERIFY(changed_when_answered);
    // The message dialog was still the top modal after the press, so Setup brought up nothing over
    // it.
    QCOMPARE(modal_when_answered, static_cast<QWidget*>(&program_->MessageDialog()));
    QCOMPARE(RecordInFile().DistanceUnit, 1);
    QCOMPARE(Record().DistanceUnit, 1);
    QCOMPARE(main_window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList)->currentText(),
             QString("  Kilometres"));
  }

  // Apply behind the settings dialog works nothing out and says nothing.
  void applyPressedBehindTheDialogDoesNothing_data() { pressWays_data(); }
  void applyPressedBehindTheDialogDoesNothing() {
    QFETCH(QString, way);
    // A complete trip, set from code, so that Apply would have something to work out if the press
    // got through.
    main_window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->setText("300");
    main_window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox)->setText("40");
    main_window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox)->setText("60");
    const QString before =
        main_window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->text();
    // Tells whether the button went down at all, which the unchanged result alone would not show.
    QSignalSpy pressed(FindButton(*main_window_, "Apply"), &QAbstractButton::pressed);
    RunSetup([&] {
      Press(way, FindButton(*main_window_, "Apply"));
      dialog_->reject();
    });
    QCOMPARE(main_window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->text(),
             before);
    QCOMPARE(shown_, QStringList());
    // Not even shown pressed, but by click(), which presses before it asks
    // anything of the button.
    if (way != "click()") QCOMPARE(pressed.count(), 0);
    // The same press with no dialog up works the trip out.
    Press(way, FindButton(*main_window_, "Apply"));
    // The counter-case: with the same input and the same way of pressing the result does change,
    // so it was the dialog that held it back before.
    QVERIFY(main_window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->text() !=
            before);
  }

  // A main window's box behind the settings dialog takes no text and no
  // focus by any way round the mouse: the accessibility bus's text set,
  // edits and focus request, or keys sent to it.
  void aBoxBehindTheDialogTakesNoTextOrFocus_data() {
    // What each way makes of the "12": 9 put in front gives "912", the first character deleted
    // leaves "2", and a 5 typed at the end gives "125". A focus request leaves the text alone and
    // is judged by the focus.
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("expected");  // the box's text once the way works
    QTest::newRow("value set") << "value set"
                               << "77";
    QTest::newRow("text replaced") << "text replaced"
                                   << "88";
    QTest::newRow("text inserted") << "text inserted"
                                   << "912";
    QTest::newRow("text deleted") << "text deleted"
                                  << "2";
    QTest::newRow("keys sent") << "keys sent"
                               << "125";
    QTest::newRow("focus request") << "focus request"
                                   << "12";
  }

  void aBoxBehindTheDialogTakesNoTextOrFocus() {
    QFETCH(QString, way);
    QFETCH(QString, expected);
    FilteredBox* box = main_window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox);
    box->setText("12");
    QWidget* focus_before = main_window_->focusWidget();
    // If the box had the focus from the start, the focus check behind the dialog could not show
    // anything.
    QVERIFY(focus_before != box);
    QString text_behind;
    QWidget* focus_behind = nullptr;
    RunSetup([&] {
      ActOnBox(way, box);
      text_behind = box->text();
      // A window remembers its focused child while another window is active, so a focus request
      // that got through would show here.
      focus_behind = main_window_->focusWidget();
      dialog_->reject();
    });
    QCOMPARE(text_behind, QString("12"));
    QCOMPARE(focus_behind, focus_before);
    // With no dialog up the same way reaches the box.
    ActOnBox(way, box);
    QCOMPARE(box->text(), expected);
    if (way == "focus request") QCOMPARE(main_window_->focusWidget(), static_cast<QWidget*>(box));
  }

  // Setup's handler reached while the dialog is up (the way a second press
  // came in before) leaves the dialog as the user has it; Qt's
  // "Recursive call detected" never comes.
  void setupWhileTheDialogIsUpLeavesItAsItIs() {
    // The same guard as above: entering the dialog's exec() again would bring this warning.
    QTest::failOnWarning(QRegularExpression("Recursive call"));
    QString unit_after;
    bool changed_after = false;
    RunSetup([&] {
      dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList)->setFocus();
      QTest::keyClick(dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList),
                      Qt::Key_Down);  // Kilometres
      // Calls the handler by name, past the button and whatever keeps it from being pressed. It
      // runs in this thread and has returned when the next line reads the list.
      QMetaObject::invokeMethod(main_window_, "SetupClicked");
      unit_after =
          dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList)->currentText();
      changed_after = dialog_->SettingsChanged();
      dialog_->reject();
    });
    QCOMPARE(unit_after, QString("  Kilometres"));
    QVERIFY(changed_after);
  }

  // A second message while the Save question is up is refused: the
  // question stays as it is, and the refused question answers "No".
  void aMessageWhileTheQuestionIsUpIsRefused() {
    QTest::failOnWarning(QRegularExpression("Recursive call"));
    // The question has to stay up while the second one is asked, so the timer must not answer it.
    answerer_->stop();
    QString lines_after;
    // Starts as Yes, so that the No checked at the end can only come from the refused call.
    UserMessages::Answer refused = UserMessages::Answer::Yes;
    RunSetup([&] {
      TypeInto(dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox), "70");
      WhenModalShows([&](QWidget*) {
        MessageDialog& form = program_->MessageDialog();
        // Returns without showing anything. If it waited for an answer of its own, the steps would
        // hang here.
        refused =
            program_->messages.Ask("Overwrite ?.", UserMessages::QuestionLine::ConfirmYesOrNo);
        // Taken after the refusal, so it would show the texts of the second message if they had
        // replaced the first.
        lines_after = form.FirstLine() + "|" + form.SecondLine();
        FindButton(form, "Yes")->click();
      });
      FindButton(*dialog_, "Save")->click();
      FindButton(*dialog_, "Close")->click();
    });
    QCOMPARE(lines_after, QString("Do you want to Save changes ?.|Confirm Yes or No."));
    QCOMPARE(refused, UserMessages::Answer::No);
    // The "Yes" clicked afterwards still belongs to the first question, and the save goes through.
    QCOMPARE(Value(RecordInFile().TankSize1), 70.0L);
  }

 private:
  // Presses `button` the way named (pressWays_data) and lets an animated
  // press finish.
  static void Press(const QString& way, ColorButton* button) {
    // Looks for the press action before using it, so that a button without one fails here and is
    // not mistaken for a press that was held back.
    if (way == "accessible press") {
      QAccessibleInterface* access = QAccessible::queryAccessibleInterface(button);
      QVERIFY(access != nullptr && access->actionInterface() != nullptr);
      QVERIFY(access->actionInterface()->actionNames().contains(
          QAccessibleActionInterface::pressAction()));
      access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      // The action may show the button down for a moment and release it later; the wait keeps that
      // release from falling into the next step.
      QTRY_VERIFY(!button->isDown());
    } else if (way == "click()") {
      button->click();
    } else {
      const QPointF centre = QRectF(button->rect()).center();
      for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The last button argument is the state after the event: the left button is down after the
        // press, and none after the release.
        QMouseEvent event(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(button, &event);
      }
    }
  }

  // Acts on a box holding "12" the way named (aBoxBehindTheDialogTakesNoTextOrFocus).
  static void ActOnBox(const QString& way, FilteredBox* box) {
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(box);
    QVERIFY(access != nullptr);
    if (way == "value set") {
      access->setText(QAccessible::Value, "77");
    } else if (way == "text replaced") {
      // Offsets 0 to 2 cover the whole "12".
      access->editableTextInterface()->replaceText(0, 2, "88");
    } else if (way == "text inserted") {
      access->editableTextInterface()->insertText(0, "9");
    } else if (way == "text deleted") {
      access->editableTextInterface()->deleteText(0, 1);
    } else if (way == "keys sent") {
      QTest::keyClicks(box, "5");
    } else {
      // Checks that the box offers the action, then asks for it, as an assistive tool would.
      QVERIFY(access->actionInterface()->actionNames().contains(
          QAccessibleActionInterface::setFocusAction()));
      access->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    }
  }

  // The seven number boxes, without the names. The order matters: expected texts in several tests
  // are written in it.
  QList<FilteredBox*> Boxes() const {
    return {dialog_->ControlAs<FilteredBox>(Settings::Control::Tank1SizeBox),
            dialog_->ControlAs<FilteredBox>(Settings::Control::Tank2SizeBox),
            dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox),
            dialog_->ControlAs<FilteredBox>(Settings::Control::MinMpgBox),
            dialog_->ControlAs<FilteredBox>(Settings::Control::MaxCostBox),
            dialog_->ControlAs<FilteredBox>(Settings::Control::MinCostBox),
            dialog_->ControlAs<FilteredBox>(Settings::Control::PumpPriceBox)};
  }
  // The number boxes followed by the two names, nine in all, as plain line edits, since the names
  // are fetched as QLineEdit.
  QList<QLineEdit*> AllBoxes() const {
    QList<QLineEdit*> boxes;
    for (FilteredBox* box : Boxes()) boxes << box;
    return boxes << dialog_->ControlAs<QLineEdit>(Settings::Control::VehicleNameBox)
                 << dialog_->ControlAs<QLineEdit>(Settings::Control::CurrencyBox);
  }
  // The order the default texts are compared in: distance, gallon, then the two cost modes.
  QList<QComboBox*> Lists() const {
    return {dialog_->ControlAs<DropDownList>(Settings::Control::DistanceUnitList),
            dialog_->ControlAs<DropDownList>(Settings::Control::GallonKindList),
            dialog_->ControlAs<DropDownList>(Settings::Control::Fuel1CostModeList),
            dialog_->ControlAs<DropDownList>(Settings::Control::Fuel2CostModeList)};
  }

  // Clears a box as a person would (End, then Backspace) and types the text.
  static void TypeInto(QLineEdit* box, const QString& text) {
    // Works through key events, so the box's filter sees each character and may refuse some; the
    // box can end up with less than `text`. End drops the selection that taking the focus made,
    // and Backspace then removes one character at a time.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    while (!box->text().isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }

  // Setup as the main window runs it; `act` runs once the dialog is up. A
  // dialog that `act` leaves open is hidden without closing steps. Setup
  // shows the main window's one settings dialog every time.
  void RunSetup(const std::function<void()>& act) {
    // Setup's click blocks until the dialog closes, so the steps are registered before it and run
    // inside the dialog's own event loop. Whatever `act` leaves open is rejected, or the click
    // would not return.
    QWidget* shown = nullptr;
    WhenModalShows([&](QWidget* modal) {
      shown = modal;
      act();
      if (dialog_->isVisible()) dialog_->reject();
    });
    FindButton(*main_window_, "Setup")->click();
    // Also fails when no dialog came up at all, since `shown` is then still null and `act` has not
    // run.
    QCOMPARE(shown, static_cast<QWidget*>(dialog_));
    QCOMPARE(main_window_->SettingsDialogIfMade(), dialog_);
  }

  // Dates the settings file an hour back, so that any rewrite shows.
  std::filesystem::file_time_type AgeSettingsFile() {
    const auto aged = std::filesystem::last_write_time(kFile) - std::chrono::hours(1);
    // Returns the time it set, so a test can compare for equality without asking how fine the file
    // system's clock is.
    std::filesystem::last_write_time(kFile, aged);
    return aged;
  }

  // Answers every message: questions from answers_ (else "Yes"), others OK.
  void StartAnswering() {
    // Has no parent; cleanup() stops and deletes it. A timer is used because it also fires inside
    // the event loop of a message that blocks the test's steps.
    answerer_ = new QTimer;
    answerer_->setInterval(1);
    connect(answerer_, &QTimer::timeout, [this] {
      // DialogIfMade, so that looking for a message does not itself create the message dialog.
      // Nothing is done unless that dialog is visible and the top modal, which keeps the timer off
      // the settings dialog.
      MessageDialog* const form = program_ ? program_->message_dialog.DialogIfMade() : nullptr;
      if (form == nullptr || !form->isVisible() || QApplication::activeModalWidget() != form) {
        return;
      }
      // Recorded before the click, while the dialog still shows this message.
      shown_ << QString("%1|%2|%3").arg(form->windowTitle(), form->FirstLine(), form->SecondLine());
      // A visible Yes marks a question; an information or error message has OK alone.
      if (FindButton(*form, "Yes")->isVisible()) {
        // Answers are used up in order, one for each question. Once the list is empty each further
        // question gets "Yes".
        const QString answer = answers_.isEmpty() ? QString("Yes") : answers_.takeFirst();
        (answer == "No" ? FindButton(*form, "No") : FindButton(*form, "Yes"))->click();
      } else {
        FindButton(*form, "OK")->click();
      }
    });
    answerer_->start();
  }

  // A reference to the settings in memory: a test that assigns through it changes what the dialog
  // shows next, but not the file.
  Settings::SettingsRecord& Record() { return program_->settings.Record(); }

  // Clears the dialog's changed flag, as each showing does, and puts back
  // what the boxes and lists held then, unseen by the dialog, which would
  // count a box's text put back as a change.
  void ClearChangedFlag() {
    // Kept first, because PrepareToShow fills the boxes and lists again from the stored settings
    // while it clears the flag.
    QStringList texts;
    for (QLineEdit* box : AllBoxes()) texts << box->text();
    QList<int> picked;
    for (QComboBox* list : Lists()) picked << list->currentIndex();
    dialog_->PrepareToShow();
    for (QLineEdit* box : AllBoxes()) {
      const QSignalBlocker unseen(box);
      // Taken out in the order they were put in, since AllBoxes() lists the boxes the same way
      // both times.
      box->setText(texts.takeFirst());
    }
    for (QComboBox* list : Lists()) list->setCurrentIndex(picked.takeFirst());
  }

  int beeps_ = 0;
  // Errors handed to the application's presenter, as "title|text"; kept apart from shown_, which
  // has the messages of the message dialog.
  QStringList reports_;
  // Each message answered by the timer, in order of appearance. Tests that stop the timer and
  // answer themselves leave nothing here.
  QStringList shown_;
  // Answers still to be given to questions, filled by a test beforehand; a word other than "No"
  // counts as "Yes".
  QStringList answers_;
  QTimer* answerer_ = nullptr;
  // Before program_, so that the program is destroyed first if cleanup() has not already done it.
  std::unique_ptr<TempFolder> folder_;
  std::unique_ptr<TestingSupport::ProgramUnderTest> program_;
  // Borrowed from program_, set again in init() and cleared in cleanup() before the program goes.
  MainWindow* main_window_ = nullptr;
  SettingsDialog* dialog_ = nullptr;
};

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
