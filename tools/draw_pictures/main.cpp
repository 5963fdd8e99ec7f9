// Draws the program's pictures with QPainter and writes them as PNG files:
//   <out>/pictures/title_banner.png   the program's title in lettering
//   <out>/pictures/fuel_gauge.png     a fuel gauge picture for the main window
//   <out>/icons/tovycalc-<N>.png      the program icon, one file per size
// Everything is drawn here, so the pictures can be regenerated and tuned from
// source. Usage: draw_pictures <resources directory>

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTextStream>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The pictures have transparent backgrounds and are shown on a window of
// RGB(64, 96, 128); each must read well against it.
const QColor kLightBlue(204, 221, 255);
const QColor kWhite(255, 255, 255);
const QColor kNeedleRed(222, 44, 32);
const QString kFontFamily = QStringLiteral("Liberation Sans");

const QSize kBannerSize(342, 26);
const QString kBannerText = QStringLiteral("Odrey  Fuel Economy Calculator");
const int kBannerMaxPixelSize = 20;

const QSize kGaugeSize(60, 60);
const double kGaugeFill = 0.72;  // where the needle rests, 0 = E, 1 = F

const std::array<int, 7> kIconSizes = {16, 24, 32, 48, 64, 128, 256};

QImage blankImage(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

bool save(const QImage& image, const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
    QTextStream(stderr) << "cannot write " << path << "\n";
    return false;
  }
  QTextStream(stdout) << "wrote " << path << "\n";
  return true;
}

// A box blur of a premultiplied image, used to soften drop shadows. Blurring
// every channel alike is right here because each shadow is a single colour.
QImage blurred(const QImage& source, int radius) {
  QImage result = source;
  const int w = source.width();
  const int h = source.height();
  for (int pass = 0; pass < 2; ++pass) {
    const QImage in = result;
    const bool horizontal = pass == 0;
    for (int y = 0; y < h; ++y) {
      auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
      for (int x = 0; x < w; ++x) {
        int sum[4] = {0, 0, 0, 0};
        int count = 0;
        for (int d = -radius; d <= radius; ++d) {
          const int sx = horizontal ? x + d : x;
          const int sy = horizontal ? y : y + d;
          if (sx < 0 || sy < 0 || sx >= w || sy >= h) {
            ++count;  // outside counts as transparent
            continue;
          }
          const QRgb c = reinterpret_cast<const QRgb*>(in.constScanLine(sy))[sx];
          sum[0] += qRed(c);
          sum[1] += qGreen(c);
          sum[2] += qBlue(c);
          sum[3] += qAlpha(c);
          ++count;
        }
        out[x] = qRgba(sum[0] / count, sum[1] / count, sum[2] / count, sum[3] / count);
      }
    }
  }
  return result;
}

// ---------------------------------------------------------------------------
// Title banner: bold lettering with a white-to-light-blue fill and a dark
// shadow, on a transparent background so it blends with the window colour.

QImage drawTitleBanner() {
  QImage image = blankImage(kBannerSize);

  QFont font(kFontFamily);
  font.setBold(true);
  font.setPixelSize(kBannerMaxPixelSize);
  const double maxWidth = kBannerSize.width() - 8;
  while (QFontMetricsF(font).horizontalAdvance(kBannerText) > maxWidth)
    font.setPixelSize(font.pixelSize() - 1);

  // Centre the capitals (not the font's full ascent) in the banner; a whole
  // pixel baseline keeps the horizontal strokes sharp.
  const QFontMetricsF metrics(font);
  const double textWidth = metrics.horizontalAdvance(kBannerText);
  const double capHeight = metrics.capHeight();
  const double baseline = std::round((kBannerSize.height() + capHeight) / 2.0) - 1;
  const double left = std::round((kBannerSize.width() - textWidth) / 2.0);

  QPainterPath text;
  text.addText(QPointF(left, baseline), font, kBannerText);

  // Soft outer shadow, then a crisp one just below-right of the letters.
  QImage shadow = blankImage(kBannerSize);
  {
    QPainter p(&shadow);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 18, 32, 200));
    p.drawPath(text.translated(1.0, 1.5));
  }
  shadow = blurred(shadow, 1);

  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.drawImage(0, 0, shadow);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(10, 22, 38, 170));
  p.drawPath(text.translated(1.0, 1.0));

  QLinearGradient fill(0, baseline - capHeight, 0, baseline);
  fill.setColorAt(0.0, kWhite);
  fill.setColorAt(0.45, kWhite);
  fill.setColorAt(1.0, kLightBlue);
  p.setBrush(fill);
  p.drawPath(text);
  return image;
}

