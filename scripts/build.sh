#!/usr/bin/env bash
# Configures and builds. Usage: scripts/build.sh [test|run]
#   test  (the default; ./test.sh) every target, the tests, measuring tools
#         and fuzz replays included, into build/, with two jobs and the
#         build's output shown.
#   run   (./run.sh) the program and its help document alone, into
#         build-run/ with Ninja, the tests off (no GoogleTest needed) and a
#         job a core. Quiet: the output goes to build-run/build.log and is
#         shown only when the build fails.
# JOBS=N sets the number of parallel jobs of either.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-test}

case "$mode" in
test)
  cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$here/build" -j"${JOBS:-2}"
  ;;
run)
  build="$here/build-run"
  log="$build/build.log"
  jobs=${JOBS:-$(nproc)}
  mkdir -p "$build"
  failed() {
    tail -n 60 "$log" >&2
    echo "The build failed; its whole output is in $log" >&2
    exit 1
  }
  : >"$log"
  # Once made, the build files stay: the build step configures again by
  # itself when a CMakeLists.txt has changed, so a second run spends no time
  # configuring. Ninja, because its build with nothing to do takes 0.2 s
  # where make's took 3 to 4 s on a busy two-core machine (make runs each
  # target's moc step again to find it has nothing to do).
  if [ ! -f "$build/build.ninja" ]; then
    echo "Building the program into $build with $jobs jobs: a few minutes the first time (log: $log)" >&2
    cmake -G Ninja -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
      >>"$log" 2>&1 || failed
  fi
  # Ninja itself, not through cmake --build: with nothing to do it answers in
  # half the time, and it configures again by itself when a CMakeLists.txt
  # has changed.
  ninja -C "$build" -j"$jobs" tovycalc help_document >>"$log" 2>&1 || failed
  ;;
*)
  echo "usage: scripts/build.sh [test|run]" >&2
  exit 2
  ;;
esac
