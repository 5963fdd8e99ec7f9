// What screen readers are told about the program's controls and windows.
#pragma once

#include <QAccessible>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <map>

// Names a control for screen readers after the caption beside it, as the
// caption is spoken (its accessible name; else its text without the blanks
// around it), and ties the caption to it as its label (buddy)
// unless the caption already labels a box: a list takes the label from a
// box, as screen readers on Linux name a list by its label alone.
//
//   // captions by text; the caption "Fuel Used 1 - Ltrs" spoken "Fuel Used 1 in Litres":
//   NameAfterCaption(edit, "Fuel Used 1 - Ltrs", captions);  // edit named "Fuel Used 1 in Litres"
void NameAfterCaption(QWidget* control, const char* caption,
                      const std::map<QString, QLabel*>& captions);

// Makes screen readers see a window or widget in `role` (QAccessible::Window
// reads as a frame, AlertMessage as an alert, Notification as a notice)
// instead of Qt's role for its class. Call before it is first shown.
void SetAccessibleRole(QWidget* window, QAccessible::Role role);

// Installs, once, the factory that gives panels and windows with a set role
// their accessible interfaces. Every control that relies on it calls this
// before it can be seen, so no start-up order has to remember it.
void InstallAccessibleFactory();
