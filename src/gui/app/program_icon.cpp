#include "gui/app/program_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <map>
#include <string>

#include "gui/app/embedded_pictures.h"
#include "gui/app/resource_image.h"

namespace {

// The sizes in resources/icons, smallest first; the first kOfferedSizes are
// compiled in as pixels and offered to the window system.
constexpr std::array kIconSizes{16, 24, 32, 48, 64, 128, 256};
constexpr std::size_t kOfferedSizes = 5;

QPixmap IconOfSize(int side) {
  if (side <= kIconSizes[kOfferedSizes - 1]) {
    return EmbeddedPixmap("icons/tovycalc-" + std::to_string(side) + ".png");
  }
  return ResourcePixmap(QStringLiteral(":/icons/tovycalc-%1.png").arg(side), "png");
}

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
    QPixmap& picture = decoded_[pick];  // each size made once, when first asked for
    if (picture.isNull()) picture = IconOfSize(pick);
    if (picture.isNull() || picture.size() == size) return picture;
    return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }

  // What a window given the icon hands the window system (all of them, as
  // pixels): the sizes of title bars, task bars and task switchers.
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (std::size_t i = 0; i < kOfferedSizes; ++i)
      sizes.append(QSize(kIconSizes[i], kIconSizes[i]));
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
