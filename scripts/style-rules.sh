# The rules the style checks share (sourced by scripts/check-style.sh and
# the git hooks in scripts/git-hooks/).

# The formatter the checks expect: Debian 12's clang-format. Another major
# version formats some constructs differently, so a file it passes could
# fail here and the other way round.
clang_format_major=14

# A commit subject's most characters.
subject_limit=72

# Fails, saying why, when clang-format is missing or of another major version.
check_formatter_version() {
  local version
  if ! version=$(clang-format --version 2>/dev/null); then
    echo "clang-format is not installed (scripts/install-deps.sh test installs it)" >&2
    return 1
  fi
  local major
  major=$(sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p' <<<"$version")
  if [ "$major" != "$clang_format_major" ]; then
    echo "clang-format $major found; the style checks expect version $clang_format_major: $version" >&2
    return 1
  fi
}

# Whether the subject (first line) of the message in file $1 is at most
# $subject_limit characters; says so when it is not.
check_subject_file() {
  local subject
  subject=$(grep -v '^#' "$1" | head -n 1)
  local length=${#subject}
  if [ "$length" -gt "$subject_limit" ]; then
    echo "Commit subject of $length characters, over $subject_limit:" >&2
    echo "  $subject" >&2
    return 1
  fi
}
