#!/usr/bin/env bash
# The menu's launcher, copied under an installation prefix of the test's own
# with a stand-in for the program: it starts the program in the user's
# folder (under $XDG_DATA_HOME, else ~/.local/share) with the options given,
# and links the installed help there. A link that leads nowhere (left by a
# removed package) is linked again to the installed help; a document of the
# user's own, a link that works, one into a folder the user may not search,
# and any other name are left alone; without the installed help nothing is
# changed and nothing said.
#   launcher_test.sh LAUNCHER
set -euo pipefail
launcher=$(realpath "${1:?launcher script}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
user=tovylaunch1 # an ordinary user, made here: root may search any folder

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# What is at path $1: "none", "link:TARGET", "file:TEXT" or "folder:ENTRIES".
state() {
  if [ -L "$1" ]; then
    echo "link:$(readlink "$1")"
  elif [ -d "$1" ]; then
    echo "folder:$(find "$1" -mindepth 1 -printf "%f ")"
  elif [ -f "$1" ]; then
    echo "file:$(cat "$1")"
  else
    echo none
  fi
}

# A fresh installation: the launcher and a program that writes where it
# started and its arguments to started.txt in its current folder.
install_prefix() {
  rm -rf "${tmp:?}/usr"
  mkdir -p "$tmp/usr/bin" "$tmp/usr/share/tovycalc"
  cp "$launcher" "$tmp/usr/bin/tovycalc-launcher"
  printf '#!/bin/sh\n{ pwd; printf "%%s\\n" "$@"; } > started.txt\n' >"$tmp/usr/bin/tovycalc"
  chmod 755 "$tmp/usr/bin/tovycalc-launcher" "$tmp/usr/bin/tovycalc"
  echo ITSF >"$tmp/usr/share/tovycalc/Tovyhelp.chm"
}
installed="$tmp/usr/share/tovycalc/Tovyhelp.chm"

# Runs the installed launcher with HOME $1 and XDG_DATA_HOME $2 (unset when
# empty), as the user $3 when given; prints what it said.
launch() {
  local as=()
  [ -z "${3:-}" ] || as=(setpriv "--reuid=$3" "--regid=$3" --clear-groups)
  local environment=(HOME="$1" PATH=/usr/bin:/bin)
  [ -z "$2" ] || environment+=(XDG_DATA_HOME="$2")
  "${as[@]}" env -i "${environment[@]}" "$tmp/usr/bin/tovycalc-launcher" --version 'a b' 2>&1
}

# Case | what the folder holds under the help's name before | installed help
# there (yes/no) | what is there after. GONE is a path that does not exist,
# ELSEWHERE a file of the user's own, FOLDER a folder of the user's own.
cases=(
  "nothing there|none|yes|link:INSTALLED"
  "a link left by a removed package|link:GONE|yes|link:INSTALLED"
  "a link through a file|link:ELSEWHERE/x|yes|link:INSTALLED"
  "a link to itself|link:Tovyhelp.chm|yes|link:INSTALLED"
  "a link to a link to nothing|link:CHAIN|yes|link:INSTALLED"
  "a document of the user's own|file:mine|yes|file:mine"
  "a link that works|link:ELSEWHERE|yes|link:ELSEWHERE"
  "a link to a folder|link:FOLDER|yes|link:FOLDER"
  "a folder|folder|yes|folder:"
  "nothing, and no installed help|none|no|none"
  "a link to nothing, and no installed help|link:GONE|no|link:GONE"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name before has_help after <<<"$row"
  install_prefix
  [ "$has_help" = yes ] || rm "$installed"
  home="$tmp/home"
  rm -rf "${home:?}" "${tmp:?}/own"
  folder="$home/.local/share/tovycalc"
  mkdir -p "$folder" "$tmp/own/folder"
  echo theirs >"$tmp/own/elsewhere.chm"
  ln -s "$tmp/own/gone.chm" "$tmp/own/chain"
  expand() {
    sed -e "s|INSTALLED|$installed|; s|GONE|$tmp/own/gone.chm|; s|ELSEWHERE|$tmp/own/elsewhere.chm|" \
      -e "s|FOLDER|$tmp/own/folder|; s|CHAIN|$tmp/own/chain|" <<<"$1"
  }
  before=$(expand "$before")
  after=$(expand "$after")
  case $before in
  link:*) ln -s "${before#link:}" "$folder/Tovyhelp.chm" ;;
  file:*) echo "${before#file:}" >"$folder/Tovyhelp.chm" ;;
  folder) mkdir "$folder/Tovyhelp.chm" ;;
  esac
  # Links of other names that lead nowhere are never touched.
  ln -s "$tmp/own/gone.chm" "$folder/tovyhelp.chm"
  ln -s "$tmp/own/gone.chm" "$folder/Tovyhelp.chm.old"

  said=$(launch "$home" "")
  [ -z "$said" ] || fail "$name: the launcher said '$said'"
  [ "$(state "$folder/Tovyhelp.chm")" = "$after" ] ||
    fail "$name: Tovyhelp.chm is '$(state "$folder/Tovyhelp.chm")', not '$after'"
  for other in tovyhelp.chm Tovyhelp.chm.old; do
    [ "$(state "$folder/$other")" = "link:$tmp/own/gone.chm" ] || fail "$name: $other was changed"
  done
  # What the user's links lead to is never changed or made.
  [ "$(state "$tmp/own/folder")" = "folder:" ] || fail "$name: something was made in a linked folder"
  [ "$(state "$tmp/own/gone.chm")" = none ] || fail "$name: something was made at a link's target"
  [ "$(state "$tmp/own/chain")" = "link:$tmp/own/gone.chm" ] || fail "$name: a chained link changed"
  [ "$(state "$tmp/own/elsewhere.chm")" = "file:theirs" ] || fail "$name: a linked file changed"
  [ "$(state "$folder/started.txt")" = "file:$folder
--version
a b" ] || fail "$name: the program was not started in $folder with the options given"
done

# $XDG_DATA_HOME, when set, holds the folder; the home folder is not used.
install_prefix
rm -rf "${tmp:?}/home" "${tmp:?}/data"
mkdir "$tmp/home"
said=$(launch "$tmp/home" "${tmp:?}/data")
[ -z "$said" ] || fail "XDG_DATA_HOME: the launcher said '$said'"
[ "$(state "$tmp/data/tovycalc/Tovyhelp.chm")" = "link:$installed" ] ||
  fail "XDG_DATA_HOME: Tovyhelp.chm is '$(state "$tmp/data/tovycalc/Tovyhelp.chm")'"
[ -f "$tmp/data/tovycalc/started.txt" ] || fail "XDG_DATA_HOME: the program started elsewhere"
[ "$(state "$tmp/home")" = "folder:" ] || fail "XDG_DATA_HOME: the home folder was written"

# A link into a folder the user may not search does not lead nowhere: the
# user's link stays. Root searches every folder, so an ordinary user runs it.
if [ "$(id -u)" = 0 ]; then
  for _ in $(seq 20); do
    id "$user" >/dev/null 2>&1 && break
    # Another test may hold the user files' lock for a moment.
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user" >/dev/null 2>&1 ||
      sleep 0.25
  done
  id "$user" >/dev/null 2>&1 || fail "useradd could not make $user"
  install_prefix
  rm -rf "${tmp:?}/home" "${tmp:?}/locked"
  mkdir -p "$tmp/home/.local/share/tovycalc" "${tmp:?}/locked"
  echo ITSF >"$tmp/locked/help.chm"
  chmod 700 "${tmp:?}/locked"
  ln -s "$tmp/locked/help.chm" "$tmp/home/.local/share/tovycalc/Tovyhelp.chm"
  chown -R -h "$user:" "$tmp/home"
  said=$(launch "$tmp/home" "" "$user")
  [ -z "$said" ] || fail "unsearchable: the launcher said '$said'"
  [ "$(state "$tmp/home/.local/share/tovycalc/Tovyhelp.chm")" = "link:$tmp/locked/help.chm" ] ||
    fail "a link into a folder the user may not search was replaced"
  [ -f "$tmp/home/.local/share/tovycalc/started.txt" ] || fail "unsearchable: the program did not start"
else
  echo "skipped: a link into a folder the user may not search (needs root to make a user)"
fi

[ "$failures" = 0 ] || exit 1
echo "launcher: ok"
