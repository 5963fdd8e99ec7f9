#!/usr/bin/env bash
# The .deb that cpack makes from the build folder passes Debian's lint with
# no error and no warning (pedantic, info and experimental tags shown), and
# holds what Debian policy asks of it: copyright, changelog, a man page for
# each program in /usr/bin, a stripped and hardened binary; the help's
# document and, beside it, its pages for a browser; and it recommends the
# Wayland plugin and a web browser, and suggests a CHM viewer.
#   deb_lint_test.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || {
  cat "$tmp/cpack.log" >&2
  echo "FAIL: cpack" >&2
  exit 1
}
deb=$(ls "$tmp"/*.deb)
echo "package: $(basename "$deb")"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in ./usr/bin/tovycalc ./usr/bin/tovycalc-launcher \
  ./usr/share/doc/tovycalc/copyright ./usr/share/doc/tovycalc/changelog.gz \
  ./usr/share/man/man1/tovycalc.1.gz ./usr/share/man/man1/tovycalc-launcher.1.gz \
  ./usr/share/tovycalc/Tovyhelp.chm ./usr/share/tovycalc/Tovyhelp/index.html; do
  grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
dpkg-deb --extract "$deb" "$tmp/root"
file "$tmp/root/usr/bin/tovycalc" | grep -q ', stripped' || fail "the program is not stripped"
grep -qx 'StartupWMClass=tovycalc' "$tmp/root/usr/share/applications/net.odrey.tovycalc.desktop" ||
  fail "the menu entry names no window class"
# Every page the build made is installed, as it was made.
for page in "$build"/Tovyhelp/*; do
  cmp -s "$page" "$tmp/root/usr/share/tovycalc/Tovyhelp/${page##*/}" ||
    fail "the installed pages lack ${page##*/} as built"
done
# What the program needs on a usual desktop is recommended, not required:
# the Wayland plugin (without it QT_QPA_PLATFORM=wayland cannot start) and a
# web browser for Help, any browser doing (www-browser); a CHM viewer is
# suggested.
recommends=$(dpkg-deb --field "$deb" Recommends)
suggests=$(dpkg-deb --field "$deb" Suggests)
depends=$(dpkg-deb --field "$deb" Depends)
for relation in "qt6-wayland" "chromium | www-browser"; do
  grep -qE "(^|, )$relation(,|$)" <<<"$recommends" ||
    fail "Recommends ('$recommends') lacks $relation"
done
grep -qE "(^|, )xchm(,|$)" <<<"$suggests" || fail "Suggests ('$suggests') lacks xchm"
for package in qt6-wayland chromium xchm; do
  if grep -qE "(^|, |\| )$package( |,|$)" <<<"$depends"; then fail "$package is a hard dependency"; fi
done

echo "--- lintian --pedantic -I -E:"
lintian_status=0
lintian --pedantic -I -E --fail-on error,warning "$deb" || lintian_status=$?
echo "--- lintian exit code $lintian_status"
[ "$lintian_status" = 0 ] || fail "lintian reports errors or warnings"

[ "$failures" = 0 ] || exit 1
echo "package lint: ok"
