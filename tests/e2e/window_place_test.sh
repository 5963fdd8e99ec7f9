#!/usr/bin/env bash
# The main window opens centred on the 1024 x 768 screen: its 516 x 362 client
# area at ((1024 - 516) / 2, (768 - 362) / 2) = (254, 203). There is no window
# manager, so the window's place is its client area's place.
#
# A desktop with panels keeps the same place: the window is centred on the
# whole screen, not on the free area the panels leave. The panels are a 64-pixel
# dock on the left and a 40-pixel bar at the top, announced as a window
# manager does, by _NET_WORKAREA on the root window (left, top, width,
# height: 64, 40, 960, 728). Centred on that free area the window would stand
# at (64 + (960 - 516) / 2, 40 + (728 - 362) / 2) = (286, 223).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# Waits until window W's client area is 516 x 362 at 254,203, or fails with
# where it is, naming the CASE.
expect_centred() {
  local geometry place="" size="" deadline=$((SECONDS + 30))
  # xdotool prints "Position: X,Y (screen: 0)" and "Geometry: WxH".
  while [ "$SECONDS" -lt "$deadline" ]; do
    geometry=$(xdotool getwindowgeometry "$1")
    place=$(sed -n 's/^ *Position: \([-0-9]*,[-0-9]*\).*/\1/p' <<<"$geometry")
    size=$(sed -n 's/^ *Geometry: \([0-9]*x[0-9]*\).*/\1/p' <<<"$geometry")
    [ "$place" = "254,203" ] && [ "$size" = "516x362" ] && break
    sleep 0.05
  done
  [ "$size" = "516x362" ] || e2e_fail "$2: client area is $size, not 516x362"
  [ "$place" = "254,203" ] || e2e_fail "$2: client area is at $place, not 254,203"
}

e2e_start_fresh
[ "$(xdotool getdisplaygeometry)" = "1024 768" ] || e2e_fail "screen is $(xdotool getdisplaygeometry)"
expect_centred "$win" "bare screen"

# Again with the panels' free area set before the program starts.
kill "$e2e_app"
wait "$e2e_app" 2>/dev/null || true
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "64, 40, 960, 728"
[ "$(xprop -root _NET_WORKAREA)" = "_NET_WORKAREA(CARDINAL) = 64, 40, 960, 728" ] ||
  e2e_fail "the free area was not set: $(xprop -root _NET_WORKAREA)"
# Qt's screen log says what Qt took for the free area: the case means
# nothing unless Qt saw the panels.
QT_LOGGING_RULES="qt.qpa.screen=true" e2e_start_app "$folder"
win=$(e2e_wait_window "Odrey - V 3.00")
grep -q "availableGeometry=960x728+64+40" "$e2e_tmp/app.log" ||
  e2e_fail "Qt did not take 960 x 728 at 64,40 for the free area"
expect_centred "$win" "screen with panels"
echo "window place: ok"