// ---------------------------------------------------------------------------
// Fuel gauge: a round dark dial in a metal bezel, an arc scale from E to F
// with a red reserve band, a red needle and a small fuel pump symbol.

// A fuel pump glyph whose body's top-left corner is at `at`; `unit` is the
// body's width / 3. Used small on the gauge face.
void drawPumpGlyph(QPainter& p, QPointF at, double unit, const QColor& colour,
                   const QColor& window) {
  const QRectF body(at, QSizeF(3 * unit, 4.5 * unit));
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRoundedRect(body, 0.4 * unit, 0.4 * unit);
  p.drawRect(QRectF(at.x() - 0.5 * unit, body.bottom() - 0.1 * unit, 4 * unit, 0.7 * unit));
  p.setBrush(window);
  p.drawRect(QRectF(at.x() + 0.6 * unit, at.y() + 0.6 * unit, 1.8 * unit, 1.3 * unit));

  // The hose: out of the top right, down the side and back into the body.
  QPainterPath hose;
  hose.moveTo(body.right(), at.y() + 0.9 * unit);
  hose.lineTo(body.right() + 1.1 * unit, at.y() + 1.6 * unit);
  hose.lineTo(body.right() + 1.1 * unit, at.y() + 3.6 * unit);
  hose.quadTo(body.right() + 1.1 * unit, at.y() + 4.0 * unit, body.right() + 0.6 * unit,
              at.y() + 4.0 * unit);
  hose.lineTo(body.right(), at.y() + 4.0 * unit);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, 0.6 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(hose);
}

