#!/usr/bin/python3
"""Prints how a screen reader reads the text of one control over the
accessibility bus (AT-SPI): its text, caret and selection, the attribute run
at each offset, and the line, word and character at each offset from the
first to one past the last, one look-up a line:

    text: 0320 | caret 4 | selections [(0, 4)]
    run 0: 0-4
    line 0: '0320' 0-4
    word 0: '0320' 0-4
    char 0: '0' 0-1

usage: atspi_text.py APPLICATION TITLE ROLE NAME
Exits 1 when the control is not found, 2 when a look-up gets no answer.
"""
import sys

import pyatspi
from gi.repository import GLib

sys.path.insert(0, sys.path[0])
from atspi_find import find_control  # noqa: E402


def main():
    application, title, role, name = sys.argv[1:5]
    control = find_control(application, title, role, name)
    if control is None:
        print(f"no {role} '{name}' in '{title}'", file=sys.stderr)
        return 1
    text = control.queryText()
    count = text.characterCount
    selections = [text.getSelection(i) for i in range(text.getNSelections())]
    print(f"text: {text.getText(0, count)} | caret {text.caretOffset} | selections {selections}")
    try:
        for offset in range(count):
            _, start, end = text.getAttributeRun(offset)
            print(f"run {offset}: {start}-{end}")
        kinds = [("line", pyatspi.TEXT_BOUNDARY_LINE_START),
                 ("word", pyatspi.TEXT_BOUNDARY_WORD_START),
                 ("char", pyatspi.TEXT_BOUNDARY_CHAR)]
        for offset in range(count + 1):
            for label, boundary in kinds:
                found, start, end = text.getTextAtOffset(offset, boundary)
                print(f"{label} {offset}: {found!r} {start}-{end}")
    except GLib.Error as error:
        print(f"no answer: {error}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
