#!/usr/bin/env bash
# The hooks scripts/install-hooks.sh installs, in a repository of their own:
# a commit with an over-long subject or a badly formatted staged C++ file is
# refused before it exists; a good one goes through.
# Usage: git_hooks_test.sh PROJECT_SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cd "$work"
git init -q repo
cd repo
git config user.email test@example.invalid
git config user.name "Hook Test"
mkdir -p scripts
cp -r "$source_dir/scripts/git-hooks" "$source_dir/scripts/style-rules.sh" \
  "$source_dir/scripts/install-hooks.sh" scripts/
cp "$source_dir/.clang-format" .
scripts/install-hooks.sh >/dev/null

commits() { git rev-list --count --all; }

printf 'int x = 1;\n' >good.cpp
git add good.cpp .clang-format scripts
git commit -q -m "A subject well within the limit" || fail "a good commit was refused"
[ "$(commits)" = 1 ] || fail "the good commit is not there"

# 73 characters: one over.
subject=$(printf 'S%.0s' $(seq 73))
printf 'int y = 2;\n' >>good.cpp
git add good.cpp
if git commit -q -m "$subject" 2>"$work/subject.err"; then fail "a 73-character subject was taken"; fi
grep -q "over 72" "$work/subject.err" || fail "no word of the subject's length: $(cat "$work/subject.err")"
[ "$(commits)" = 1 ] || fail "a commit with a long subject exists"
git commit -q -m "$(printf 'S%.0s' $(seq 72))" || fail "a 72-character subject was refused"

# Badly formatted as staged, even when the work tree's copy is mended after.
printf 'int  z=3;\n' >bad.cpp
git add bad.cpp
printf 'int z = 3;\n' >bad.cpp
if git commit -q -m "Add a badly formatted file" 2>"$work/format.err"; then
  fail "a badly formatted staged file was committed"
fi
grep -q "Not formatted: bad.cpp" "$work/format.err" || fail "the file is not named: $(cat "$work/format.err")"
[ "$(commits)" = 2 ] || fail "a commit with a badly formatted file exists"
git add bad.cpp
git commit -q -m "Add a well formatted file" || fail "the mended file was refused"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "hooks: all cases passed"
