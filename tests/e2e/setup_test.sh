#!/usr/bin/env bash
# Setup opened, the tank size changed and saved (the file's bytes compared),
# the dialog closed, and the main window working with the new tank size.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_start_fresh

e2e_press "Odrey - V 3.00" Setup
e2e_wait_window "Change Default Settings" >/dev/null
e2e_type_in "Change Default Settings" "Tank Size 1 in Litres" 60
e2e_press "Change Default Settings" Save
e2e_answer "Confirmation." Return               # "Do you want to Save changes ?." Yes

# The defaults with tank 1 = 60 (86 00 00 00 00 70 at offset 14).
expected="00000000000000008100000000408600\
0000007000000000000085000000002086000000002080000000000082000000\
00000b4d617a646120426f6e676f000b554b20537465726c696e670000000000"
actual=$(xxd -p "$folder/TovyV300.cfg" | tr -d '\n')
[ "$actual" = "$expected" ] || e2e_fail "settings file after Save: $actual"
ls "$folder" | grep -qv '^TovyV300.cfg$' && e2e_fail "files left behind: $(ls "$folder")"

e2e_press "Change Default Settings" Close  # nothing changed since Save
e2e_wait_gone "Change Default Settings"
xdotool search --onlyvisible --name "Confirmation." >/dev/null 2>&1 && e2e_fail "a question on Close"

e2e_type_in "Odrey - V 3.00" "Trip Distance in Miles" 320
e2e_type_in "Odrey - V 3.00" "Fuel Used 1 in Litres" 40
e2e_type_in "Odrey - V 3.00" "Fuel Cost 1, total" 60
e2e_press "Odrey - V 3.00" Apply
e2e_wait_panel "Odrey - V 3.00" "Miles per Gallon" 36.37
e2e_press "Odrey - V 3.00" Clip
e2e_answer " Information." Return
timeout 5 xclip -o -selection clipboard | tr -d '\r' >"$e2e_tmp/clipboard.txt"
grep -qx "Tank Size Litres:        60.00" "$e2e_tmp/clipboard.txt" ||
  e2e_fail "tank size: $(sed -n 5p "$e2e_tmp/clipboard.txt")"
grep -qx "Max Miles Per Tank:     480.00" "$e2e_tmp/clipboard.txt" || e2e_fail "range"
echo "setup: ok"
