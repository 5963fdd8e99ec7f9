#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# only those that are missing. Usage: scripts/install-deps.sh [run|test|bench]
set -euo pipefail

# The build makes every target, tests and measuring tools included, so it
# needs GoogleTest and Xlib in either mode.
packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev libgtest-dev
  fonts-liberation fontconfig fp-utils-3.2.2)  # chmcmd compiles the help document
if [ "${1:-run}" = run ]; then
  packages+=(xchm xdg-utils file)  # open the help document
fi
if [ "${1:-run}" = bench ]; then
  packages+=(xvfb xdotool valgrind)  # scripts/startup_benchmark.sh: callgrind's count
fi
if [ "${1:-run}" = test ]; then
  packages+=(dbus at-spi2-core python3-pyatspi)  # the screen readers' view (AT-SPI)
  packages+=(xvfb xdotool xclip xxd python3 imagemagick desktop-file-utils appstream dpkg-dev)
  packages+=(x11-utils)  # xprop: a desktop's panels (_NET_WORKAREA) for the placement test
  packages+=(lintian file)  # the .deb's lint
  packages+=(acl strace)  # shared files with access lists; the save's system calls
  packages+=(qt6ct)  # a dark desktop palette for scripts/screenshots.sh --dark
  packages+=(orca speech-dispatcher openbox)  # a real screen reader, under a window manager
  packages+=(clang-format git)  # scripts/check-style.sh
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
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
