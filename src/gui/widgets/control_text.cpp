/*
 * Reaches a control's text or selected item by trying casts to the widget kinds it knows; a null
 * or unknown control reads as empty text or -1, and setting its text or item does nothing.
 */
#include "gui/widgets/control_text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "gui/widgets/drop_down_list.h"

std::string ControlText(const QWidget* control) {
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text().toStdString();
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text().toStdString();
  if (auto* list = qobject_cast<const QComboBox*>(control))
    return list->currentText().toStdString();
  return {};
}

void SetControlText(QWidget* control, std::string_view text) {
  // The size is passed because a string_view need not end in a null character.
  const QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(value);
  if (auto* label = qobject_cast<QLabel*>(control)) label->setText(value);
}

int ControlItemIndex(const QWidget* list) {
  auto* box = qobject_cast<const QComboBox*>(list);
  return box != nullptr ? box->currentIndex() : -1;
}

void SetControlItemIndex(QWidget* list, int index) {
  // An index outside the list, such as 3 in a list of three, becomes -1 in SetItemIndex and clears
  // the selection.
  if (auto* box = dynamic_cast<DropDownList*>(list)) box->SetItemIndex(index);
}

void FocusControl(QWidget* control) {
  control->setFocus(Qt::OtherFocusReason);
}