QImage drawFuelGauge() {
  QImage image = blankImage(kGaugeSize);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  const QPointF centre(kGaugeSize.width() / 2.0, kGaugeSize.height() / 2.0);
  const double outer = kGaugeSize.width() / 2.0 - 0.5;
  const double faceRadius = outer - 3.0;

  // Bezel: a dark rim so the dial stands off the window colour, then metal.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(16, 26, 38));
  p.drawEllipse(centre, outer, outer);
  QLinearGradient metal(0, centre.y() - outer, 0, centre.y() + outer);
  metal.setColorAt(0.0, QColor(240, 244, 250));
  metal.setColorAt(0.5, QColor(170, 182, 196));
  metal.setColorAt(1.0, QColor(96, 110, 128));
  p.setBrush(metal);
  p.drawEllipse(centre, outer - 1.0, outer - 1.0);

  // Face: dark, slightly lighter in the middle.
  QRadialGradient face(centre.x(), centre.y() - 4, faceRadius * 1.1);
  face.setColorAt(0.0, QColor(44, 58, 76));
  face.setColorAt(1.0, QColor(14, 20, 30));
  p.setBrush(face);
  p.setPen(QPen(QColor(8, 12, 18), 1.0));
  p.drawEllipse(centre, faceRadius, faceRadius);

  // The scale: an arc over the top, E on the left, F on the right. Qt's
  // angles run anticlockwise from three o'clock.
  const QPointF pivot(centre.x(), centre.y() + 5.5);
  const double scaleRadius = 22.0;
  const double startDeg = 155.0;  // E
  const double spanDeg = -130.0;  // to F
  auto angleAt = [&](double fraction) { return qDegreesToRadians(startDeg + spanDeg * fraction); };
  auto pointAt = [&](double fraction, double radius) {
    const double a = angleAt(fraction);
    return QPointF(pivot.x() + radius * std::cos(a), pivot.y() - radius * std::sin(a));
  };
  const QRectF scaleBox(pivot.x() - scaleRadius, pivot.y() - scaleRadius, 2 * scaleRadius,
                        2 * scaleRadius);

  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kNeedleRed, 2.2, Qt::SolidLine, Qt::FlatCap));
  p.drawArc(scaleBox, int(startDeg * 16), int(spanDeg * 0.2 * 16));
  p.setPen(QPen(QColor(230, 236, 246), 1.2, Qt::SolidLine, Qt::FlatCap));
  p.drawArc(scaleBox, int((startDeg + spanDeg * 0.2) * 16), int(spanDeg * 0.8 * 16));

  for (int i = 0; i <= 4; ++i) {
    const double fraction = i / 4.0;
    const bool major = i % 2 == 0;
    const QColor colour = i == 0 ? kNeedleRed : QColor(240, 244, 250);
    p.setPen(QPen(colour, major ? 1.8 : 1.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(pointAt(fraction, scaleRadius + 1.0),
               pointAt(fraction, scaleRadius - (major ? 5.0 : 3.5)));
  }

  QFont font(kFontFamily);
  font.setBold(true);
  font.setPixelSize(9);
  p.setFont(font);
  auto label = [&](double fraction, const QString& text, const QColor& colour) {
    const QPointF at = pointAt(fraction, scaleRadius - 10.0);
    p.setPen(colour);
    p.drawText(QRectF(at.x() - 6, at.y() - 6, 12, 12), Qt::AlignCenter, text);
  };
  label(0.0, QStringLiteral("E"), QColor(255, 120, 110));
  label(1.0, QStringLiteral("F"), QColor(240, 244, 250));

  drawPumpGlyph(p, QPointF(centre.x() - 3.0, pivot.y() + 6.5), 1.7, kLightBlue, QColor(24, 34, 48));

  // Needle with a short tail, then the hub over its root.
  const double a = angleAt(kGaugeFill);
  const QPointF dir(std::cos(a), -std::sin(a));
  const QPointF side(-dir.y(), dir.x());
  QPolygonF needle;
  needle << pivot + dir * (scaleRadius - 1.0) << pivot + side * 1.7 + dir * 2.0
         << pivot - dir * 3.5 + side * 1.0 << pivot - dir * 3.5 - side * 1.0
         << pivot - side * 1.7 + dir * 2.0;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawPolygon(needle.translated(0.6, 0.9));
  p.setBrush(kNeedleRed);
  p.drawPolygon(needle);

  QRadialGradient hub(pivot.x() - 0.8, pivot.y() - 0.8, 3.2);
  hub.setColorAt(0.0, QColor(220, 226, 234));
  hub.setColorAt(1.0, QColor(70, 80, 94));
  p.setBrush(hub);
  p.setPen(QPen(QColor(10, 14, 20), 0.8));
  p.drawEllipse(pivot, 2.8, 2.8);

  // Glass: a faint sheen over the upper half of the face.
  QLinearGradient sheen(0, centre.y() - faceRadius, 0, centre.y());
  sheen.setColorAt(0.0, QColor(255, 255, 255, 46));
  sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sheen);
  p.drawEllipse(QRectF(centre.x() - faceRadius + 3, centre.y() - faceRadius + 1, 2 * faceRadius - 6,
                       faceRadius + 2));
  return image;
}

// ---------------------------------------------------------------------------
// Program icon: a fuel pump in white and light blue on a dark blue rounded
// square. The design sits on a 16 x 16 grid; every edge is rounded to a whole
// pixel at each size so small icons stay sharp. Larger sizes add detail.

struct IconGrid {
  double originX;  // pixel position of grid line 0, across
  double originY;  // and down
  double scale;    // pixels per grid unit

  double x(double u) const { return std::round(originX + u * scale); }
  double y(double u) const { return std::round(originY + u * scale); }
  QRectF rect(double left, double top, double right, double bottom) const {
    return QRectF(QPointF(x(left), y(top)), QPointF(x(right), y(bottom)));
  }
  // A stroke of `units` grid units, at least one pixel and a whole number.
  int strokeWidth(double units) const { return std::max(1, int(std::lround(units * scale))); }
};

