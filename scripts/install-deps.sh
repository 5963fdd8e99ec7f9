#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# only those that are missing. Usage: scripts/install-deps.sh [run|deb|test|bench]
#   run    the program and its help (./run.sh: a build without the tests)
#   deb    the program and its .deb: Debian's hardening flags and dpkg-shlibdeps
#   test   every test (./test.sh: a build with the tests and measuring tools)
#   bench  the measuring tools (scripts/startup_benchmark.sh)
set -euo pipefail
mode=${1:-run}

packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-liberation fontconfig fp-utils-3.2.2  # chmcmd compiles the help document
  libsqlite3-dev)  # the fuel log's file
if [ "$mode" = test ] || [ "$mode" = bench ]; then
  # A build with the tests makes the unit tests (GoogleTest) and the
  # measuring tools (launch_timer uses Xlib).
  packages+=(libgtest-dev libx11-dev)
fi
if [ "$mode" = run ]; then
  packages+=(ninja-build)  # scripts/build.sh run
  packages+=(xchm xdg-utils file)  # open the help document
fi
if [ "$mode" = deb ]; then
  # dpkg-buildflags gives the hardening flags; without dpkg-shlibdeps cpack
  # would make a package that does not depend on Qt.
  packages+=(dpkg-dev file)
fi
if [ "$mode" = bench ]; then
  packages+=(xvfb xdotool valgrind)  # scripts/startup_benchmark.sh: callgrind's count
fi
if [ "$mode" = test ]; then
  packages+=(dbus at-spi2-core python3-pyatspi)  # the screen readers' view (AT-SPI)
  packages+=(xvfb xdotool xclip xxd python3 imagemagick desktop-file-utils appstream dpkg-dev)
  packages+=(x11-utils)  # xprop: a desktop's panels (_NET_WORKAREA) for the placement test
  packages+=(lintian file)  # the .deb's lint
  packages+=(acl strace)  # shared files with access lists; the save's system calls
  packages+=(sqlite3)  # the fuel log's file, looked at by hand when a test fails
  packages+=(qt6ct)  # a dark desktop palette for scripts/screenshots.sh --dark
  packages+=(orca speech-dispatcher openbox)  # a real screen reader, under a window manager
  packages+=(chromium xdg-utils)  # the help's pages opened by F1, as Orca reads them
  packages+=(clang-format git)  # scripts/check-style.sh
fi

# One look into dpkg's database for all of them: a second ./run.sh spends
# its time starting the program, not asking about each package.
installed=$'\n'$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)$'\n'
missing=()
for p in "${packages[@]}"; do
  [[ $installed == *$'\n'"$p install ok installed"$'\n'* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
# A cold font cache costs seconds at the first start.
fc-cache -f >/dev/null 2>&1 || true
