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
(cd "$here/build" && ctest --output-on-failure -j2)
"$here/scripts/check-leftovers.sh" "$TOVY_TEST_RUN"

cmake -S "$here" -B "$here/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVY_SANITIZE=ON >/dev/null
cmake --build "$here/build-asan" -j2
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd "$here/build-asan" && ctest --output-on-failure -j2)
"$here/scripts/check-leftovers.sh" "$TOVY_TEST_RUN"
