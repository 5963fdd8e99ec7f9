// HistoryWindow: the fuel log's window, "Trip History". A table of the
// logged trips (newest first, sorted by any column, filtered by vehicle and
// dates), a summary of what the filter lets through, two plots (economy and
// the running saving over time), and the changes a user makes to the log:
// a trip's date, deleting trips and importing a CSV file, each undone by
// Undo (last change first); CSV export of the trips the table shows, in its
// order. An import is all or nothing: a file with a bad line adds no trip,
// and every bad line is listed in the window with its number and why.
//
// What it shows is worked out by the log's core (core/log/trip_views.h):
// this class lays out the controls, reads and writes the log through the
// store it is given, and shows every failure of the log in the program's
// message dialog, with the failure's two lines; the window stays usable.
//
//   HistoryWindow history(log, settings, messages);    // nothing read yet
//   QObject::connect(&history, &HistoryWindow::useAgainRequested, &main_window,
//                    [&](const TripLog::LoggedTrip& trip) { /* fill the boxes */ });
//   history.ShowFresh();      // Ctrl+H: reads "TovyTrips.db", shows and raises it
//   ...                       // a trip logged meanwhile:
//   history.Reload();         // read again; filter, sort and selection kept
//
// Its controls are named for screen readers and reached by Tab, by their
// access keys (Alt+V the vehicle list, Alt+F, Alt+T the dates, ...) and by
// the window's shortcuts: Delete deletes the selected trips, Ctrl+Z undoes
// the last change, Ctrl+U uses the selected trip again, Ctrl+E exports,
// Ctrl+I imports, Escape closes. Its buttons are pressed as a user presses
// them, found by their captions (FindButton(window, "Delete")).
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/log/log_store.h"
#include "core/log/logged_trip.h"
#include "core/messages/messages.h"
#include "core/settings/settings_file.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QTableView;
class ScreenReaderNotice;
class ColorButton;
class HistoryTableModel;
class TrendPlot;

class HistoryWindow : public QWidget {
  Q_OBJECT

 public:
  // Reads and changes `log`; shows the trips with the gallon kind (MPG UK or
  // US) and currency `settings` hold when it is shown; says what failed in
  // `messages`. Reads nothing until ShowFresh or Reload. A top-level window
  // whatever `parent` is.
  HistoryWindow(TripLog::LogStore& log, const Settings::SettingsStore& settings,
                UserMessages::Messages& messages, QWidget* parent = nullptr);
  ~HistoryWindow() override;

  // Reads the whole log again, shows it through the filter the user chose
  // (all vehicles and all dates the first time), and shows, raises and
  // activates the window. A log that cannot be read is shown as its
  // failure's message; the window then shows the trips it had, if any.
  void ShowFresh();

  // Reads the whole log again and shows it with the filter, the sort and the
  // selected trips the user chose; shown or hidden, the window stays so.
  void Reload();

  // Shows the figures with the gallon kind and currency `settings` hold now
  // (the MPG column's header and figures, the summary), after Setup's Save.
  void ShowSettings();

  // Asks the user for a file: the export's path to write, or the import's to
  // read; "" when the user cancels. By default the desktop's file dialog;
  // tests put in their own, so no dialog is shown offscreen.
  //   window.SetExportPathQuestion([](QWidget*) { return QString("/tmp/out.csv"); });
  using PathQuestion = std::function<QString(QWidget* window)>;
  void SetExportPathQuestion(PathQuestion ask);
  void SetImportPathQuestion(PathQuestion ask);

 signals:
  // "Use Again" (Ctrl+U) on a selected trip: the trip as the log holds it,
  // for the main window to fill its boxes from.
  void useAgainRequested(const TripLog::LoggedTrip& trip);

 protected:
  // A new font or locale: the columns are measured and the figures written again.
  void changeEvent(QEvent* event) override;

 private slots:
  void FilterChanged();
  void SortChosen();
  void HeaderSorted(int section, Qt::SortOrder order);
  void SelectionChanged();
  void SetDateClicked();
  void DeleteClicked();
  void UndoClicked();
  void UseAgainClicked();
  void ExportClicked();
  void ImportClicked();

 private:
  // A change the user made, as Undo reverses it.
  struct Change;

  void BuildControls();
  void SetTabOrder();
  void AddShortcuts();
  // Loads the log into all_trips_; false (the failure shown) when it could not.
  bool Load();
  // The vehicles' list from all_trips_, keeping the chosen one, and the
  // dates of an open end of the range from the log's first and last day.
  void FillVehicles();
  // Filters and sorts all_trips_ into the table, the summary and the plots,
  // with the trips of `selected_ids` selected.
  void ShowTrips(const std::vector<std::int64_t>& selected_ids);
  // Selects the rows of `ids`; the current row is `current_id`'s, else the
  // first selected, else `fallback_row`.
  void Select(const std::vector<std::int64_t>& ids, std::int64_t current_id, int fallback_row);
  void ShowSummary();
  void ShowPlots();
  void ShowHeaders();
  void EnableActions();
  // The selected rows, in order.
  std::vector<int> SelectedRows() const;
  std::vector<std::int64_t> SelectedIds() const;
  std::vector<TripLog::LoggedTrip> SelectedTrips() const;
  // Shows `outcome`'s two lines when it is a failure; whether it was ok.
  bool Reported(const TripLog::LogOutcome& outcome);
  // On the status line and to screen readers.
  void Announce(const QString& text);
  // Every bad line of the last import, or "" to hide them.
  void ShowImportProblems(const QString& text);
  int GallonKind() const;
  QString Currency() const;

  TripLog::LogStore& log_;
  const Settings::SettingsStore& settings_;
  UserMessages::Messages& messages_;
  PathQuestion export_path_question_;
  PathQuestion import_path_question_;

  std::vector<TripLog::LoggedTrip> all_trips_;
  std::vector<Change> undo_;
  // The selection a sort keeps: its trips, the current one and its row.
  std::vector<std::int64_t> kept_ids_;
  std::int64_t kept_current_ = 0;
  int kept_row_ = 0;

  HistoryTableModel* model_;
  QComboBox* vehicle_list_;
  QCheckBox* from_check_;
  QDateEdit* from_date_;
  QCheckBox* to_check_;
  QDateEdit* to_date_;
  QComboBox* sort_list_;
  QCheckBox* descending_check_;
  QTableView* table_;
  QLabel* summary_;
  TrendPlot* economy_plot_;
  TrendPlot* saving_plot_;
  QLabel* problems_caption_;
  QPlainTextEdit* import_problems_;
  QDateEdit* new_date_;
  ColorButton *set_date_button_, *delete_button_, *undo_button_, *use_again_button_,
      *export_button_, *import_button_, *close_button_;
  QLabel* status_;
  ScreenReaderNotice* notice_;
};
