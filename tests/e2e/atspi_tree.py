#!/usr/bin/python3
"""Prints one window of a running program as a screen reader gets it over the
accessibility bus (AT-SPI): the window, then each object in it, one a line:

    role | name | description | labelled by: LABEL | text: TEXT

(the last two only when there are). Hidden objects and decorations
(nameless fillers) are left out; a list's own rows are not listed.

usage: atspi_tree.py APPLICATION TITLE [SECONDS]
Waits up to SECONDS (default 10) for a window of APPLICATION whose name
contains TITLE; exits 1 when none comes.
"""
import sys
import time

import pyatspi


def find_window(application, title):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != application:
            continue
        for window in app:
            if window is not None and title in window.name:
                return window
    return None


def line(obj):
    fields = [obj.getRoleName(), obj.name, obj.description]
    for relation in obj.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            fields.append("labelled by: " + relation.getTarget(0).name)
    try:
        text = obj.queryText()
        fields.append("text: " + text.getText(0, text.characterCount))
    except NotImplementedError:
        pass
    return " | ".join(fields)


def main():
    application, title = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10
    deadline = time.monotonic() + seconds
    window = find_window(application, title)
    while window is None and time.monotonic() < deadline:
        time.sleep(0.1)
        window = find_window(application, title)
    if window is None:
        print(f"no window '{title}' of '{application}' on the accessibility bus", file=sys.stderr)
        return 1
    print(line(window))
    for child in window:
        if child.getRoleName() == "filler" and not child.name:
            continue
        if not child.getState().contains(pyatspi.STATE_VISIBLE):
            continue
        print(line(child))
    return 0


if __name__ == "__main__":
    sys.exit(main())
