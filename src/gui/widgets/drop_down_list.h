// A drop-down list without a typing field; selecting an index outside the
// list leaves no item selected.
//
// Its field is drawn by the list itself, the same in every state and
// whatever the palette or style: the item's text in black on white, 2 pixels
// in from a 1-pixel #7a7a7a border, and at the right a 14-pixel button face
// of #e8e8e8 behind a 1-pixel #b0b0b0 line, with the arrow picture centred
// on it. Its open list is black on #efefef, the item under the pointer or
// selected white in a grey frame, under any palette. No style sheet is used:
// one costs every list the style sheet machinery at start-up.
//
// The open list is as wide as the list, or wider where an item needs it:
// every item whole, as the open list's own font and style draw it, at any
// scale. Its opening and closing are told to screen readers as its
// expanded and collapsed states (expanded_state.h).
#pragma once

#include <QComboBox>
#include <QWidget>

class DropDownList : public QComboBox {
 public:
  explicit DropDownList(QWidget* parent);
  void SetItemIndex(int index);
  // Colours the open list (made only when it is first needed) and opens it.
  void showPopup() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Sizes the open list as it is shown; tells its showing and hiding.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The width that shows every item whole: the widest item as the open
  // list's view draws it, with the view's frame, the open list's frame and
  // margins, and the scroll bar when there are more items than it shows.
  int OpenListWidth() const;
};
