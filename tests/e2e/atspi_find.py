#!/usr/bin/python3
"""Prints where a control of a running program is on the screen, found as a
screen reader finds it over the accessibility bus (AT-SPI): by its window's
title, its role and its accessible name. Prints "X Y", the control's centre
in screen pixels, for xdotool to click.

usage: atspi_find.py APPLICATION TITLE ROLE NAME [SECONDS]
  atspi_find.py tovycalc "Odrey - V 3.00" "push button" Apply     -> 385 695
Waits up to SECONDS (default 10) for the control to be visible and showing;
exits 1 when it does not come.
"""
import sys
import time

import pyatspi


def find_control(application, title, role, name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != application:
            continue
        for window in app:
            if window is None or title not in window.name:
                continue
            for child in window:
                if child is None or child.getRoleName() != role or child.name.strip() != name:
                    continue
                state = child.getState()
                if state.contains(pyatspi.STATE_VISIBLE) and state.contains(pyatspi.STATE_SHOWING):
                    return child
    return None


def main():
    application, title, role, name = sys.argv[1:5]
    seconds = float(sys.argv[5]) if len(sys.argv) > 5 else 10
    deadline = time.monotonic() + seconds
    control = find_control(application, title, role, name)
    while control is None and time.monotonic() < deadline:
        time.sleep(0.1)
        control = find_control(application, title, role, name)
    if control is None:
        print(f"no {role} '{name}' in '{title}' of '{application}' on the accessibility bus",
              file=sys.stderr)
        return 1
    box = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print(box.x + box.width // 2, box.y + box.height // 2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
