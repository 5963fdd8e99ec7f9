// The message dialog through its real Qt form, offscreen.
#include "gui/windows/message_dialog.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include "core/desktop/beep.h"
#include "core/messages/messages.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/windows/main_window.h"
#include "gui/windows/settings_dialog.h"
#include "support/modal.h"
#include "support/program_fixture.h"
#include "support/temp_folder.h"
#include "support/window_parts.h"

using TestingSupport::FindButton;
using TestingSupport::WhenModalShows;
using UserMessages::Answer;
using UserMessages::FileNamed;
using UserMessages::FileStep;
using UserMessages::InfoLine;
using UserMessages::QuestionLine;

namespace UserMessages {
// An answer as QCOMPARE prints it.
char* toString(Answer answer) {
  // QtTest frees the returned text with delete[], so it has to be a heap copy and not a literal.
  // The function sits in the namespace of Answer so that argument-dependent lookup finds it. None
  // gets its word here and does not go through AnswerText.
  return qstrdup(answer == Answer::None ? "None" : AnswerText(answer));
}
}  // namespace UserMessages

namespace {

// What the dialog showed while it was up. It has to be filled inside the modal callback: once the
// dialog closes, isVisible() is false for its buttons whatever they were before.
struct Seen {
  QString caption, line1, line2;
  bool yes = false, info = false, no = false;
  QString focus;
};

// Reads the caption from the modal widget and the rest from `dialog`, so both arguments must be
// the same window, and `modal` must be a QDialog.
Seen Look(QWidget* modal, const MessageDialog& dialog) {
  auto* form = qobject_cast<QDialog*>(modal);
  Seen seen;
  seen.caption = form->windowTitle();
  seen.line1 = dialog.FirstLine();
  seen.line2 = dialog.SecondLine();
  seen.yes = FindButton(dialog, "Yes")->isVisible();
  seen.info = FindButton(dialog, "OK")->isVisible();
  seen.no = FindButton(dialog, "No")->isVisible();
  // The text keeps its access-key ampersand, so tests compare with "&OK", while FindButton is
  // given "OK". With no push button focused, `focus` stays empty.
  if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget())) seen.focus = b->text();
  return seen;
}

// Closes `modal` without its buttons: as a window manager does (the close
// request of its window), by a close event, or by QDialog's reject.
void CloseWithout(QWidget* modal, const QString& how) {
  if (how == "window") {
    modal->windowHandle()->close();
  } else if (how == "event") {
    QCloseEvent event;
    // sendEvent delivers before it returns, so the accepted flag below already holds the dialog's
    // decision.
    QCoreApplication::sendEvent(modal, &event);
    // The event is refused exactly when the dialog stays up.
    QCOMPARE(event.isAccepted(), !modal->isVisible());
  } else {
    qobject_cast<QDialog*>(modal)->reject();
  }
}

}  // namespace