// The pump in its own colours, or in one flat colour for its drop shadow
// when `shadowColour` is valid (the shadow then skips the inner details).
void drawIconPump(QPainter& p, const IconGrid& g, int size, const QColor& shadowColour) {
  const bool shadow = shadowColour.isValid();
  const bool smooth = size >= 32;
  auto brush = [&](const QBrush& b) { return shadow ? QBrush(shadowColour) : b; };
  const QColor window(22, 48, 86);

  // Body, from the top white to light blue at the foot.
  const QRectF body = g.rect(3, 3, 9, 13);
  QLinearGradient bodyFill(body.topLeft(), body.bottomLeft());
  bodyFill.setColorAt(0.0, kWhite);
  bodyFill.setColorAt(1.0, kLightBlue);
  p.setPen(Qt::NoPen);
  p.setBrush(brush(bodyFill));
  const double bodyRadius = smooth ? 0.6 * g.scale : 0.0;
  p.drawRoundedRect(body, bodyRadius, bodyRadius);

  // Base plinth.
  p.setBrush(brush(kLightBlue));
  p.drawRoundedRect(g.rect(2, 13, 10, 14), smooth ? 0.3 * g.scale : 0.0,
                    smooth ? 0.3 * g.scale : 0.0);

  // Hose: an arm out of the body's top right into the nozzle, a pipe down
  // from the nozzle and back into the body near the foot.
  const int hoseWidth = g.strokeWidth(1.0);
  // Each stroke's band starts on a grid line, so its edges fall on pixels.
  const double pipeX = g.x(12) + hoseWidth / 2.0;
  const double armY = g.y(5) + hoseWidth / 2.0;
  const double footY = g.y(11) + hoseWidth / 2.0;
  QPainterPath hose;
  hose.moveTo(body.right() - 1, armY);
  hose.lineTo(g.x(11.5), armY);
  hose.moveTo(pipeX, g.y(6.5));
  if (smooth) {
    const double bend = 1.4 * g.scale;
    hose.lineTo(pipeX, footY - bend);
    hose.quadTo(pipeX, footY, pipeX - bend, footY);
  } else {
    hose.lineTo(pipeX, footY);
  }
  hose.lineTo(body.right() - 1, footY);
  // Filled as an outline: a thin pen would take Qt's cosmetic fast path,
  // which leaves the corner pixel of a square bend half covered.
  QPainterPathStroker stroker;
  stroker.setWidth(hoseWidth);
  stroker.setCapStyle(Qt::FlatCap);
  stroker.setJoinStyle(Qt::MiterJoin);
  p.fillPath(stroker.createStroke(hose), brush(kLightBlue));

  // Nozzle, resting in its holder at the top of the pipe.
  p.setPen(Qt::NoPen);
  p.setBrush(brush(kWhite));
  const double nozzleRadius = smooth ? 0.4 * g.scale : 0.0;
  p.drawRoundedRect(g.rect(11, 4, 13, 7), nozzleRadius, nozzleRadius);

  if (shadow) return;

  // Display window; from 64 px it shows a little gauge.
  const QRectF display = g.rect(4, 4, 8, 7);
  p.setBrush(window);
  const double displayRadius = smooth ? 0.3 * g.scale : 0.0;
  p.drawRoundedRect(display, displayRadius, displayRadius);
  if (size >= 64) {
    const QPointF pivot(display.center().x(), display.bottom() - display.height() * 0.22);
    const double r = display.width() * 0.36;
    const QRectF arcBox(pivot.x() - r, pivot.y() - r, 2 * r, 2 * r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kLightBlue, std::max(1.0, g.scale * 0.16), Qt::SolidLine, Qt::FlatCap));
    p.drawArc(arcBox, 20 * 16, 140 * 16);
    const double a = qDegreesToRadians(55.0);
    p.setPen(QPen(kNeedleRed, std::max(1.0, g.scale * 0.2), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pivot, pivot + QPointF(std::cos(a), -std::sin(a)) * r * 0.95);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawEllipse(pivot, g.scale * 0.22, g.scale * 0.22);
  }

  // A fuel drop on the body, from 24 px where it has room to read.
  if (size >= 24) {
    const double cx = (body.left() + body.right()) / 2.0;
    const double r = 1.45 * g.scale;
    const double bulbY = g.y(11.1) - r * 0.15;
    const double tipY = bulbY - 2.6 * g.scale;
    QPainterPath drop;
    drop.moveTo(cx, tipY);
    drop.cubicTo(cx + r * 0.35, bulbY - r * 1.1, cx + r, bulbY - r * 0.55, cx + r, bulbY);
    drop.arcTo(QRectF(cx - r, bulbY - r, 2 * r, 2 * r), 0, -180);
    drop.cubicTo(cx - r, bulbY - r * 0.55, cx - r * 0.35, bulbY - r * 1.1, cx, tipY);
    QLinearGradient dropFill(0, tipY, 0, bulbY + r);
    dropFill.setColorAt(0.0, QColor(70, 130, 200));
    dropFill.setColorAt(1.0, QColor(30, 74, 136));
    p.setBrush(dropFill);
    p.drawPath(drop);
    if (size >= 48) {
      p.setBrush(QColor(255, 255, 255, 150));
      p.drawEllipse(QPointF(cx - r * 0.42, bulbY - r * 0.05), r * 0.2, r * 0.32);
    }
  }
}

