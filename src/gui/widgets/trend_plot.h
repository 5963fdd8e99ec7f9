// TrendPlot: a figure over time as a line, drawn with QPainter: a value axis
// on the left with its unit above it, a date axis below, tick labels in the
// user's locale (QLocale(): "1.5" or "1,5", short dates), a light grid, and
// the points joined in date order with a dot at each (a long series, of
// more than 400 points, as the line alone).
//
// The points span the plot area exactly: the earliest date on its left edge,
// the latest on its right, the lowest value on its bottom edge, the highest
// on its top. One date alone, or one value alone, sits in the middle of its
// axis. The value ticks are the round numbers (1, 2 or 5 times a power of
// ten apart) within the values' range; the date ticks the first and the last
// date and evenly spaced days between, as many as fit side by side.
//
//   plot->SetSeries({{{2024, 3, 1}, 10}, {{2024, 3, 11}, 30}, {{2024, 3, 21}, 20}}, "MPG (UK)");
//   // the point of 11 Mar at the middle of the top edge of PlotArea(),
//   // ValueLabels() {"10", "15", "20", "25", "30"}, DateLabels() from "01/03/2024"
//   // to "21/03/2024" in a British locale, "01.03.24" to "21.03.24" in a German one
//
// Colours come from the palette, fonts from font(), so that dark and high
// contrast palettes and any scale read as the desktop does: the field is
// Base, text and axes Text, the line Highlight where it stands out from Base
// at least 3:1, else Text. The plot is a tab stop with a focus frame; screen
// readers hear its name (the caller's) and a description of the figures it
// shows ("3 points, 01/03/2024 to 21/03/2024; MPG (UK) from 10.00 to 30.00,
// last 20.00."), and read each figure in the table beside it.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "core/log/trip_views.h"

class TrendPlot : public QWidget {
  Q_OBJECT

 public:
  explicit TrendPlot(QWidget* parent = nullptr);

  // Shows `points`, in date order, against the value axis named `unit`.
  // With no points the plot says "No trips." and draws no axes.
  void SetSeries(std::vector<TripLog::SeriesPoint> points, const QString& unit);
  const std::vector<TripLog::SeriesPoint>& Points() const { return points_; }
  const QString& Unit() const { return unit_; }

  // Where the points fall in the widget at its present size (see above).
  QRect PlotArea() const;
  // The tick labels as drawn at the present size: the value axis's from the
  // bottom up, the date axis's from the left. Empty with no points.
  QStringList ValueLabels() const;
  QStringList DateLabels() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Axes;
  Axes Layout() const;
  void Describe();

  std::vector<TripLog::SeriesPoint> points_;
  QString unit_;
  // The lowest and highest value and the first and last day (Julian days).
  double low_ = 0, high_ = 0;
  qint64 first_day_ = 0, last_day_ = 0;
};
