#!/usr/bin/env bash
# A settings file from an earlier run (kilometres, prices per litre, a second
# tank, a name and a "£" currency written as Windows text) is read at start;
# a two-fuel trip typed, applied and clipped gives the 20-line report.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

folder="$e2e_tmp/home"
mkdir "$folder"
python3 - "$folder/TovyV300.cfg" <<'PY'
import struct, sys
def real48(exponent, top):  # values with a short significand: exponent byte, top fraction byte
    return bytes([exponent, 0, 0, 0, 0, top])
def name(text):
    return bytes([len(text)]) + text + bytes(12 - len(text))
record = (struct.pack('<4H', 1, 1, 1, 0)                      # km, per litre, per litre, UK
          + real48(0x81, 0x40) + real48(0x86, 0x5C)           # pump 1.5, tank 1 55
          + real48(0x86, 0x70)                                # tank 2 60
          + real48(0x85, 0x20) + real48(0x86, 0x20)           # MPG 20 to 40
          + real48(0x80, 0x00) + real48(0x82, 0x00)           # cost 0.5 to 2
          + name(b'Van 2') + name(b'\xa3 Sterling') + bytes(4))
assert len(record) == 80
open(sys.argv[1], 'wb').write(record)
PY
cp "$folder/TovyV300.cfg" "$e2e_tmp/before.cfg"

e2e_start_xvfb
e2e_start_app "$folder"
win=$(e2e_wait_window "Odrey - V 3.00")
cmp -s "$folder/TovyV300.cfg" "$e2e_tmp/before.cfg" || e2e_fail "the settings file changed at start"

e2e_type_in "Odrey - V 3.00" "Trip Distance in Kilometres" 500  # distance, in kilometres
e2e_type_in "Odrey - V 3.00" "Fuel Used 1 in Litres" 30
e2e_type_in "Odrey - V 3.00" "Fuel Cost 1, per Litre" 1.5  # fuel 1 price per litre
e2e_type_in "Odrey - V 3.00" "Fuel Used 2 in Litres" 20
e2e_type_in "Odrey - V 3.00" "Fuel Cost 2, per Litre" 0.8  # fuel 2 price per litre
e2e_press "Odrey - V 3.00" Apply
e2e_wait_panel "Odrey - V 3.00" "Miles per Gallon" 28.25
e2e_press "Odrey - V 3.00" Clip
e2e_answer " Information." Return

expected="$e2e_tmp/expected.txt"
printf '%s\r\n' \
  "Van 2        Fuel: $(LC_ALL=C date '+%d %b %Y')" \
  "----------- Totals -----------" \
  "Display Currency:   £ Sterling" \
  "Trip Kilometres:        500.00" \
  "Total Tank Sizes:       115.00" \
  "----------- Fuel 1 -----------" \
  "Fuel Used Litres:        30.00" \
  "Fuel Cost 1:             45.00" \
  "----------- Fuel 2 -----------" \
  "Fuel Used Litres:        20.00" \
  "Fuel Cost 2:             16.00" \
  "Cost Saving:             14.00" \
  "------ Combined Results ------" \
  "Miles Per Gallon:        28.25" \
  "Miles Per Litre:          6.21" \
  "Kilometres Per Ltr:      10.00" \
  "Cost Per 100 Miles:      19.63" \
  "Cost Per 100 Kmtrs:      12.20" \
  "Max Miles Per Tank:     714.58" \
  "Max Kmtrs Per Tank:   1,150.00" >"$expected"
timeout 5 xclip -o -selection clipboard >"$e2e_tmp/clipboard.txt"
e2e_compare "clipboard report" "$expected" "$e2e_tmp/clipboard.txt"
echo "two fuels: ok"
