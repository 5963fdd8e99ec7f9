#include "gui/windows/dialog_centring.h"

#include "gui/windows/centred_position.h"

DialogCentring::DialogCentring(QWidget* owner) : QObject(owner), owner_form(owner) {}

void DialogCentring::CenterForm() {
  if (!center || reference_form == nullptr) return;
  const QPoint frame = reference_form->frameGeometry().topLeft();
  const Centring::Position at = Centring::CenteredPosition(
      {frame.x(), frame.y(), reference_form->width(), reference_form->height()},
      owner_form->width(), owner_form->height());
  // Two moves, the left set before the top: first across, keeping the
  // dialog's top, then down. Where the dialog ends is the second move's place
  // alone, which is what the tests measure; the first is kept so that the
  // dialog takes the same two steps every time. Once its window exists (from
  // its first showing on), each step is a request of its own to the window
  // system, and a dialog on screen gets a move event for each.
  owner_form->move(at.left, owner_form->y());
  owner_form->move(at.left, at.top);
}
