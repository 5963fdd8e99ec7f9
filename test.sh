#!/usr/bin/env bash
# Installs what is missing, checks the written conventions
# (scripts/check-style.sh), builds, and runs every test: once in the normal
# build, then again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the run. After each,
# fails if a process the tests started is still running.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Every process the tests start inherits this mark (scripts/check-leftovers.sh).
export TOVY_TEST_RUN="$$-$(date +%s%N)"
"$here/scripts/install-deps.sh" test
"$here/scripts/check-style.sh"
"$here/scripts/build.sh"
# Each build's tests: all but Orca's, then Orca's (label orca), which may
# run a second time: on a busy machine Orca now and then leaves out its
# announcement of a dialog opened by a click (a race between Orca and the
# window manager that the test cannot wait out). A fault of the program
# fails both runs.
run_tests() {
  (cd "$1" && ctest --output-on-failure -j2 -LE orca)
  (cd "$1" && ctest --output-on-failure -L orca --repeat until-pass:2)
  "$here/scripts/check-leftovers.sh" "$TOVY_TEST_RUN"
}
run_tests "$here/build"

cmake -S "$here" -B "$here/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVY_SANITIZE=ON >/dev/null
cmake --build "$here/build-asan" -j2
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run_tests "$here/build-asan"
