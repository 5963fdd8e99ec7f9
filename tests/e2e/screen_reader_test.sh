#!/usr/bin/env bash
# What a blind user hears: Debian's screen reader, Orca, runs for real with
# its speech written to a file by speech-dispatcher, under a window manager
# (openbox) that gives each new window the focus as a desktop does. The
# program is driven from the keyboard, and what Orca speaks is compared with
# what it must say, step by step: each box's caption, value and hint as Tab
# reaches it, the results after Apply and in a flat review, the settings
# dialog's first opening, and a question. Skips (77) when Orca cannot start.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

skip() {
  echo "SKIP: $*"
  exit 77
}
for tool in orca speech-dispatcher openbox; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh test)"
done

# Speech goes to a file: a generic output module that appends each utterance.
export HOME="$e2e_tmp/listener"
spoken="$e2e_tmp/spoken.txt"
mkdir -p "$HOME/.config/speech-dispatcher/modules"
: >"$spoken"
cat >"$HOME/.config/speech-dispatcher/modules/fileout.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >> $spoken"
GenericCmdDependency "printf"
AddVoice "en" "MALE1" "en"
GenericLanguage "en" "en" "utf-8"
CONF
cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "fileout" "sd_generic" "fileout.conf"
DefaultModule fileout
DefaultLanguage "en"
AudioOutputMethod "alsa"
Timeout 0
CONF
echo 'pcm.!default { type null }' >"$HOME/.asoundrc"

e2e_start_xvfb
openbox --sm-disable >/dev/null 2>&1 &
e2e_pids+=($!)
orca --replace --debug-file="$e2e_tmp/orca.log" >/dev/null 2>&1 &
e2e_pids+=($!)
for _ in $(seq 150); do
  grep -q "Screen reader on." "$spoken" 2>/dev/null && break
  sleep 0.1
done
grep -q "Screen reader on." "$spoken" || skip "Orca did not start speaking: $(grep -m1 'ERROR' "$e2e_tmp/orca.log" || true)"

# What Orca says from now until it has been quiet for a second and a half,
# without its echo of the keys pressed (those lines end in a blank).
heard=0
# What Orca has said since the last hearing, key echoes left out.
said_since() {
  tail -c +"$((heard + 1))" "$spoken" | tr -d '\000' | grep -av ' $' | grep -av '^num lock' || true
}
# With "speech" as its argument, first waits (60 s at most) until Orca has
# begun to say something: on a busy machine a reply between Orca and the
# program can hold its speech back for longer than the quiet spell.
hear() {
  local size=-1 quiet=0
  if [ "${1:-}" = speech ]; then
    for _ in $(seq 600); do
      [ -n "$(said_since)" ] && break
      sleep 0.1
    done
  fi
  for _ in $(seq 100); do
    local now
    now=$(wc -c <"$spoken")
    if [ "$now" = "$size" ]; then
      quiet=$((quiet + 1))
      [ "$quiet" -ge 15 ] && break
    else
      size=$now
      quiet=0
    fi
    sleep 0.1
  done
  said_since
  heard=$size
}
# Compares what was heard after STEP with the lines that follow on stdin.
expect() {
  local step=$1
  cat >"$e2e_tmp/expected.txt"
  if [ -s "$e2e_tmp/expected.txt" ]; then
    hear speech >"$e2e_tmp/heard.txt"
  else
    hear >"$e2e_tmp/heard.txt"
  fi
  printf '%s\n' "--- $step" >>"$e2e_tmp/transcript.txt"
  cat "$e2e_tmp/heard.txt" >>"$e2e_tmp/transcript.txt"
  [ -n "${E2E_RECORD:-}" ] && return 0  # only writing the transcript
  # Orca ends an utterance with a full stop or not depending on whether the
  # next one came before it had finished ("dialog." or "dialog"): compared
  # without the line's last full stop. The words are the program's.
  sed -i 's/\.$//' "$e2e_tmp/expected.txt" "$e2e_tmp/heard.txt"
  e2e_compare "what Orca says after: $step" "$e2e_tmp/expected.txt" "$e2e_tmp/heard.txt"
}
keys() {
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
}

hear >/dev/null
folder="$e2e_tmp/home"
mkdir -p "$folder"
e2e_start_app "$folder"
win=$(e2e_wait_window "Odrey - V 3.00")
expect "the program starts" <<'EOF'
Odrey - V 3.00     frame.
0
selected
Trip Distance text.
0 selected.
Enter Trip Distance.
 Alt+Down or F4 opens the list above.
EOF

