// HistoryTableModel: the history window's table of trips, one row a trip,
// one column a figure, over the trips it is given (no item per cell): a
// hundred thousand trips are shown, sorted and filtered in a blink.
//
// Figures are shown in the user's locale (QLocale()), dates in its short
// form; the distance in miles, miles per gallon of the gallon kind asked for
// whatever kind each trip was logged with (its miles per litre times
// TripLog::LitresPerGallon), litres per 100 km as 100 / km per litre. A
// figure a trip has not (no fuel, so no economy) is an empty cell.
//
//   model.SetTrips(trips);                // newest first (TripLog::kNewestFirst)
//   model.data(model.index(0, 2))         // "320.0", the newest trip's miles
//   model.sort(1, Qt::AscendingOrder);    // by vehicle; SetTrips keeps that sort
//   model.headerData(6, Qt::Horizontal)   // "MPG (UK)"
//
// Sorting is the core's (TripLog::SortTrips): trips equal in the column
// come newest first. The MPG column sorts as it shows, by miles per litre
// (km per litre, in proportion), not by each trip's own gallon kind.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "core/log/logged_trip.h"
#include "core/log/trip_views.h"

class HistoryTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit HistoryTableModel(QObject* parent = nullptr);

  // Shows `trips` in the order of the last sort (newest first until sorted).
  void SetTrips(std::vector<TripLog::LoggedTrip> trips);
  const std::vector<TripLog::LoggedTrip>& Trips() const { return trips_; }

  // The gallon of the MPG column (TripLog::kUkGallon or kUsGallon).
  void SetGallonKind(int gallon_kind);
  int GallonKind() const { return gallon_kind_; }

  // The core's sort keys of `column` in `order`, ties newest first.
  static std::vector<TripLog::SortKey> SortKeys(int column, Qt::SortOrder order);
  // The header of `column` for `gallon_kind` ("MPG (US)"), spoken as written.
  static QString Header(int column, int gallon_kind);
  // Text the column must have room for ("Distance (mi)", "99,999.9").
  static QString WidestText(int column);
  static constexpr int kDateColumn = 0;
  static constexpr int kMpgColumn = 6;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  // Sorts the trips by the core's keys, and so does every SetTrips after;
  // the model is reset, as by SetTrips.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  int SortColumn() const { return sort_column_; }
  Qt::SortOrder SortOrder() const { return sort_order_; }

 private:
  std::vector<TripLog::LoggedTrip> trips_;
  int sort_column_ = kDateColumn;
  Qt::SortOrder sort_order_ = Qt::DescendingOrder;
  int gallon_kind_ = TripLog::kUkGallon;
};
