// The plot of the history window, offscreen: where its points land in the
// rendered pixels, which colour draws them under a light and a dark
// palette, and its labels and description in the user's locale.
#include "gui/widgets/trend_plot.h"

#include <QLocale>
#include <QPalette>
#include <QtTest>
#include <vector>

Q_DECLARE_METATYPE(std::vector<TripLog::SeriesPoint>)

namespace {

constexpr QSize kPlotSize{400, 240};

// The three points of the worked example: 11 Mar highest, 1 Mar lowest,
// 21 Mar midway between.
std::vector<TripLog::SeriesPoint> ThreePoints() {
  return {{{2024, 3, 1}, 10}, {{2024, 3, 11}, 30}, {{2024, 3, 21}, 20}};
}

QPalette PlotPalette(QColor base, QColor text, QColor highlight) {
  QPalette palette;
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Highlight, highlight);
  return palette;
}

// Whether `pixel` is `colour`, give or take what smoothing blends in.
bool Near(QRgb pixel, QColor colour) {
  constexpr int kTolerance = 40;
  return std::abs(qRed(pixel) - colour.red()) <= kTolerance &&
         std::abs(qGreen(pixel) - colour.green()) <= kTolerance &&
         std::abs(qBlue(pixel) - colour.blue()) <= kTolerance;
}

}  // namespace

class TrendPlotTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
  void cleanup() { QLocale::setDefault(QLocale::c()); }

  // Each point at its place in the plot area, drawn in the line's colour:
  // the earliest on the left edge, the highest on the top, the lowest on the
  // bottom; and nothing drawn where no point or line passes.
  void PointsLandWhereTheirDatesAndValuesSay_data() {
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("highlight");
    QTest::addColumn<QColor>("line");
    // Red stands out from white: the line takes the highlight.
    QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black) << QColor(Qt::red)
                           << QColor(Qt::red);
    // A dark grey highlight on black would hardly show: the line takes the text colour.
    QTest::newRow("dark") << QColor(Qt::black) << QColor(Qt::white) << QColor(0x20, 0x20, 0x20)
                          << QColor(Qt::white);
  }
  void PointsLandWhereTheirDatesAndValuesSay() {
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    QFETCH(QColor, highlight);
    QFETCH(QColor, line);
    TrendPlot plot;
    plot.setPalette(PlotPalette(base, text, highlight));
    plot.resize(kPlotSize);
    plot.SetSeries(ThreePoints(), QStringLiteral("MPG (UK)"));
    const QImage image = plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = plot.PlotArea();
    QVERIFY(area.width() > 100 && area.height() > 100);
    QVERIFY(QRect(QPoint(0, 0), kPlotSize).contains(area));

    const int middle_x = area.left() + (area.width() - 1) / 2;
    const int middle_y = area.top() + (area.height() - 1) / 2;
    const QPoint points[] = {{area.left(), area.bottom()},  // 1 Mar, 10
                             {middle_x, area.top()},        // 11 Mar, 30
                             {area.right(), middle_y}};     // 21 Mar, 20
    for (const QPoint& at : points) {
      QVERIFY2(Near(image.pixel(at), line),
               qPrintable(QStringLiteral("no point at %1,%2").arg(at.x()).arg(at.y())));
    }
    // An eighth in from the top corners, between the grid lines: far from
    // the line and its dots.
    const int eighth_x = area.width() / 8, eighth_y = area.height() / 8;
    const QPoint empty[] = {{area.left() + eighth_x, area.top() + eighth_y},
                            {area.right() - eighth_x, area.top() + eighth_y}};
    for (const QPoint& at : empty) {
      QVERIFY2(Near(image.pixel(at), base),
               qPrintable(QStringLiteral("drawn at %1,%2").arg(at.x()).arg(at.y())));
    }
  }

  // One point alone sits in the middle of the area.
  void OnePointSitsInTheMiddle() {
    TrendPlot plot;
    plot.setPalette(PlotPalette(Qt::white, Qt::black, Qt::red));
    plot.resize(kPlotSize);
    plot.SetSeries({{{2024, 3, 1}, 42}}, QStringLiteral("MPG (UK)"));
    const QImage image = plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = plot.PlotArea();
    const QPoint middle(area.left() + area.width() / 2, area.top() + (area.height() - 1) / 2);
    QVERIFY(Near(image.pixel(middle), Qt::red));
    QVERIFY(Near(image.pixel(area.topLeft()), Qt::white));
  }

  // The value ticks are round numbers within the range, and every label is
  // written as the locale writes numbers and short dates.
  void LabelsFollowTheLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("first_date");
    QTest::addColumn<QString>("last_date");
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("tens, UK") << uk << 10.0 << 30.0 << QStringList{"10", "15", "20", "25", "30"}
                              << "01/03/2024"
                              << "21/03/2024";
    // A range of 1 in steps of 0.2 from the first step above 1.5.
    QTest::newRow("tenths, German")
        << german << 1.5 << 2.5 << QStringList{"1,6", "1,8", "2,0", "2,2", "2,4"} << "01.03.24"
        << "21.03.24";
    QTest::newRow("thousands, German")
        << german << -1500.0 << 2500.0 << QStringList{"-1.000", "0", "1.000", "2.000"} << "01.03.24"
        << "21.03.24";
  }
  void LabelsFollowTheLocale() {
    QFETCH(QLocale, locale);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QStringList, values);
    QFETCH(QString, first_date);
    QFETCH(QString, last_date);
    QLocale::setDefault(locale);
    TrendPlot plot;
    plot.resize(kPlotSize);
    plot.SetSeries({{{2024, 3, 1}, low}, {{2024, 3, 11}, high}, {{2024, 3, 21}, low}},
                   QStringLiteral("MPG (UK)"));
    QCOMPARE(plot.ValueLabels(), values);
    const QStringList dates = plot.DateLabels();
    QVERIFY(dates.size() >= 2);
    QCOMPARE(dates.front(), first_date);
    QCOMPARE(dates.back(), last_date);
  }

  // As many date labels as fit side by side: a narrow plot has fewer, never
  // fewer than the first and last date.
  void DateLabelsFitTheWidth() {
    TrendPlot plot;
    plot.SetSeries(ThreePoints(), QStringLiteral("MPG (UK)"));
    plot.resize(kPlotSize);
    const qsizetype wide = plot.DateLabels().size();
    const int label_width = plot.fontMetrics().horizontalAdvance(QStringLiteral("21/03/2024"));
    plot.resize(plot.width() - plot.PlotArea().width() + 2 * label_width + 20, kPlotSize.height());
    const qsizetype narrow = plot.DateLabels().size();
    QVERIFY2(narrow < wide, qPrintable(QStringLiteral("%1 then %2").arg(wide).arg(narrow)));
    QCOMPARE(narrow, 2);
  }

  // What a screen reader hears of the plot: its figures in the locale.
  void DescriptionSaysTheFigures_data() {
    QTest::addColumn<std::vector<TripLog::SeriesPoint>>("points");
    QTest::addColumn<QString>("description");
    QTest::newRow("three") << ThreePoints()
                           << "3 points, 01/03/2024 to 21/03/2024; MPG (UK) from 10.00 to "
                              "30.00, last 20.00.";
    QTest::newRow("one") << std::vector<TripLog::SeriesPoint>{{{2024, 3, 1}, 36.3687}}
                         << "1 point, 01/03/2024; MPG (UK) 36.37.";
    QTest::newRow("none") << std::vector<TripLog::SeriesPoint>{} << "No trips.";
  }
  void DescriptionSaysTheFigures() {
    QFETCH(std::vector<TripLog::SeriesPoint>, points);
    QFETCH(QString, description);
    TrendPlot plot;
    plot.SetSeries(points, QStringLiteral("MPG (UK)"));
    QCOMPARE(plot.accessibleDescription(), description);
    if (points.empty()) QVERIFY(plot.ValueLabels().isEmpty() && plot.DateLabels().isEmpty());
  }
};

QTEST_MAIN(TrendPlotTest)
#include "trend_plot_test.moc"
