#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in the current folder
# (where it keeps its settings file "TovyV300.cfg").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh" run
"$here/scripts/build.sh"
exec "$here/build/tovycalc"
