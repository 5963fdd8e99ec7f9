#!/usr/bin/env bash
# What a screen reader gets of the three windows over the accessibility bus
# (AT-SPI): the main window as a frame, the settings dialog as a dialog, the
# message dialog as an alert; every box, list and button named after the
# caption beside it, spelled out where the caption abbreviates, and a box
# under a list with what the list chooses; described by its hint; boxes and lists showing their
# value as text, result panels their figure, labelled by their caption (a
# reader names a label by its name alone, so a panel has none of its own).
set -euo pipefail

# lib.sh runs it on a session bus of its own, with the accessibility bus on it.
source "$(dirname "$0")/lib.sh"
tree="/usr/bin/python3 $(dirname "$0")/atspi_tree.py"

e2e_start_fresh

# Prints window TITLE as the bus shows it, the program's folder as FOLDER.
read_window() {
  $tree tovycalc "$1" 10 >"$e2e_tmp/tree.txt" || e2e_fail "no window '$1' on the bus"
  sed "s|$folder|FOLDER|" "$e2e_tmp/tree.txt"
}

cat >"$e2e_tmp/main.txt" <<'EOF'
frame | Odrey - V 3.00     | 
image |  | 
image |  | 
label | Trip Distance | 
label | Fuel 1 | 
label | Fuel Used 1 in Litres | 
label | Fuel Cost 1 | 
label | Fuel 2 | 
label | Fuel Used 2 in Litres | 
label | Fuel Cost 2 | 
label | Results | 
label | Miles per Gallon | 
label | Miles per Litre | 
label | Kilometres per Litre | 
label | Fuel Cost per 100 Miles | 
label | Fuel Cost per 100 Kilometres | 
label | Maximum Miles per Tank | 
label | Maximum Kilometres per Tank | 
label | Current Tank Sizes in Litres | 
label | Currency | 
label | Total Fuel Cost | 
label | Fuel Cost Saving | 
text | Trip Distance in Miles | Enter Trip Distance. Alt+Down or F4 opens the list above. | text: 0
text | Fuel Used 1 in Litres | Fuel 1 Used in Litres. | labelled by: Fuel Used 1 in Litres | text: 0
text | Fuel Cost 1, total | Fuel 1 Cost in UK Sterling. Alt+Down or F4 opens the list above. | text: 0
text | Fuel Used 2 in Litres | Fuel 2 Used in Litres. | labelled by: Fuel Used 2 in Litres | text: 0
text | Fuel Cost 2, total | Fuel 2 Cost in UK Sterling. Alt+Down or F4 opens the list above. | text: 0
combo box | Trip Distance | Select Miles or Kilometres. Alt+Down or Space opens the list. | labelled by: Trip Distance | text:   Miles
combo box | Fuel Cost 1 | Total or per Litre, in UK Sterling. Alt+Down or Space opens the list. | labelled by: Fuel Cost 1 | text: Total Fuel Cost
combo box | Fuel Cost 2 | Total or per Litre, in UK Sterling. Alt+Down or Space opens the list. | labelled by: Fuel Cost 2 | text: Total Fuel Cost
label |  | Miles per Gallon | labelled by: Miles per Gallon | text: 0
label |  | Miles per Litre | labelled by: Miles per Litre | text: 0
label |  | Kilometers per Litre | labelled by: Kilometres per Litre | text: 0
label |  | Fuel Cost per 100 Miles. | labelled by: Fuel Cost per 100 Miles | text: 0
label |  | Fuel Cost per 100 Kilometres. | labelled by: Fuel Cost per 100 Kilometres | text: 0
label |  | Maximum Miles per Tank. | labelled by: Maximum Miles per Tank | text: 0
label |  | Maximum Kilometres per Tank. | labelled by: Maximum Kilometres per Tank | text: 0
label |  | Current Tanks - Litres. | labelled by: Current Tank Sizes in Litres | text: 55.00
label |  | Metric Currency | labelled by: Currency | text: UK Sterling
label |  | Combined Total Cost. | labelled by: Total Fuel Cost | text: 0
label |  | Fuel cost saving using Fuel 2. | labelled by: Fuel Cost Saving | text: 0
label |  | Vehicle Number. | labelled by: Vehicle Number | text: Mazda Bongo
push button | Exit | Exit Program. Alt+E.
push button | Apply | Calculate Results. Alt+A.
push button | Clip | Copy Results to Clipboard. Alt+C.
push button | Setup | Change Configuration Data.. Ctrl+Comma.
EOF
read_window "Odrey - V 3.00" >"$e2e_tmp/actual.txt"
e2e_compare "the main window over AT-SPI" "$e2e_tmp/main.txt" "$e2e_tmp/actual.txt"

