#include "gui/windows/dialog_centring.h"

#include "gui/windows/centred_position.h"

DialogCentring::DialogCentring(QWidget* owner) : QObject(owner), OwnerForm(owner) {}

void DialogCentring::CenterForm() {
  if (!Center || ReferenceForm == nullptr) return;
  const QPoint frame = ReferenceForm->frameGeometry().topLeft();
  const Centring::Position at = Centring::CenteredPosition(
      {frame.x(), frame.y(), ReferenceForm->width(), ReferenceForm->height()}, OwnerForm->width(),
      OwnerForm->height());
  OwnerForm->move(at.left, OwnerForm->y());
  OwnerForm->move(at.left, at.top);
}
