# Orca, Debian's screen reader, run for real with its speech written to a
# file by speech-dispatcher, under a window manager (openbox) that gives each
# new window the focus as a desktop does. Source it after lib.sh; it skips
# (77) when Orca cannot start. Then: expect STEP <<EOF ... EOF compares what
# Orca said after a step; keys KEY... presses keys as a person would.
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
# Every wait below is bounded by the clock, not by a count of tries: on a
# busy machine each try takes longer.
orca_deadline=$((SECONDS + 30))
until grep -q "Screen reader on." "$spoken" 2>/dev/null || [ "$SECONDS" -ge "$orca_deadline" ]; do
  sleep 0.1
done
grep -q "Screen reader on." "$spoken" || skip "Orca did not start speaking: $(grep -m1 'ERROR' "$e2e_tmp/orca.log" || true)"

heard=0
# What Orca has said since the last hearing, key echoes left out.
said_since() {
  tail -c +"$((heard + 1))" "$spoken" | tr -d '\000' | grep -av ' $' | grep -av '^num lock' || true
}
# What Orca says from now until it has been quiet for a second and a half,
# without its echo of the keys pressed (those lines end in a blank). With
# "speech" as its argument, first waits (60 s at most) until Orca has begun
# to say something: on a busy machine a reply between Orca and the program
# can hold its speech back for longer than the quiet spell.
hear() {
  local size=-1 now changed_at deadline=$((SECONDS + 60))
  if [ "${1:-}" = speech ]; then
    until [ -n "$(said_since)" ] || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.1; done
  fi
  deadline=$((SECONDS + 20))
  while [ "$SECONDS" -lt "$deadline" ]; do
    now=$(wc -c <"$spoken")
    if [ "$now" != "$size" ]; then
      size=$now
      changed_at=$(orca_clock)
    elif [ $(($(orca_clock) - changed_at)) -ge 1500 ]; then
      break
    fi
    sleep 0.1
  done
  said_since
  heard=$size
}
# Milliseconds by the clock.
orca_clock() {
  local micro=${EPOCHREALTIME/[.,]/}
  echo $((10#$micro / 1000))
}
# A text as compared: each line without its last full stop (Orca ends an
# utterance with one or not depending on whether the next came before it had
# finished: "dialog." or "dialog"), sorted when the order may race. The words
# are the program's.
orca_comparable() {
  sed 's/\.$//' | if [ -n "${orca_any_order:-}" ]; then sort; else cat; fi
}
# Compares what was heard after STEP with the lines that follow on stdin.
# Waits (90 s at most) until all of those lines have been said, since on a
# busy machine Orca can fall silent for seconds in the middle of a step
# while a reply between it and the program is late; then waits until it has
# been quiet, so that a word more than expected is still a difference.
expect() {
  local step=$1
  cat >"$e2e_tmp/expected.txt"
  orca_comparable <"$e2e_tmp/expected.txt" >"$e2e_tmp/expected.cmp"
  if [ -s "$e2e_tmp/expected.txt" ] && [ -z "${E2E_RECORD:-}" ]; then
    local deadline=$((SECONDS + 90))
    until said_since | orca_comparable | cmp -s - "$e2e_tmp/expected.cmp" ||
      [ "$SECONDS" -ge "$deadline" ]; do
      sleep 0.1
    done
  fi
  if [ -s "$e2e_tmp/expected.txt" ]; then
    hear speech >"$e2e_tmp/heard.txt"
  else
    hear >"$e2e_tmp/heard.txt"
  fi
  printf '%s\n' "--- $step" >>"$e2e_tmp/transcript.txt"
  # Where a run that timed out got to, and how long each step took.
  echo "heard after: $step (at ${SECONDS} s)"
  cat "$e2e_tmp/heard.txt" >>"$e2e_tmp/transcript.txt"
  [ -n "${E2E_RECORD:-}" ] && return 0  # only writing the transcript
  orca_comparable <"$e2e_tmp/heard.txt" >"$e2e_tmp/heard.cmp"
  e2e_compare "what Orca says after: $step" "$e2e_tmp/expected.cmp" "$e2e_tmp/heard.cmp"
}
# As expect, for a step whose words come from two sources that race: a
# notification, and the focus coming back to a window that the window
# manager activates when it will. The same lines, in any order.
expect_in_any_order() {
  orca_any_order=1 expect "$@"
}
keys() {
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
}

# Presses each KEY and waits until Orca has named the control the focus came
# to (a line that ends in its role, 60 s at most) and is quiet again, not
# comparing what it said: the way to a control whose words are the next
# step's. Keys pressed faster than Orca speaks cut its words short, and a
# word of this key's heard late would be the next step's.
pass_over() {
  local key deadline
  for key in "$@"; do
    xdotool key "$key"
    deadline=$((SECONDS + 60))
    until said_since | grep -Eq ' (text|combo box|push button)\.?$' ||
      [ "$SECONDS" -ge "$deadline" ]; do
      sleep 0.1
    done
    hear >/dev/null
  done
}
# Once Orca is quiet, starts the program in a fresh folder ($folder; its
# window's id in $win) and checks what Orca says as the window comes: its
# title, then the distance box with the focus, its "0" selected.
orca_start_program() {
  hear >/dev/null
  folder="$e2e_tmp/home"
  mkdir -p "$folder"
  e2e_start_app "$folder"
  win=$(e2e_wait_window "Odrey - V 3.00")
  expect "the program starts" <<'EXPECTED'
Odrey - V 3.00     frame.
0
selected
Trip Distance in Miles text.
0 selected.
Enter Trip Distance.
 Alt+Down or F4 opens the list above.
EXPECTED
}
