#!/usr/bin/env bash
# The help's HTML pages, as the build leaves them beside the help document
# (the folder Tovyhelp): every file the help's project names, each the same
# bytes as its source, and nothing else; each page reached by links from the
# first page, index.html, since a browser shows no contents tree beside them.
# Usage: help_pages_test.sh BUILT_PAGES_FOLDER DOCS_HELP_FOLDER
set -euo pipefail
built=${1:?the built Tovyhelp folder}
src=$(cd "${2:?the docs/help folder}" && pwd)
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
[ -d "$built" ] || { echo "FAIL: no folder $built" >&2; exit 1; }

# The project file's [FILES] section, read here with sed, not as the build reads it.
mapfile -t files < <(sed -n '/^\[FILES\]/,/^\[/{/^\[/d;/^;/d;/^[[:space:]]*$/d;s/[[:space:]]*$//;p}' \
  "$src/Tovyhelp.hhp" | tr -d '\r')
[ "${#files[@]}" -gt 0 ] || fail "Tovyhelp.hhp names no files"
for file in "${files[@]}"; do
  if [ ! -f "$built/$file" ]; then
    fail "$file is not among the built pages"
  elif ! cmp -s "$src/$file" "$built/$file"; then
    fail "$file differs from its source"
  fi
done
while IFS= read -r -d '' found; do
  name=${found#"$built"/}
  printf '%s\n' "${files[@]}" | grep -qxF "$name" || fail "$name is not a page of the help"
done < <(find "$built" -mindepth 1 -print0)

# The pages a reader reaches from index.html by following links.
reached=(index.html)
queue=(index.html)
while [ "${#queue[@]}" -gt 0 ]; do
  page=${queue[0]}
  queue=("${queue[@]:1}")
  [ -f "$built/$page" ] || continue
  for target in $(grep -o 'href="[^"#:]*\.html' "$built/$page" | sed 's/^href="//' | sort -u); do
    if ! printf '%s\n' "${reached[@]}" | grep -qxF "$target"; then
      reached+=("$target")
      queue+=("$target")
    fi
  done
done
for file in "${files[@]}"; do
  case $file in
  *.html) printf '%s\n' "${reached[@]}" | grep -qxF "$file" || fail "$file cannot be reached from index.html" ;;
  esac
done

[ "$failures" -eq 0 ] && echo "help pages: ${#files[@]} files, each as its source, all reached from index.html"
exit $((failures > 0))
