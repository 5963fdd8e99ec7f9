// F1 asks for the help in the main window and in the settings dialog, from
// whichever control has the focus, and changes nothing else: run in a folder
// without "Tovyhelp.chm", the help answers with the missing-document message.
#include <QShortcut>
#include <QtTest>
#include <memory>

#include "gui/windows/main_window.h"
#include "gui/app/application.h"
#include "gui/app/fonts.h"
#include "gui/windows/settings_dialog.h"
#include "core/settings/settings_editing.h"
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
    Application.CreateForm(FuelForm);  // writes the settings file: no message
    Application.CreateForm(OptoForm);
    QCOMPARE(recorder_->shown.size(), size_t{0});
  }

  void cleanupTestCase() {
    delete OptoForm;
    OptoForm = nullptr;
    delete FuelForm;
    FuelForm = nullptr;
    recorder_.reset();
    folder_.reset();
  }

  void init() { recorder_->shown.clear(); }

  void MainWindowF1FromEveryBox() {
    FuelForm->show();
    FuelForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FuelForm));
    const std::vector<QWidget*> boxes{FuelForm->Edit_1, FuelForm->Edit_2, FuelForm->Edit_3,
                                      FuelForm->Edit_4, FuelForm->Edit_5};
    for (QWidget* box : boxes) {
      box->setFocus();
      QTest::keyClick(box, Qt::Key_F1);
    }
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>(boxes.size(), kNoHelpFile));
    for (QWidget* box : boxes) QCOMPARE(static_cast<QLineEdit*>(box)->text(), QString("0"));
    FuelForm->hide();
  }

  void SettingsDialogF1() {
    OptoForm->FormShow();
    OptoForm->show();
    OptoForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(OptoForm));
    const QString before = OptoForm->MaxiEdit->text();
    OptoForm->MaxiEdit->setFocus();
    QTest::keyClick(OptoForm->MaxiEdit, Qt::Key_F1);
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>{kNoHelpFile});
    // The key is the help's alone: the box and the changed flag stay as they were.
    QCOMPARE(OptoForm->MaxiEdit->text(), before);
    QCOMPARE(Options::SettingsChanged, false);
    QVERIFY(OptoForm->isVisible());
    OptoForm->hide();
  }

  void HelpButtonSaysTheSame() {
    OptoForm->HelpBtnClick();
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>{kNoHelpFile});
  }

  // Other function keys ask for nothing.
  void OtherKeysNoHelp() {
    FuelForm->show();
    FuelForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FuelForm));
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F10, Qt::Key_Help}) {
      QTest::keyClick(FuelForm->Edit_1, key);
    }
    QCOMPARE(recorder_->shown.size(), size_t{0});
    FuelForm->hide();
  }

 private:
  std::unique_ptr<TempFolder> folder_;
  std::unique_ptr<MessageRecorder> recorder_;
};

QTEST_MAIN(HelpKeyTest)
#include "help_key_test.moc"
