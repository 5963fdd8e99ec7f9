// The few operations the program's logic needs of a control, whatever its
// kind: the text of a box, the caption of a panel or label, the selected item
// of a list (-1 for none), and the focus.
#pragma once

#include <QWidget>
#include <string>
#include <string_view>

std::string ControlText(const QWidget* control);
void SetControlText(QWidget* control, std::string_view text);
int ControlItemIndex(const QWidget* list);
void SetControlItemIndex(QWidget* list, int index);
void FocusControl(QWidget* control);
