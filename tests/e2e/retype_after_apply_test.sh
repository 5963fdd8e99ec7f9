#!/usr/bin/env bash
# A trip typed at once after Apply clicked with the mouse replaces the
# distance: Apply leaves the focus in the distance box with its text
# selected, so "200" is the new distance, not "320200".
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_start_fresh
title="Odrey - V 3.00"

# The text, caret and selection of the distance box, as a screen reader gets them.
distance_state() {
  /usr/bin/python3 "$e2e_dir/atspi_text.py" tovycalc "$title" text "Trip Distance in Miles" 2>/dev/null |
    head -n1
}

# Waits up to 30 s for the distance box's state to be STATE.
wait_distance() {
  local state="" deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    state=$(distance_state) || true
    [ "$state" = "$1" ] && return 0
    sleep 0.05
  done
  e2e_fail "distance box: '$state', not '$1'"
}

e2e_type_in "$title" "Trip Distance in Miles" 320
e2e_type_in "$title" "Fuel Used 1 in Litres" 40
e2e_type_in "$title" "Fuel Cost 1, total" 60
xdotool mousemove --window "$win" 150 200
e2e_press "$title" Apply
wait_distance "text: 320 | caret 3 | selections [(0, 3)]"

# The pointer parked in the window, "200" typed at once.
xdotool mousemove --window "$win" 150 200
xdotool type --delay 20 200
wait_distance "text: 200 | caret 3 | selections []"

# Apply again with the new distance: no "above Expected Range" warning
# (a warning shows before the focus comes back to the distance box), and
# the results are those of 200 miles on 40 litres.
e2e_press "$title" Apply
wait_distance "text: 200 | caret 3 | selections [(0, 3)]"
if xdotool search --onlyvisible --name " Information." >/dev/null 2>&1; then
  e2e_fail "a message is showing"
fi
e2e_press "$title" Clip
e2e_answer " Information." Return
timeout 5 xclip -o -selection clipboard | tr -d '\r' >"$e2e_tmp/clipboard.txt"
grep -qx "Trip Miles:             200.00" "$e2e_tmp/clipboard.txt" ||
  e2e_fail "distance: $(sed -n 4p "$e2e_tmp/clipboard.txt")"
grep -qx "Miles Per Gallon:        22.73" "$e2e_tmp/clipboard.txt" ||
  e2e_fail "results: $(grep Gallon "$e2e_tmp/clipboard.txt")"

e2e_press "$title" Exit
e2e_wait_exit
[ "$e2e_exit_code" = 0 ] || e2e_fail "exit code $e2e_exit_code"
echo "retype after apply: ok"
