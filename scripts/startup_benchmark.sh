#!/usr/bin/env bash
# Start-up time (launch to main window mapped) and peak resident memory of
# build/tovycalc against a bare Qt window, side by side under Xvfb, with warm
# font caches and no accessibility bridge: scripts/startup_benchmark.sh [RUNS]
# TOVY_BUILD_DIR=FOLDER measures a build made there instead of building build/.
# Wall-clock ratios wander from run to run, so the instructions each executes
# until its window is shown and until its first frame are counted too, with
# callgrind (valgrind is installed for this script only).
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

# Instructions to two points, counted by callgrind: until the window is
# shown (asked to be mapped) and until its first frame is on the screen (the
# first flush of its backing store). Each run stops at a point in the code,
# not at a time, so the counts do not depend on the machine's load.
instructions() {  # PROGRAM FUNCTION
  local out="$work/callgrind.out"
  rm -f "$out"*
  valgrind --tool=callgrind --callgrind-out-file="$out" --dump-after="$2" "$1" >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 1200); do
    [ -s "$out.1" ] && break
    sleep 0.1
  done
  sleep 0.5  # the dump is written in full
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  { grep -h '^summary:\|^totals:' "$out.1" 2>/dev/null || echo 'summary: n/a'; } | head -n1 | awk '{print $2}'
}
shown='QWindowPrivate::setVisible*'
frame='QBackingStore::flush*'
bare_shown=$(instructions "$build/bare_window" "$shown")
prog_shown=$(instructions "$build/tovycalc" "$shown")
bare_frame=$(instructions "$build/bare_window" "$frame")
prog_frame=$(instructions "$build/tovycalc" "$frame")
printf '%-12s %18s %18s\n' "" "Ir to shown" "Ir to first frame"
printf '%-12s %18s %18s\n' "bare window" "$bare_shown" "$bare_frame"
printf '%-12s %18s %18s\n' "tovycalc" "$prog_shown" "$prog_frame"
awk -v a="$prog_shown" -v b="$bare_shown" -v c="$prog_frame" -v d="$bare_frame" \
  'BEGIN {printf "%-12s %18.3f %18.3f\n", "ratio", a/b, c/d}'
echo "(instructions counted by callgrind)"
