#!/usr/bin/env bash
# The installed files: validated as a desktop entry and AppStream metadata,
# and the menu entry's command starts the program in the user's own folder,
# where the first start writes the settings file.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${E2E_BUILD:?set E2E_BUILD to the build folder}

root="$e2e_tmp/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
desktop="$root/usr/share/applications/net.odrey.tovycalc.desktop"
desktop-file-validate "$desktop" || e2e_fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/net.odrey.tovycalc.metainfo.xml" >/dev/null ||
  e2e_fail "AppStream metadata"
for size in 16 32 48 64 128 256; do
  [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/tovycalc.png" ] || e2e_fail "icon $size"
done

# The entry's own command, then its action's (a desktop's menu offers "Trip
# History" beside the entry).
command=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$desktop")
[ "$command" = tovycalc-launcher ] || e2e_fail "menu command is '$command'"
e2e_start_xvfb
export XDG_DATA_HOME="$e2e_tmp/data"
E2E_APP="$root/usr/bin/$command"
e2e_start_app "$e2e_tmp"
win=$(e2e_wait_window "Odrey - V 3.00")
# Docks tie the window to the menu entry by the window's class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wm_class" ] || e2e_fail "the menu entry names no window class"
xdotool search --class "^$wm_class\$" 2>/dev/null | grep -qx "$win" ||
  e2e_fail "the window's class is not '$wm_class'"
[ "$(stat -c %s "$XDG_DATA_HOME/tovycalc/TovyV300.cfg")" = 80 ] || e2e_fail "no settings file"
[ ! -e "$e2e_tmp/TovyV300.cfg" ] || e2e_fail "settings written outside the user's folder"
e2e_press "Odrey - V 3.00" Exit
e2e_wait_exit
[ "$e2e_exit_code" = 0 ] || e2e_fail "exit code $e2e_exit_code"

grep -qx 'Actions=History;' "$desktop" || e2e_fail "the menu entry has no Trip History action"
action=$(sed -n '/^\[Desktop Action History\]/,/^\[/s/^Exec=//p' "$desktop")
[ "$action" = "tovycalc-launcher --history" ] || e2e_fail "Trip History's command is '$action'"
# shellcheck disable=SC2086  # the command and its option
(cd "$e2e_tmp" && exec "$root/usr/bin/"$action) >"$e2e_tmp/app.log" 2>&1 &
e2e_app=$!
e2e_pids+=("$e2e_app")
win=$(e2e_wait_window "Odrey - V 3.00")
history=$(e2e_wait_window "Trip History")
[ ! -e "$XDG_DATA_HOME/tovycalc/TovyTrips.db" ] || e2e_fail "the history made a log"
# The history stands over the main window: closed first.
e2e_press "Trip History" Close
e2e_wait_gone "Trip History"
e2e_press "Odrey - V 3.00" Exit
e2e_wait_exit
[ "$e2e_exit_code" = 0 ] || e2e_fail "exit code $e2e_exit_code"
echo "install: ok"
