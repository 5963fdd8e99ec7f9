// A drop-down list without a typing field; selecting an index outside the
// list leaves no item selected. Its field is black on white whatever the
// palette; its open list takes both colours from the palette.
#pragma once

#include <QComboBox>
#include <QWidget>

class DropDownList : public QComboBox {
 public:
  explicit DropDownList(QWidget* parent);
  void SetItemIndex(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
