#include "gui/widgets/drop_down_list.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "gui/app/resource_image.h"
#include "gui/widgets/accessibility.h"

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
  InstallAccessibleFactory();
  setEditable(false);
  // Room for the longest item ("Total Fuel Cost") in the designed 94 pixels.
  setStyleSheet(QStringLiteral(
      "QComboBox { padding: 0px 0px 0px 2px; background: white; color: black;"
      " border: 1px solid #7a7a7a; }"
      "QComboBox::drop-down { width: 14px; border-left: 1px solid #b0b0b0; background: #e8e8e8; }"
      "QComboBox::down-arrow { image: none; }"
      "QComboBox QAbstractItemView { background: #efefef; color: black; }"));
}

void DropDownList::paintEvent(QPaintEvent* event) {
  QComboBox::paintEvent(event);
  // The arrow, centred in the drop-down button. Drawn here rather than by
  // the style sheet, whose image would be read by guessing its format: that
  // loads every image plugin installed.
  static const QImage arrow = ResourceImage(QStringLiteral(":/pictures/down_arrow.xpm"), "xpm");
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Centred in the button's area inside its 1-pixel left border, a half
  // pixel to the right and down, as the style sheet placed its image.
  const QRect button =
      style()
          ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this)
          .adjusted(1, 0, 0, 0);
  const QRect place(button.x() + (button.width() - arrow.width() + 1) / 2,
                    button.y() + (button.height() - arrow.height() + 1) / 2, arrow.width(),
                    arrow.height());
  QPainter(this).drawImage(place.topLeft(), arrow);
}

void DropDownList::SetItemIndex(int index) {
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
}
