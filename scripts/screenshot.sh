#!/usr/bin/env bash
# Takes a screenshot of the main window under Xvfb, started in a fresh empty
# folder: scripts/screenshot.sh OUTPUT.png
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$here/docs/main-window.png}")
work=$(mktemp -d)
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
(cd "$work" && exec "$here/build/tovycalc") >/dev/null 2>&1 &
app=$!
for _ in $(seq 100); do
  id=$(xdotool search --onlyvisible --name "Odrey" 2>/dev/null | head -n1) && [ -n "$id" ] && break
  sleep 0.1
done
sleep 0.5
mkdir -p "$(dirname "$out")"
import -window "$id" "$out"
echo "$out"