// Runs every test against one shared program, so a stored answer or a centring switch carries over
// to the next test. A test registers its callback with WhenModalShows first and then asks or
// shows, because that call blocks until the callback has closed the dialog.
class MessageDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    // Keeps the type of each beep in order, so a test can check both how many came and which.
    Runtime::SetBeepHandler([this](unsigned type) { beeps_.append(type); });
    folder_ = std::make_unique<TestingSupport::TempFolder>();
    // The whole program, as main() makes it; every test here shares it.
    program_ = std::make_unique<TestingSupport::ProgramUnderTest>();
    // These three pointers are borrowed from program_ and end with it in cleanupTestCase.
    main_window_ = &program_->StartMainWindow();
    settings_dialog_ = &program_->SettingsDialog();
    dialog_ = &program_->MessageDialog();
    // Away from the screen's origin, so that a dialog put at fixed screen coordinates cannot pass
    // for one centred over this window.
    main_window_->move(100, 80);
    main_window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_window_));
  }

  // The "Yes" first makes the stored answer differ from None; otherwise the last check would pass
  // even if ShowInfo left the answer alone.
  void informationShowsOkAloneAndEnterClearsTheAnswer() {
    // An earlier question answered "Yes".
    WhenModalShows([this](QWidget*) { FindButton(*dialog_, "Yes")->click(); });
    QCOMPARE(Messages().Ask("Do you want to Save changes ?.", QuestionLine::ConfirmYesOrNo),
             Answer::Yes);
    QCOMPARE(Messages().LastAnswer(), Answer::Yes);
    Seen seen;
    WhenModalShows([&](QWidget* modal) {
      // Look comes before the key, since Return closes the dialog.
      seen = Look(modal, *dialog_);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    Messages().ShowInfo("Results copied to clipboard.", InfoLine::Ok);
    QCOMPARE(seen.caption, QString(" Information."));
    QCOMPARE(seen.line1, QString("Results copied to clipboard."));
    QCOMPARE(seen.line2, QString("OK"));
    QVERIFY(seen.info && !seen.yes && !seen.no);
    QCOMPARE(seen.focus, QString("&OK"));
    QCOMPARE(Messages().LastAnswer(), Answer::None);
    QVERIFY(!dialog_->isVisible());
  }

  // The dialog itself gives the answer of the button that closed it.
  void theDialogGivesTheAnswerOfItsButton_data() {
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("button");
    // The answer travels as an int, which needs no metatype declared for the enum; the test casts
    // it back.
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << true << "Yes" << int(Answer::Yes);
    QTest::newRow("No") << true << "No" << int(Answer::No);
    QTest::newRow("OK") << false << "OK" << int(Answer::None);
  }

  // Calls ShowModal directly, past Messages, so that the dialog's own return value is tested and
  // not the stored answer.
  void theDialogGivesTheAnswerOfItsButton() {
    QFETCH(bool, question);
    QFETCH(QString, button);
    QFETCH(int, answer);
    UserMessages::Message message;
    if (question) {
      message = {UserMessages::MessageKind::Question, "Confirmation.",
                 "Calculate with ZERO fuel cost ?.", "Confirm Yes or No."};
    } else {
      message = {UserMessages::MessageKind::Information, " Information.",
                 "Results copied to clipboard.", "OK"};
    }
    WhenModalShows([&](QWidget*) {
      if (button == "Yes") FindButton(*dialog_, "Yes")->click();
      if (button == "No") FindButton(*dialog_, "No")->click();
      if (button == "OK") FindButton(*dialog_, "OK")->click();
    });
    QCOMPARE(dialog_->ShowModal(message), Answer(answer));
    QVERIFY(!dialog_->isVisible());
  }

  // The message dialog is made when the first message comes, even before the
  // main window exists, and is the same dialog for every message after.
  void theDialogIsMadeWhenTheFirstMessageComes() {
    // A second program beside the shared one, with StartMainWindow left out on purpose: its first
    // message comes while it has no main window.
    TestingSupport::ProgramUnderTest starting;
    // DialogIfMade must only look. If it made the dialog, neither this check nor the one after the
    // message would mean anything.
    QVERIFY(starting.message_dialog.DialogIfMade() == nullptr);
    QWidget* first = nullptr;
    WhenModalShows([&](QWidget* modal) {
      first = modal;
      FindButton(*starting.message_dialog.DialogIfMade(), "OK")->click();
    });
    starting.messages.ShowFileError(FileStep::Open);
    QVERIFY(starting.message_dialog.DialogIfMade() != nullptr);
    QCOMPARE(first, static_cast<QWidget*>(starting.message_dialog.DialogIfMade()));
    QVERIFY(first != dialog_);
    QWidget* second = nullptr;
    WhenModalShows([&](QWidget* modal) {
      second = modal;
      FindButton(starting.message_dialog.Dialog(), "OK")->click();
    });
    starting.messages.ShowInfo("x", InfoLine::Ok);
    QCOMPARE(second, first);
    QCOMPARE(static_cast<QWidget*>(&starting.message_dialog.Dialog()), first);
  }

  // The key is handled before keyClick returns, so visibility can be read at once. The OK click
  // afterwards lets ShowInfo return.
  void escapeDoesNotCloseAnInformation() {
    bool still_open = false;
    WhenModalShows([&](QWidget* modal) {
      QTest::keyClick(modal, Qt::Key_Escape);
      still_open = modal->isVisible();
      FindButton(*dialog_, "OK")->click();
    });
    Messages().ShowInfo("No - Trip Distance - Entered.", InfoLine::ValidDataRequired);
    QVERIFY(still_open);
  }

  void questionAnswersByKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("tab_first");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter on Yes") << int(Qt::Key_Return) << false << int(Answer::Yes);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false << int(Answer::No);
    // Tab moves the focus from Yes to No, and Return then presses No.
    QTest::newRow("Enter after tabbing to No") << int(Qt::Key_Return) << true << int(Answer::No);
    QTest::newRow("access key N") << int(Qt::Key_N) << false << int(Answer::No);
  }

  void questionAnswersByKey() {
    QFETCH(int, key);
    QFETCH(bool, tab_first);
    QFETCH(int, answer);
    Seen seen;
    WhenModalShows([&](QWidget* modal) {
      // Taken before the Tab, so the focus check at the end expects "&Yes" in each row, also in
      // the one that tabs on.
      seen = Look(modal, *dialog_);
      if (tab_first) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      const auto mods = key == Qt::Key_N ? Qt::AltModifier : Qt::NoModifier;
      // The focus is asked for again because Tab may have moved it; with nothing focused the key
      // goes to the dialog itself.
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal,
                      Qt::Key(key), mods);
    });
    const Answer got =
        Messages().Ask("Calculate with ZERO fuel cost ?.", QuestionLine::ConfirmYesOrNo);
    QCOMPARE(got, Answer(answer));
    QCOMPARE(Messages().LastAnswer(), Answer(answer));
    QCOMPARE(seen.caption, QString("Confirmation."));
    QCOMPARE(seen.line2, QString("Confirm Yes or No."));
    QVERIFY(seen.yes && seen.no && !seen.info);
    QCOMPARE(seen.focus, QString("&Yes"));
  }

  // Ways of closing the dialog that are not its buttons.
  void aCloseIsNoToAQuestionAndNothingToAMessage_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("window manager's close") << "window";
    QTest::newRow("close event") << "event";
    QTest::newRow("reject") << "reject";
  }

  void aCloseIsNoToAQuestionAndNothingToAMessage() {
    QFETCH(QString, how);
    // A question answered "Yes" first: that answer must not come back.
    WhenModalShows([this](QWidget*) { FindButton(*dialog_, "Yes")->click(); });
    QCOMPARE(Messages().Ask("Do you want to Save changes ?.", QuestionLine::ConfirmYesOrNo),
             Answer::Yes);

    bool closed = false;
    // `closed` is read before the fallback click, so a refused close fails the test instead of
    // blocking it.
    WhenModalShows([&](QWidget* modal) {
      CloseWithout(modal, how);
      closed = !modal->isVisible();
      if (!closed) FindButton(*dialog_, "Yes")->click();  // not to hang: the answer is then wrong
    });
    const Answer got =
        Messages().Ask("Calculate with ZERO fuel cost ?.", QuestionLine::ConfirmYesOrNo);
    QVERIFY(closed);
    QCOMPARE(got, Answer::No);
    QCOMPARE(Messages().LastAnswer(), Answer::No);

    // An information message stays up: only its OK closes it.
    bool still_open = false;
    WhenModalShows([&](QWidget* modal) {
      CloseWithout(modal, how);
      still_open = modal->isVisible();
      FindButton(*dialog_, "OK")->click();
    });
    Messages().ShowInfo("Results copied to clipboard.", InfoLine::Ok);
    QVERIFY(still_open);
    QVERIFY(!dialog_->isVisible());
  }

  void aQuestionLeftWithoutAnyAnswerIsNo() {
    // Even a way out that passes neither the buttons nor reject (the dialog
    // ended with a result of Yes) does not answer "Yes": only Yes does, not
    // even the "Yes" of the question before.
    WhenModalShows([this](QWidget*) { FindButton(*dialog_, "Yes")->click(); });
    QCOMPARE(Messages().Ask("Do you want to Save changes ?.", QuestionLine::ConfirmYesOrNo),
             Answer::Yes);
    // done() ends the modal loop with a result code and no button pressed, so this fails if the
    // answer is taken from the result code.
    WhenModalShows([this](QWidget*) { dialog_->done(kModalYes); });
    const Answer got =
        Messages().Ask("Do you want to Save changes ?.", QuestionLine::ConfirmYesOrNo);
    QCOMPARE(got, Answer::No);
    QCOMPARE(Messages().LastAnswer(), Answer::No);
  }

  void fileErrorBeepsAndNamesTheFile() {
    // Beeps of earlier tests are still in the shared list.
    beeps_.clear();
    Seen seen;
    WhenModalShows([&](QWidget* modal) {
      seen = Look(modal, *dialog_);
      // Space presses the focused OK, as Return does in the first test.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    Messages().ShowFileError(FileStep::Create, FileNamed::SettingsFile);
    QCOMPARE(beeps_, QList<unsigned>{0x30});
    QCOMPARE(seen.caption, QString(" File System."));
    QCOMPARE(seen.line1, QString("File Create Error"));
    QCOMPARE(seen.line2, QString("TovyV300.cfg"));
    QVERIFY(seen.info && !seen.yes && !seen.no);
  }

  void hasNoCloseBox() {
    const Qt::WindowFlags flags = dialog_->windowFlags();
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowSystemMenuHint));
    QCOMPARE(dialog_->size(), QSize(276, 96));
  }

  // Both offsets give the same centre. The message dialog is 276 by 96, so its centre is (120 +
  // 138, 133 + 48) = (258, 181) from the main window's corner; the settings dialog is 444 by 304,
  // and (36 + 222, 29 + 152) is (258, 181) too.
  void dialogsAreCentredOverTheMainWindow() {
    // The centring expectations rest on this window being the application's main form.
    QCOMPARE(program_->application.MainForm(), static_cast<QWidget*>(main_window_));
    const QPoint main = main_window_->frameGeometry().topLeft();
    QPoint at;
    WhenModalShows([&](QWidget* modal) {
      at = modal->frameGeometry().topLeft();
      FindButton(*dialog_, "OK")->click();
    });
    Messages().ShowInfo("x", InfoLine::Ok);
    QCOMPARE(at - main, QPoint(120, 133));

    WhenModalShows([&](QWidget* modal) {
      at = modal->frameGeometry().topLeft();
      qobject_cast<QDialog*>(modal)->reject();
    });
    settings_dialog_->ShowModal();
    QCOMPARE(at - main, QPoint(36, 29));
  }

  void centringOffLeavesTheDialogWhereItIs() {
    dialog_->findChild<DialogCentring*>()->center = false;
    // Must differ from the centred place, which is (220, 213) with the main window at (100, 80).
    dialog_->move(474, 367);
    QPoint at;
    WhenModalShows([&](QWidget* modal) {
      at = modal->pos();
      FindButton(*dialog_, "OK")->click();
    });
    Messages().ShowInfo("x", InfoLine::Ok);
    // Put back before the check: a failing QCOMPARE leaves the function, and later tests would
    // find centring still off.
    dialog_->findChild<DialogCentring*>()->center = true;
    QCOMPARE(at, QPoint(474, 367));
  }

  void cleanupTestCase() {
    // The program goes before the folder it was started in.
    program_.reset();
    folder_.reset();
  }

 private:
  UserMessages::Messages& Messages() { return program_->messages; }

  QList<unsigned> beeps_;
  // Declared before program_, so that destruction in reverse order also drops the program first.
  std::unique_ptr<TestingSupport::TempFolder> folder_;
  std::unique_ptr<TestingSupport::ProgramUnderTest> program_;
  MainWindow* main_window_ = nullptr;
  SettingsDialog* settings_dialog_ = nullptr;
  MessageDialog* dialog_ = nullptr;
};

// Supplies main() with a QApplication. The moc file is included below because a Q_OBJECT class in
// a .cpp has its meta-object code compiled with it.
QTEST_MAIN(MessageDialogTest)
#include "message_dialog_test.moc"
