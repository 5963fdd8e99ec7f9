#!/usr/bin/env bash
# Start-up time (launch to main window mapped) and peak resident memory of
# build/tovycalc against a bare Qt window, side by side under Xvfb, with warm
# font caches and no accessibility bridge: scripts/startup_benchmark.sh [RUNS]
# TOVY_BUILD_DIR=FOLDER measures a build made there instead of building build/.
# Wall-clock ratios wander from run to run, so the instructions each executes
# until its window is mapped are counted too, with callgrind (valgrind is
# installed for this script only).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-15}
build=${TOVY_BUILD_DIR:-}
if [ -z "$build" ]; then
  "$here/scripts/build.sh" >/dev/null
  build="$here/build"
fi
build=$(cd "$build" && pwd)
"$here/scripts/install-deps.sh" bench
fc-cache >/dev/null 2>&1 || true

work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")" NO_AT_BRIDGE=1 QT_ACCESSIBILITY=0
mkdir -m 700 "$work/runtime"; export XDG_RUNTIME_DIR="$work/runtime"
cd "$work"  # the program keeps its settings here

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# One warm-up run each, then interleaved measured runs.
"$build/launch_timer" 1 300 "$build/bare_window" >/dev/null
"$build/launch_timer" 1 300 "$build/tovycalc" >/dev/null
: >bare.txt; : >prog.txt
for _ in $(seq "$runs"); do
  "$build/launch_timer" 1 300 "$build/bare_window" >>bare.txt
  "$build/launch_timer" 1 300 "$build/tovycalc" >>prog.txt
done
bare_ms=$(cut -d' ' -f1 bare.txt | median); prog_ms=$(cut -d' ' -f1 prog.txt | median)
bare_kb=$(cut -d' ' -f2 bare.txt | median); prog_kb=$(cut -d' ' -f2 prog.txt | median)
printf '%-12s %12s %14s\n' "" "start (ms)" "peak RSS (KiB)"
printf '%-12s %12s %14s\n' "bare window" "$bare_ms" "$bare_kb"
printf '%-12s %12s %14s\n' "tovycalc" "$prog_ms" "$prog_kb"
awk -v a="$prog_ms" -v b="$bare_ms" -v c="$prog_kb" -v d="$bare_kb" \
  'BEGIN {printf "%-12s %12.2f %14.2f\n", "ratio", a/b, c/d}'
echo "($runs runs each, medians)"

# Instructions until the window is mapped: the program runs under callgrind,
# and the count so far is dumped once its window is on the screen.
instructions() {  # PROGRAM WINDOW_TITLE
  local out="$work/callgrind.out"
  rm -f "$out"*
  valgrind --tool=callgrind --callgrind-out-file="$out" "$1" >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 1200); do
    xdotool search --onlyvisible --name "$2" >/dev/null 2>&1 && break
    sleep 0.1
  done
  callgrind_control --dump "$pid" >/dev/null 2>&1
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  grep -h '^summary:\|^totals:' "$out".* 2>/dev/null | head -n1 | awk '{print $2}'
}
bare_ir=$(instructions "$build/bare_window" "Bare window")
prog_ir=$(instructions "$build/tovycalc" "Odrey - V 3.00")
printf '%-12s %18s\n' "" "instructions (Ir)"
printf '%-12s %18s\n' "bare window" "$bare_ir"
printf '%-12s %18s\n' "tovycalc" "$prog_ir"
awk -v a="$prog_ir" -v b="$bare_ir" 'BEGIN {printf "%-12s %18.2f\n", "ratio", a/b}'
echo "(to the window mapped, counted by callgrind)"
