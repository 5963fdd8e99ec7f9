#!/usr/bin/env bash
# The .deb that cpack makes from the build folder passes Debian's lint with
# no error and no warning (pedantic, info and experimental tags shown), and
# holds what Debian policy asks of it: copyright, changelog, a man page for
# each program in /usr/bin, a stripped and hardened binary; and it recommends
# the Wayland plugin and a CHM viewer.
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
  ./usr/share/man/man1/tovycalc.1.gz ./usr/share/man/man1/tovycalc-launcher.1.gz; do
  grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
dpkg-deb --extract "$deb" "$tmp/root"
file "$tmp/root/usr/bin/tovycalc" | grep -q ', stripped' || fail "the program is not stripped"
grep -qx 'StartupWMClass=tovycalc' "$tmp/root/usr/share/applications/net.odrey.tovycalc.desktop" ||
  fail "the menu entry names no window class"
# What the program needs on a usual desktop is recommended, not required:
# the Wayland plugin (without it QT_QPA_PLATFORM=wayland cannot start) and a
# CHM viewer for Help.
recommends=$(dpkg-deb --field "$deb" Recommends)
depends=$(dpkg-deb --field "$deb" Depends)
for package in qt6-wayland xchm; do
  grep -qE "(^|, )$package(,|$)" <<<"$recommends" ||
    fail "Recommends ('$recommends') lacks $package"
  if grep -qE "(^|, )$package( |,|$)" <<<"$depends"; then fail "$package is a hard dependency"; fi
done

echo "--- lintian --pedantic -I -E:"
lintian_status=0
lintian --pedantic -I -E --fail-on error,warning "$deb" || lintian_status=$?
echo "--- lintian exit code $lintian_status"
[ "$lintian_status" = 0 ] || fail "lintian reports errors or warnings"

[ "$failures" = 0 ] || exit 1
echo "package lint: ok"
