#!/usr/bin/env bash
# The fuel log as a keyboard user keeps it: three trips typed, applied and
# logged with keys alone (Ctrl+L), Ctrl+L without a new Apply storing
# nothing, the history opened with Ctrl+H and exported to CSV through the
# export's own file dialog (Ctrl+E, the path typed, Enter), and the CSV's
# rows read back. Then the program is started again with --history, which
# shows the history beside the main window. A window manager (openbox)
# gives each new window the keyboard, as a desktop does.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null || e2e_fail "openbox is not installed (scripts/install-deps.sh test)"

# --help names the option that shows the history at start.
"$E2E_APP" --help | grep -q -- '^  --history  *Shows the trip history window' ||
  e2e_fail "--help does not list --history"

main="Odrey - V 3.00"
folder="$e2e_tmp/home"
mkdir -p "$folder"
log="$folder/TovyTrips.db"
e2e_start_xvfb
openbox --sm-disable >/dev/null 2>&1 &
e2e_pids+=($!)
# Ready once it has named itself on the root window; a window mapped
# before that would not be managed.
deadline=$((SECONDS + 30))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  [ "$SECONDS" -ge "$deadline" ]; do
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || e2e_fail "openbox did not start"
# Waits (30 s at most) until the program's window titled TITLE has the
# keyboard.
wait_active() {
  /usr/bin/python3 "$e2e_dir/atspi_wait_active.py" tovycalc "$1" >&2 ||
    e2e_fail "the window '$1' does not get the keyboard"
}

# Rows in the log, as another program reads them (none while there is no file).
logged() {
  if [ -e "$log" ]; then sqlite3 -readonly "$log" 'SELECT count(*) FROM trips' 2>/dev/null || echo busy; else echo 0; fi
}
# Waits (30 s at most) until the log holds N trips.
wait_logged() {
  local deadline=$((SECONDS + 30))
  until [ "$(logged)" = "$1" ] || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.1; done
  [ "$(logged)" = "$1" ] || e2e_fail "the log holds $(logged) trips, not $1"
}
# Types a trip into the focused distance box and the boxes Tab reaches after
# it, presses Alt+A and waits for its miles per gallon.
apply_trip() {  # DISTANCE LITRES1 COST1 LITRES2 COST2 MPG
  e2e_clear_and_type "$1"
  xdotool key Tab
  e2e_clear_and_type "$2"
  xdotool key Tab
  e2e_clear_and_type "$3"
  xdotool key Tab Tab  # past Apply
  e2e_clear_and_type "$4"
  xdotool key Tab
  e2e_clear_and_type "$5"
  xdotool key Tab  # back to the distance
  xdotool key alt+a
  e2e_wait_panel "$main" "Miles per Gallon" "$6"
}

e2e_start_app "$folder"
win=$(e2e_wait_window "$main")
# The keys go to the main window; the focus starts in the distance box.
wait_active "$main"

# Before any Apply there is nothing to log, and no file is made.
xdotool key ctrl+l
apply_trip 320 40 60 0 0 36.37
[ ! -e "$log" ] || e2e_fail "Ctrl+L before Apply made $log"
xdotool key ctrl+l
wait_logged 1
# The same Apply again: nothing more.
xdotool key ctrl+l
apply_trip 100 15 15 0 0 30.31
[ "$(logged)" = 1 ] || e2e_fail "the same Apply was logged twice"
xdotool key ctrl+l
wait_logged 2
apply_trip 250 30 45 5 4 32.47
xdotool key ctrl+l
wait_logged 3

# The history, and its export through the file dialog, by keys.
xdotool key ctrl+h
history=$(e2e_wait_window "Trip History")
wait_active "Trip History"
xdotool key ctrl+e
dialog=$(e2e_wait_window "Export CSV")
wait_active "Export CSV"
csv="$folder/exported.csv"
# The dialog opens with its file name box focused and a name in it.
xdotool key ctrl+a
xdotool type --delay 20 "$csv"
xdotool key Return
e2e_wait_gone "Export CSV"
deadline=$((SECONDS + 30))
until [ -s "$csv" ] || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.1; done
[ -s "$csv" ] || e2e_fail "no CSV written to $csv"

# The header, then one row a trip. Each row from its vehicle to fuel 2's
# cost, as typed and worked out (fuel 2's 5 litres at 4 in all beside 30
# at 45); rows compared in any order, the date today's form.
tr -d '\r' <"$csv" >"$e2e_tmp/rows.csv"
head -n1 "$e2e_tmp/rows.csv" | cut -d, -f1-6 >"$e2e_tmp/header.txt"
echo "date,vehicle,distance,distance_unit,miles,fuel1_litres" >"$e2e_tmp/header.expected"
e2e_compare "the CSV's header" "$e2e_tmp/header.expected" "$e2e_tmp/header.txt"
tail -n +2 "$e2e_tmp/rows.csv" | cut -d, -f2-14 | sort >"$e2e_tmp/trips.txt"
sort >"$e2e_tmp/trips.expected" <<'EOF'
Mazda Bongo,320,miles,320,40,0,60,total,60,0,total,0,60
Mazda Bongo,100,miles,100,15,0,15,total,15,0,total,0,15
Mazda Bongo,250,miles,250,30,5,45,total,45,4,total,4,49
EOF
e2e_compare "the CSV's trips" "$e2e_tmp/trips.expected" "$e2e_tmp/trips.txt"
if tail -n +2 "$e2e_tmp/rows.csv" | cut -d, -f1 | grep -vqE '^[0-9]{4}-[0-9]{2}-[0-9]{2}$'; then
  e2e_fail "a date is not YYYY-MM-DD: $(cut -d, -f1 "$e2e_tmp/rows.csv" | tr '\n' ' ')"
fi

# Exit (Alt+E in the main window) ends the program and its history.
xdotool windowactivate "$win" 2>/dev/null || true
wait_active "$main"
xdotool key alt+e
e2e_wait_exit
[ "$e2e_exit_code" = 0 ] || e2e_fail "exit code $e2e_exit_code"

# --history: both windows, and the log as it was left.
(cd "$folder" && exec "$E2E_APP" --history) >"$e2e_tmp/app.log" 2>&1 &
e2e_app=$!
e2e_pids+=("$e2e_app")
# (Each wait in a $(...), as lib.sh's own: its look-ups may fail until
# the window is there.)
win=$(e2e_wait_window "$main")
history=$(e2e_wait_window "Trip History")
[ "$(logged)" = 3 ] || e2e_fail "the log holds $(logged) trips after the start, not 3"
echo "log trip: ok"
