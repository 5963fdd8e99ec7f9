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
#include "support/temp_folder.h"

using testing_support::WhenModalShows;

namespace {

struct Seen {
  QString caption, line1, line2;
  bool yes = false, info = false, no = false;
  QString focus;
};

Seen Look(QWidget* modal) {
  auto* form = qobject_cast<QDialog*>(modal);
  Seen seen;
  seen.caption = form->windowTitle();
  seen.line1 = TheMessageDialog->FirstLinePanel->text();
  seen.line2 = TheMessageDialog->SecondLinePanel->text();
  seen.yes = TheMessageDialog->YesButton->isVisible();
  seen.info = TheMessageDialog->OkButton->isVisible();
  seen.no = TheMessageDialog->NoButton->isVisible();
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
    QCoreApplication::sendEvent(modal, &event);
    // The event is refused exactly when the dialog stays up.
    QCOMPARE(event.isAccepted(), !modal->isVisible());
  } else {
    qobject_cast<QDialog*>(modal)->reject();
  }
}

}  // namespace

class MessageDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    InstallMessageDialog();
    runtime::SetBeepHandler([this](unsigned type) { beeps_.append(type); });
    folder_ = std::make_unique<testing_support::TempFolder>();
    Application.CreateForm(TheMainWindow);
    Application.CreateForm(TheSettingsDialog);
    Application.CreateForm(TheMessageDialog);
    TheMainWindow->move(100, 80);
    TheMainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(TheMainWindow));
  }

  void informationShowsOkAloneAndEnterClearsTheAnswer() {
    UserMessages::LastAnswer = "Yes";
    Seen seen;
    WhenModalShows([&](QWidget* modal) {
      seen = Look(modal);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    UserMessages::ShowInfoMessage("Results copied to clipboard.", 3);
    QCOMPARE(seen.caption, QString(" Information."));
    QCOMPARE(seen.line1, QString("Results copied to clipboard."));
    QCOMPARE(seen.line2, QString("OK"));
    QVERIFY(seen.info && !seen.yes && !seen.no);
    QCOMPARE(seen.focus, QString("&OK"));
    QCOMPARE(QString::fromStdString(UserMessages::LastAnswer.str()), QString());
    QVERIFY(!TheMessageDialog->isVisible());
  }

  void escapeDoesNotCloseAnInformation() {
    bool still_open = false;
    WhenModalShows([&](QWidget* modal) {
      QTest::keyClick(modal, Qt::Key_Escape);
      still_open = modal->isVisible();
      TheMessageDialog->OkButton->click();
    });
    UserMessages::ShowInfoMessage("No - Trip Distance - Entered.", 0);
    QVERIFY(still_open);
  }

  void questionAnswersByKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("tab_first");
    QTest::addColumn<QString>("answer");
    QTest::newRow("Enter on Yes") << int(Qt::Key_Return) << false << "Yes";
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false << "No";
    QTest::newRow("Enter after tabbing to No") << int(Qt::Key_Return) << true << "No";
    QTest::newRow("access key N") << int(Qt::Key_N) << false << "No";
  }

  void questionAnswersByKey() {
    QFETCH(int, key);
    QFETCH(bool, tab_first);
    QFETCH(QString, answer);
    Seen seen;
    WhenModalShows([&](QWidget* modal) {
      seen = Look(modal);
      if (tab_first) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      const auto mods = key == Qt::Key_N ? Qt::AltModifier : Qt::NoModifier;
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal,
                      Qt::Key(key), mods);
    });
    const runtime::ShortString got =
        UserMessages::AskConfirmation("Calculate with ZERO fuel cost ?.", 0);
    QCOMPARE(QString::fromStdString(got.str()), answer);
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
    WhenModalShows([](QWidget*) { TheMessageDialog->YesButton->click(); });
    QCOMPARE(QString::fromStdString(
                 UserMessages::AskConfirmation("Do you want to Save changes ?.", 0).str()),
             QString("Yes"));

    bool closed = false;
    WhenModalShows([&](QWidget* modal) {
      CloseWithout(modal, how);
      closed = !modal->isVisible();
      if (!closed) TheMessageDialog->YesButton->click();  // not to hang: the answer is then wrong
    });
    const runtime::ShortString got =
        UserMessages::AskConfirmation("Calculate with ZERO fuel cost ?.", 0);
    QVERIFY(closed);
    QCOMPARE(QString::fromStdString(got.str()), QString("No"));

    // An information message stays up: only its OK closes it.
    bool still_open = false;
    WhenModalShows([&](QWidget* modal) {
      CloseWithout(modal, how);
      still_open = modal->isVisible();
      TheMessageDialog->OkButton->click();
    });
    UserMessages::ShowInfoMessage("Results copied to clipboard.", 3);
    QVERIFY(still_open);
    QVERIFY(!TheMessageDialog->isVisible());
  }

  void aQuestionLeftWithoutAnyAnswerIsNo() {
    // Even a way out that passes neither the buttons nor reject (the dialog
    // ended with a result of Yes) does not answer "Yes": only Yes does.
    UserMessages::LastAnswer = "Yes";
    WhenModalShows([](QWidget*) { TheMessageDialog->done(kModalYes); });
    const runtime::ShortString got =
        UserMessages::AskConfirmation("Do you want to Save changes ?.", 0);
    QCOMPARE(QString::fromStdString(got.str()), QString("No"));
  }

  void fileErrorBeepsAndNamesTheFile() {
    beeps_.clear();
    Seen seen;
    WhenModalShows([&](QWidget* modal) {
      seen = Look(modal);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    UserMessages::ShowFileError(0, 0);
    QCOMPARE(beeps_, QList<unsigned>{0x30});
    QCOMPARE(seen.caption, QString(" File System."));
    QCOMPARE(seen.line1, QString("File Create Error"));
    QCOMPARE(seen.line2, QString("TovyV300.cfg"));
    QVERIFY(seen.info && !seen.yes && !seen.no);
  }

  void hasNoCloseBox() {
    const Qt::WindowFlags flags = TheMessageDialog->windowFlags();
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowSystemMenuHint));
    QCOMPARE(TheMessageDialog->size(), QSize(276, 96));
  }

  void dialogsAreCentredOverTheMainWindow() {
    const QPoint main = TheMainWindow->frameGeometry().topLeft();
    QPoint at;
    WhenModalShows([&](QWidget* modal) {
      at = modal->frameGeometry().topLeft();
      TheMessageDialog->OkButton->click();
    });
    UserMessages::ShowInfoMessage("x", 3);
    QCOMPARE(at - main, QPoint(120, 133));

    WhenModalShows([&](QWidget* modal) {
      at = modal->frameGeometry().topLeft();
      qobject_cast<QDialog*>(modal)->reject();
    });
    TheSettingsDialog->ShowModal();
    QCOMPARE(at - main, QPoint(36, 29));
  }

  void centringOffLeavesTheDialogWhereItIs() {
    TheMessageDialog->Centring->Center = false;
    TheMessageDialog->move(474, 367);
    QPoint at;
    WhenModalShows([&](QWidget* modal) {
      at = modal->pos();
      TheMessageDialog->OkButton->click();
    });
    UserMessages::ShowInfoMessage("x", 3);
    TheMessageDialog->Centring->Center = true;
    QCOMPARE(at, QPoint(474, 367));
  }

  void cleanupTestCase() {
    delete TheMessageDialog;
    delete TheSettingsDialog;
    delete TheMainWindow;
    folder_.reset();
  }

 private:
  QList<unsigned> beeps_;
  std::unique_ptr<testing_support::TempFolder> folder_;
};

QTEST_MAIN(MessageDialogTest)
#include "message_dialog_test.moc"
