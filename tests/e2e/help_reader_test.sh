#!/usr/bin/env bash
# The help as a blind user meets it: F1 in the main window opens the help's
# HTML pages (the folder Tovyhelp beside Tovyhelp.chm) through the desktop's
# opener, in the desktop's web browser, and Orca reads the page: its
# headings and the lines of its text, as the arrows and Orca's structural
# keys reach them. The browser is Debian's Chromium, made the desktop's
# browser for HTML pages here as a user's desktop makes its own. Skips (77)
# when Orca cannot start or Chromium or xdg-open is not installed.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
for tool in chromium xdg-open; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh test)"; exit 77; }
done
source "$(dirname "$0")/orca_lib.sh"

help_document=${E2E_HELP_DOCUMENT:?set E2E_HELP_DOCUMENT to the built Tovyhelp.chm}
help_pages=${E2E_HELP_PAGES:?set E2E_HELP_PAGES to the built Tovyhelp folder}
[ -f "$help_document" ] || e2e_fail "no help document $help_document (chmcmd: fp-utils-3.2.2)"
[ -f "$help_pages/index.html" ] || e2e_fail "no help pages in $help_pages"

# The desktop's browser for HTML pages: Chromium, with a profile of this
# run's own. Root (the test may run as root) needs it without its sandbox.
mkdir -p "$HOME/.config" "$HOME/.local/share/applications"
cat >"$HOME/.local/share/applications/help-browser.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Help browser
Exec=chromium --no-sandbox --user-data-dir=$e2e_tmp/browser --no-first-run --password-store=basic %U
MimeType=text/html;
ENTRY
printf '[Default Applications]\ntext/html=help-browser.desktop\n' >"$HOME/.config/mimeapps.list"

# The program's folder holds the help as run.sh leaves it: the document and
# its pages beside it.
mkdir -p "$e2e_tmp/home"
cp "$help_document" "$e2e_tmp/home/Tovyhelp.chm"
cp -R "$help_pages" "$e2e_tmp/home/Tovyhelp"
orca_start_program

# Waits (120 s at most: a browser's first start on a busy machine) until Orca
# has said LINE since the last hearing, then until it is quiet; fails with
# what it said otherwise.
hear_line() {
  local line=$1 deadline=$((SECONDS + 120))
  until said_since | orca_comparable | grep -qxF "$line" || [ "$SECONDS" -ge "$deadline" ]; do
    sleep 0.2
  done
  hear >"$e2e_tmp/heard.txt"
  printf '%s\n' "--- until: $line" >>"$e2e_tmp/transcript.txt"
  cat "$e2e_tmp/heard.txt" >>"$e2e_tmp/transcript.txt"
  echo "heard until: $line (at ${SECONDS} s)"
  orca_comparable <"$e2e_tmp/heard.txt" | grep -qxF "$line" || {
    cat "$e2e_tmp/transcript.txt" >&2
    e2e_fail "Orca did not say: $line"
  }
}

# Waits (60 s at most) until Orca has said nothing for SECONDS.
settle() {
  local size=-1 now quiet_since=$SECONDS deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    now=$(wc -c <"$spoken")
    if [ "$now" != "$size" ]; then
      size=$now
      quiet_since=$SECONDS
    elif [ $((SECONDS - quiet_since)) -ge "$1" ]; then
      break
    fi
    sleep 0.2
  done
  hear >/dev/null
}

keys F1
# The page is loaded, and Orca says so with the page's title: the pages,
# not the CHM viewer, whose window Orca could name but not read. Orca then
# reads the page aloud from its top, again at each of the browser's later
# reports that it has loaded (three for one page); the keys below wait
# until it has long been quiet, so that no such reading mixes with theirs.
hear_line "Finished loading Odrey - fuel economy and trip cost"
settle 4
xdotool search --onlyvisible --name "^Odrey - fuel economy and trip cost - Chromium" >/dev/null ||
  e2e_fail "no browser window shows the help's first page"

# The page's text, line by line, from its top.
keys ctrl+Home
expect "Ctrl+Home: the page's first heading" <<'EOF'
Odrey - fuel economy and trip cost heading level 1.
EOF
keys 2
expect "2: the next heading of level 2" <<'EOF'
A first trip heading level 2.
EOF
keys Down
expect "Down: the first line under it" <<'EOF'
List with 5 items
1.
 Type the distance into Trip Distance, for example 320 (miles, or kilometres if you pick Kilometres in the list above the box).
EOF
keys Down
expect "Down: the next line" <<'EOF'
2.
 Type the litres of fuel 1 into Fuel Used 1 - Ltrs, for example 40, and what they cost into the box under Fuel Cost 1, for example 60.
EOF
echo "What Orca said from F1 on:"
sed -n '/^--- until/,$p' "$e2e_tmp/transcript.txt"
echo "PASS: Orca reads the help's pages after F1"
