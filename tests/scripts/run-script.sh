#!/usr/bin/env bash
# Runs one scripted play-through headless in a fresh data folder.
#   run-script.sh [--returning] [--audit-labels] PIPO_SCRIPT SCRIPT DATA_ROOT
# --returning: the play-through runs as a player who has come back after the
# tutorial. A first run on the same data folder writes that save as the game does
# (the tutorial finished, the script's stage opened when a new save keeps it locked),
# and the script then runs from a real start-up on it; so the header, the cut-in, the
# camera and the menu show as they do for every player after stage 1.
# --audit-labels: every label on the screen is read before each of the script's inputs
# and at its end (the runner's "audit labels"); one a person cannot read fails the run.
# A script may declare its expected outcome in comment lines:
#   # expect-exit: N        the exit status (default 0)
#   # expect-output: TEXT   a text the run must print (stdout or stderr)
#   # mode: first-run       it plays from a new save only (stage 1 with the tutorial)
#   # mode: returning       it plays as a returning player only (its test passes --returning)
set -uo pipefail
returning=0
if [ "${1:-}" = "--returning" ]; then returning=1; shift; fi
audit=0
if [ "${1:-}" = "--audit-labels" ]; then audit=1; shift; fi
pipo_script="$1"; script="$2"; data_root="$3"
name=$(basename "$script" .pipo)
[ "$returning" = 1 ] && name="$name-returning"
data="$data_root/$name"
rm -rf "$data"; mkdir -p "$data"
# A passed run's data is of no more use; a failed one's is kept to look at.
trap '[ $? -eq 0 ] && rm -rf "$data" "$data_root/$name.prelude.pipo" "$data_root/$name.audit.pipo"' EXIT

if [ "$returning" = 1 ]; then
  if grep -q '^# mode: first-run' "$script"; then
    echo "run-script: $name plays from a new save only (# mode: first-run)"; exit 1
  fi
  tag=$(sed -n 's/^stage  *\([A-Z0-9_]*\).*/\1/p' "$script" | head -1)
  prelude="$data_root/$name.prelude.pipo"
  {
    echo "until scene TitleScene 240"
    echo "progress tutorial-done"
    [ -n "$tag" ] && echo "progress open $tag"
  } > "$prelude"
  if ! first=$("$pipo_script" --headless --data-dir "$data" --script "$prelude" 2>&1); then
    printf '%s\n' "$first" | tail -20
    echo "run-script: $name: the returning player's save could not be written"
    exit 1
  fi
fi

want_exit=$(sed -n 's/^# expect-exit: *//p' "$script" | head -1)
want_exit=${want_exit:-0}
run="$script"
if [ "$audit" = 1 ]; then
  # The audit line goes first, so the script's own lines are one further down.
  run="$data_root/$name.audit.pipo"
  { echo "audit labels"; cat "$script"; } > "$run"
fi
out=$("$pipo_script" --headless --data-dir "$data" --script "$run" 2>&1)
status=$?
printf '%s\n' "$out" | tail -40

# (Only a run that came to its end has read its labels.)
if [ "$audit" = 1 ] && { [ "$status" = 0 ] || printf '%s\n' "$out" | grep -q '^  labels a person cannot read, at '; }; then
  # Label faults not mended yet are listed, one a line as "NAME | FAULT", in
  # label-audit-known-faults.txt: a listed one does not fail the run, a new one does,
  # and so does a listed one that is gone (strike it from the list).
  known_file="$(dirname "$0")/label-audit-known-faults.txt"
  fault_key() { sed -E 's/^(line [0-9]+|the end): //; s/; its ink .*//; s/\(-?[0-9.]+, -?[0-9.]+, [0-9.]+ x [0-9.]+\)/(...)/g; s/[0-9.]+:1\)/...:1)/; s/at [0-9.]+ px/at ... px/'; }
  seen=""
  if [ "$status" = 1 ] && printf '%s\n' "$out" | grep -q '^  labels a person cannot read, at '; then
    seen=$(printf '%s\n' "$out" | grep -E '^(line [0-9]+|the end): "' | fault_key | sort -u)
  fi
  listed=$(grep -F -- "$name | " "$known_file" 2>/dev/null | sed "s/^[^|]*| //" | sort -u)
  new_faults=$(comm -23 <(printf '%s\n' "$seen" | sed '/^$/d') <(printf '%s\n' "$listed" | sed '/^$/d'))
  gone=$(comm -13 <(printf '%s\n' "$seen" | sed '/^$/d') <(printf '%s\n' "$listed" | sed '/^$/d'))
  if [ -n "$gone" ]; then
    printf '%s\n' "$gone" | sed "s/^/run-script: mended, strike from $(basename "$known_file"): $name | /"
    exit 1
  fi
  if [ -n "$seen" ] && [ -z "$new_faults" ]; then
    echo "run-script: $name: $(printf '%s\n' "$seen" | wc -l) label faults, all known"
    status=0
  elif [ -n "$new_faults" ]; then
    printf '%s\n' "$new_faults" | sed "s/^/run-script: new label fault: $name | /"
  fi
fi

if [ "$status" != "$want_exit" ]; then
  echo "run-script: $name exited $status, expected $want_exit"
  exit 1
fi
while IFS= read -r text; do
  if ! printf '%s' "$out" | grep -qF -- "$text"; then
    echo "run-script: $name did not print: $text"
    exit 1
  fi
done < <(sed -n 's/^# expect-output: *//p' "$script")
exit 0
