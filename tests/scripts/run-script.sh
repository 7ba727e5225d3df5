#!/usr/bin/env bash
# Runs one scripted play-through headless in a fresh data folder.
# A script may declare its expected outcome in comment lines:
#   # expect-exit: N        the exit status (default 0)
#   # expect-output: TEXT   a text the run must print (stdout or stderr)
set -uo pipefail
pipo="$1"; script="$2"; data_root="$3"
name=$(basename "$script" .pipo)
data="$data_root/$name"
rm -rf "$data"; mkdir -p "$data"

want_exit=$(sed -n 's/^# expect-exit: *//p' "$script" | head -1)
want_exit=${want_exit:-0}
out=$("$pipo" --headless --data-dir "$data" --script "$script" 2>&1)
status=$?
printf '%s\n' "$out" | tail -40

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