e2e_press "Odrey - V 3.00" Setup
e2e_wait_window "Change Default Settings" >/dev/null
cat >"$e2e_tmp/settings.txt" <<'EOF'
dialog |   Change Default Settings | 
label | Current Program Location | 
label | Settings | 
label | Warnings | 
label | Odometer | 
label | Miles per Gallon Selector | 
label | Maximum Miles per Gallon | 
label | Minimum Miles per Gallon | 
label | Fuel Cost 1 | 
label | Fuel Cost 2 | 
label | Maximum Fuel Cost | 
label | Minimum Fuel Cost | 
label | Tank Size 1 in Litres | 
label | Tank Size 2 in Litres | 
label | Pump Price | 
label | Vehicle Number | 
label | Metric Currency | 
label | Estimated Price | 
label |  | Program and Configuration Folder. | labelled by: Current Program Location | text: FOLDER/TovyV300.cfg
text | Maximum Miles per Gallon | Maximum MPG Warning | labelled by: Maximum Miles per Gallon | text: 40.00
text | Minimum Miles per Gallon | Minimum MPG Warning | labelled by: Minimum Miles per Gallon | text: 20.00
text | Maximum Fuel Cost | Maximum Fuel Cost Warning | labelled by: Maximum Fuel Cost | text: 2.00
text | Minimum Fuel Cost | Minimum Fuel Cost Warning | labelled by: Minimum Fuel Cost | text: 0.50
text | Estimated Price | Current Commercial Pump Price per Litre. | labelled by: Estimated Price | text: 1.50
text | Tank Size 1 in Litres | Primary Tank Size. | labelled by: Tank Size 1 in Litres | text: 55.00
text | Tank Size 2 in Litres | Tank Size 2 in Litres | labelled by: Tank Size 2 in Litres | text: 0.00
text | Vehicle Number | Vehicle Number. At most 12 characters. | labelled by: Vehicle Number | text: Mazda Bongo
text | Metric Currency | Metric Currency. At most 12 characters. | labelled by: Metric Currency | text: UK Sterling
combo box | Odometer | Miles or Kilometres. Alt+Down or Space opens the list. | labelled by: Odometer | text:   Miles
combo box | Miles per Gallon Selector | Select US or UK Gallons. Alt+Down or Space opens the list. | labelled by: Miles per Gallon Selector | text: UK Gallons
combo box | Fuel Cost 1 | Total or Per Litre. Alt+Down or Space opens the list. | labelled by: Fuel Cost 1 | text: Total Fuel Cost
combo box | Fuel Cost 2 | Total or Per Litre. Alt+Down or Space opens the list. | labelled by: Fuel Cost 2 | text: Total Fuel Cost
push button | Close | 
push button | Save | Save Default Values.
push button | Help | Display Help. F1.
EOF
read_window "Change Default Settings" >"$e2e_tmp/actual.txt"
e2e_compare "the settings dialog over AT-SPI" "$e2e_tmp/settings.txt" "$e2e_tmp/actual.txt"
e2e_wait_window "Change Default Settings" >/dev/null
e2e_press "Change Default Settings" Close  # nothing changed, no question
e2e_wait_gone "Change Default Settings"

e2e_press "Odrey - V 3.00" Clip  # before any Apply: an information
e2e_wait_window " Information." >/dev/null
cat >"$e2e_tmp/information.txt" <<'EOF'
alert |  Information. | 
label | Nothing to COPY - Apply first. |  | text: Nothing to COPY - Apply first.
label | Valid Data Required. |  | text: Valid Data Required.
push button | OK | 
EOF
read_window " Information." >"$e2e_tmp/actual.txt"
e2e_compare "the information message over AT-SPI" "$e2e_tmp/information.txt" "$e2e_tmp/actual.txt"
e2e_answer " Information." Return

e2e_type_in "Odrey - V 3.00" "Trip Distance in Miles" 320
e2e_type_in "Odrey - V 3.00" "Fuel Used 1 in Litres" 40

# The distance's text as a reader walks it: one attribute run over all of
# it (a run that stops short loses the last figure), and every look-up
# answered, up to one past the end. Tab back to it selects it all: read
# until the selection has come (30 s at most) or the reading differs.
xdotool key shift+Tab
cat >"$e2e_tmp/text.txt" <<'EOF'
text: 320 | caret 3 | selections [(0, 3)]
run 0: 0-3
run 1: 0-3
run 2: 0-3
line 0: '320' 0-3
word 0: '320' 0-3
char 0: '3' 0-1
line 1: '320' 0-3
word 1: '320' 0-3
char 1: '2' 1-2
line 2: '320' 0-3
word 2: '320' 0-3
char 2: '0' 2-3
line 3: '320' 0-3
word 3: '320' 0-3
char 3: '' 3-3
EOF
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ]; do
  timeout 60 /usr/bin/python3 "$(dirname "$0")/atspi_text.py" tovycalc "Odrey - V 3.00" text \
    "Trip Distance in Miles" >"$e2e_tmp/actual.txt" || e2e_fail "the distance's text over AT-SPI (exit $?)"
  head -n1 "$e2e_tmp/actual.txt" | grep -q 'selections \[(0, 3)\]' && break
  sleep 0.1
done
e2e_compare "the distance's text over AT-SPI" "$e2e_tmp/text.txt" "$e2e_tmp/actual.txt"
e2e_press "Odrey - V 3.00" Apply  # without a cost: a question
e2e_wait_window "Confirmation." >/dev/null
cat >"$e2e_tmp/question.txt" <<'EOF'
alert | Confirmation. | 
label | Calculate with ZERO fuel cost ?. |  | text: Calculate with ZERO fuel cost ?.
label | Confirm Yes or No. |  | text: Confirm Yes or No.
push button | Yes | 
push button | No | 
EOF
read_window "Confirmation." >"$e2e_tmp/actual.txt"
e2e_compare "the question over AT-SPI" "$e2e_tmp/question.txt" "$e2e_tmp/actual.txt"
e2e_answer "Confirmation." Escape
echo "accessibility: ok"
