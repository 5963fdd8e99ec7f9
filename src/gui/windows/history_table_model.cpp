/*
 * Presents a vector of trips as a read-only table whose columns are described by one constant
 * array. Headers, cell texts, column widths and sort keys are read from that array, so adding or
 * moving a column is a change to one row and to the column numbers in the header. SetTrips and
 * sort reorder the vector itself between the begin and end of a model reset, so row n is element n
 * of the vector. A reset clears a view's selection, and it is for the view's owner to restore it.
 */
#include "gui/windows/history_table_model.h"

#include <QDate>
#include <QLocale>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "core/text/real48.h"

using TripLog::Column;
using TripLog::LoggedTrip;

namespace {

using Runtime::Extended;

// Stands for a figure the trip does not have; zero would not do, as it can be a true figure. It
// compares unequal even to itself, so it has to be tested with std::isnan.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The gallon kind is not needed here, but the parameter keeps the signature that
// ColumnLayout::figure points at.
double Miles(const LoggedTrip& trip, int) {
  return trip.miles;
}
double Litres1(const LoggedTrip& trip, int) {
  return trip.fuel1_litres;
}
double Litres2(const LoggedTrip& trip, int) {
  return trip.fuel2_litres;
}
double TotalCost(const LoggedTrip& trip, int) {
  return trip.total_cost;
}
// As the economy plot works it out (TripLog::EconomySeries).
double MilesPerGallon(const LoggedTrip& trip, int gallon_kind) {
  if (trip.miles_per_litre == 0) return kNone;
  return static_cast<double>(static_cast<Extended>(trip.miles_per_litre) *
                             static_cast<Extended>(TripLog::LitresPerGallon(gallon_kind)));
}
double LitresPer100Km(const LoggedTrip& trip, int) {
  // Written as a negated comparison so that a NaN gives the empty cell too, along with zero and
  // anything below, and the division never meets a zero. At 12.5 km per litre the figure is 100 /
  // 12.5 = 8.
  if (!(trip.km_per_litre > 0)) return kNone;
  return static_cast<double>(100.0L / static_cast<Extended>(trip.km_per_litre));
}
double KmPerLitre(const LoggedTrip& trip, int) {
  return trip.km_per_litre == 0 ? kNone : trip.km_per_litre;
}
double CostPer100Km(const LoggedTrip& trip, int) {
  return trip.cost_per_100_km;
}
double CostPer100Miles(const LoggedTrip& trip, int) {
  return trip.cost_per_100_miles;
}
double Saving(const LoggedTrip& trip, int) {
  return trip.saving;
}

enum class Shown { Date, Vehicle, Figure };

// The table's columns, left to right. `header` takes the gallon kind for %1;
// `spoken` is what screen readers say for it.
struct ColumnLayout {
  const char* header;
  const char* spoken;
  Shown shown;
  Column sort_by;
  // nullptr in the Date and Vehicle rows, so it may be called for Shown::Figure alone.
  double (*figure)(const LoggedTrip&, int gallon_kind);
  int decimals;
  // Saving's is negative so that the minus sign has room as well.
  double widest;  // the figure the column must have room for
};
// clang-format off
constexpr ColumnLayout kColumns[] = {
    {"Date", "Date", Shown::Date, Column::Date, nullptr, 0, 0},
    {"Vehicle", "Vehicle", Shown::Vehicle, Column::Vehicle, nullptr, 0, 0},
    {"Distance (mi)", "Distance in miles", Shown::Figure, Column::Distance, Miles, 1, 99999.9},
    {"Litres 1", "Fuel 1 in litres", Shown::Figure, Column::Litres1, Litres1, 2, 9999.99},
    {"Litres 2", "Fuel 2 in litres", Shown::Figure, Column::Litres2, Litres2, 2, 9999.99},
    {"Total Cost", "Total cost", Shown::Figure, Column::TotalCost, TotalCost, 2, 99999.99},
    // Sorted as shown: km per litre is miles per litre times a constant.
    {"MPG (%1)", "Miles per %1 gallon", Shown::Figure, Column::KmPerLitre, MilesPerGallon, 2, 999.99},
    {"L/100 km", "Litres per 100 kilometres", Shown::Figure, Column::LitresPer100Km, LitresPer100Km, 2, 999.99},
    {"km/L", "Kilometres per litre", Shown::Figure, Column::KmPerLitre, KmPerLitre, 2, 999.99},
    {"Cost/100 km", "Cost per 100 kilometres", Shown::Figure, Column::CostPer100Km, CostPer100Km, 2, 9999.99},
    {"Cost/100 mi", "Cost per 100 miles", Shown::Figure, Column::CostPer100Miles, CostPer100Miles, 2, 9999.99},
    {"Saving", "Saving", Shown::Figure, Column::Saving, Saving, 2, -99999.99},
};
// clang-format on
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));
// The column numbers in the header are written by hand; moving a row of kColumns without changing
// them stops the build here.
static_assert(kColumns[HistoryTableModel::kDateColumn].shown == Shown::Date);
static_assert(kColumns[HistoryTableModel::kMpgColumn].figure == MilesPerGallon);

