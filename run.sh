#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in the current folder
# (where it keeps its settings file "TovyV300.cfg").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh" run
# The program and its help alone, into build-run/, quietly (scripts/build.sh);
# ./test.sh builds the tests into build/.
"$here/scripts/build.sh" run
# Help opens "Tovyhelp.chm" from the folder the program runs in: its pages,
# the folder Tovyhelp beside it, in the desktop's web browser (which a screen
# reader reads), or, without a browser or without the pages, the document
# itself with the desktop's viewer for CHM files: xchm, unless the user chose
# another. Neither is copied over what is there already.
if [ ! -e Tovyhelp.chm ] && [ -f "$here/build-run/Tovyhelp.chm" ]; then
  cp "$here/build-run/Tovyhelp.chm" . || echo "Note: no help here: cannot copy Tovyhelp.chm into $PWD" >&2
fi
if [ ! -e Tovyhelp ] && [ ! -L Tovyhelp ] && [ -f "$here/build-run/Tovyhelp/index.html" ]; then
  cp -R "$here/build-run/Tovyhelp" . || echo "Note: cannot copy the help's pages (Tovyhelp) into $PWD" >&2
fi
# The desktop's default viewer for CHM files is looked at once per build
# folder, not at every start: the query costs about as much as the program's
# own start. A user's own choice is never replaced.
viewer_checked="$here/build-run/.chm-viewer-checked"
if [ ! -e "$viewer_checked" ] && command -v xdg-mime >/dev/null; then
  if [ -z "$(xdg-mime query default application/vnd.ms-htmlhelp 2>/dev/null)" ]; then
    xdg-mime default xchm.desktop application/vnd.ms-htmlhelp || true
  fi
  : >"$viewer_checked" || true
fi
exec "$here/build-run/tovycalc"
