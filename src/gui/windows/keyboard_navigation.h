// A second way through a window by keyboard, beside its Tab cycle, which
// leaves out some controls on purpose and stays as it is:
//
// - Ctrl+Tab moves the focus to the next box, list or button in reading
//   order (rows from the top, each from the left, by the controls' places
//   in the window), Ctrl+Shift+Tab to the one before, both wrapping round.
//   Panels and captions are passed over. A box entered this way selects its
//   text, as on Tab.
// - In a box whose unit or cost mode a list beside it sets, Alt+Down and F4
//   open that list; it picks with the arrows and Return (Escape leaves it as
//   it was) and the focus stays in the box.
//
// The keys are shortcuts of the window: a box never sees them as typed
// characters, so its key filter neither beeps nor types.
//
//   AddReadingOrderKeys(*this);                       // in the constructor
//   AddListKeys(*DistanceBox, *DistanceUnitList);
//   DescribeKeys(*DistanceBox, "Alt+Down or F4 opens the list above.");
#pragma once

#include <QComboBox>
#include <QList>
#include <QString>
#include <QWidget>

// What a list's description adds for screen readers: the keys that open it.
inline constexpr const char* kListOpenKeys = "Alt+Down or Space opens the list.";

// The window's boxes, lists and buttons in reading order, those hidden or
// disabled left out.
QList<QWidget*> ReadingOrder(const QWidget& window);

// Ctrl+Tab and Ctrl+Shift+Tab in `window`.
void AddReadingOrderKeys(QWidget& window);

// Alt+Down and F4 in `box` open `list`.
void AddListKeys(QWidget& box, QComboBox& list);

// Adds to the description of each of `window`'s buttons with an access key
// that key ("Alt+E.").
void DescribeAccessKeys(QWidget& window);

// Adds `keys` ("Alt+E.") to what screen readers read as `control`'s
// description, after its hint.
void DescribeKeys(QWidget& control, const QString& keys);
