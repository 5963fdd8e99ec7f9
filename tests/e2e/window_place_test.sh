#!/usr/bin/env bash
# The main window opens centred on the 1024 x 768 screen: its 516 x 362 client
# area at ((1024 - 516) / 2, (768 - 362) / 2) = (254, 203). There is no window
# manager, so the window's place is its client area's place.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_start_fresh
[ "$(xdotool getdisplaygeometry)" = "1024 768" ] || e2e_fail "screen is $(xdotool getdisplaygeometry)"

# xdotool prints "Position: X,Y (screen: 0)" and "Geometry: WxH".
place=""
for _ in $(seq 40); do
  geometry=$(xdotool getwindowgeometry "$win")
  place=$(sed -n 's/^ *Position: \([-0-9]*,[-0-9]*\).*/\1/p' <<<"$geometry")
  size=$(sed -n 's/^ *Geometry: \([0-9]*x[0-9]*\).*/\1/p' <<<"$geometry")
  [ "$place" = "254,203" ] && [ "$size" = "516x362" ] && break
  sleep 0.05
done
[ "$size" = "516x362" ] || e2e_fail "client area is $size, not 516x362"
[ "$place" = "254,203" ] || e2e_fail "client area is at $place, not 254,203"
echo "window place: ok"
