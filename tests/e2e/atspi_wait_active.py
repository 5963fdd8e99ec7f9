#!/usr/bin/python3
"""Waits until a window of a running program is the active one, as a screen
reader sees it over the accessibility bus (AT-SPI): the window of
APPLICATION whose name contains TITLE has the state "active", so that the
keys typed next reach it, its shortcuts too.

usage: atspi_wait_active.py APPLICATION TITLE [SECONDS]
  atspi_wait_active.py tovycalc "Trip History"
Waits up to SECONDS (default 30); exits 1 when the window is not active by
then.
"""
import sys
import time

import pyatspi

sys.path.insert(0, sys.path[0])
from atspi_tree import find_window  # noqa: E402


def active(application, title):
    window = find_window(application, title)
    return window is not None and window.getState().contains(pyatspi.STATE_ACTIVE)


def main():
    application, title = sys.argv[1:3]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 30
    deadline = time.monotonic() + seconds
    while not active(application, title):
        if time.monotonic() >= deadline:
            print(f"the window '{title}' is not active", file=sys.stderr)
            return 1
        time.sleep(0.1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
