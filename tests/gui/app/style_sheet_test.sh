#!/usr/bin/env bash
# A style sheet given on the command line, under Xvfb. The program reads the
# file and hands Qt its text:
# - the text gives the window its look (a magenta background shows);
# - a relative image name in it is found beside the sheet, as Qt finds it
#   when it reads the file itself (a lime tile shows);
# - a sheet whose text Qt would take for the name of a file to read
#   ("file:///..."), here a FIFO no one writes, is not taken for one: the
#   window still appears.
set -euo pipefail
# shellcheck source=../../e2e/lib.sh
source "$(dirname "$0")/../../e2e/lib.sh"

e2e_start_xvfb

# Starts the program in a new folder NAME with the options given.
start_in() {
  folder="$e2e_tmp/$1"
  mkdir -p "$folder"
  shift
  (cd "$folder" && exec "$E2E_APP" "$@") >"$e2e_tmp/app.log" 2>&1 &
  e2e_app=$!
  e2e_pids+=("$e2e_app")
}

stop_app() {
  kill "$e2e_app" 2>/dev/null || true
  wait "$e2e_app" 2>/dev/null || true
}

# Waits (30 s at most) until window W shows at least 1000 pixels of COLOUR.
wait_for_colour() {
  local count deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    count=$(import -window "$1" png:- 2>/dev/null |
      convert png:- -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info: 2>/dev/null) || count=0
    [ "${count:-0}" -ge 1000 ] && return 0
    sleep 0.2
  done
  e2e_fail "the window shows ${count:-no} pixels of $2"
}

mkdir "$e2e_tmp/theme"
# A 16x16 lime tile, written beside the sheet that names it.
convert -size 16x16 xc:'#00ff00' "$e2e_tmp/theme/tile.png"
printf 'QWidget { background-color: #ff00ff; }\n' >"$e2e_tmp/theme/look.qss"
printf 'QWidget { background-image: url(tile.png); }\n' >"$e2e_tmp/theme/tiled.qss"

start_in look -stylesheet "$e2e_tmp/theme/look.qss"
win=$(e2e_wait_window "Odrey - V 3.00")
wait_for_colour "$win" '#ff00ff'
stop_app

start_in tiled -stylesheet "$e2e_tmp/theme/tiled.qss"
win=$(e2e_wait_window "Odrey - V 3.00")
wait_for_colour "$win" '#00ff00'
stop_app

# Qt reads "file:///NAME" as NAME in the current folder: a FIFO there would
# hold the start for good.
mkdir -p "$e2e_tmp/fifo"
mkfifo "$e2e_tmp/fifo/sheet.fifo"
printf 'file:///sheet.fifo' >"$e2e_tmp/theme/named.qss"
start_in fifo -stylesheet "$e2e_tmp/theme/named.qss"
win=$(e2e_wait_window "Odrey - V 3.00")
[ -n "$win" ]
stop_app
echo "style sheet: ok"
