#!/usr/bin/python3
"""Waits until a result panel of a running program shows a text, read as a
screen reader reads it over the accessibility bus (AT-SPI): the label in the
window titled TITLE that is labelled by the caption LABEL.

usage: atspi_wait_text.py APPLICATION TITLE LABEL TEXT [SECONDS]
  atspi_wait_text.py tovycalc "Odrey - V 3.00" "Miles per Gallon" 36.37
Waits up to SECONDS (default 30); exits 1, printing the text last seen,
when the panel does not show TEXT by then.
"""
import sys
import time

import pyatspi

sys.path.insert(0, sys.path[0])
from atspi_tree import find_window  # noqa: E402


def panel_text(application, title, label):
    window = find_window(application, title)
    if window is None:
        return None
    for child in window:
        if child is None or child.getRoleName() != "label":
            continue
        for relation in child.getRelationSet():
            if (relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                    and relation.getTarget(0).name == label):
                text = child.queryText()
                return text.getText(0, text.characterCount)
    return None


def main():
    application, title, label, wanted = sys.argv[1:5]
    seconds = float(sys.argv[5]) if len(sys.argv) > 5 else 30
    deadline = time.monotonic() + seconds
    seen = panel_text(application, title, label)
    while seen != wanted and time.monotonic() < deadline:
        time.sleep(0.1)
        seen = panel_text(application, title, label)
    if seen != wanted:
        print(f"the panel '{label}' in '{title}' shows {seen!r}, not {wanted!r}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
