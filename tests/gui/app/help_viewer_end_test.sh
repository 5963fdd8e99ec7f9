#!/usr/bin/env bash
# The built program under Xvfb, ended as a user ends it while the help is
# open. F1 opens the help through the desktop's opener: a script on the PATH
# that starts a "viewer" and waits for it, as xdg-open does without a
# desktop of its own. Then the program is ended by SIGTERM, SIGHUP or SIGINT
# (as `kill`, a closed terminal or Ctrl+C end it), or by Exit: the opener and
# the viewer end with it, and a signal still ends the program (exit status
# 128 + the signal's number).
set -euo pipefail
# shellcheck source=../../e2e/lib.sh
source "$(dirname "$0")/../../e2e/lib.sh"

e2e_start_xvfb

# The opener, and a CHM viewer for the look-up to find: a desktop entry
# associated with CHM files.
bin="$e2e_tmp/bin"
mkdir -p "$bin" "$e2e_tmp/config" "$e2e_tmp/data/applications"
cat >"$bin/xdg-open" <<'OPENER'
#!/bin/sh
/bin/sleep 100000 &
echo "$$ $!" >opener.pids.new
/bin/mv opener.pids.new opener.pids
wait
OPENER
chmod +x "$bin/xdg-open"
printf '[Default Applications]\napplication/vnd.ms-htmlhelp=viewer.desktop\n' \
  >"$e2e_tmp/config/mimeapps.list"
printf '[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %%f\n' \
  >"$e2e_tmp/data/applications/viewer.desktop"
export XDG_CONFIG_HOME="$e2e_tmp/config" XDG_DATA_HOME="$e2e_tmp/data" PATH="$bin:$PATH"

# Whether process PID has ended: gone, or a zombie left for its parent.
ended() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
  stat=${stat##*) }
  [ "${stat%% *}" = Z ]
}

# Waits (10 s at most) until process PID, which is WHAT, has ended.
wait_ended() {
  local deadline=$((SECONDS + 10))
  until ended "$1"; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$how: the $2 runs on after the program"
    sleep 0.05
  done
}

for how in TERM HUP INT Exit; do
  folder="$e2e_tmp/$how"
  mkdir -p "$folder"
  printf 'ITSF' >"$folder/Tovyhelp.chm"
  # A background job of a script starts with SIGINT ignored, which the
  # program leaves so; started as from a terminal, it has the default.
  (cd "$folder" && exec env --default-signal=INT "$E2E_APP") >"$e2e_tmp/app.log" 2>&1 &
  e2e_app=$!
  e2e_pids+=("$e2e_app")
  win=$(e2e_wait_window "Odrey - V 3.00")
  # A click on the title picture gives the window the keyboard (there is
  # no window manager to).
  e2e_click "$win" 60 10
  deadline=$((SECONDS + 30))
  until [ -s "$folder/opener.pids" ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$how: F1 started no opener"
    xdotool key F1
    sleep 0.5
  done
  read -r opener viewer <"$folder/opener.pids"
  if [ "$how" = Exit ]; then
    xdotool key alt+e
    expected=0
  else
    kill -s "$how" "$e2e_app"
    expected=$((128 + $(kill -l "$how")))
  fi
  e2e_wait_exit
  [ "$e2e_exit_code" = "$expected" ] ||
    e2e_fail "$how: exit status $e2e_exit_code, not $expected"
  wait_ended "$opener" opener
  wait_ended "$viewer" viewer
done
echo "help viewer end: ok"
