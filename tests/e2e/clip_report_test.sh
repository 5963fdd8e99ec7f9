#!/usr/bin/env bash
# A one-fuel trip typed, applied and clipped; another program reads the
# clipboard and finds the dated report, CR LF line ends included.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_start_fresh

e2e_type_in "Odrey - V 3.00" "Trip Distance in Miles" 320
e2e_type_in "Odrey - V 3.00" "Fuel Used 1 in Litres" 40
e2e_type_in "Odrey - V 3.00" "Fuel Cost 1, total" 60
e2e_press "Odrey - V 3.00" Apply
e2e_wait_panel "Odrey - V 3.00" "Miles per Gallon" 36.37
e2e_press "Odrey - V 3.00" Clip
e2e_answer " Information." Return

expected="$e2e_tmp/expected.txt"
printf '%s\r\n' \
  "Mazda Bongo  Fuel: $(LC_ALL=C date '+%d %b %Y')" \
  "----------- Totals -----------" \
  "Display Currency:  UK Sterling" \
  "Trip Miles:             320.00" \
  "Tank Size Litres:        55.00" \
  "Fuel Used Litres:        40.00" \
  "Total Fuel Cost:         60.00" \
  "---------- Results -----------" \
  "Miles Per Gallon:        36.37" \
  "Miles Per Litre:          8.00" \
  "Kilometres Per Ltr:      12.87" \
  "Cost Per 100 Miles:      18.75" \
  "Cost Per 100 Kmtrs:      11.65" \
  "Max Miles Per Tank:     440.00" \
  "Max Kmtrs Per Tank:     708.11" >"$expected"

timeout 5 xclip -o -selection clipboard >"$e2e_tmp/clipboard.txt"
e2e_compare "clipboard report" "$expected" "$e2e_tmp/clipboard.txt"
echo "clip report: ok"
