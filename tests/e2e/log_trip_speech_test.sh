#!/usr/bin/env bash
# The fuel log as a blind user meets it, with Orca, Debian's screen reader,
# speaking into a file (orca_lib.sh): Ctrl+L before any Apply, after one and
# again, each heard as the notice the window shows; a second trip logged;
# then Ctrl+H, the history's table, and a trip's row read out. Skips (77)
# when Orca cannot start.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/orca_lib.sh"

orca_start_program

keys ctrl+l
expect "Ctrl+L before any Apply" <<'EOF2'
notification Nothing to LOG - Apply first.
EOF2

# A trip typed with keys alone; what is heard on the way is the screen
# reader test's.
keys 3 2 0 Tab 4 0 Tab 6 0
hear >/dev/null
keys alt+a
# The focus comes back to the distance box as the results are announced.
expect_in_any_order "Alt+A: Apply" <<'EOF2'
320
selected
Trip Distance in Miles text.
320 selected.
Enter Trip Distance.
 Alt+Down or F4 opens the list above.
notification Miles per Gallon 36.37, Miles per Litre 8.00, Kilometres per Litre 12.87, Fuel Cost per 100 Miles 18.75, Fuel Cost per 100 Kilometres 11.65, Maximum Miles per Tank 440, Maximum Kilometres per Tank 708, Current Tank Sizes in Litres 55.00, Total Fuel Cost 60.00, Fuel Cost Saving 0.
EOF2
keys ctrl+l
expect "Ctrl+L after Apply" <<'EOF2'
notification Trip logged.
EOF2
keys ctrl+l
expect "Ctrl+L again" <<'EOF2'
notification Trip already logged.
EOF2

# A second trip, 300 miles typed over the selected 320.
keys 3 0 0
hear >/dev/null
keys alt+a
expect "Alt+A: Apply" <<'EOF2'
notification Miles per Gallon 34.10, Miles per Litre 7.50, Kilometres per Litre 12.07, Fuel Cost per 100 Miles 20.00, Fuel Cost per 100 Kilometres 12.43, Maximum Miles per Tank 413, Maximum Kilometres per Tank 664, Current Tank Sizes in Litres 55.00, Total Fuel Cost 60.00, Fuel Cost Saving 0.
EOF2
keys ctrl+l
expect "Ctrl+L after the second Apply" <<'EOF2'
notification Trip logged.
EOF2

keys ctrl+h
expect "Ctrl+H: the history" <<'EOF2'
Trip History.
Trips.
table with 2 rows 12 columns.
Newest first.
 Delete deletes the selected trips.
EOF2
# Orca reads the whole row, each cell as the table shows it: the date in
# the locale's short form (C.UTF-8: "5 Mar 2026"), the distance in miles,
# the litres, the cost and the figures of the first trip, 320 miles on 40
# litres costing 60.
today=$(LC_ALL=C date +"%-d %b %Y")
keys Down
expect "Down: the first trip's row" <<EOF2
$today.
Mazda Bongo.
320.0.
40.00.
0.00.
60.00.
36.37.
7.77.
12.87.
11.65.
18.75.
0.00.
EOF2
cp "$e2e_tmp/transcript.txt" "${E2E_TRANSCRIPT:-/dev/null}" 2>/dev/null || true
echo "log trip speech: ok"
