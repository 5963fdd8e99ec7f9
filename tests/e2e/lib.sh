# Helpers for driving the built program in a real X server, as a person would.
# Source it, then: e2e_start_xvfb; e2e_start_app FOLDER; e2e_wait_window TITLE.
# Everything started is stopped on exit; every wait is bounded.

E2E_APP=${E2E_APP:?set E2E_APP to the built program}

# Each run on a session bus of its own with the accessibility bus on it, so
# that controls are found by the names a screen reader gets (e2e_press,
# e2e_type_in) rather than by where they stand.
if [ -z "${E2E_SESSION_BUS:-}" ]; then
  exec env E2E_SESSION_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
e2e_pids=()
e2e_tmp=$(mktemp -d)
# Every process this run starts carries its folder in its environment, the
# daemons that leave its process groups too (speech-dispatcher and its
# output module, started by Orca; the accessibility bus's own bus daemon), so
# that the end finds each of them by its process id.
export E2E_RUN="$e2e_tmp"

# The process ids of what this run started and is still running.
e2e_started() {
  local environ pid stat
  for environ in $(grep -lzxF "E2E_RUN=$e2e_tmp" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    { read -r stat <"/proc/$pid/stat"; } 2>/dev/null || continue
    stat=${stat##*) }  # after the command's name, which may hold blanks
    # The look-up's own grep carries the mark too.
    [ "$(cut -d' ' -f2 <<<"$stat")" = "$BASHPID" ] && continue
    echo "$pid"
  done
}

# Ends what the run started: each process by its id, asked first (5 s at
# most), then killed. Runs on every exit, a failure or an interruption too.
e2e_cleanup() {
  local pids
  mapfile -t pids < <(e2e_started)
  pids+=("${e2e_pids[@]}")
  [ "${#pids[@]}" -gt 0 ] && kill "${pids[@]}" 2>/dev/null || true
  local deadline=$((SECONDS + 5))
  while [ "$SECONDS" -lt "$deadline" ]; do
    mapfile -t pids < <(e2e_started)
    [ "${#pids[@]}" -eq 0 ] && break
    sleep 0.05
  done
  [ "${#pids[@]}" -gt 0 ] && kill -KILL "${pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$e2e_tmp"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT
trap 'echo "FAIL: stopped (over ${SECONDS} s)" >&2; exit 143' TERM HUP
# A run that outlives E2E_DEADLINE seconds stops itself, ending what it
# started, before the test runner's own time-out kills it outright.
if [ -n "${E2E_DEADLINE:-}" ]; then
  (sleep "$E2E_DEADLINE" && kill -TERM $$) >/dev/null 2>&1 &
fi

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -s "$e2e_tmp/app.log" ]; then
    echo "--- the program's output:" >&2
    tail -n 20 "$e2e_tmp/app.log" >&2
  fi
  exit 1
}

e2e_start_xvfb() {
  exec {fd}>"$e2e_tmp/display"
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  e2e_pids+=($!)
  local deadline=$((SECONDS + 30))
  until [ -s "$e2e_tmp/display" ] || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.05; done
  [ -s "$e2e_tmp/display" ] || e2e_fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$e2e_tmp/display")"
  # Ready when a client can connect.
  until xdotool getdisplaygeometry >/dev/null 2>&1 || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.05; done
  xdotool getdisplaygeometry >/dev/null 2>&1 || e2e_fail "cannot connect to Xvfb on $DISPLAY"
  export NO_AT_BRIDGE=1
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  e2e_pids+=($!)
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Starts the program in FOLDER; its pid is in e2e_app.
e2e_start_app() {
  (cd "$1" && exec "$E2E_APP") >"$e2e_tmp/app.log" 2>&1 &
  e2e_app=$!
  e2e_pids+=("$e2e_app")
}

# Waits (30 s at most: a busy machine can take that long to start the
# program) for a visible window whose title contains TITLE; prints its id.
e2e_wait_window() {
  local id deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  e2e_fail "no window titled '$1'"
}

# Starts the program in a fresh empty folder ($folder) under a new X server
# and waits for its main window ($win).
e2e_start_fresh() {
  folder="$e2e_tmp/home"
  mkdir -p "$folder"
  e2e_start_xvfb
  e2e_start_app "$folder"
  win=$(e2e_wait_window "Odrey - V 3.00")
}

# Clicks at client coordinates X Y of window W.
e2e_click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Waits up to 30 s for the program to end and sets e2e_exit_code. It runs
# in this shell, not in a $(...) subshell, which could not wait for the
# program: only this shell is its parent.
e2e_wait_exit() {
  local deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if ! kill -0 "$e2e_app" 2>/dev/null; then
      e2e_exit_code=0
      wait "$e2e_app" || e2e_exit_code=$?
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "the program did not end"
}

# Clicks the control of ROLE named NAME in the program's window titled
# TITLE, found over the accessibility bus.
e2e_click_named() {
  local at
  at=$(/usr/bin/python3 "$e2e_dir/atspi_find.py" tovycalc "$1" "$2" "$3") ||
    e2e_fail "no $2 '$3' in '$1'"
  # shellcheck disable=SC2086  # "X Y"
  xdotool mousemove $at click 1
}

# Presses the button named NAME (its caption, without the access key's &)
# in the window titled TITLE.
e2e_press() {
  e2e_click_named "$1" "push button" "$2"
}

# Waits (30 s at most) until the result panel captioned LABEL in the window
# titled TITLE shows TEXT, as a screen reader reads it.
e2e_wait_panel() {
  /usr/bin/python3 "$e2e_dir/atspi_wait_text.py" tovycalc "$1" "$2" "$3" >&2 ||
    e2e_fail "the panel '$2' does not show '$3'"
}

# Clears the box whose accessible name is NAME in the window titled TITLE
# (the caption beside it) and types TEXT.
e2e_type_in() {
  e2e_click_named "$1" text "$2"
  e2e_clear_and_type "$3"
}

# Clicks into an edit box at client X Y of window W, clears it, types TEXT.
e2e_type_into() {
  e2e_click "$1" "$2" "$3"
  e2e_clear_and_type "$4"
}

e2e_clear_and_type() {
  xdotool key --clearmodifiers End
  for _ in $(seq 12); do xdotool key BackSpace; done
  xdotool type --delay 20 "$1"
}

# Waits for a dialog titled TITLE, parks the pointer on it and presses KEY.
e2e_answer() {
  local dialog
  dialog=$(e2e_wait_window "$1")
  xdotool mousemove --window "$dialog" 10 10
  sleep 0.2
  xdotool key "$2"
  e2e_wait_gone "$1"
}

# Waits (30 s at most) until no visible window's title contains TITLE.
e2e_wait_gone() {
  local deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  e2e_fail "the window '$1' did not close"
}

# Compares two texts line by line; on a difference prints it readably and fails.
e2e_compare() {
  local what=$1 expected=$2 actual=$3
  if ! cmp -s "$expected" "$actual"; then
    echo "$what differs (- expected, + actual; CR shown as ^M):" >&2
    diff -u <(cat -A "$expected") <(cat -A "$actual") >&2 || true
    e2e_fail "$what"
  fi
}
