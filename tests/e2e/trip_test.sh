#!/usr/bin/env bash
# A person's mistakes on the main window: refused keys, an input check
# answered with Enter, the zero-cost question answered "No" with Escape
# (nothing is worked out, so Clip has nothing to copy), then a good Apply.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_start_fresh

# An input check: no distance. Its message is answered with Enter.
e2e_press "Odrey - V 3.00" Apply
e2e_answer " Information." Return

# Letters, a minus and a second point are refused as they are typed.
e2e_type_in "Odrey - V 3.00" "Trip Distance in Miles" "3a-2b0.."
e2e_type_in "Odrey - V 3.00" "Fuel Used 1 in Litres" 40
e2e_type_in "Odrey - V 3.00" "Fuel Cost 1, total" 0
e2e_press "Odrey - V 3.00" Apply
e2e_answer "Confirmation." Escape

# "No" left the results unworked: Clip says there is nothing to copy and
# the clipboard gets no owner.
e2e_press "Odrey - V 3.00" Clip
e2e_answer " Information." Return
if timeout 2 xclip -o -selection clipboard >/dev/null 2>&1; then
  e2e_fail "something was placed on the clipboard"
fi

e2e_type_in "Odrey - V 3.00" "Fuel Cost 1, total" 60
e2e_press "Odrey - V 3.00" Apply
e2e_wait_panel "Odrey - V 3.00" "Miles per Gallon" 36.37
e2e_press "Odrey - V 3.00" Clip
e2e_answer " Information." Return
timeout 5 xclip -o -selection clipboard | tr -d '\r' >"$e2e_tmp/clipboard.txt"
grep -qx "Trip Miles:             320.00" "$e2e_tmp/clipboard.txt" ||
  e2e_fail "typed distance: $(sed -n 4p "$e2e_tmp/clipboard.txt")"
grep -qx "Miles Per Gallon:        36.37" "$e2e_tmp/clipboard.txt" || e2e_fail "results"

e2e_press "Odrey - V 3.00" Exit
e2e_wait_exit
[ "$e2e_exit_code" = 0 ] || e2e_fail "exit code $e2e_exit_code"
echo "trip: ok"
