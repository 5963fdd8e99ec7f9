#!/usr/bin/env bash
# Makes git run the project's checks before each commit in this clone: the
# format of the staged C++ files (pre-commit) and the subject's length
# (commit-msg), from scripts/git-hooks/. ./test.sh and CI still run the
# whole check (scripts/check-style.sh). Undo: git config --unset core.hooksPath
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
git -C "$here" config core.hooksPath scripts/git-hooks
echo "Hooks installed: git runs scripts/git-hooks/pre-commit and commit-msg in $here"
