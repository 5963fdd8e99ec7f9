#!/usr/bin/env bash
# Screenshots of the three windows under Xvfb, from a fresh empty folder:
# scripts/screenshots.sh OUTPUT_FOLDER  (main-window.png, settings.png, message.png)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-.}")
mkdir -p "$out"
E2E_APP="$here/build/tovycalc"
source "$here/tests/e2e/lib.sh"
e2e_start_fresh
sleep 0.5
import -window "$win" "$out/main-window.png"
e2e_click "$win" 380 340   # Clip before any Apply: a message
message=$(e2e_wait_window " Information.")
sleep 0.3
import -window "$message" "$out/message.png"
xdotool mousemove --window "$message" 10 10 key Return
sleep 0.3
e2e_click "$win" 468 340   # Setup
dialog=$(e2e_wait_window "Change Default Settings")
sleep 0.3
import -window "$dialog" "$out/settings.png"
echo "$out"
