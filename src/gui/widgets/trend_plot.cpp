#include "gui/widgets/trend_plot.h"

#include <QDate>
#include <QEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <utility>

#include "gui/widgets/accessibility.h"

namespace {

// The plot's measures, in the widget's pixels.
struct PlotMeasures {
  QSize size_hint;
  QSize minimum_size;
  int gap;              // between a label and what it labels, and at the edges
  int tick_length;      // of a tick mark, outside the axis
  int inset;            // from the axes to the plot area, so dots stay clear of them
  int max_value_ticks;  // the value axis's round numbers aim at this many
  int max_date_ticks;
  int date_label_gap;  // the least room between two date labels
  qreal line_width;
  qreal dot_radius;
  int max_dots;              // more points than this are drawn as the line alone
  int piece;                 // points of the line stroked at once
  qreal grid_share;          // how much of the text colour the grid lines take
  double min_line_contrast;  // the least contrast of Highlight on Base for the line
};
// clang-format off
constexpr PlotMeasures kPlot{
    .size_hint = {360, 200},
    .minimum_size = {200, 120},
    .gap = 6,
    .tick_length = 4,
    .inset = 4,
    .max_value_ticks = 5,
    .max_date_ticks = 6,
    .date_label_gap = 16,
    .line_width = 2.0,
    .dot_radius = 3.0,
    .max_dots = 400,
    .piece = 32,
    .grid_share = 0.25,
    .min_line_contrast = 3.0,
};
// clang-format on

constexpr const char* kNoPoints = "No trips.";
// %1 the count, %2 and %3 the first and last date, %4 the unit, %5 to %7
// the lowest, highest and last value.
constexpr const char* kDescription = "%1 points, %2 to %3; %4 from %5 to %6, last %7.";
constexpr const char* kOnePoint = "1 point, %1; %2 %3.";
constexpr int kDescriptionDecimals = 2;

QDate DateOf(const Runtime::Date& date) {
  return QDate(date.Year, date.Month, date.Day);
}

QString DateLabel(qint64 day) {
  return QLocale().toString(QDate::fromJulianDay(day), QLocale::ShortFormat);
}

// WCAG 2 relative luminance and contrast.
double Luminance(const QColor& color) {
  auto linear = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
         0.0722 * linear(color.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Blend(const QColor& over, const QColor& under, qreal share) {
  return QColor::fromRgbF(over.redF() * share + under.redF() * (1 - share),
                          over.greenF() * share + under.greenF() * (1 - share),
                          over.blueF() * share + under.blueF() * (1 - share));
}

// A round step (1, 2 or 5 times a power of ten) near `rough`.
double RoundStep(double rough) {
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  const double mantissa = rough / power;
  const double round = mantissa < 1.5 ? 1 : mantissa < 3.5 ? 2 : mantissa < 7.5 ? 5 : 10;
  return round * power;
}

}  // namespace

struct TrendPlot::Axes {
  QRect area;
  double low = 0, high = 0;    // the value range the area spans
  qint64 first = 0, last = 0;  // the days it spans
  std::vector<double> value_ticks;
  QStringList value_labels;
  std::vector<qint64> day_ticks;
  QStringList date_labels;

  // The centre of the pixel a value or day falls on.
  qreal X(qint64 day) const {
    if (last == first) return area.left() + area.width() / 2 + 0.5;
    return area.left() + 0.5 +
           static_cast<qreal>(day - first) / static_cast<qreal>(last - first) * (area.width() - 1);
  }
  qreal Y(double value) const {
    return area.top() + 0.5 + (high - value) / (high - low) * (area.height() - 1);
  }
};

TrendPlot::TrendPlot(QWidget* parent) : QWidget(parent) {
  SetAccessibleRole(this, QAccessible::Chart);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  Describe();
}

void TrendPlot::SetSeries(std::vector<TripLog::SeriesPoint> points, const QString& unit) {
  points_ = std::move(points);
  unit_ = unit;
  if (!points_.empty()) {
    const auto [low, high] =
        std::minmax_element(points_.begin(), points_.end(),
                            [](const TripLog::SeriesPoint& a, const TripLog::SeriesPoint& b) {
                              return a.value < b.value;
                            });
    low_ = low->value;
    high_ = high->value;
    first_day_ = DateOf(points_.front().date).toJulianDay();
    last_day_ = DateOf(points_.back().date).toJulianDay();
  }
  Describe();
  update();
}

TrendPlot::Axes TrendPlot::Layout() const {
  Axes axes;
  if (points_.empty()) return axes;
  const QFontMetrics metrics = fontMetrics();
  const QLocale locale;

  axes.low = low_;
  axes.high = high_;
  if (axes.high == axes.low) {
    // One value alone sits in the middle.
    const double pad = axes.low != 0 ? std::abs(axes.low) * 0.1 : 1.0;
    axes.low -= pad;
    axes.high += pad;
  }
  const double step = RoundStep((axes.high - axes.low) / (kPlot.max_value_ticks - 1));
  const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
  for (double tick = std::ceil(axes.low / step - 1e-9) * step; tick <= axes.high + step * 1e-9;
       tick += step) {
    // No "-0" from a sum that lands a hair below zero.
    const double shown = std::abs(tick) < step * 1e-9 ? 0.0 : tick;
    axes.value_ticks.push_back(shown);
    axes.value_labels << locale.toString(shown, 'f', decimals);
  }

  int label_width = 0;
  for (const QString& label : axes.value_labels) {
    label_width = std::max(label_width, metrics.horizontalAdvance(label));
  }
  const int date_width = std::max(metrics.horizontalAdvance(DateLabel(first_day_)),
                                  metrics.horizontalAdvance(DateLabel(last_day_)));
  const int line = metrics.height();
  const int left = std::max(kPlot.gap + label_width + kPlot.tick_length + kPlot.inset,
                            date_width / 2 + kPlot.gap);
  const int right = date_width / 2 + kPlot.gap;
  const int top = kPlot.gap + line + kPlot.gap;
  const int bottom = kPlot.inset + kPlot.tick_length + line + kPlot.gap;
  axes.area = rect().adjusted(left, top, -right, -bottom);
  if (axes.area.width() < 1) axes.area.setWidth(1);
  if (axes.area.height() < 1) axes.area.setHeight(1);

  axes.first = first_day_;
  axes.last = last_day_;
  const qint64 span = last_day_ - first_day_;
  // As many labels as fit side by side, the first and last date among
  // them: ticks fall on whole days, so the closest two are the whole days
  // of the shortest step apart.
  qint64 count = span == 0 ? 1 : std::min<qint64>(kPlot.max_date_ticks, span + 1);
  const double pixels_per_day =
      span == 0 ? 0 : static_cast<double>(axes.area.width() - 1) / static_cast<double>(span);
  while (count > 2 && static_cast<double>(span / (count - 1)) * pixels_per_day <
                          date_width + kPlot.date_label_gap) {
    --count;
  }
  for (qint64 k = 0; k < count; ++k) {
    const qint64 day =
        count == 1 ? first_day_ : first_day_ + (span * k + (count - 1) / 2) / (count - 1);
    axes.day_ticks.push_back(day);
    axes.date_labels << DateLabel(day);
  }
  return axes;
}

QRect TrendPlot::PlotArea() const {
  return Layout().area;
}

QStringList TrendPlot::ValueLabels() const {
  return Layout().value_labels;
}

QStringList TrendPlot::DateLabels() const {
  return Layout().date_labels;
}

QSize TrendPlot::sizeHint() const {
  return kPlot.size_hint;
}

QSize TrendPlot::minimumSizeHint() const {
  return kPlot.minimum_size;
}

void TrendPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colors = palette();
  const QColor field = colors.color(QPalette::Base);
  const QColor text = colors.color(QPalette::Text);
  const QColor highlight = colors.color(QPalette::Highlight);
  const QColor line = Contrast(highlight, field) >= kPlot.min_line_contrast ? highlight : text;
  painter.fillRect(rect(), field);
  painter.setFont(font());
  painter.setPen(text);

  const Axes axes = Layout();
  if (points_.empty()) {
    painter.drawText(rect(), Qt::AlignCenter, QString::fromUtf8(kNoPoints));
  } else {
    const QRect& area = axes.area;
    const QFontMetrics metrics = fontMetrics();
    const int axis_x = area.left() - kPlot.inset;
    const int axis_y = area.bottom() + kPlot.inset;

    // The grid, under everything else.
    painter.setPen(QPen(Blend(text, field, kPlot.grid_share), 1));
    for (double tick : axes.value_ticks) {
      const int y = static_cast<int>(axes.Y(tick));
      painter.drawLine(axis_x, y, area.right() + kPlot.inset, y);
    }
    for (qint64 day : axes.day_ticks) {
      const int x = static_cast<int>(axes.X(day));
      painter.drawLine(x, area.top() - kPlot.inset, x, axis_y);
    }

    // The axes, their ticks and labels, and the unit above the value axis.
    painter.setPen(QPen(text, 1));
    painter.drawLine(axis_x, area.top() - kPlot.inset, axis_x, axis_y);
    painter.drawLine(axis_x, axis_y, area.right() + kPlot.inset, axis_y);
    const int line_height = metrics.height();
    for (std::size_t i = 0; i < axes.value_ticks.size(); ++i) {
      const int y = static_cast<int>(axes.Y(axes.value_ticks[i]));
      painter.drawLine(axis_x - kPlot.tick_length, y, axis_x, y);
      const QRect label(0, y - line_height / 2, axis_x - kPlot.tick_length - kPlot.gap / 2,
                        line_height);
      painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, axes.value_labels[int(i)]);
    }
    for (std::size_t i = 0; i < axes.day_ticks.size(); ++i) {
      const int x = static_cast<int>(axes.X(axes.day_ticks[i]));
      painter.drawLine(x, axis_y, x, axis_y + kPlot.tick_length);
      const QString& label = axes.date_labels[int(i)];
      const int width = metrics.horizontalAdvance(label);
      painter.drawText(QRect(x - width / 2, axis_y + kPlot.tick_length, width, line_height),
                       Qt::AlignCenter, label);
    }
    painter.drawText(QRect(kPlot.gap, kPlot.gap, width() - 2 * kPlot.gap, line_height),
                     Qt::AlignLeft | Qt::AlignVCenter, unit_);

    // The line: where many points share a pixel column, only their first,
    // lowest, highest and last are drawn, which looks the same and keeps a
    // long log quick.
    QPolygonF polyline;
    polyline.reserve(
        static_cast<qsizetype>(std::min<std::size_t>(points_.size(), 4 * area.width() + 4)));
    int column = -1;
    QPointF first, lowest, highest, last;
    auto flush = [&] {
      if (column < 0) return;
      polyline << first;
      if (lowest.y() > highest.y()) std::swap(lowest, highest);
      if (lowest != first) polyline << lowest;
      if (highest != lowest) polyline << highest;
      if (last != highest) polyline << last;
    };
    for (const TripLog::SeriesPoint& point : points_) {
      const QPointF at(axes.X(DateOf(point.date).toJulianDay()), axes.Y(point.value));
      const int x = static_cast<int>(at.x());
      if (x != column) {
        flush();
        column = x;
        first = lowest = highest = last = at;
        continue;
      }
      if (at.y() < lowest.y()) lowest = at;
      if (at.y() > highest.y()) highest = at;
      last = at;
    }
    flush();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(line, kPlot.line_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // In short pieces: the stroke of one long zigzag is one polygon that
    // crosses itself everywhere, which takes the rasteriser long to fill.
    for (qsizetype start = 0; start + 1 < polyline.size(); start += kPlot.piece - 1) {
      painter.drawPolyline(
          polyline.constData() + start,
          static_cast<int>(std::min<qsizetype>(kPlot.piece, polyline.size() - start)));
    }
    if (points_.size() <= static_cast<std::size_t>(kPlot.max_dots)) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(line);
      for (const TripLog::SeriesPoint& point : points_) {
        painter.drawEllipse(QPointF(axes.X(DateOf(point.date).toJulianDay()), axes.Y(point.value)),
                            kPlot.dot_radius, kPlot.dot_radius);
      }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
  }

  if (hasFocus()) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(text, 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TrendPlot::changeEvent(QEvent* event) {
  // The labels and the description follow the locale.
  if (event->type() == QEvent::LocaleChange) {
    Describe();
    update();
  }
  QWidget::changeEvent(event);
}

void TrendPlot::Describe() {
  if (points_.empty()) {
    setAccessibleDescription(QString::fromUtf8(kNoPoints));
    return;
  }
  const QLocale locale;
  auto number = [&](double value) { return locale.toString(value, 'f', kDescriptionDecimals); };
  if (points_.size() == 1) {
    setAccessibleDescription(QString::fromUtf8(kOnePoint).arg(DateLabel(first_day_), unit_,
                                                              number(points_.front().value)));
    return;
  }
  setAccessibleDescription(QString::fromUtf8(kDescription)
                               .arg(locale.toString(static_cast<qulonglong>(points_.size())),
                                    DateLabel(first_day_), DateLabel(last_day_), unit_,
                                    number(low_), number(high_), number(points_.back().value)));
}
