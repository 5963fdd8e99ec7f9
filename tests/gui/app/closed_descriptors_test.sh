#!/usr/bin/env bash
# Started as some launchers start it, under Xvfb:
# - with standard error closed and a bad -style (so Qt warns at once): the
#   warning goes nowhere, the X connection is not fd 2, the window appears;
# - with all three standard descriptors closed: each is /dev/null;
# - under `ulimit -f 0`: the first start's write fails and is shown as a file
#   error; the program is not killed by SIGXFSZ.
set -euo pipefail
# shellcheck source=../../e2e/lib.sh
source "$(dirname "$0")/../../e2e/lib.sh"

e2e_start_xvfb

# Starts the program in a new folder NAME after the redirections REDIRECT
# (closing descriptors, say); its pid is in e2e_app. Set on the program
# itself: bash would give a background job whose stdin is closed /dev/null.
start_in() {
  folder="$e2e_tmp/$1"
  mkdir -p "$folder"
  local redirect=$2
  shift 2
  (cd "$folder" && eval "exec $redirect" && exec "$E2E_APP" "$@") &
  e2e_app=$!
  e2e_pids+=("$e2e_app")
}

stop_app() {
  kill "$e2e_app" 2>/dev/null || true
  wait "$e2e_app" 2>/dev/null || true
}

# The descriptor FD of the program, as the kernel names its target.
target_of() {
  readlink "/proc/$e2e_app/fd/$1" 2>/dev/null || echo closed
}

# shellcheck disable=SC2016  # expanded by start_in's eval
start_in closed-stderr '>"$e2e_tmp/app.log" 2>&-' -style nosuch
win=$(e2e_wait_window "Odrey - V 3.00")
[ -n "$win" ]
[ "$(target_of 2)" = /dev/null ] || e2e_fail "2>&-: fd 2 is $(target_of 2)"
[ ! -s "$e2e_tmp/app.log" ] || e2e_fail "2>&-: the warning went to stdout"
# The signal is caught (bit 25 of the caught set), so a file too large is a
# write error: set up by the program itself.
caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$e2e_app/status")
[ $((0x$caught >> 24 & 1)) = 1 ] || e2e_fail "SIGXFSZ is not caught (SigCgt $caught)"
stop_app

start_in all-closed '<&- >&- 2>&-'
win=$(e2e_wait_window "Odrey - V 3.00")
[ -n "$win" ]
for fd in 0 1 2; do
  [ "$(target_of $fd)" = /dev/null ] || e2e_fail "<&- >&- 2>&-: fd $fd is $(target_of $fd)"
done
stop_app

# shellcheck disable=SC2016  # expanded by start_in's eval
(ulimit -f 0 && start_in no-file-size '>"$e2e_tmp/app.log" 2>&1' && wait "$e2e_app") &
e2e_pids+=($!)
dialog=$(e2e_wait_window "File System")
[ -n "$dialog" ]
echo "closed descriptors: ok"
