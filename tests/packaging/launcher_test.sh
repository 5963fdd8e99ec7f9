#!/usr/bin/env bash
# The menu's launcher, copied under an installation prefix of the test's own
# with a stand-in for the program: it starts the program in the user's
# folder (under $XDG_DATA_HOME, else ~/.local/share) with the options given,
# and links the installed help there. A link that leads nowhere (left by a
# removed package) is linked again to the installed help; a document of the
# user's own, a link that works, one into a folder the user may not search,
# and any other name are left alone; without the installed help nothing is
# changed and nothing said. A relative $XDG_DATA_HOME is ignored; the
# launcher works started through a link and with CDPATH set. A folder that
# is not the user's own (another user's, one others may write in, another
# user's link) is named on stderr and the program is not started; a new one
# is made for the user alone.
#   launcher_test.sh LAUNCHER
set -euo pipefail
launcher=$(realpath "${1:?launcher script}")
# Physical, as the launcher enters its folder (cd -P) and the program's pwd
# shows it.
tmp=$(realpath "$(mktemp -d)")
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
umask 022 # the folders made here are the user's own, as a usual umask makes them
user=tovylaunch1  # an ordinary user, made here: root may search any folder
other=tovylaunch2 # another member of a folder both may write in

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Makes the ordinary user $1 unless it is there (needs root).
make_user() {
  for _ in $(seq 20); do
    id "$1" >/dev/null 2>&1 && break
    # Another test may hold the user files' lock for a moment.
    useradd --system --no-create-home --shell /usr/sbin/nologin "$1" >/dev/null 2>&1 ||
      sleep 0.25
  done
  id "$1" >/dev/null 2>&1 || fail "useradd could not make $1"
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

  said=$(launch "$home" "") || fail "$name: the launcher ended with $?"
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
said=$(launch "$tmp/home" "${tmp:?}/data") || fail "XDG_DATA_HOME: the launcher ended with $?"
[ -z "$said" ] || fail "XDG_DATA_HOME: the launcher said '$said'"
[ "$(state "$tmp/data/tovycalc/Tovyhelp.chm")" = "link:$installed" ] ||
  fail "XDG_DATA_HOME: Tovyhelp.chm is '$(state "$tmp/data/tovycalc/Tovyhelp.chm")'"
[ -f "$tmp/data/tovycalc/started.txt" ] || fail "XDG_DATA_HOME: the program started elsewhere"
[ "$(state "$tmp/home")" = "folder:" ] || fail "XDG_DATA_HOME: the home folder was written"

# Runs the launcher $1 from the folder $2, as the user $3 when not empty,
# with PATH and the assignments that follow as its whole environment and the
# options --version 'a b'; prints what it said and returns its exit status.
run() {
  local program=$1 cwd=$2 as=()
  [ -z "$3" ] || as=(setpriv "--reuid=$3" "--regid=$3" --clear-groups)
  shift 3
  (cd "$cwd" && "${as[@]}" env -i PATH=/usr/bin:/bin "$@" "$program" --version 'a b' 2>&1)
}

# Removes every folder the cases below make, and so every started.txt.
clear_folders() {
  rm -rf "${tmp:?}"/{home,data,own,locked,cwd,links,decoy,shared,mine,theirs}
}

# Whether the program was started in the folder $1, with the options given.
started_in() {
  [ "$(state "$1/started.txt")" = "file:$1
--version
a b" ]
}

# How the launcher is started and where the folder is looked for. Case | the
# program run (from $tmp) | the folder it is run from | its environment |
# where the program must start. TMP is $tmp; HOME, unless given, $tmp/home.
# A program under bin/ is run by that relative path. $tmp/decoy holds
# bin/tovycalc and home/.local/share/tovycalc, where a cd that followed
# CDPATH would land.
ways=(
  "XDG_DATA_HOME relative|usr/bin/tovycalc-launcher|TMP/cwd|XDG_DATA_HOME=data|TMP/home/.local/share/tovycalc"
  "XDG_DATA_HOME relative from a dot|usr/bin/tovycalc-launcher|TMP/cwd|XDG_DATA_HOME=./data|TMP/home/.local/share/tovycalc"
  "XDG_DATA_HOME beginning with -|usr/bin/tovycalc-launcher|TMP/cwd|XDG_DATA_HOME=-data|TMP/home/.local/share/tovycalc"
  "XDG_DATA_HOME empty|usr/bin/tovycalc-launcher|TMP/cwd|XDG_DATA_HOME=|TMP/home/.local/share/tovycalc"
  "started through a link|links/tovycalc|TMP/cwd||TMP/home/.local/share/tovycalc"
  "started through a relative link to a link|links/chain|TMP/cwd||TMP/home/.local/share/tovycalc"
  "started by a relative path, CDPATH set|bin/tovycalc-launcher|TMP/usr|CDPATH=TMP/decoy|TMP/home/.local/share/tovycalc"
  "a relative HOME, CDPATH set|usr/bin/tovycalc-launcher|TMP/cwd|HOME=home CDPATH=TMP/decoy|TMP/cwd/home/.local/share/tovycalc"
)
for row in "${ways[@]}"; do
  row=${row//TMP/$tmp}
  IFS='|' read -r name program cwd assignments where <<<"$row"
  install_prefix
  clear_folders
  mkdir -p "$tmp/home" "$tmp/cwd" "$tmp/links" "$tmp/decoy/bin" "$tmp/decoy/home/.local/share/tovycalc"
  cp "$tmp/usr/bin/tovycalc" "$tmp/decoy/bin/tovycalc"
  ln -s "$tmp/usr/bin/tovycalc-launcher" "$tmp/links/tovycalc"
  ln -s ../usr/bin/tovycalc-launcher "$tmp/links/relative"
  ln -s relative "$tmp/links/chain"
  read -ra environment <<<"$assignments"
  case " $assignments" in *" HOME="*) ;; *) environment=(HOME="$tmp/home" "${environment[@]}") ;; esac
  case $program in bin/*) ;; *) program=$tmp/$program ;; esac
  said=$(run "$program" "$cwd" "" "${environment[@]}") && status=0 || status=$?
  [ "$status" = 0 ] || fail "$name: the launcher ended with $status"
  [ -z "$said" ] || fail "$name: the launcher said '$said'"
  started_in "$where" || fail "$name: the program was not started in $where"
  [ "$(find "$tmp" -name started.txt | wc -l)" = 1 ] || fail "$name: a program was started elsewhere too"
  [ "$(state "$where/Tovyhelp.chm")" = "link:$installed" ] ||
    fail "$name: Tovyhelp.chm is '$(state "$where/Tovyhelp.chm")', not the installed help"
  if [ "$cwd" = "$tmp/cwd" ] && [ "${where#"$cwd"/}" = "$where" ]; then
    [ "$(state "$cwd")" = "folder:" ] || fail "$name: something was made in the folder it was run from"
  fi
done

# A link into a folder the user may not search does not lead nowhere: the
# user's link stays. Root searches every folder, so an ordinary user runs it.
if [ "$(id -u)" = 0 ]; then
  make_user "$user"
  install_prefix
  rm -rf "${tmp:?}/home" "${tmp:?}/locked"
  mkdir -p "$tmp/home/.local/share/tovycalc" "${tmp:?}/locked"
  echo ITSF >"$tmp/locked/help.chm"
  chmod 700 "${tmp:?}/locked"
  ln -s "$tmp/locked/help.chm" "$tmp/home/.local/share/tovycalc/Tovyhelp.chm"
  chown -R -h "$user:" "$tmp/home"
  said=$(launch "$tmp/home" "" "$user") || fail "unsearchable: the launcher ended with $?"
  [ -z "$said" ] || fail "unsearchable: the launcher said '$said'"
  [ "$(state "$tmp/home/.local/share/tovycalc/Tovyhelp.chm")" = "link:$tmp/locked/help.chm" ] ||
    fail "a link into a folder the user may not search was replaced"
  [ -f "$tmp/home/.local/share/tovycalc/started.txt" ] || fail "unsearchable: the program did not start"
else
  echo "skipped: a link into a folder the user may not search (needs root to make a user)"
fi

# Whether the folder is the user's own, in a folder everyone may write in
# (as a group's shared folder is to its members), run as the user, with
# umask 000 so that only the launcher decides a new folder's mode. Case |
# the data home under $tmp | what is at its tovycalc: nothing, a folder, a
# file or a link | whose it is | its mode, or where the link leads | why it
# is refused, or nothing | where the program starts when it is not.
# FOLDER is the folder itself; MINE a folder of the user's alone, THEIRS the
# other user's, GONE nothing.
trust=(
  "another user's folder its group may write in|shared|folder|other|0775|it belongs to another user|"
  "another user's folder only its owner may write in|shared|folder|other|0755|it belongs to another user|"
  "the user's folder everyone may write in|shared|folder|user|0777|its group or other users may write in it|"
  "the user's folder its group may write in|shared|folder|user|0775|its group or other users may write in it|"
  "the user's folder other users may write in|shared|folder|user|0757|its group or other users may write in it|"
  "the user's folder for the user alone|shared|folder|user|0700||FOLDER"
  "the user's folder others may read|shared|folder|user|0755||FOLDER"
  "another user's link to the user's folder|shared|link|other|MINE|it is a symbolic link of another user|"
  "the user's link to the user's folder|shared|link|user|MINE||MINE"
  "the user's link to another user's folder|shared|link|user|THEIRS|it belongs to another user|"
  "the user's link to nothing|shared|link|user|GONE|it is not a folder the user can enter|"
  "a file of the user's in its place|shared|file|user|0600|it is not a folder the user can enter|"
  "nothing there|shared|none||||FOLDER"
  "nothing there, nor the folders above it|shared/new/data|none||||FOLDER"
)
if [ "$(id -u)" = 0 ]; then
  make_user "$user"
  make_user "$other"
  for row in "${trust[@]}"; do
    IFS='|' read -r name data kind whose what why where <<<"$row"
    install_prefix
    clear_folders
    mkdir -p "$tmp/home" "$tmp/shared" "$tmp/mine" "$tmp/theirs"
    chmod 777 "$tmp/shared"
    chmod 700 "$tmp/mine"
    chown "$user:" "$tmp/home" "$tmp/mine"
    chown "$other:" "$tmp/theirs"
    folder=$tmp/$data/tovycalc
    [ "$whose" = other ] && owner=$other || owner=$user
    what=${what/MINE/$tmp/mine}
    what=${what/THEIRS/$tmp/theirs}
    what=${what/GONE/$tmp/gone}
    case $kind in
    folder) mkdir -m "$what" "$folder" ;;
    file) echo settings >"$folder" && chmod "$what" "$folder" ;;
    link) ln -s "$what" "$folder" ;;
    esac
    # All in the user's group, so that the user may write in another user's
    # folder where the group may, as in a group's shared folder.
    [ "$kind" = none ] || chown -h "$owner:$user" "$folder"
    said=$(umask 000 && run "$tmp/usr/bin/tovycalc-launcher" "$tmp" "$user" HOME="$tmp/home" \
      XDG_DATA_HOME="$tmp/$data") && status=0 || status=$?
    if [ -n "$why" ]; then
      [ "$status" = 1 ] || fail "$name: the launcher ended with $status, not 1"
      [ "$said" = "tovycalc-launcher: not starting in $folder: $why" ] ||
        fail "$name: the launcher said '$said'"
      [ -z "$(find "$tmp" -name started.txt)" ] || fail "$name: the program was started"
      [ -z "$(find "$tmp/shared" "$tmp/mine" "$tmp/theirs" -name Tovyhelp.chm)" ] ||
        fail "$name: the help was linked"
    else
      where=${where/FOLDER/$folder}
      where=${where/MINE/$tmp/mine}
      [ "$status" = 0 ] || fail "$name: the launcher ended with $status"
      [ -z "$said" ] || fail "$name: the launcher said '$said'"
      started_in "$where" || fail "$name: the program was not started in $where"
      [ "$(state "$where/Tovyhelp.chm")" = "link:$installed" ] || fail "$name: the help was not linked"
    fi
    if [ "$kind" = none ]; then
      [ "$(stat -c '%U %a' "$folder")" = "$user 700" ] ||
        fail "$name: the new folder is '$(stat -c '%U %a' "$folder")', not '$user 700'"
    fi
  done
else
  echo "skipped: whether the folder is the user's own (needs root to make users)"
fi

[ "$failures" = 0 ] || exit 1
echo "launcher: ok"
