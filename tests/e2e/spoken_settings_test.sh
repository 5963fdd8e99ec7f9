#!/usr/bin/env bash
# A blind user changes the settings with keys alone, as Orca speaks them: the
# tank size, the vehicle's name and the distance unit reached by Ctrl+Tab in
# the settings dialog (Ctrl+, opens it), the unit picked from its list, Save
# pressed and announced, and each value read back at the dialog's next
# showing; the distance box then named in kilometres, and a cost box named by
# the cost mode its list picks, that list spoken as expanded while it is open
# (after the settings closed, when its description had changed). The file's
# bytes are checked at the end.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/orca_lib.sh"

orca_start_program

keys ctrl+comma
e2e_wait_window "Change Default Settings" >/dev/null
expect "Ctrl+Comma: the settings" <<'EOF'
40.00
selected
  Change Default Settings dialog.
Maximum Miles per Gallon text.
40.00 selected.
Maximum MPG Warning.
EOF
pass_over ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab
keys ctrl+Tab
expect "Ctrl+Tab six times: tank 1" <<'EOF'
Text unselected.
55.00
selected
Tank Size 1 in Litres text.
55.00 selected.
Primary Tank Size.
EOF
keys 6 0
expect "60 typed" <<'EOF'
Selection deleted.
EOF
pass_over ctrl+Tab
keys ctrl+Tab
expect "Ctrl+Tab twice: the vehicle" <<'EOF'
Text unselected.
Mazda Bongo
selected
Vehicle Number text.
Mazda Bongo selected.
Vehicle Number.
 At most 12 characters.
EOF
keys V a n
expect "Van typed" <<'EOF'
Selection deleted.
EOF
pass_over ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab
keys ctrl+shift+Tab
expect "Ctrl+Shift+Tab ten times: the odometer" <<'EOF'
Odometer combo box.
  Miles.
Miles or Kilometres.
 Alt+Down or Space opens the list.
EOF
keys space
expect "Space opens the list" <<'EOF'
Odometer combo box expanded
List with 2 items.
EOF
keys Down
expect "Down" <<'EOF'
  Kilometres.
EOF
keys Return
expect "Return picks" <<'EOF'
Odometer combo box.
  Kilometres.
Miles or Kilometres.
 Alt+Down or Space opens the list.
EOF
pass_over ctrl+shift+Tab
keys ctrl+shift+Tab
expect "Ctrl+Shift+Tab twice: Save" <<'EOF'
Save push button.
Save Default Values.
EOF
keys Return
expect "Return: the question" <<'EOF'
alert Confirmation.
Do you want to Save changes ?.
 Confirm Yes or No.
Yes push button.
EOF
keys Return
expect_in_any_order "Return: Yes" <<'EOF'
  Change Default Settings dialog.
Save push button.
Save Default Values.
  Change Default Settings dialog
notification Settings saved.
EOF
keys ctrl+shift+Tab
expect "Ctrl+Shift+Tab: Close" <<'EOF'
Close push button.
EOF
keys space
expect "Space: closed" <<'EOF'
Odrey - V 3.00     frame.
Trip Distance in Kilometres text.
0 selected.
Enter Trip Distance.
 Alt+Down or F4 opens the list above.
EOF
pass_over Tab
keys Tab
expect "Tab twice: the fuel 1 cost" <<'EOF'
Text unselected.
0
selected
Fuel Cost 1, total text.
0 selected.
Fuel 1 Cost in UK Sterling.
 Alt+Down or F4 opens the list above.
EOF
keys alt+Down
expect "Alt+Down: its list" <<'EOF'
Fuel Cost 1 combo box expanded
List with 2 items.
EOF
keys Down
expect "Down: per litre" <<'EOF'
Cost per Litre.
EOF
keys Return
expect "Return: the box, per litre" <<'EOF'
Fuel Cost 1, per Litre text.
0 selected.
Fuel 1 Cost in UK Sterling.
 Alt+Down or F4 opens the list above.
EOF
keys ctrl+comma
e2e_wait_window "Change Default Settings" >/dev/null
expect "Ctrl+Comma: the settings again" <<'EOF'
  Change Default Settings dialog.
Close push button.
EOF
pass_over ctrl+shift+Tab ctrl+shift+Tab
keys ctrl+shift+Tab
expect "Ctrl+Shift+Tab three times: the vehicle read back" <<'EOF'
Text unselected.
Van
selected
Vehicle Number text.
Van selected.
Vehicle Number.
 At most 12 characters.
EOF
pass_over ctrl+shift+Tab
keys ctrl+shift+Tab
expect "Ctrl+Shift+Tab twice: tank 1 read back" <<'EOF'
Text unselected.
60.00
selected
Tank Size 1 in Litres text.
60.00 selected.
Primary Tank Size.
EOF
pass_over ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab
keys ctrl+Tab
expect "Ctrl+Tab eight times: the odometer read back" <<'EOF'
Odometer combo box.
  Kilometres.
Miles or Kilometres.
 Alt+Down or Space opens the list.
EOF
keys alt+F4
expect "Alt+F4" <<'EOF'
Odrey - V 3.00     frame.
Fuel Cost 1, total text.
0 selected.
Fuel 1 Cost in UK Sterling.
 Alt+Down or F4 opens the list above.
EOF

# On disk: kilometres (byte 0), tank 1 60 as a 6-byte real (exponent 0x86,
# fraction 0.875: 0x70 in the top byte) at byte 14, "Van" at byte 50.
read -ra bytes <<<"$(od -An -tx1 -v "$folder/TovyV300.cfg" | tr '\n' ' ')"
[ "${#bytes[@]}" = 80 ] || e2e_fail "the settings file holds ${#bytes[@]} bytes, not 80"
[ "${bytes[0]}" = 01 ] || e2e_fail "distance unit byte ${bytes[0]}, not 01 (kilometres)"
[ "${bytes[*]:14:6}" = "86 00 00 00 00 70" ] || e2e_fail "tank 1 bytes ${bytes[*]:14:6}, not 60"
[ "${bytes[*]:50:4}" = "03 56 61 6e" ] || e2e_fail "vehicle bytes ${bytes[*]:50:4}, not \"Van\""
cp "$e2e_tmp/transcript.txt" "${E2E_TRANSCRIPT:-/dev/null}" 2>/dev/null || true
echo "spoken settings: ok"
