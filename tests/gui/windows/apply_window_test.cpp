// Apply and the key filter through the real main window, offscreen: keys
// typed into the boxes, Apply clicked, dialogs answered, results announced.
#include <QAccessible>
#include <QClipboard>
#include <QtTest>

#include "core/desktop/beep.h"
#include "core/text/format_settings.h"
#include "gui/app/application.h"
#include "gui/app/desktop_services.h"
#include "gui/app/fonts.h"
#include "gui/windows/main_window.h"
#include "gui/windows/message_dialog.h"
#include "gui/windows/settings_dialog.h"
#include "support/event_counter.h"
#include "support/modal.h"
#include "support/program_fixture.h"
#include "support/temp_folder.h"
#include "support/window_parts.h"
#include "support/worked_trips.h"

using TestingSupport::ControlsAs;
using TestingSupport::EventCounter;
using TestingSupport::FindButton;
using TestingSupport::FindNotice;

using TestingSupport::ProgramUnderTest;
using TestingSupport::TempFolder;
using TestingSupport::WhenModalShows;

// Drives the main window with real key and mouse events and checks what a user would meet: panel
// texts, focus, beeps, messages, error reports, the clipboard and the screen reader notice. A
// fresh program is built for every test and data row, while the beep handler, installed once,
// outlives them all. Handlers write into the beep, report and message members, and the tests
// compare those after acting. A dialog runs its own event loop inside the click that opens it, so
// its answer has to be armed before the click and any answer left over cancelled afterwards.
class ApplyWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, before the first test. The beep handler captures this object rather than a program,
  // so it stays valid while programs come and go.
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    InstallDesktopClipboard();
    Runtime::SetBeepHandler([this](unsigned) { ++beeps_; });
  }

  // Runs before each test and each data row. The format settings are global and one test changes
  // them to a comma locale, so they are reset before the program is built.
  void init() {
    folder_ = std::make_unique<TempFolder>();
    Runtime::FormatSettings() = {};
    program_ = std::make_unique<ProgramUnderTest>();
    // Set before the main window starts, so that errors raised during start-up are collected too.
    // Title and text are joined with a bar to let one string compare both.
    program_->application.SetErrorPresenter(
        [this](const QString& title, const QString& text) { reports_ << title + "|" + text; });
    window_ = &program_->StartMainWindow();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // Cleared last, once the window is active, so that nothing recorded during start-up counts
    // against the test.
    beeps_ = 0;
    reports_.clear();
    messages_.clear();
  }

  // Also runs after a failed check has returned early from a test, so an answer that the test
  // never reached the point of cancelling is dropped here. That comes first because the pending
  // handler uses program_. The program then goes before the folder, in the reverse order of
  // init().
  void cleanup() {
    TestingSupport::CancelModalAnswers();
    window_ = nullptr;
    program_.reset();
    folder_.reset();
  }

  // Turns each shared worked trip into a row. The typed texts follow the order of Boxes(), and the
  // three list indexes are distance unit, fuel 1 cost mode and fuel 2 cost mode.
  void workedExamples_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QList<int>>("lists");
    QTest::addColumn<QByteArray>("settings");  // "us" and "tank2", blank-separated
    QTest::addColumn<QStringList>(
        "panels");  // TotalCostPanel, SavingPanel, MilesPerGallonPanel .. TankLitresPanel
    for (const TestingSupport::WorkedTrip& trip : TestingSupport::kWorkedTrips) {
      QStringList typed, panels;
      for (const char* text : trip.typed) typed << QString::fromUtf8(text);
      for (const char* text : trip.panels) panels << QString::fromUtf8(text);
      QByteArrayList settings;
      if (trip.us_gallons) settings << "us";
      if (trip.second_tank) settings << "tank2";
      QTest::newRow(trip.name) << typed << QList<int>{trip.lists[0], trip.lists[1], trip.lists[2]}
                               << settings.join(' ') << panels;
    }
  }

  void workedExamples() {
    QFETCH(QStringList, typed);
    QFETCH(QList<int>, lists);
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, panels);
    // With neither option set the split gives a single empty entry, which matches neither name, so
    // the record keeps its defaults.
    const QByteArrayList options = settings.split(' ');
    if (options.contains("us")) program_->settings.Record().GallonKind = 1;
    if (options.contains("tank2")) program_->settings.Record().TankSize2 = Runtime::Real48(60.0L);
    // The record was changed behind the window's back, so the window is told to take up the
    // settings before anything is typed.
    window_->ShowSettings();

    const QList<FilteredBox*> boxes = Boxes();
    // Indexes typed by box position, so a row has to hold at least five texts.
    for (int i = 0; i < boxes.size(); ++i) TypeInto(boxes[i], typed[i]);
    window_->ControlAs<DropDownList>(Trip::Control::DistanceUnitList)->setCurrentIndex(lists[0]);
    window_->ControlAs<DropDownList>(Trip::Control::Fuel1CostModeList)->setCurrentIndex(lists[1]);
    window_->ControlAs<DropDownList>(Trip::Control::Fuel2CostModeList)->setCurrentIndex(lists[2]);
    ClickApply();

    // The order here has to match the "panels" column, since the texts are compared by position.
    const QList<PanelLabel*> shown = ControlsAs<PanelLabel>(
        *window_, {Trip::Control::TotalCostPanel, Trip::Control::SavingPanel,
                   Trip::Control::MilesPerGallonPanel, Trip::Control::MilesPerLitrePanel,
                   Trip::Control::KmPerLitrePanel, Trip::Control::CostPer100MilesPanel,
                   Trip::Control::CostPer100KmPanel, Trip::Control::MilesPerTankPanel,
                   Trip::Control::KmPerTankPanel, Trip::Control::TankLitresPanel});
    QStringList got;
    for (QLabel* panel : shown) got << panel->text();
    QCOMPARE(got, panels);
    // An empty list means that Apply ran through without a question or warning; ClickApply() would
    // have recorded and answered one.
    QCOMPARE(messages_, QStringList());
    QCOMPARE(beeps_, 0);
    QCOMPARE(window_->focusWidget(), window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox));
  }

  // Applies the same trip twice, with fuel but no cost. Escape declines the question and leaves
  // the figures alone; Return goes on to the calculation: 320 miles on 40 litres is 8 miles per
  // litre, and 8 x 4.546 litres to the gallon gives 36.37.
  void zeroCostQuestionAnsweredByKeys() {
    for (const auto& [typed, key] :
         {std::pair{"320 40 0 0 0", Qt::Key_Escape}, std::pair{"320 40 0 0 0", Qt::Key_Return}}) {
      const QStringList values = QString(typed).split(' ');
      for (int i = 0; i < 5; ++i) TypeInto(Boxes()[i], values[i]);
      // Puts a known figure in the panel for each pass, so that "0" after Escape shows that
      // nothing was written and "36.37" after Return cannot be left over.
      window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->setText("0");
      messages_.clear();
      // The key is copied into the lambda under its own name because a structured binding cannot
      // be captured directly in C++17. After Return, AnswerNext() keeps an answer armed until
      // cleanup() cancels it.
      WhenModalShows([this, key = key](QWidget* modal) {
        messages_ << program_->MessageDialog().FirstLine();
        QTest::keyClick(modal, key);
        if (key == Qt::Key_Return) AnswerNext();  // the cost warning that follows
      });
      // Clicked directly, because ClickApply() would arm Enter as the answer to the question,
      // whichever key this pass is about.
      QTest::mouseClick(FindButton(*window_, "Apply"), Qt::LeftButton);
      // value() gives an empty string when no message came, so the comparison fails cleanly where
      // indexing would go out of range.
      QCOMPARE(messages_.value(0), QString("Calculate with ZERO fuel cost ?."));
      if (key == Qt::Key_Escape) {
        QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->text(),
                 QString("0"));
        QCOMPARE(window_->focusWidget(),
                 window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox));
      } else {
        QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->text(),
                 QString("36.37"));
        QCOMPARE(messages_.value(1), QString("Fuel Cost is below Expected Range."));
      }
    }
  }

  // Fuel 1 has a cost but no litres, while fuel 2 is complete. Comparing the whole list also
  // proves that the check stops Apply there: no second message follows.
  void anInputCheckIsAnsweredWithEnterAndFocusesItsBox() {
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), "320");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox), "0");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox), "5");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel2LitresBox), "40");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox), "30");
    ClickApply();
    QCOMPARE(messages_, QStringList{"Zero - Fuel 1 Used - is not valid."});
    QCOMPARE(window_->focusWidget(),
             window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox));
  }

  // After Apply the focus is in the distance box with all its text
  // selected: the next trip typed at once replaces the distance.
  void aTripTypedAfterAMouseApplyReplacesTheDistance() {
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), "320");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox), "40");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox), "60");
    ClickApply();
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->text(),
             QString("36.37"));
    QCOMPARE(QApplication::focusWidget(),
             window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox));
    // Sent to whatever holds the focus, not to the box by name, as a person's typing would be.
    // Without the selection the digits would join the old ones instead of leaving just "200".
    QTest::keyClicks(QApplication::focusWidget(), "200");
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->text(), QString("200"));
    QCOMPARE(beeps_, 0);
  }

  // An input check's message answered, the focus goes to the box at fault
  // with its text selected, whether Apply was clicked or its key pressed.
  void theBoxAtFaultIsAllSelectedAfterItsMessage_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Apply clicked") << false;
    QTest::newRow("Alt+A in another box") << true;
  }

  // Uses "0.0" as the faulty entry so that the selected text can be told from a plain "0".
  void theBoxAtFaultIsAllSelectedAfterItsMessage() {
    QFETCH(bool, byKey);
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), "320");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox), "0.0");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox), "5");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel2LitresBox), "40");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox), "30");
    if (byKey) {
      messages_.clear();
      // The access key clicks the button a moment later, so the answer has to stay armed while the
      // wait below runs events. ClickApply() would not do, as it cancels straight after its click.
      AnswerNext();
      QTest::keyClick(window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox), Qt::Key_A,
                      Qt::AltModifier);
      QTRY_COMPARE(messages_, QStringList{"Zero - Fuel 1 Used - is not valid."});
      TestingSupport::CancelModalAnswers();
    } else {
      ClickApply();
      QCOMPARE(messages_, QStringList{"Zero - Fuel 1 Used - is not valid."});
    }
    // The focus moves only after the message has closed, which may be some events later, hence the
    // wait.
    QTRY_COMPARE(window_->focusWidget(),
                 window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox));
    // window_->focusWidget() is the focus the window remembers, even while inactive;
    // QApplication::focusWidget() names the box only when its window is active. Both are checked,
    // with the activation between them.
    ActivateAgain();
    QCOMPARE(QApplication::focusWidget(),
             window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox));
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox)->selectedText(),
             QString("0.0"));
    // Typing over the selection leaves "35"; with a bare caret at the end it would have been
    // "0.035".
    QTest::keyClicks(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox), "35");
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox)->text(), QString("35"));
  }

  // A message that sends the focus back to the box it came from leaves the
  // caret where it was, as the focus returning with its window does.
  void aMessageReturningTheFocusToItsBoxLeavesTheCaret() {
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), "320");
    // Caret between the 3 and the 2, a place that neither selecting all nor moving to the end
    // would produce.
    window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->setCursorPosition(1);
    messages_.clear();
    AnswerNext();
    // Alt+C presses Clip, which has nothing to copy because no Apply has run, so it shows a
    // message without changing any box.
    QTest::keyClick(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), Qt::Key_C,
                    Qt::AltModifier);
    QTRY_COMPARE(messages_, QStringList{"Nothing to COPY - Apply first."});
    TestingSupport::CancelModalAnswers();
    QTRY_COMPARE(window_->focusWidget(),
                 window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox));
    ActivateAgain();
    QCOMPARE(QApplication::focusWidget(),
             window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox));
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->selectedText(),
             QString());
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->cursorPosition(), 1);
    // The digit goes in at the caret and gives "3120". A selected text would have become "1", and
    // a caret at the end would have given "3201".
    QTest::keyClicks(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), "1");
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->text(), QString("3120"));
  }

  // Uses setText(), which does not pass through the key filter, to bring in texts that typing
  // could not. The two reports pile up because ClickApply() clears messages_ but not reports_.
  void platformErrorsAreReportedAndTheProgramGoesOn() {
    window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox)
        ->setText("abc");  // pasted with the mouse
    ClickApply();
    // The first box is made valid again before the second is spoilt, so that the overflow report
    // can only come from fuel 2.
    window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox)->setText("60");
    window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox)->setText("1e39");
    ClickApply();
    QCOMPARE(reports_, QStringList({"Tovycalc|'abc' is not a valid floating point value.",
                                    "Tovycalc|Floating point overflow."}));
    // With valid entries the same window still calculates, so neither error left it unusable.
    window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->setText("320");
    window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox)->setText("40");
    window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox)->setText("0");
    ClickApply();
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->text(),
             QString("36.37"));
  }

  void aPastedNulIsReportedWithTheWholeText() {
    // Pasted with the mouse (the context menu's Paste), past the key filter.
    QApplication::clipboard()->setText(QString("1.") + QChar(0) + "5");
    window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox)->clear();
    window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox)->paste();
    // Shows that the box kept all four characters, the NUL included. Otherwise the report below
    // would prove nothing about text after a NUL.
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox)->text().size(), 4);
    ClickApply();
    QCOMPARE(reports_, QStringList{"Tovycalc|'1.<NUL>5' is not a valid floating point value."});
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->text(),
             QString("0"));
  }

  // The box column is an index into Boxes(), and the beeps column counts the refused keys. The
  // rows put the limit at 99999.99: a key is refused when the text with it would exceed that.
  void keysIntoTheRealBoxes_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");  // -1: end; -2: all selected
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");
    QTest::newRow("point into empty") << 0 << "" << -1 << "."
                                      << "." << 0;
    QTest::newRow("digit into empty") << 0 << "" << -1 << "5"
                                      << "5" << 0;
    QTest::newRow("letter and minus") << 0 << "" << -1 << "a-"
                                      << "" << 2;
    // The second point is refused with a beep, and the 7 after it is still taken.
    QTest::newRow("second point") << 0 << "12.5" << -1 << ".7"
                                  << "12.57" << 1;
    // The 9 would make 999999 and is refused; the point leaves the value at 99999 and passes.
    QTest::newRow("above the limit") << 1 << "99999" << -1 << "9."
                                     << "99999." << 1;
    // The 9 makes 99999.99, which is allowed, and the 1 would make 99999.991, which is not.
    QTest::newRow("equal to the limit") << 3 << "99999.9" << -1 << "91"
                                        << "99999.99" << 1;
    // The filter judges the old text with the key added, which is above the limit, although the 7
    // would in fact replace the selected 50000.
    QTest::newRow("selection is not judged") << 2 << "50000" << -2 << "7"
                                             << "50000" << 1;
    // The text already has twelve characters, so the added fives lie beyond what is judged and
    // both pass, even though the whole number is then above the limit.
    QTest::newRow("only twelve characters judged") << 4 << "99999.990000" << -1 << "55"
                                                   << "99999.99000055" << 0;
    // Refused for the box's length, with the beep of any refused key.
    QTest::newRow("maximum length seven") << 0 << "1.23456" << -1 << "7"
                                          << "1.23456" << 1;
    QTest::newRow("blank and comma") << 0 << "1" << -1 << " ,"
                                     << "1" << 2;
  }

  void keysIntoTheRealBoxes() {
    QFETCH(int, box);
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(int, beeps);
    FilteredBox* edit = Boxes()[box];
    // setText() does not go through the filter, so a row can start from any text.
    edit->setText(before);
    edit->setFocus();
    if (caret == -1) edit->end(false);
    if (caret == -2) edit->selectAll();
    // Reset just before typing, so that only the row's own keys are counted.
    beeps_ = 0;
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), after);
    QCOMPARE(beeps_, beeps);
  }

  // Removing the point from 99999.9 leaves 999999, far above the limit. Backspace still passes,
  // which TypeInto() also depends on to empty a box.
  void backspaceAlwaysPasses() {
    FilteredBox* edit = window_->ControlAs<FilteredBox>(Trip::Control::Fuel2LitresBox);
    edit->setText("99999.9");
    edit->setFocus();
    edit->setCursorPosition(6);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString("999999"));
    QCOMPARE(beeps_, 0);
  }

  // Ctrl with a letter that is no editing command types a control
  // character, which the filter refuses.
  void controlKeysAndEnterBeep() {
    // Gives the clipboard digits the filter would accept, so that an unintended paste would show
    // in the text.
    QApplication::clipboard()->setText("123");
    FilteredBox* edit = window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox);
    edit->setText("4");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(edit->text(), QString("4"));
    QCOMPARE(beeps_, 4);
    // Left has to come first: the caret is after the 4, where Delete would find nothing to remove.
    QTest::keyClick(edit, Qt::Key_Left);  // keys that type nothing pass silently
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), QString(""));
    QCOMPARE(beeps_, 4);
  }

  // The point typed in "320.5" goes into the box as a comma, even though the point is the thousand
  // separator here, and the comma typed in "40,25" stays as it is. The results are written with
  // the comma too.
  void aCommaLocaleTypesAndAppliesDecimals() {
    Runtime::FormatSettings().DecimalSeparator = ",";
    Runtime::FormatSettings().ThousandSeparator = ".";
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), "320.5");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox), "40,25");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox), "60");
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->text(), QString("320,5"));
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox)->text(),
             QString("40,25"));
    ClickApply();
    QCOMPARE(reports_, QStringList());
    QCOMPARE(messages_, QStringList());
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::MilesPerLitrePanel)->text(),
             QString("7,96"));  // 320.5 / 40.25
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::TotalCostPanel)->text(),
             QString("60,00"));
  }

  void clipPlacesTheReportOnTheClipboard() {
    // A known text, to show that a refused copy leaves the clipboard alone.
    QApplication::clipboard()->setText("before");
    ClickClip();
    QCOMPARE(messages_, QStringList{"Nothing to COPY - Apply first."});
    QCOMPARE(QApplication::clipboard()->text(), QString("before"));

    program_->settings.Record().CurrencyName.SetText("£ Sterling");
    window_->ShowSettings();
    for (const auto& [box, text] :
         {std::pair{window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), "320"},
          {window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox), "40"},
          {window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox), "60"}}) {
      TypeInto(box, text);
    }
    // Both helpers clear messages_ first, so the comparison below sees only what Clip said.
    ClickApply();
    ClickClip();
    QCOMPARE(messages_, QStringList{"Results copied to clipboard."});
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    // The split yields an empty sixteenth entry after the last CR LF.
    QCOMPARE(lines.size(), 16);  // 15 lines, each ended by CR LF
    QCOMPARE(lines[2], QString("Display Currency:   £ Sterling"));
    QCOMPARE(lines[8], QString("Miles Per Gallon:        36.37"));
    // The window keeps the report it placed there.
    QCOMPARE(QString::fromStdString(window_->Model().Report().text),
             QApplication::clipboard()->text());
    QCOMPARE(window_->focusWidget(), window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox));
  }

  // Alt+A is Apply's access key wherever the focus is; Alt with a key that
  // is no access key types nothing into the box and beeps.
  void altKeysInTheDistanceBox() {
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), "320");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox), "40");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox), "60");
    window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->setFocus();
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->text(),
             QString("0"));
    // No message is expected, but if one came it would be recorded and closed, and the test would
    // fail on the list instead of hanging in the dialog.
    AnswerNext();
    QTest::keyClick(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), Qt::Key_A,
                    Qt::AltModifier);
    // A button's access key clicks it a moment later, as it shows itself pressed.
    QTRY_COMPARE(window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->text(),
                 QString("36.37"));
    TestingSupport::CancelModalAnswers();
    QCOMPARE(messages_, QStringList());
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::TotalCostPanel)->text(),
             QString("60.00"));
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->text(), QString("320"));
    QCOMPARE(beeps_, 0);

    // A new distance sets this half apart from the Apply above, and the beeps are cleared
    // afterwards so that only Alt+S counts.
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), "300");
    beeps_ = 0;
    QTest::keyClick(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), Qt::Key_S,
                    Qt::AltModifier);
    QCOMPARE(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox)->text(), QString("300"));
    QCOMPARE(beeps_, 1);
  }

  // The Setup click does not return until the dialog closes, so the keys are sent from the
  // handler. The texts are gathered and compared afterwards, because a failed QCOMPARE in the
  // lambda would leave only the lambda and skip reject().
  void altKeysTypeNothingIntoTheSettingsNames() {
    SettingsDialog& dialog = program_->SettingsDialog();
    QStringList after;
    WhenModalShows([&](QWidget*) {
      beeps_ = 0;
      for (QLineEdit* box : {dialog.ControlAs<QLineEdit>(Settings::Control::VehicleNameBox),
                             dialog.ControlAs<QLineEdit>(Settings::Control::CurrencyBox)}) {
        box->setFocus();
        box->end(false);
        QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
        after << box->text();
      }
      dialog.reject();
    });
    FindButton(*window_, "Setup")->click();
    QCOMPARE(after, QStringList({"Mazda Bongo", "UK Sterling"}));
    // One beep for each of the two boxes.
    QCOMPARE(beeps_, 2);
  }

  // Each result, caption and figure, is announced when Apply has worked
  // them all out.
  void applyAnnouncesTheResults() {
    ScreenReaderNotice* notice = FindNotice(*window_);
    QAccessibleInterface* notice_access = QAccessible::queryAccessibleInterface(notice);
    QVERIFY(notice_access != nullptr);
    QCOMPARE(notice_access->role(), QAccessible::Notification);
    QVERIFY(!notice->isVisible());
    int shown = 0;
    // Counts Show events, because visibility alone could not tell a second announcement from the
    // first still standing.
    EventCounter shows(notice, QEvent::Show, &shown);

    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), "320");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox), "40");
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox), "60");
    ClickApply();
    // For 320 miles, 40 litres and a cost of 60: 320 / 40 = 8.00 miles per litre, x 1.609 = 12.87
    // km; 60 / 3.2 = 18.75 per 100 miles; a tank of 55 litres x 8 = 440 miles, or 708 km.
    const QString spoken(
        "Miles per Gallon 36.37, Miles per Litre 8.00, Kilometres per Litre 12.87, "
        "Fuel Cost per 100 Miles 18.75, Fuel Cost per 100 Kilometres 11.65, "
        "Maximum Miles per Tank 440, Maximum Kilometres per Tank 708, "
        "Current Tank Sizes in Litres 55.00, Total Fuel Cost 60.00, Fuel Cost Saving 0.");
    QCOMPARE(messages_, QStringList());
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->accessibleName(), spoken);
    QCOMPARE(notice_access->text(QAccessible::Name), spoken);
    QCOMPARE(shown, 1);

    // An Apply that a check stops says nothing again.
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), "0");
    ClickApply();
    QCOMPARE(messages_, QStringList{"No - Trip Distance - Entered."});
    QCOMPARE(shown, 1);
    QCOMPARE(notice->accessibleName(), spoken);

    // The same results worked out again are announced again.
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), "320");
    ClickApply();
    // Showing a widget that is already visible sends no new Show event, so a count of two means
    // that the notice was hidden in between.
    QCOMPARE(shown, 2);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->accessibleName(), spoken);
  }

  void anApplyThatStopsAnnouncesNothing_data() {
    QTest::addColumn<QStringList>("typed");  // distance, litres and cost of fuel 1
    QTest::addColumn<int>("answer");         // the key that answers the message
    QTest::addColumn<QString>("message");
    QTest::newRow("no distance") << QStringList{"0", "40", "60"} << int(Qt::Key_Return)
                                 << "No - Trip Distance - Entered.";
    QTest::newRow("zero cost answered No") << QStringList{"320", "40", "0"} << int(Qt::Key_Escape)
                                           << "Calculate with ZERO fuel cost ?.";
  }

  // The row's own key answers the message, so ClickApply() with its fixed Enter is not used: it
  // would accept the zero cost and let Apply finish. init() has already emptied messages_.
  void anApplyThatStopsAnnouncesNothing() {
    QFETCH(QStringList, typed);
    QFETCH(int, answer);
    QFETCH(QString, message);
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), typed[0]);
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox), typed[1]);
    TypeInto(window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox), typed[2]);
    int shown = 0;
    EventCounter shows(FindNotice(*window_), QEvent::Show, &shown);
    WhenModalShows([this, answer](QWidget* modal) {
      messages_ << program_->MessageDialog().FirstLine();
      QTest::keyClick(modal, static_cast<Qt::Key>(answer));
    });
    QTest::mouseClick(FindButton(*window_, "Apply"), Qt::LeftButton);
    TestingSupport::CancelModalAnswers();
    QCOMPARE(messages_, QStringList{message});
    QCOMPARE(window_->ControlAs<PanelLabel>(Trip::Control::MilesPerGallonPanel)->text(),
             QString("0"));
    // Three separate signs of silence: the notice is hidden now, has been given no text, and was
    // not shown briefly in the meantime.
    QVERIFY(!FindNotice(*window_)->isVisible());
    QCOMPARE(FindNotice(*window_)->accessibleName(), QString());
    QCOMPARE(shown, 0);
  }

 private:
  void ClickClip() {
    messages_.clear();
    AnswerNext();
    QTest::mouseClick(FindButton(*window_, "Clip"), Qt::LeftButton);
    TestingSupport::CancelModalAnswers();
  }

  // The order is relied on by the worked trips and by the box numbers of the key filter rows, so a
  // change here has to be made there as well.
  QList<FilteredBox*> Boxes() const {
    return {window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox),
            window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox),
            window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox),
            window_->ControlAs<FilteredBox>(Trip::Control::Fuel2LitresBox),
            window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox)};
  }

  // Clears a box as a person would (End, then Backspace) and types the text.
  void TypeInto(FilteredBox* box, const QString& text) {
    box->setFocus();
    // Backspace removes what is before the caret. From the start of the text it would remove
    // nothing, and the loop below would never end.
    QTest::keyClick(box, Qt::Key_End);
    while (!box->text().isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
    // These keys do pass the filter, so a refused character beeps and is missing from the box.
    QTest::keyClicks(box, text);
  }

  // Answers every message that Apply shows with Enter, recording its first line.
  void AnswerNext() {
    WhenModalShows([this](QWidget*) {
      messages_ << program_->MessageDialog().FirstLine();
      // Sent to the widget with the focus, so the message must already have taken it when the
      // handler runs.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      // Arms itself again for a message that may follow, so one answer is always left waiting and
      // the caller has to cancel it.
      AnswerNext();
    });
  }

  // Makes the main window active again, as the desktop does when a message
  // over it closes.
  void ActivateAgain() {
    QApplication::setActiveWindow(window_);
    // A failure here is recorded but returns only from this helper; the calling test goes on to
    // its next check.
    QVERIFY(QTest::qWaitForWindowActive(window_));
  }

  // Afterwards messages_ holds just the messages of this one click, in the order shown. The cancel
  // keeps the waiting answer from closing a dialog that a later step opens.
  void ClickApply() {
    messages_.clear();
    AnswerNext();
    QTest::mouseClick(FindButton(*window_, "Apply"), Qt::LeftButton);
    TestingSupport::CancelModalAnswers();
  }

  // Counts beeps since the last reset; tests set it to 0 right before the keys they want to judge.
  int beeps_ = 0;
  // Errors given to the presenter, each as "title|text", gathered over the whole test.
  QStringList reports_;
  // First line of each message answered since the last clear.
  QStringList messages_;
  // Declared before program_, so that it is also destroyed after it if cleanup() has not run.
  std::unique_ptr<TempFolder> folder_;
  std::unique_ptr<ProgramUnderTest> program_;
  // Not owned here; valid from init() until cleanup() resets the program.
  MainWindow* window_ = nullptr;
};

// Supplies main(), which creates the QApplication and runs the private slots. The .moc include
// after it is needed because a Q_OBJECT class is declared in a source file rather than a header.
QTEST_MAIN(ApplyWindowTest)
#include "apply_window_test.moc"
