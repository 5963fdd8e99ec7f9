#include "gui/app/program_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <map>

#include "gui/app/resource_image.h"

namespace {

// The sizes in resources/icons, smallest first.
constexpr std::array kIconSizes{16, 24, 32, 48, 64, 128, 256};

class ProgramIconEngine : public QIconEngine {
 public:
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int wanted = qMax(size.width(), size.height());
    int pick = kIconSizes.back();
    for (int side : kIconSizes) {
      if (side >= wanted) {
        pick = side;
        break;
      }
    }
    QPixmap& picture = decoded_[pick];  // each size decoded once, when first asked for
    if (picture.isNull()) {
      picture = ResourcePixmap(QStringLiteral(":/icons/tovycalc-%1.png").arg(pick), "png");
    }
    if (picture.isNull() || picture.size() == size) return picture;
    return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int side : kIconSizes) sizes.append(QSize(side, side));
    return sizes;
  }

  QString key() const override { return QStringLiteral("tovycalc"); }
  QIconEngine* clone() const override { return new ProgramIconEngine; }

 private:
  std::map<int, QPixmap> decoded_;
};

}  // namespace

QIcon ProgramIcon() {
  return QIcon(new ProgramIconEngine);
}