// A vehicle's name as wide as the settings allow (twelve characters).
constexpr const char* kWidestVehicle = "WWWWWWWWWWWW";

QString GallonName(int gallon_kind) {
  return gallon_kind == TripLog::kUsGallon ? QStringLiteral("US") : QStringLiteral("UK");
}

bool ValidColumn(int column) {
  return column >= 0 && column < kColumnCount;
}

}  // namespace

HistoryTableModel::HistoryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The sort is done before endResetModel, so views read the rows in their final order only.
void HistoryTableModel::SetTrips(std::vector<LoggedTrip> trips) {
  beginResetModel();
  trips_ = std::move(trips);
  TripLog::SortTrips(trips_, SortKeys(sort_column_, sort_order_));
  endResetModel();
}

// The order of the rows does not depend on the gallon kind, because the MPG column sorts by km per
// litre. Changed data is therefore enough, and without a reset a view keeps its selection.
void HistoryTableModel::SetGallonKind(int gallon_kind) {
  if (gallon_kind == gallon_kind_) return;
  gallon_kind_ = gallon_kind;
  emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
  // An empty table has no last row to name: rowCount() - 1 would be -1.
  if (!trips_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

std::vector<TripLog::SortKey> HistoryTableModel::SortKeys(int column, Qt::SortOrder order) {
  const bool descending = order == Qt::DescendingOrder;
  if (!ValidColumn(column)) return TripLog::kNewestFirst;
  if (kColumns[column].sort_by == Column::Date) {
    // Trips of one day follow the same direction by Logged, so ascending is the exact reverse of
    // descending. The other columns instead get the newest-first keys appended: Vehicle ascending
    // is Vehicle, then kNewestFirst's keys.
    return {{Column::Date, descending}, {Column::Logged, descending}};
  }
  std::vector<TripLog::SortKey> keys = {{kColumns[column].sort_by, descending}};
  keys.insert(keys.end(), TripLog::kNewestFirst.begin(), TripLog::kNewestFirst.end());
  return keys;
}

QString HistoryTableModel::Header(int column, int gallon_kind) {
  if (!ValidColumn(column)) return {};
  QString header = QString::fromUtf8(kColumns[column].header);
  // arg is called only where a %1 stands, since Qt logs a warning when there is no place marker to
  // fill.
  return header.contains(QLatin1String("%1")) ? header.arg(GallonName(gallon_kind)) : header;
}

QString HistoryTableModel::WidestText(int column) {
  if (!ValidColumn(column)) return {};
  const ColumnLayout& layout = kColumns[column];
  const QLocale locale;
  switch (layout.shown) {
    case Shown::Date:
      // Day and month both have two digits, so a numeric short date comes out at its full length.
      return locale.toString(QDate(2024, 12, 28), QLocale::ShortFormat);
    case Shown::Vehicle:
      return QString::fromUtf8(kWidestVehicle);
    case Shown::Figure:
      break;
  }
  return locale.toString(layout.widest, 'f', layout.decimals);
}

int HistoryTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and the cells of a table have no children; Qt expects zero for them.
  return parent.isValid() ? 0 : static_cast<int>(trips_.size());
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || !ValidColumn(index.column())) return {};
  const ColumnLayout& layout = kColumns[index.column()];
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(layout.shown == Shown::Figure ? Qt::AlignRight | Qt::AlignVCenter
                                                             : Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) return {};
  const LoggedTrip& trip = trips_[static_cast<std::size_t>(index.row())];
  switch (layout.shown) {
    case Shown::Date:
      return QLocale().toString(QDate(trip.date.Year, trip.date.Month, trip.date.Day),
                                QLocale::ShortFormat);
    case Shown::Vehicle:
      return QString::fromStdString(trip.vehicle);
    case Shown::Figure:
      break;
  }
  const double figure = layout.figure(trip, gallon_kind_);
  // A blank cell in place of the text "nan".
  if (std::isnan(figure)) return QString();
  return QLocale().toString(figure, 'f', layout.decimals);
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Row headers and columns outside the table are left to Qt, which numbers them from 1.
  if (orientation != Qt::Horizontal || !ValidColumn(section)) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (role == Qt::DisplayRole) return Header(section, gallon_kind_);
  if (role == Qt::AccessibleTextRole) {
    QString spoken = QString::fromUtf8(kColumns[section].spoken);
    return spoken.contains(QLatin1String("%1")) ? spoken.arg(GallonName(gallon_kind_)) : spoken;
  }
  return {};
}

void HistoryTableModel::sort(int column, Qt::SortOrder order) {
  // Leaves the last sort standing, so a later SetTrips still has a real column to sort by.
  if (!ValidColumn(column)) return;
  sort_column_ = column;
  sort_order_ = order;
  beginResetModel();
  TripLog::SortTrips(trips_, SortKeys(column, order));
  endResetModel();
}
