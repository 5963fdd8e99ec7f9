#!/usr/bin/env bash
# Screenshots of the four windows under Xvfb, from a fresh empty folder:
#   scripts/screenshots.sh [--dark] OUTPUT_FOLDER [PROGRAM]
# writes main-window.png, settings.png, message.png and history-window.png
# (three trips logged with Ctrl+L, then Ctrl+H); --dark runs the
# program under a dark desktop palette (qt6ct's "darker" scheme); PROGRAM is
# build/tovycalc unless given (another build, to compare pictures).
set -euo pipefail
# On a session bus of its own, as every end-to-end run is (tests/e2e/lib.sh).
if [ -z "${E2E_SESSION_BUS:-}" ]; then
  exec env E2E_SESSION_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
here=$(cd "$(dirname "$0")/.." && pwd)
dark=false
if [ "${1:-}" = --dark ]; then
  dark=true
  shift
fi
out=$(realpath -m "${1:-.}")
mkdir -p "$out"
E2E_APP=$(realpath "${2:-$here/build/tovycalc}")
source "$here/tests/e2e/lib.sh"
if $dark; then
  [ -f /usr/share/qt6ct/colors/darker.conf ] || { echo "qt6ct is not installed" >&2; exit 1; }
  export XDG_CONFIG_HOME="$e2e_tmp/config"
  mkdir -p "$XDG_CONFIG_HOME/qt6ct"
  printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\nstyle=Fusion\n' \
    >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
  export QT_QPA_PLATFORMTHEME=qt6ct
fi
e2e_start_fresh
sleep 0.5
import -window "$win" "$out/main-window.png"
e2e_click "$win" 380 340   # Clip before any Apply: a message
message=$(e2e_wait_window " Information.")
sleep 0.3
import -window "$message" "$out/message.png"
xdotool mousemove --window "$message" 10 10 key Return
sleep 0.3
e2e_click "$win" 468 340   # Setup
dialog=$(e2e_wait_window "Change Default Settings")
sleep 0.3
import -window "$dialog" "$out/settings.png"
e2e_press "Change Default Settings" Close
e2e_wait_gone "Change Default Settings"
# The fuel log: three trips, each applied and logged, then the history, all
# by keys under a window manager (openbox), which gives the window the
# keyboard as a desktop does.
openbox --sm-disable >/dev/null 2>&1 &
e2e_pids+=($!)
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done
xdotool windowactivate "$win" 2>/dev/null || true
/usr/bin/python3 "$e2e_dir/atspi_wait_active.py" tovycalc "Odrey - V 3.00"
for trip in "320 40 60" "250 30 45" "380 45 66"; do
  read -r distance litres cost <<<"$trip"
  e2e_type_in "Odrey - V 3.00" "Trip Distance in Miles" "$distance"
  xdotool key Tab
  e2e_clear_and_type "$litres"
  xdotool key Tab
  e2e_clear_and_type "$cost"
  xdotool key alt+a
  sleep 0.5
  xdotool key ctrl+l
  sleep 0.5
done
xdotool key ctrl+h
history=$(e2e_wait_window "Trip History")
sleep 1
import -window "$history" "$out/history-window.png"
echo "$out"
