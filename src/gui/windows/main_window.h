// MainWindow: the main window. Its handlers' logic lives in
// core/trip/trip_calculation.h; this class lays out the controls and gives
// the logic access to them.
#pragma once

#include <QLabel>
#include <QWidget>
#include <memory>

#include "core/messages/messages.h"
#include "core/settings/settings_file.h"
#include "core/trip/main_window_view.h"
#include "core/trip/trip_model.h"
#include "gui/buttons/color_button.h"
#include "gui/widgets/drop_down_list.h"
#include "gui/widgets/filtered_box.h"
#include "gui/widgets/named_controls.h"
#include "gui/widgets/panel_label.h"
#include "gui/widgets/screen_reader_notice.h"

class DesktopApplication;
class SettingsDialog;

class MainWindow : public QWidget, public NamedControls<Trip::MainWindowView, Trip::Control> {
  Q_OBJECT

 public:
  // Reads `settings` at once and shows them; says what is wrong in
  // `messages`; reports errors and ends through `application`, which makes
  // it its main window.
  //
  // Its boxes, lists and panels are reached by their ids
  // (ControlAs<FilteredBox>(Trip::Control::DistanceBox)); its buttons are
  // pressed as a user presses them, found by their captions.
  MainWindow(DesktopApplication& application, Settings::SettingsStore& settings,
             UserMessages::Messages& messages, QWidget* parent = nullptr);
  ~MainWindow() override;

  const Trip::TripModel& Model() const { return model_; }
  Trip::TripModel& Model() { return model_; }
  // The settings dialog, made when Setup is first pressed: the first
  // window needs nothing of it, so the program starts without building it.
  SettingsDialog& EnsureSettingsDialog();
  // The settings dialog, or null while Setup was never pressed.
  SettingsDialog* SettingsDialogIfMade() const { return settings_dialog_.get(); }

  // Shows the settings as `settings` holds them now: the tank sizes, the
  // vehicle's and the currency's names, the lists' choices, and the names
  // screen readers give the boxes. Runs when the settings dialog closes.
  void ShowSettings();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void ApplyClicked();
  void ClipClicked();
  void SetupClicked();
  void ExitClicked();
  // Names the boxes under the lists by what the lists choose, and speaks the
  // costs' hints with the settings' currency. Runs when either changes.
  void NameForScreenReaders();

 private:
  void Initialise();
  void NumericKeyPressed(FilteredBox& box, char32_t& key);
  // The results as Apply announces them: each caption as it is spoken and
  // its figure, from miles per gallon to the saving ("Miles per Gallon
  // 36.37, ..., Fuel Cost Saving 0.").
  QString ResultsSpoken() const;

  DesktopApplication& application_;
  Settings::SettingsStore& settings_;
  UserMessages::Messages& messages_;
  Trip::TripModel model_;
  std::unique_ptr<SettingsDialog> settings_dialog_;
  ColorButton *exit_button_, *apply_button_, *clip_button_, *setup_button_;
  // Where Apply's results are announced to screen readers.
  ScreenReaderNotice* results_notice_;
};
