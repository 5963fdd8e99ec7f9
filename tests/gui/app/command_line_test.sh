#!/usr/bin/env bash
# The command line, run with an empty environment (no display) in an empty
# folder: --help and --version answer on stdout, a wrong option or argument
# is refused with exit code 2, no display gives one line and exit code 1, as
# does a Qt that cannot start for another reason (in Qt's words), and none
# of them writes a file. Qt's own -platform option reaches Qt. A style sheet
# that is not a regular file whose reading ends within 1 MiB is refused
# before Qt starts, and a QT_SCALE_FACTOR outside 0.1 to 10 too.
#   command_line_test.sh PROGRAM VERSION
set -uo pipefail
app=$(realpath "${1:?program}")
version=${2:?version}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
folder="$tmp/run"
mkdir "$folder"
failures=0
# The sanitizer build's settings pass through; nothing else of this environment.
sanitizer_vars=()
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  [ -n "${!name:-}" ] && sanitizer_vars+=("$name=${!name}")
done

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# In a subshell: closes every descriptor above 2 (ctest passes some on) and
# limits the process to N open descriptors.
only_standard_descriptors_at() {
  local path fd
  for path in /proc/"$BASHPID"/fd/*; do
    fd=${path##*/}
    [ "$fd" -gt 2 ] && eval "exec $fd>&-"
  done
  ulimit -n "$1"
}

# Runs the program in $folder with only PATH (plus any NAME=VALUE given
# before --) set, and at most $open_files descriptors when that is set,
# ended after $seconds (20 unless set); leaves code, out and err.
run() {
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  (cd "$folder" && { [ -z "${open_files:-}" ] || only_standard_descriptors_at "$open_files"; } &&
    env -i PATH=/usr/bin:/bin "${sanitizer_vars[@]}" "${vars[@]}" timeout "${seconds:-20}" "$app" "$@") \
    >"$tmp/out" 2>"$tmp/err"
  code=$?
  out=$(cat "$tmp/out")
  err=$(cat "$tmp/err")
}

# Style sheets: a small one, one of exactly the largest size taken and one a
# byte over it, a FIFO, a folder; outside $folder, which must stay empty.
echo 'QLineEdit { color: navy; }' >"$tmp/look.qss"
head -c 1048576 /dev/zero | tr '\0' ' ' >"$tmp/largest.qss"
head -c 1048577 /dev/zero | tr '\0' ' ' >"$tmp/too_large.qss"
mkfifo "$tmp/fifo.qss"
mkdir "$tmp/sheets.qss"

folder_empty() {
  [ -z "$(ls -A "$folder")" ] || fail "$1: the folder holds $(ls -A "$folder" | tr '\n' ' ')"
}

for option in --help -h -help; do
  run -- "$option"
  [ "$code" = 0 ] || fail "$option: exit code $code"
  [[ "$out" == "Usage: tovycalc [options]"* ]] || fail "$option: stdout begins '${out%%$'\n'*}'"
  grep -q -- '--version' <<<"$out" || fail "$option: the help does not list --version"
  grep -q -- '-style' <<<"$out" || fail "$option: the help does not mention Qt's options"
  [ -z "$err" ] || fail "$option: stderr '$err'"
  folder_empty "$option"
done

for option in --version -v; do
  run -- "$option"
  [ "$code" = 0 ] || fail "$option: exit code $code"
  [ "$out" = "tovycalc $version" ] || fail "$option: stdout '$out'"
  [ -z "$err" ] || fail "$option: stderr '$err'"
  folder_empty "$option"
done

# Qt's standard options as QGuiApplication and QApplication take them, each
# with a value for those that need one.
qt_options=(
  "-platform offscreen" "-platformpluginpath /nowhere" "-platformtheme bogus" "-plugin bogus"
  "-qwindowgeometry 200x100+10+10" "-geometry 200x100" "-qwindowicon icon.png" "-icon icon.png"
  "-qwindowtitle Trip" "-title Trip" "-display :987" "-session s1" "-style Fusion"
  "-stylesheet $tmp/look.qss" "-name trip" "-qmljsdebugger port:3768"
  -reverse -widgetcount -nograb -dograb -testability -sync
)

