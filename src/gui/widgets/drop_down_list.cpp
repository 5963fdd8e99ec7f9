#include "gui/widgets/drop_down_list.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "gui/app/embedded_pictures.h"
#include "gui/widgets/accessibility.h"
#include "gui/widgets/expanded_state.h"

namespace {

constexpr QRgb kBorder = qRgb(0x7a, 0x7a, 0x7a);
constexpr QRgb kButtonBorder = qRgb(0xb0, 0xb0, 0xb0);
constexpr QRgb kButtonFace = qRgb(0xe8, 0xe8, 0xe8);
constexpr QRgb kOpenListBackground = qRgb(0xef, 0xef, 0xef);
// The button's face, right of its 1-pixel border.
constexpr int kButtonWidth = 14;
// Room for the longest item ("Total Fuel Cost") in the designed 94 pixels.
constexpr int kTextIndent = 2;

}  // namespace

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
  InstallAccessibleFactory();
  setEditable(false);
}

void DropDownList::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(kBorder));
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  painter.fillRect(inside, Qt::white);
  const QRect face(inside.right() - kButtonWidth + 1, inside.top(), kButtonWidth, inside.height());
  painter.fillRect(QRect(face.left() - 1, face.top(), 1, face.height()), QColor(kButtonBorder));
  painter.fillRect(face, QColor(kButtonFace));

  QStyleOptionComboBox option;
  initStyleOption(&option);
  if (!option.currentText.isEmpty()) {
    const QRect field(inside.left() + kTextIndent, inside.top(),
                      face.left() - 1 - (inside.left() + kTextIndent), inside.height());
    // Clipped to the field: the text's own clipping lets a letter's
    // smoothing reach into the indent.
    painter.save();
    painter.setClipRect(field);
    painter.setPen(Qt::black);
    painter.drawText(field, static_cast<int>(option.textAlignment), option.currentText);
    painter.restore();
  }

  // The arrow, centred in the button's face, a half pixel to the right and
  // down.
  static const QImage arrow = EmbeddedImage("pictures/down_arrow.xpm");
  const QPoint place(face.x() + (face.width() - arrow.width() + 1) / 2,
                     face.y() + (face.height() - arrow.height() + 1) / 2);
  painter.drawImage(place, arrow);
}

void DropDownList::showPopup() {
  // The items are drawn on Window (the view on Base), their texts in Text or
  // ButtonText, the one selected on Highlight in HighlightedText. Set on the
  // view itself, so the palette the list hands its popup (the window's, or
  // the menus') leaves these roles alone.
  QPalette colours;
  colours.setColor(QPalette::Window, QColor(kOpenListBackground));
  colours.setColor(QPalette::Base, QColor(kOpenListBackground));
  colours.setColor(QPalette::Highlight, Qt::white);
  for (QPalette::ColorRole role :
       {QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText}) {
    colours.setColor(role, Qt::black);
  }
  view()->setPalette(colours);
  // QComboBox widens the open list for the room its style would give the
  // items; narrowed in its show event, before the window is on screen.
  view()->window()->installEventFilter(this);
  QComboBox::showPopup();
}

int DropDownList::OpenListWidth() const {
  // The items are drawn by the view's delegate (a menu's items, in most
  // styles, with room for a check mark), in the open list's font: the
  // delegate's own size for them is what each needs whole. The list's own
  // font and text widths leave out that room and cut the widest item.
  QAbstractItemView* items = view();
  const QWidget* popup = items->window();
  int width = items->sizeHintForColumn(modelColumn());
  width += 2 * items->frameWidth();
  width += popup->contentsMargins().left() + popup->contentsMargins().right();
  if (count() > maxVisibleItems()) {
    width += items->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, items);
  }
  return width;
}

bool DropDownList::eventFilter(QObject* watched, QEvent* event) {
  const bool shown = event->type() == QEvent::Show;
  if ((shown || event->type() == QEvent::Hide) && watched->isWidgetType() &&
      watched == view()->window()) {
    auto* popup = static_cast<QWidget*>(watched);
    if (shown) {
      const int wanted = std::max(width(), OpenListWidth());
      QRect place = popup->geometry();
      if (place.width() != wanted) {
        // Under the list, or moved left as far as it has to be to stay on
        // the screen, but never past the screen's left edge.
        const QRect screen_area = screen()->availableGeometry();
        const int left = mapToGlobal(QPoint(0, 0)).x();
        place.setWidth(wanted);
        place.moveLeft(
            std::max(screen_area.left(), std::min(left, screen_area.right() - wanted + 1)));
        popup->setGeometry(place);
      }
    }
    TellExpanded(*this, shown);
  }
  return QComboBox::eventFilter(watched, event);
}

void DropDownList::SetItemIndex(int index) {
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
}
