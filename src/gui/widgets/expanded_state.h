// Tells screen readers that a control which opens (a list) is now open or
// closed: its accessible state's expanded and collapsed change.
//
// Qt's accessibility event for the change reaches in-process listeners, but
// Qt 6.4's bridge to the accessibility bus (AT-SPI) passes on only a few
// kinds of state change (checked, focused, enabled, active), and drops
// expanded and collapsed. A reader keeps the states it last read of each
// control and changes them only as such events come: once it had read a
// list while closed (a list is read when its description changes, say),
// it went on saying "collapsed" while the list was open. So the change is
// also sent on the bus, through the connection Qt's bridge made, from the
// control's own place there, as the bridge sends the changes it passes on.
//
//   TellExpanded(*list, true);   // as its popup shows
#pragma once

#include <QWidget>
#include <functional>

void TellExpanded(QWidget& control, bool expanded);

// Replaces how TellExpanded tells, for tests (the bus is not there
// offscreen); an empty function puts the telling back.
void SetExpandedTeller(std::function<void(QWidget& control, bool expanded)> teller);
