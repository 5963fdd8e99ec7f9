// MainWindow: the main window. Its handlers' logic lives in
// core/trip/trip_calculation.h; this class lays out the controls and gives
// the logic access to them.
#pragma once

#include <QLabel>
#include <QPoint>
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
class HistoryWindow;
class QAction;
class QLineEdit;
class QContextMenuEvent;
class QMenu;
class SettingsDialog;
namespace TripLog {
struct LoggedTrip;
}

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

  // The fuel log ("TovyTrips.db" in the current folder, beside the settings
  // file) and its history window are made on their first use: Ctrl+L, Ctrl+H
  // or the window's menu. Until then nothing of them exists, and nothing is
  // opened or written.
  //
  // Log This Trip (Ctrl+L): logs the trip of the last Apply that showed its
  // results (core/log/trip_logging.h) and says so, "Trip logged.", on a
  // notice drawn over the window's top left corner for a few seconds and
  // to screen readers; "Nothing to LOG - Apply first." and "Trip already
  // logged." the same way. A failure of the log is shown in the message
  // dialog with its two lines; the calculator works on.
  void LogTripClicked();
  // Trip History (Ctrl+H): shows the history window, made now when it was
  // not yet, with the log read afresh. `tovycalc --history` does this at start.
  void ShowHistory();
  // The history window, or null while the log was never shown.
  HistoryWindow* HistoryWindowIfMade() const;
  // The log's notice as sighted users see it, or null while the log was
  // never used; hidden again kLogNoticeTime after it was last shown.
  QLabel* LogNoticeIfMade() const;
  static constexpr int kLogNoticeTime = 4000;  // ms
  // The window's menu at `global_position`, open once this returns: Log
  // This Trip and Trip History, then `box`'s own editing actions when one
  // is given. A right-click on the background opens it without a box; the
  // Menu key and Shift+F10 anywhere in the window with the box that has
  // the focus, if any. A panel's own menu has the two actions too.
  QMenu* ShowLogMenu(const QPoint& global_position, QLineEdit* box);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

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
  // Fills the boxes and lists from a trip of the history ("Use Again") and
  // brings the main window to the front, with the focus in the distance.
  void UseTripAgain(const TripLog::LoggedTrip& trip);
  // Shows and announces one of the log's notices.
  void ShowLogNotice(const QString& text);
  // The fuel log's parts, made together on first use.
  struct FuelLog;
  FuelLog& EnsureFuelLog();

  // The results as Apply announces them: each caption as it is spoken and
  // its figure, from miles per gallon to the saving ("Miles per Gallon
  // 36.37, ..., Fuel Cost Saving 0.").
  QString ResultsSpoken() const;

  DesktopApplication& application_;
  Settings::SettingsStore& settings_;
  UserMessages::Messages& messages_;
  Trip::TripModel model_;
  std::unique_ptr<SettingsDialog> settings_dialog_;
  std::unique_ptr<FuelLog> fuel_log_;
  // Log This Trip (Ctrl+L) and Trip History (Ctrl+H), in every menu of the
  // window.
  QAction* log_trip_action_;
  QAction* history_action_;
  ColorButton *exit_button_, *apply_button_, *clip_button_, *setup_button_;
  // Where Apply's results, and the log's notices, are announced to screen
  // readers.
  ScreenReaderNotice* results_notice_;
};