# --help-all is --help followed by every one of Qt's options, a value named
# VALUE, in the order above.
run -- --help
help_text=$out
run -- --help-all
[ "$code" = 0 ] || fail "--help-all: exit code $code"
expected="$help_text"$'\n\nQt options:'
for option in "${qt_options[@]}"; do
  expected+=$'\n'"  ${option%% *}"
  [ "${option%% *}" = "$option" ] || expected+=" VALUE"
done
[ "$out" = "$expected" ] ||
  fail "--help-all: stdout differs: $(diff <(echo "$expected") <(echo "$out") | tr '\n' ' ')"
[ -z "$err" ] || fail "--help-all: stderr '$err'"
folder_empty "--help-all"

# Refused: an unknown option, an argument, a Qt option without its value.
while IFS='|' read -r args first_line; do
  # shellcheck disable=SC2086
  run -- $args
  [ "$code" = 2 ] || fail "$args: exit code $code"
  [ -z "$out" ] || fail "$args: stdout '$out'"
  [ "$(sed -n 1p "$tmp/err")" = "$first_line" ] || fail "$args: first line '$(sed -n 1p "$tmp/err")'"
  [ "$(sed -n 2p "$tmp/err")" = "Try 'tovycalc --help' for more information." ] ||
    fail "$args: second line '$(sed -n 2p "$tmp/err")'"
  [ "$(wc -l <"$tmp/err")" = 2 ] || fail "$args: $(wc -l <"$tmp/err") lines on stderr"
  folder_empty "$args"
done <<'CASES'
--frobnicate|tovycalc: Unknown option 'frobnicate'.
-x --help|tovycalc: Unknown option 'x'.
trip.txt|tovycalc: Unexpected argument 'trip.txt'.
-style|tovycalc: Missing value after '-style'.
CASES

# No display: nothing set, a dead X display, a dead display given by -display;
# a style sheet Qt may read, in each form Qt takes, gets as far.
no_display="tovycalc: no display to show the window on (DISPLAY or WAYLAND_DISPLAY unset or not reachable)."
while IFS='|' read -r vars args; do
  # shellcheck disable=SC2086
  run $vars -- $args
  [ "$code" = 1 ] || fail "no display ($vars $args): exit code $code"
  [ -z "$out" ] || fail "no display ($vars $args): stdout '$out'"
  [ "$err" = "$no_display" ] || fail "no display ($vars $args): stderr '$err'"
  folder_empty "no display ($vars $args)"
done <<CASES
|
DISPLAY=:987|
|-display :987
QT_QPA_PLATFORM=xcb|-style Fusion
|-stylesheet=$tmp/look.qss
|-stylesheet $tmp/largest.qss
|--stylesheet $tmp/look.qss
QT_SCALE_FACTOR=2.5|
QT_SCALE_FACTOR=0.1|
QT_SCALE_FACTOR=10|
QT_SCALE_FACTOR=|
CASES

# A style sheet Qt would read without end, or too much of, or that it cannot
# read: one line and exit code 2, before Qt starts. The program is given a
# platform that needs no display, so that were the file handed to Qt it would
# read it (a FIFO holds it until the timeout, /dev/zero fills the memory until
# then) and start; the short timeout ends such a run.
while IFS='|' read -r args line; do
  # shellcheck disable=SC2086
  seconds=10 run -- -platform offscreen $args
  [ "$code" = 2 ] || fail "$args: exit code $code, stderr '$err'"
  [ -z "$out" ] || fail "$args: stdout '$out'"
  [ "$err" = "$line" ] || fail "$args: stderr '$err'"
  folder_empty "$args"
  find "$folder" -mindepth 1 -delete  # what a started program wrote
done <<CASES
-stylesheet $tmp/fifo.qss|tovycalc: The style sheet '$tmp/fifo.qss' is not a regular file.
-stylesheet=/dev/zero|tovycalc: The style sheet '/dev/zero' is not a regular file.
-stylesheet $tmp/sheets.qss|tovycalc: The style sheet '$tmp/sheets.qss' is not a regular file.
-stylesheet $tmp/missing.qss|tovycalc: The style sheet '$tmp/missing.qss' cannot be read: No such file or directory.
-stylesheet $tmp/too_large.qss|tovycalc: The style sheet '$tmp/too_large.qss' is larger than 1 MiB.
-stylesheet /proc/self/pagemap|tovycalc: The style sheet '/proc/self/pagemap' is larger than 1 MiB.
-stylesheet $tmp/look.qss -stylesheet=/dev/zero|tovycalc: The style sheet '/dev/zero' is not a regular file.
CASES