keys 3 0 0
expect "300 typed over the 0" <<'EOF'
Selection deleted.
EOF
keys Tab
expect "Tab" <<'EOF'
0
selected
Fuel Used 1 - Ltrs text.
0 selected.
Fuel 1 Used in Litres.
EOF
keys 4 0
expect "40 typed" <<'EOF'
Selection deleted.
EOF
keys Tab
expect "Tab" <<'EOF'
0
selected
Fuel Cost 1 text.
0 selected.
Fuel 1 Cost in £s.
 Alt+Down or F4 opens the list above.
EOF
keys 6 0
expect "60 typed" <<'EOF'
Selection deleted.
EOF
keys Tab
expect "Tab to Apply" <<'EOF'
Apply push button.
Calculate Results.
 Alt+A.
EOF
keys Tab
expect "Tab" <<'EOF'
0
selected
Fuel Used 2 - Ltrs text.
0 selected.
Fuel 2 Used in Litres.
EOF
keys Tab
expect "Tab" <<'EOF'
Text unselected.
0
selected
Fuel Cost 2 text.
0 selected.
Fuel 2 Cost in £s.
 Alt+Down or F4 opens the list above.
EOF
keys Tab
expect "Tab back to the distance" <<'EOF'
Text unselected.
300
selected
Trip Distance text.
300 selected.
Enter Trip Distance.
 Alt+Down or F4 opens the list above.
EOF
keys KP_Enter
expect "where am I" <<'EOF'
Trip Distance text.
300 selected.
Enter Trip Distance.
 Alt+Down or F4 opens the list above.
EOF

keys alt+a
expect "Alt+A: Apply" <<'EOF'
notification Miles / Gallon 34.10, Miles / Litre 7.50, Kilometres / Litre 12.07, Fuel Cost / 100 Miles 20.00, Fuel Cost / 100 Klmtr 12.43, Max Miles / Tank 413, Max Kilometres / Tank 664, Current Tank Sizes 55.00, Total Fuel Cost 60.00, Fuel Cost Saving 0.
EOF
keys alt+s
expect "Alt+S types nothing" </dev/null
keys KP_Enter
expect "where am I: the distance unchanged" <<'EOF'
Trip Distance text.
300 selected.
Enter Trip Distance.
 Alt+Down or F4 opens the list above.
EOF

# Flat review, from the distance's line up to the title and down to the
# buttons: each line as it stands on the screen, each figure after its caption.
keys KP_8
expect "flat review: the current line" <<'EOF'
300
EOF
keys KP_7
expect "flat review: line up" <<'EOF'
Miles / Gallon 34.10
EOF
keys KP_7
expect "flat review: line up" <<'EOF'
  Miles
EOF
keys KP_7
expect "flat review: line up" <<'EOF'
Trip Distance Results
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
  Miles
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Miles / Gallon 34.10
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
300
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Miles / Litre 7.50
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Fuel 1 Fuel 2 Kilometres / Litre 12.07
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Fuel Used 1 - Ltrs Fuel Used 2 - Ltrs Fuel Cost / 100 Miles 20.00
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
40 0
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Fuel Cost / 100 Klmtr 12.43
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Fuel Cost 1 Fuel Cost 2  Max Miles / Tank 413
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Total Fuel Cost Total Fuel Cost
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Max Kilometres / Tank 664
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
60 0
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Current Tank Sizes 55.00
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Total Fuel Cost Fuel Cost Saving
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Currency UK Sterling
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
60.00 0
EOF
keys KP_9
expect "flat review: line down" <<'EOF'
Exit Apply Mazda Bongo Clip Setup
EOF

# The settings dialog, opened the first time (Setup is a mouse button).
e2e_press "Odrey - V 3.00" Setup
e2e_wait_window "Change Default Settings" >/dev/null
expect "Setup, the first time" <<'EOF'
Text unselected.
40.00
selected
  Change Default Settings dialog.
Max MPG text.
40.00 selected.
Maximum MPG Warning.
EOF
e2e_press "Change Default Settings" Close
expect "Close" <<'EOF'
Text unselected.
Odrey - V 3.00     frame.
Setup push button.
Change Configuration Data..
 Ctrl+Comma.
EOF

# A question: the fuel cost cleared, Apply asks about a zero cost.
e2e_type_in "Odrey - V 3.00" "Fuel Cost 1" 0
hear >/dev/null  # the box, then each key's echo
keys alt+a
expect "Alt+A with no cost: the question" <<'EOF'
alert Confirmation.
Calculate with ZERO fuel cost ?.
 Confirm Yes or No.
Yes push button.
EOF
keys Escape
expect "Escape: No" <<'EOF'
Odrey - V 3.00     frame.
Fuel Cost 1 text.
0.
Fuel 1 Cost in £s.
 Alt+Down or F4 opens the list above.
EOF
cp "$e2e_tmp/transcript.txt" "${E2E_TRANSCRIPT:-/dev/null}" 2>/dev/null || true
echo "screen reader: ok"
