#!/usr/bin/env bash
# The written conventions (CONTRIBUTING.md) that a machine can check, run by
# ./test.sh before anything is built:
#  - every C++ file as clang-format (.clang-format) would write it;
#  - every commit subject since the rule was written at most 72 characters.
# Fails, naming each file or commit, when one is off. The same checks run
# before each commit once scripts/install-hooks.sh has installed them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
. "$here/scripts/style-rules.sh"
status=0
check_formatter_version || exit 1

# Tracked and new files alike; files deleted in the work tree are not there.
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
  while read -r f; do [ -f "$f" ] && printf '%s\n' "$f"; done)
if ! clang-format --dry-run -Werror "${sources[@]}" 2>"$here/.format-check.log"; then
  echo "Not formatted (clang-format -i FILE mends it):" >&2
  grep -o '^[^:]*:[0-9]*:[0-9]*: error' "$here/.format-check.log" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  status=1
fi
rm -f "$here/.format-check.log"

# The commit that wrote the rule down; older subjects are history.
rule_commit=4fac83ffe5b89c817d20c7f193e9dd2b2a5c195d
if git cat-file -e "$rule_commit^{commit}" 2>/dev/null; then
  long=$(git log --format='%h %s' "$rule_commit..HEAD" | awk -v limit="$subject_limit" '{ if (length($0) - index($0, " ") > limit) print }')
  if [ -n "$long" ]; then
    echo "Commit subjects over $subject_limit characters:" >&2
    sed 's/^/  /' <<<"$long" >&2
    status=1
  fi
else
  echo "check-style: history before $rule_commit not here (a shallow clone?); subjects not checked" >&2
fi
exit "$status"
