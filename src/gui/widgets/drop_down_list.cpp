#include "gui/widgets/drop_down_list.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "gui/app/embedded_pictures.h"
#include "gui/widgets/accessibility.h"

namespace {

constexpr QRgb kBorder = qRgb(0x7a, 0x7a, 0x7a);
constexpr QRgb kButtonBorder = qRgb(0xb0, 0xb0, 0xb0);
constexpr QRgb kButtonFace = qRgb(0xe8, 0xe8, 0xe8);
constexpr QRgb kOpenListBackground = qRgb(0xef, 0xef, 0xef);
// The button's face, right of its 1-pixel border.
constexpr int kButtonWidth = 14;
// Room for the longest item ("Total Fuel Cost") in the designed 94 pixels.
constexpr int kTextIndent = 2;
// The open list is as wide as the list, or as its widest item and this much
// more: the borders, the indent, the button and 2 pixels of room.
constexpr int kOpenListRoom = 1 + kTextIndent + 2 + 1 + kButtonWidth + 1;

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

bool DropDownList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType() && watched == view()->window()) {
    auto* popup = static_cast<QWidget*>(watched);
    int widest = 0;
    for (int row = 0; row < count(); ++row) {
      widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(row)));
    }
    const int wanted = std::max(width(), widest + kOpenListRoom);
    QRect place = popup->geometry();
    if (place.width() > wanted) {
      // Under the list, or moved left as far as it had to be to stay on the
      // screen, or right to the screen's left edge.
      const int left = mapToGlobal(QPoint(0, 0)).x();
      place.moveLeft(std::max(place.left(), std::min(left, place.right() - wanted + 1)));
      place.setWidth(wanted);
      popup->setGeometry(place);
    }
  }
  return QComboBox::eventFilter(watched, event);
}

void DropDownList::SetItemIndex(int index) {
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
}
