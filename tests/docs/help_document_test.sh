#!/usr/bin/env bash
# The help document: its pages compile into a CHM file without a warning,
# every page and link target is in the contents, and the pages explain every
# box, list, result and message of the program.
# Usage: help_document_test.sh DOCS_HELP_FOLDER
set -euo pipefail
src=$(cd "${1:?the docs/help folder}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# 1. A clean compile: chmcmd warns (and still succeeds) about missing files.
(cd "$work" && chmcmd "$src/Tovyhelp.hhp") >"$work/log" 2>&1 || fail "chmcmd failed"
if grep -i "warning\|error" "$work/log"; then fail "chmcmd reported problems"; fi
[ "$(head -c 4 "$work/Tovyhelp.chm" 2>/dev/null)" = "ITSF" ] || fail "Tovyhelp.chm is not a CHM file"

# 2. Every page is compiled and in the contents; every link target exists.
for page in "$src"/*.html; do
  name=$(basename "$page")
  grep -qx "$name" "$src/Tovyhelp.hhp" || fail "$name is missing from Tovyhelp.hhp"
  grep -q "value=\"$name\"" "$src/contents.hhc" || fail "$name is missing from contents.hhc"
done
for target in $(grep -ho '\(value\|href\)="[a-z_]*\.html\(#[a-z]*\)\?"' "$src"/*.hh? "$src"/*.html |
                sed 's/^[a-z]*="//; s/"$//' | sort -u); do
  file=${target%%#*}
  [ -f "$src/$file" ] || { fail "link to missing page $target"; continue; }
  if [ "$file" != "$target" ]; then
    grep -q "name=\"${target#*#}\"" "$src/$file" || fail "link to missing anchor $target"
  fi
done

# 3. Every control and every message the user can meet, as the program words it.
texts=(
  # Main window
  "Trip Distance" "Fuel Used 1 - Ltrs" "Fuel Used 2 - Ltrs" "Fuel Cost 1" "Fuel Cost 2"
  "Miles" "Kilometres" "Total Fuel Cost" "Cost per Litre"
  "Miles / Gallon" "Miles / Litre" "Kilometres / Litre" "Fuel Cost / 100 Miles"
  "Fuel Cost / 100 Klmtr" "Max Miles / Tank" "Max Kilometres / Tank" "Current Tank Sizes"
  "Currency" "Fuel Cost Saving" "Exit" "Apply" "Clip" "Setup"
  # Settings dialog
  "Current Program Location" "Odometer" "MPG Selector" "UK Gallons" "US Gallons"
  "Tank Size 1 - Ltrs" "Tank Size 2 - Ltrs" "Vehicle Number" "Metric Currency"
  "Max MPG" "Min MPG" "Max Cost" "Min Cost" "Pump Price" "Estimated Price"
  "Save" "Close" "Help"
  # Messages and their second lines
  "No - Trip Distance - Entered." "No - Fuel Used - Entered."
  "Zero - Fuel 1 Used - is not valid." "Zero - Fuel 2 Used - is not valid."
  "Calculate with ZERO fuel cost ?." "Fuel MPG is above Expected Range."
  "Fuel MPG is below Expected Range." "Fuel Cost is above Expected Range."
  "Fuel Cost is below Expected Range." "Nothing to COPY - Apply first."
  "Results copied to clipboard." "Error in Fuel Tank 1 Size." "Tank Size 1 must be 5.00 to 999.99"
  "Error in Fuel Tank 2 Size." "Error in Maximum MPG." "Error in Minimum MPG."
  "Error in Maximum Cost." "Error in Minimum Cost." "Error in Commercial Fuel Price."
  "Maximum Must be Greater Than Minimum." "Do you want to Save changes ?."
  "Valid Data Required." "Numeric Error." "Tnput Data may be out of range." "Confirm Yes or No."
  "File Create Error" "File Open Error" "File Read Error" "File Write Error" "File Close Error"
  "TovyV300.cfg" "is not a valid floating point value." "Floating point overflow."
  "Cannot open clipboard." "Could not remove" "TovyV300.cfg half-written"
  "Old settings kept in" "Old settings could not be kept." "Check them in Setup and Save."
  # The fuel log
  "Log This Trip" "Trip History" "Trip logged." "Nothing to LOG - Apply first."
  "Trip already logged." "TovyTrips.db" "Ctrl+L" "Ctrl+H" "Use Again" "Export CSV" "Import CSV"
  # Help
  "No help file Tovyhelp.chm in this folder." "No viewer for CHM help files installed."
  "Tovyhelp.chm in this folder cannot be read." "The CHM viewer could not open Tovyhelp.chm."
  "The folder Odrey runs in was removed." "Folder path too long to open Tovyhelp.chm."
  "No web browser or CHM viewer installed." "The web browser could not open the help."
)
for text in "${texts[@]}"; do
  grep -qF "$text" "$src"/*.html || fail "the help does not mention \"$text\""
done

[ "$failures" -eq 0 ] && echo "help document: ${#texts[@]} texts found, compiled cleanly"
exit $((failures > 0))
