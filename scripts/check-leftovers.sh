#!/usr/bin/env bash
# Run by ./test.sh after the tests: fails, listing each, when a process that
# the tests started is still running (an X server, a window manager, Orca,
# speech-dispatcher and its output module, an accessibility bus, the
# program). Such processes carry MARK in their environment, as
# TOVY_TEST_RUN=MARK, which ./test.sh exports before it runs the tests;
# daemons that left the tests' process groups are found that way too.
# usage: check-leftovers.sh MARK
set -euo pipefail
mark=${1:?usage: check-leftovers.sh MARK}
# The parent of process $1 (empty when it has gone), read without a fork.
parent_of() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
  stat=${stat##*) }  # after the command's name, which may hold blanks
  set -- $stat
  echo "$2"
}
# Lists them, one "PID COMMAND" a line: not this script, nor what it runs.
marked() {
  local environ pid up command
  for environ in $(grep -lzxF "TOVY_TEST_RUN=$mark" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    up=$pid
    while [ -n "$up" ] && [ "$up" != 0 ] && [ "$up" != 1 ] && [ "$up" != "$$" ]; do
      up=$(parent_of "$up")
    done
    [ "$up" = "$$" ] && continue
    command=$({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null) || continue
    echo "$pid $command"
  done
}
# A test's last processes may still be on their way out: 10 s at most.
left=()
deadline=$((SECONDS + 10))
while mapfile -t left < <(marked) && [ "${#left[@]}" -gt 0 ] && [ "$SECONDS" -lt "$deadline" ]; do
  sleep 0.2
done
if [ "${#left[@]}" -gt 0 ]; then
  echo "Test processes still running after the tests:" >&2
  printf '  %s\n' "${left[@]}" >&2
  exit 1
fi
echo "No test process left running."
