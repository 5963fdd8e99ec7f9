#!/usr/bin/env bash
# First start in an empty folder: the window opens, the settings file is
# created with the defaults, and Exit ends the program with code 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_start_fresh

expected="00000000000000008100000000408600\
0000005c000000000000850000000020\
86000000002080000000000082000000\
00000b4d617a646120426f6e676f000b\
554b20537465726c696e670000000000"
actual=$(xxd -p "$folder/TovyV300.cfg" | tr -d '\n')
[ "$actual" = "$expected" ] || e2e_fail "settings file differs: $actual"

# No message dialog at first start: the main window is the only one.
[ "$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l)" -ge 1 ]
if xdotool search --onlyvisible --name "File System" >/dev/null 2>&1; then
  e2e_fail "a file error was shown"
fi

# The icon reaches the window system once the window is painted: the sizes
# of title bars, task bars and switchers, 16 to 64 pixels.
icons=""
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ]; do
  icons=$(xprop -id "$win" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  [ -n "$icons" ] && break
  sleep 0.1
done
[ "$icons" = "Icon (16 x 16) Icon (24 x 24) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) " ] ||
  e2e_fail "window icon sizes: '$icons'"

# Exit is the first button, 84 x 32 at (10, 324).
e2e_press "Odrey - V 3.00" Exit
e2e_wait_exit
[ "$e2e_exit_code" = 0 ] || e2e_fail "exit code $e2e_exit_code"
echo "first start: ok"