# A QT_SCALE_FACTOR with which Qt would start and show no window (or one
# nobody can read): one line and exit code 1, before Qt starts, again with a
# platform that needs no display, so that were it handed to Qt the program
# would start and run until the timeout.
for factor in 0 1e9 nan -2 inf 0.05 11 big; do
  seconds=10 run "QT_SCALE_FACTOR=$factor" -- -platform offscreen
  [ "$code" = 1 ] || fail "QT_SCALE_FACTOR=$factor: exit code $code, stderr '$err'"
  [ -z "$out" ] || fail "QT_SCALE_FACTOR=$factor: stdout '$out'"
  [ "$err" = "tovycalc: QT_SCALE_FACTOR '$factor' is not a number from 0.1 to 10." ] ||
    fail "QT_SCALE_FACTOR=$factor: stderr '$err'"
  folder_empty "QT_SCALE_FACTOR=$factor"
  find "$folder" -mindepth 1 -delete  # what a started program wrote
done

# Each of Qt's options reaches Qt, which finds no display here: it is not
# refused as unknown. (-platform offscreen starts the program: see the end.)
for option in "${qt_options[@]}"; do
  [ "$option" = "-platform offscreen" ] && continue
  # shellcheck disable=SC2086  # "-option value"
  run -- $option
  [ "$code" = 1 ] || fail "$option: exit code $code, stderr '$err'"
  [ "$err" = "$no_display" ] || fail "$option: stderr '$err'"
  folder_empty "$option"
done

# Qt cannot start for another reason than the display: Qt's own reason, in
# one line, and exit code 1. An unknown platform, asked for either way (a
# DISPLAY set does not make it a display's fault).
bogus='tovycalc: Could not find the Qt platform plugin "bogus" in ""'
while IFS='|' read -r vars args; do
  # shellcheck disable=SC2086
  run $vars -- $args
  [ "$code" = 1 ] || fail "bogus platform ($vars $args): exit code $code"
  [ -z "$out" ] || fail "bogus platform ($vars $args): stdout '$out'"
  [ "$err" = "$bogus" ] || fail "bogus platform ($vars $args): stderr '$err'"
  folder_empty "bogus platform ($vars $args)"
done <<'CASES'
|-platform bogus
QT_QPA_PLATFORM=bogus|
DISPLAY=:987 QT_QPA_PLATFORM=bogus|
CASES

# Too few file handles to open a platform plugin: the loader's own words
# (which plugin file it tried first depends on the folder's order).
open_files=4 run --
[ "$code" = 1 ] || fail "ulimit -n 4: exit code $code"
[ -z "$out" ] || fail "ulimit -n 4: stdout '$out'"
# shellcheck disable=SC2053
[[ "$err" == "tovycalc: /"*"/libq"*".so: cannot open: Too many open files" ]] ||
  fail "ulimit -n 4: stderr '$err'"
[ "$(wc -l <"$tmp/err")" = 1 ] || fail "ulimit -n 4: $(wc -l <"$tmp/err") lines on stderr"
folder_empty "ulimit -n 4"

# Qt's -platform reaches Qt: with the offscreen plugin the program starts
# without a display and writes its settings file.
(cd "$folder" && exec env -i PATH=/usr/bin:/bin "${sanitizer_vars[@]}" "$app" -platform offscreen -style Fusion) \
  >"$tmp/out" 2>"$tmp/err" &
pid=$!
for _ in $(seq 100); do [ -s "$folder/TovyV300.cfg" ] && break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null || fail "-platform offscreen: the program ended: $(cat "$tmp/err")"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ "$(stat -c %s "$folder/TovyV300.cfg" 2>/dev/null)" = 80 ] ||
  fail "-platform offscreen: no settings file written"

[ "$failures" = 0 ] || exit 1
echo "command line: ok"
