// What screen readers are told about the program's controls and windows.
#pragma once

#include <QAccessible>
#include <QLabel>
#include <QString>
#include <QWidget>

// Names a control for screen readers after `caption`, the caption beside
// it, as the caption is spoken (its accessible name), and ties the caption
// to it as its label (buddy) unless the caption already labels a box: a list
// takes the label from a box, as screen readers on Linux name a list by its
// label alone.
//
//   // the caption "Fuel Used 1 - Ltrs" spoken "Fuel Used 1 in Litres":
//   NameAfterCaption(edit, fuel_used_1);  // edit named "Fuel Used 1 in Litres"
void NameAfterCaption(QWidget* control, QLabel* caption);

// Makes screen readers see a window or widget in `role` (QAccessible::Window
// reads as a frame, AlertMessage as an alert, Notification as a notice)
// instead of Qt's role for its class. Call before it is first shown.
void SetAccessibleRole(QWidget* window, QAccessible::Role role);

// Installs, once, the factory that gives panels and windows with a set role
// their accessible interfaces. Every control that relies on it calls this
// before it can be seen, so no start-up order has to remember it.
void InstallAccessibleFactory();
