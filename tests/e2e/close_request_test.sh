#!/usr/bin/env bash
# A window manager's close (Alt+F4: the WM_DELETE_WINDOW request) on each
# question answers "No", even when the question before it was answered "Yes":
# on "Do you want to Save changes ?." the settings file keeps its bytes, on
# "Calculate with ZERO fuel cost ?." nothing is worked out.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# Sends window W the close request a window manager sends for Alt+F4 (there
# is none under Xvfb): the ClientMessage WM_PROTOCOLS / WM_DELETE_WINDOW.
close_request() {
  python3 - "$1" <<'EOF' || e2e_fail "could not send the close request"
import ctypes
import sys

xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XInternAtom.restype = ctypes.c_ulong
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                            ctypes.c_void_p]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):  # XEvent: 24 longs
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", False)
event.xclient.format = 32
event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", False)
event.xclient.data[1] = 0  # CurrentTime
if not xlib.XSendEvent(display, window, False, 0, ctypes.byref(event)):
    sys.exit("XSendEvent failed")
xlib.XSync(display, False)
xlib.XCloseDisplay(display)
EOF
}

# Waits for the question, sends it the close request and waits for it to go.
close_question() {
  local question
  question=$(e2e_wait_window "Confirmation.")
  close_request "$question"
  e2e_wait_gone "Confirmation."
}

settings_bytes() {
  xxd -p "$folder/TovyV300.cfg" | tr -d '\n'
}

# The defaults with tank 1 = 60 (86 00 00 00 00 70 at offset 14), and = 65
# (87 00 00 00 00 02).
tank_60="00000000000000008100000000408600\
0000007000000000000085000000002086000000002080000000000082000000\
00000b4d617a646120426f6e676f000b554b20537465726c696e670000000000"
tank_65="00000000000000008100000000408700\
0000000200000000000085000000002086000000002080000000000082000000\
00000b4d617a646120426f6e676f000b554b20537465726c696e670000000000"

e2e_start_fresh

# Saved once with Yes: that "Yes" is the last answer given.
e2e_press "Odrey - V 3.00" Setup
e2e_wait_window "Change Default Settings" >/dev/null
e2e_type_in "Change Default Settings" "Tank Size 1 in Litres" 60
e2e_press "Change Default Settings" Save
e2e_answer "Confirmation." Return               # Yes
[ "$(settings_bytes)" = "$tank_60" ] || e2e_fail "settings file after Yes: $(settings_bytes)"

# Changed again; the question to save it is closed by the window manager.
e2e_type_in "Change Default Settings" "Tank Size 1 in Litres" 65
e2e_press "Change Default Settings" Save
close_question
# Save once more: its question comes only after the closed one's Save has
# ended, so the file is then as that Save left it.
e2e_press "Change Default Settings" Save
e2e_wait_window "Confirmation." >/dev/null
[ "$(settings_bytes)" = "$tank_60" ] || e2e_fail "a close saved the settings: $(settings_bytes)"
e2e_answer "Confirmation." Return               # Yes: the dialog still answers
[ "$(settings_bytes)" = "$tank_65" ] || e2e_fail "settings file after Yes: $(settings_bytes)"
e2e_press "Change Default Settings" Close  # nothing changed since Save
e2e_wait_gone "Change Default Settings"

# A trip worked out (in range: no message, so the "Yes" above is still the
# last answer), then one with no cost whose question is closed.
e2e_type_in "Odrey - V 3.00" "Trip Distance in Miles" 320
e2e_type_in "Odrey - V 3.00" "Fuel Used 1 in Litres" 40
e2e_type_in "Odrey - V 3.00" "Fuel Cost 1, total" 60
e2e_press "Odrey - V 3.00" Apply  # 36.37 miles per gallon
e2e_type_in "Odrey - V 3.00" "Trip Distance in Miles" 400
e2e_type_in "Odrey - V 3.00" "Fuel Cost 1, total" 0
e2e_press "Odrey - V 3.00" Apply
close_question

# Nothing was worked out: the figures are still the first trip's (400 miles
# would give 45.46), and no range warning came before Clip's message.
e2e_press "Odrey - V 3.00" Clip
e2e_answer " Information." Return               # "Results copied to clipboard."
timeout 5 xclip -o -selection clipboard | tr -d '\r' >"$e2e_tmp/clipboard.txt" ||
  e2e_fail "nothing on the clipboard: a warning took Clip's place"
grep -qx "Miles Per Gallon:        36.37" "$e2e_tmp/clipboard.txt" ||
  e2e_fail "a close calculated: $(grep 'Miles Per Gallon' "$e2e_tmp/clipboard.txt")"

e2e_press "Odrey - V 3.00" Exit
e2e_wait_exit
[ "$e2e_exit_code" = 0 ] || e2e_fail "exit code $e2e_exit_code"
echo "close request: ok"
