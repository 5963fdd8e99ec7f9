#!/usr/bin/env bash
# Runs each fuzz target for a bounded time from the kept corpus, adding what
# it finds to a scratch corpus: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# A crash leaves its input in build-fuzz/findings/ and fails the run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(settings_reader number_text float_to_str glyph_strip)

CC=clang CXX=clang++ cmake -S "$here" -B "$here/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOVY_FUZZ=ON >/dev/null
cmake --build "$here/build-fuzz" -j2 --target "${targets[@]/%/_fuzz}"

mkdir -p "$here/build-fuzz/findings"
for t in "${targets[@]}"; do
  scratch="$here/build-fuzz/corpus/$t"
  mkdir -p "$scratch"
  echo "== $t for ${seconds}s"
  # Qt and fontconfig keep allocations for the life of the process.
  leaks=1; [ "$t" = glyph_strip ] && leaks=0
  ASAN_OPTIONS=detect_leaks=$leaks "$here/build-fuzz/${t}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$here/build-fuzz/findings/$t-" "$scratch" "$here/fuzz/corpus/$t" 2>&1 |
    grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss|==[0-9]+==ERROR|SUMMARY)" || true
done
if ls "$here/build-fuzz/findings/"* >/dev/null 2>&1; then
  echo "findings:"; ls -l "$here/build-fuzz/findings/"
  exit 1
fi
