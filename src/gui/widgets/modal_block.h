// Modality for every input, not for the window system's alone. While a
// dialog is shown modally, Qt keeps the mouse and the keyboard from the
// windows behind it, but an accessibility action (a press, a text set or a
// focus request over the accessibility bus, as a screen reader or a test
// tool sends it), a button's click() or an input event sent straight to a
// widget still reaches them: a Setup pressed that way behind the Save
// question would reload the settings dialog under the user's edits. The
// program's accessible interfaces, its buttons' click path and the input
// guard below ask BlockedByModal first and do nothing when it says so, as a
// mouse click there does nothing.
//
//   if (BlockedByModal(widget())) return;  // before acting for a reader
#pragma once

#include <QWidget>

// Whether the modal window shown last keeps input from `widget`: an
// application-modal window blocks every other window, a window-modal one
// the windows it belongs to. The modal window itself and the windows that
// belong to it (a list's open popup) are never blocked; nothing is while no
// modal window is shown.
bool BlockedByModal(const QWidget* widget);

// Installs, once, an application-wide filter that drops input events (mouse
// buttons, wheel, keys, touch, context menus) sent or posted to a widget
// that BlockedByModal blocks. The window system's own input never gets
// that far (Qt stops it at the window); this catches what a program or a
// tool synthesises. The dialogs install it before they can be shown.
void InstallModalInputGuard();
