// SettingsDialog: the settings dialog, shown modally by the main window's Setup.
// Its handlers' logic lives in core/settings/settings_editing.h; this class
// lays out the controls and gives the logic access to them.
#pragma once

#include <QDialog>
#include <QLabel>

#include "core/messages/messages.h"
#include "core/settings/settings_editing.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_view.h"
#include "gui/buttons/color_button.h"
#include "gui/widgets/drop_down_list.h"
#include "gui/widgets/filtered_box.h"
#include "gui/widgets/named_controls.h"
#include "gui/widgets/panel_label.h"
#include "gui/widgets/screen_reader_notice.h"
#include "gui/windows/dialog_centring.h"

class DesktopApplication;

class SettingsDialog : public QDialog,
                       public NamedControls<Settings::SettingsView, Settings::Control> {
  Q_OBJECT

 public:
  // Edits `store`'s record; says what is wrong in `messages`; centres over
  // `application`'s main window and reports its errors there.
  //
  // Its boxes, lists and the folder's panel are reached by their ids
  // (ControlAs<FilteredBox>(Settings::Control::MaxMpgBox)); its buttons are
  // pressed as a user presses them, found by their captions.
  SettingsDialog(DesktopApplication& application, Settings::SettingsStore& store,
                 UserMessages::Messages& messages, QWidget* parent = nullptr);

  // Whether anything a Save stores was changed since the dialog was shown,
  // saved, or a save was answered "No": then closing asks to save.
  bool SettingsChanged() const { return editor_.Changed(); }

  // Centres the dialog over the main window, fills it from the settings,
  // shows it and returns when it has closed, after SettingsClosed. While it
  // is showing already it returns kAlreadyShowing at once, leaves it as it
  // is and signals nothing.
  int ShowModal();
  static constexpr int kAlreadyShowing = -1;

  // Centres the dialog over the main window and fills it from the settings,
  // as ShowModal does before it shows the dialog.
  void PrepareToShow();

 signals:
  // The dialog shown by ShowModal has closed: the settings are as it left
  // them, saved or not, for the main window to show.
  void SettingsClosed();

 protected:
  // Closing runs the save step of ExitClicked unless this closing was
  // started by ExitClicked, which has run it already.
  void closeEvent(QCloseEvent* event) override;
  // Neither Enter nor Escape closes the dialog or presses a button.
  void keyPressEvent(QKeyEvent* event) override;

 private slots:
  // Saves, and says so to screen readers when the settings reached the file.
  void SaveClicked();
  // Saves first when anything was changed, then closes whatever the save did.
  void ExitClicked();
  // Opens "Tovyhelp.chm" of the current folder with the desktop's viewer, or
  // says what is missing (help_desk.h). F1 does the same.
  void HelpClicked();
  void ListChanged();
  void TextChanged();

 private:
  void SettingsKeyPressed(FilteredBox& box, char32_t& key);

  DesktopApplication& application_;
  UserMessages::Messages& messages_;
  Settings::SettingsEditor editor_;
  bool closing_by_exit_ = false;
  DialogCentring* centring_;
  ColorButton *exit_button_, *save_button_, *help_button_;
  // Where a save that reached the file is announced to screen readers.
  ScreenReaderNotice* saved_notice_;
};
