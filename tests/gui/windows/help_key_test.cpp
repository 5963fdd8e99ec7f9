// F1 asks for the help in the main window and in the settings dialog, from
// whichever control has the focus, and changes nothing else: run in a folder
// without "Tovyhelp.chm", the help answers with the missing-document message.
#include <QShortcut>
#include <QtTest>
#include <memory>

#include "core/settings/settings_editing.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/windows/main_window.h"
#include "gui/windows/settings_dialog.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

using testing_support::MessageRecorder;
using testing_support::ShownMessage;
using testing_support::TempFolder;

namespace {

// Written out here, not taken from the code under test.
const ShownMessage kNoHelpFile{" Information.", "No help file Tovyhelp.chm in this folder.",
                               "Start Odrey from the menu or copy it here.", false};

}  // namespace

class HelpKeyTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    folder_ = std::make_unique<TempFolder>();
    recorder_ = std::make_unique<MessageRecorder>();
    Application.CreateForm(TheMainWindow);  // writes the settings file: no message
    Application.CreateForm(TheSettingsDialog);
    QCOMPARE(recorder_->shown.size(), size_t{0});
  }

  void cleanupTestCase() {
    delete TheSettingsDialog;
    TheSettingsDialog = nullptr;
    delete TheMainWindow;
    TheMainWindow = nullptr;
    recorder_.reset();
    folder_.reset();
  }

  void init() { recorder_->shown.clear(); }

  void MainWindowF1FromEveryBox() {
    TheMainWindow->show();
    TheMainWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(TheMainWindow));
    const std::vector<QWidget*> boxes{TheMainWindow->DistanceBox, TheMainWindow->Fuel1LitresBox,
                                      TheMainWindow->Fuel1CostBox, TheMainWindow->Fuel2LitresBox,
                                      TheMainWindow->Fuel2CostBox};
    for (QWidget* box : boxes) {
      box->setFocus();
      QTest::keyClick(box, Qt::Key_F1);
    }
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>(boxes.size(), kNoHelpFile));
    for (QWidget* box : boxes) QCOMPARE(static_cast<QLineEdit*>(box)->text(), QString("0"));
    TheMainWindow->hide();
  }

  void SettingsDialogF1() {
    TheSettingsDialog->PrepareToShow();
    TheSettingsDialog->show();
    TheSettingsDialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(TheSettingsDialog));
    const QString before = TheSettingsDialog->MaxMpgBox->text();
    TheSettingsDialog->MaxMpgBox->setFocus();
    QTest::keyClick(TheSettingsDialog->MaxMpgBox, Qt::Key_F1);
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>{kNoHelpFile});
    // The key is the help's alone: the box and the changed flag stay as they were.
    QCOMPARE(TheSettingsDialog->MaxMpgBox->text(), before);
    QCOMPARE(Settings::SettingsChanged, false);
    QVERIFY(TheSettingsDialog->isVisible());
    TheSettingsDialog->hide();
  }

  void HelpButtonSaysTheSame() {
    TheSettingsDialog->HelpClicked();
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>{kNoHelpFile});
  }

  // Other function keys ask for nothing.
  void OtherKeysNoHelp() {
    TheMainWindow->show();
    TheMainWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(TheMainWindow));
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F10, Qt::Key_Help}) {
      QTest::keyClick(TheMainWindow->DistanceBox, key);
    }
    QCOMPARE(recorder_->shown.size(), size_t{0});
    TheMainWindow->hide();
  }

 private:
  std::unique_ptr<TempFolder> folder_;
  std::unique_ptr<MessageRecorder> recorder_;
};

QTEST_MAIN(HelpKeyTest)
#include "help_key_test.moc"