QImage drawIcon(int size) {
  QImage image = blankImage(QSize(size, size));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  // Small icons use the whole square; larger ones keep a little margin.
  const int inset = size < 32 ? 0 : size / 32;
  const double scale = (size - 2.0 * inset) / 16.0;
  // On the grid the pump sits half a unit left of centre and half a unit low;
  // from 32 px, where half a unit is at least a pixel, centre it.
  const double nudge = size >= 32 ? 0.5 * scale : 0.0;
  const IconGrid g{inset + nudge, inset - nudge, scale};
  const QRectF square(inset, inset, size - 2 * inset, size - 2 * inset);
  const double radius = 3.0 * g.scale;

  QLinearGradient backdrop(square.topLeft(), square.bottomLeft());
  backdrop.setColorAt(0.0, QColor(50, 94, 146));
  backdrop.setColorAt(1.0, QColor(18, 40, 74));
  p.setPen(Qt::NoPen);
  p.setBrush(backdrop);
  p.drawRoundedRect(square, radius, radius);

  // A dark rim keeps the square's edge on dark desktops; on larger sizes a
  // light inner line catches the light on top.
  const double line = std::max(1.0, std::round(size / 128.0));
  if (size >= 24) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(8, 20, 40, 170), line));
    p.drawRoundedRect(square.adjusted(line / 2, line / 2, -line / 2, -line / 2), radius - line / 2,
                      radius - line / 2);
  }
  if (size >= 48) {
    QLinearGradient rim(square.topLeft(), square.bottomLeft());
    rim.setColorAt(0.0, QColor(255, 255, 255, 70));
    rim.setColorAt(0.5, QColor(255, 255, 255, 0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(rim), line));
    const double in = line * 1.5;
    p.drawRoundedRect(square.adjusted(in, in, -in, -in), radius - in, radius - in);
  }

  if (size >= 48) {
    QImage shadow = blankImage(image.size());
    {
      QPainter sp(&shadow);
      sp.setRenderHint(QPainter::Antialiasing);
      sp.translate(std::round(size / 64.0), std::round(size / 48.0));
      drawIconPump(sp, g, size, QColor(4, 12, 26, 150));
    }
    p.drawImage(0, 0, blurred(shadow, std::max(1, size / 96)));
  }
  drawIconPump(p, g, size, QColor());
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing is shown on screen, so no display is needed.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    QTextStream(stderr) << "usage: draw_pictures <resources directory>\n";
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);

  bool ok = save(drawTitleBanner(), out + "/pictures/title_banner.png");
  ok = save(drawFuelGauge(), out + "/pictures/fuel_gauge.png") && ok;
  for (int size : kIconSizes)
    ok = save(drawIcon(size), out + QStringLiteral("/icons/tovycalc-%1.png").arg(size)) && ok;
  return ok ? 0 : 1;
}
