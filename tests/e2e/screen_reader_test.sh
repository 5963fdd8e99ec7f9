#!/usr/bin/env bash
# What a blind user hears: Debian's screen reader, Orca, runs for real with
# its speech written to a file by speech-dispatcher, under a window manager
# (openbox) that gives each new window the focus as a desktop does. The
# program is driven from the keyboard, and what Orca speaks is compared with
# what it must say, step by step: each box's caption, value and hint as Tab
# reaches it, the results after Apply and in a flat review, the settings
# dialog's first opening, and a question. Skips (77) when Orca cannot start.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/orca_lib.sh"

orca_start_program

keys 3 0 0
expect "300 typed over the 0" <<'EOF'
Selection deleted.
EOF
keys Tab
expect "Tab" <<'EOF'
0
selected
Fuel Used 1 in Litres text.
0 selected.
Fuel 1 Used in Litres.
EOF
keys 4 0
expect "40 typed" <<'EOF'
Selection deleted.
EOF
keys Tab
expect "Tab" <<'EOF'
0
selected
Fuel Cost 1, total text.
0 selected.
Fuel 1 Cost in UK Sterling.
 Alt+Down or F4 opens the list above.
EOF
keys 6 0
expect "60 typed" <<'EOF'
Selection deleted.
EOF
keys Tab
expect "Tab to Apply" <<'EOF'
Apply push button.
Calculate Results.
 Alt+A.
EOF
keys Tab
expect "Tab" <<'EOF'
0
selected
Fuel Used 2 in Litres text.
0 selected.
Fuel 2 Used in Litres.
EOF
keys Tab
expect "Tab" <<'EOF'
Text unselected.
0
selected
Fuel Cost 2, total text.
0 selected.
Fuel 2 Cost in UK Sterling.
 Alt+Down or F4 opens the list above.
EOF
keys Tab
expect "Tab back to the distance" <<'EOF'
Text unselected.
300
selected
Trip Distance in Miles text.
300 selected.
Enter Trip Distance.
 Alt+Down or F4 opens the list above.
EOF
keys KP_Enter
expect "where am I" <<'EOF'
Trip Distance in Miles text.
300 selected.
Enter Trip Distance.
 Alt+Down or F4 opens the list above.
EOF

keys alt+a
expect "Alt+A: Apply" <<'EOF'
notification Miles per Gallon 34.10, Miles per Litre 7.50, Kilometres per Litre 12.07, Fuel Cost per 100 Miles 20.00, Fuel Cost per 100 Kilometres 12.43, Maximum Miles per Tank 413, Maximum Kilometres per Tank 664, Current Tank Sizes in Litres 55.00, Total Fuel Cost 60.00, Fuel Cost Saving 0.
EOF
keys alt+s
expect "Alt+S types nothing" </dev/null
keys KP_Enter
expect "where am I: the distance unchanged" <<'EOF'
Trip Distance in Miles text.
300 selected.
Enter Trip Distance.
 Alt+Down or F4 opens the list above.
EOF

# Flat review, from the distance's line up to the title and down to the
# buttons: each line as it stands on the screen, each figure after its caption.
keys KP_8
expect "flat review: the current line" <<'EOF'
300
EOF
keys KP_7
expect "flat review: line up" <<'EOF'
Miles per Gallon 34.10
EOF
keys KP_7
expect "flat review: line up" <<'EOF'
  Miles
EOF
keys KP_7
expect "flat review: line up" <<'EOF'
Trip Distance Results
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
  Miles
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Miles per Gallon 34.10
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
300
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Miles per Litre 7.50
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Fuel 1 Fuel 2 Kilometres per Litre 12.07
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Fuel Used 1 in Litres Fuel Used 2 in Litres Fuel Cost per 100 Miles 20.00
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
40 0
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Fuel Cost per 100 Kilometres 12.43
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Fuel Cost 1 Fuel Cost 2 Maximum Miles per Tank 413
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Total Fuel Cost Total Fuel Cost
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Maximum Kilometres per Tank 664
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
60 0
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Current Tank Sizes in Litres 55.00
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Total Fuel Cost Fuel Cost Saving
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Currency UK Sterling
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
60.00 0
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Exit Apply Mazda Bongo Clip Setup
EOF

# The settings dialog, opened the first time (Setup is a mouse button).
e2e_press "Odrey - V 3.00" Setup
e2e_wait_window "Change Default Settings" >/dev/null
expect "Setup, the first time" <<'EOF'
Text unselected.
40.00
selected
  Change Default Settings dialog.
Maximum Miles per Gallon text.
40.00 selected.
Maximum MPG Warning.
EOF
e2e_press "Change Default Settings" Close
expect "Close" <<'EOF'
Text unselected.
Odrey - V 3.00     frame.
Setup push button.
Change Configuration Data..
 Ctrl+Comma.
EOF

# A question: the fuel cost cleared, Apply asks about a zero cost.
e2e_type_in "Odrey - V 3.00" "Fuel Cost 1, total" 0
hear >/dev/null  # the box, then each key's echo
keys alt+a
expect "Alt+A with no cost: the question" <<'EOF'
alert Confirmation.
Calculate with ZERO fuel cost ?.
 Confirm Yes or No.
Yes push button.
EOF
keys Escape
expect "Escape: No" <<'EOF'
Odrey - V 3.00     frame.
Fuel Cost 1, total text.
0.
Fuel 1 Cost in UK Sterling.
 Alt+Down or F4 opens the list above.
EOF
cp "$e2e_tmp/transcript.txt" "${E2E_TRANSCRIPT:-/dev/null}" 2>/dev/null || true
echo "screen reader: ok"
