// F1 asks for the help in the main window and in the settings dialog, from
// whichever control has the focus, and changes nothing else: run in a folder
// without "Tovyhelp.chm", the help answers with the missing-document message.
// With the document there, F1 and Help open no second viewer while the one
// they opened still runs.
#include <QFile>
#include <QScopeGuard>
#include <QShortcut>
#include <QtTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "gui/app/application.h"
#include "gui/app/desktop_services.h"
#include "gui/app/fonts.h"
#include "gui/windows/main_window.h"
#include "gui/windows/settings_dialog.h"
#include "support/message_recorder.h"
#include "support/program_fixture.h"
#include "support/temp_folder.h"
#include "support/window_parts.h"

using TestingSupport::FindButton;
using TestingSupport::MessageRecorder;
using TestingSupport::ShownMessage;
using TestingSupport::TempFolder;

namespace {

// Written out here, not taken from the code under test.
const ShownMessage kNoHelpFile{" Information.", "No help file Tovyhelp.chm in this folder.",
                               "Start Odrey from the menu or copy it here.", false};
const ShownMessage kOpenFailed{" Information.", "The CHM viewer could not open Tovyhelp.chm.",
                               "See why in a terminal: xdg-open Tovyhelp.chm", false};

}  // namespace

class HelpKeyTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    InstallFontSubstitutes();
    folder_ = std::make_unique<TempFolder>();
    recorder_ = std::make_unique<MessageRecorder>();
    program_ = std::make_unique<TestingSupport::ProgramUnderTest>();
    // The program's messages are recorded instead of shown.
    program_->messages.SetView(recorder_.get());
    main_window_ = &program_->StartMainWindow();  // writes the settings file: no message
    settings_dialog_ = &program_->SettingsDialog();
    QCOMPARE(recorder_->shown.size(), size_t{0});
  }

  void cleanupTestCase() {
    settings_dialog_ = nullptr;
    main_window_ = nullptr;
    program_.reset();
    recorder_.reset();
    folder_.reset();
  }

  void init() { recorder_->shown.clear(); }

  void MainWindowF1FromEveryBox() {
    main_window_->show();
    main_window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_window_));
    const std::vector<QWidget*> boxes{
        main_window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox),
        main_window_->ControlAs<FilteredBox>(Trip::Control::Fuel1LitresBox),
        main_window_->ControlAs<FilteredBox>(Trip::Control::Fuel1CostBox),
        main_window_->ControlAs<FilteredBox>(Trip::Control::Fuel2LitresBox),
        main_window_->ControlAs<FilteredBox>(Trip::Control::Fuel2CostBox)};
    for (QWidget* box : boxes) {
      box->setFocus();
      QTest::keyClick(box, Qt::Key_F1);
    }
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>(boxes.size(), kNoHelpFile));
    for (QWidget* box : boxes) QCOMPARE(static_cast<QLineEdit*>(box)->text(), QString("0"));
    main_window_->hide();
  }

  void SettingsDialogF1() {
    settings_dialog_->PrepareToShow();
    settings_dialog_->show();
    settings_dialog_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(settings_dialog_));
    const QString before =
        settings_dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox)->text();
    settings_dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox)->setFocus();
    QTest::keyClick(settings_dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox),
                    Qt::Key_F1);
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>{kNoHelpFile});
    // The key is the help's alone: the box and the changed flag stay as they were.
    QCOMPARE(settings_dialog_->ControlAs<FilteredBox>(Settings::Control::MaxMpgBox)->text(),
             before);
    QCOMPARE(settings_dialog_->SettingsChanged(), false);
    QVERIFY(settings_dialog_->isVisible());
    settings_dialog_->hide();
  }

  void HelpButtonSaysTheSame() {
    FindButton(*settings_dialog_, "Help")->click();
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>{kNoHelpFile});
  }

  // The document is there and the viewer it opened still runs: F1 again, and
  // the settings dialog's Help, start no second one and say nothing. Once
  // that viewer has ended, F1 opens the document again; after a viewer that
  // failed (which is said) too.
  void NoSecondViewerWhileTheFirstRuns() {
    QFile document("Tovyhelp.chm");
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.write("ITSF");
    document.close();
    const QString path = QString::fromStdString((folder_->path() / "Tovyhelp.chm").string());
    QStringList opened;
    std::vector<std::function<void(bool)>> running;  // one per viewer started, empty once ended
    SetDocumentViewerCheck([](const QString&) { return true; });
    SetDocumentOpenerEndedLater([&](const QString& asked, std::function<void(bool)> ended) {
      opened << asked;
      running.push_back(std::move(ended));
    });
    const auto restore = qScopeGuard([&] {
      for (auto& end : running) {
        if (end) std::exchange(end, nullptr)(true);
      }
      SetDocumentOpener({});
      SetDocumentViewerCheck({});
      QFile::remove("Tovyhelp.chm");
      main_window_->hide();
    });
    auto end_viewer = [&](size_t which, bool ok) { std::exchange(running.at(which), nullptr)(ok); };
    main_window_->show();
    main_window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_window_));
    QWidget* box = main_window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox);

    QTest::keyClick(box, Qt::Key_F1);
    QCOMPARE(opened, QStringList{path});
    QTest::keyClick(box, Qt::Key_F1);
    FindButton(*settings_dialog_, "Help")->click();
    QCOMPARE(opened, QStringList{path});
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>());

    end_viewer(0, true);
    QTest::keyClick(box, Qt::Key_F1);
    QCOMPARE(opened, QStringList({path, path}));
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>());

    end_viewer(1, false);
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>{kOpenFailed});
    QTest::keyClick(box, Qt::Key_F1);
    QCOMPARE(opened, QStringList({path, path, path}));
  }

  // Other function keys ask for nothing.
  void OtherKeysNoHelp() {
    main_window_->show();
    main_window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_window_));
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F10, Qt::Key_Help}) {
      QTest::keyClick(main_window_->ControlAs<FilteredBox>(Trip::Control::DistanceBox), key);
    }
    QCOMPARE(recorder_->shown.size(), size_t{0});
    main_window_->hide();
  }

 private:
  std::unique_ptr<TempFolder> folder_;
  std::unique_ptr<MessageRecorder> recorder_;
  std::unique_ptr<TestingSupport::ProgramUnderTest> program_;
  MainWindow* main_window_ = nullptr;
  SettingsDialog* settings_dialog_ = nullptr;
};

QTEST_MAIN(HelpKeyTest)
#include "help_key_test.moc"
