#!/usr/bin/env bash
# Runs one scripted play-through headless in a fresh data folder, with the maker's
# server played on the loopback address (fake_maker). Besides its own checks, a
# script names in comment lines what no line of the whole run may hold, and the
# runs that follow it on the same data folder and server, as after a restart:
#   # never-logged: TEXT
#   # next-run: FILE.pipo   (from the script's folder)
set -uo pipefail
pipo_script="$1"; maker="$2"; script="$3"; data_root="$4"
name=$(basename "$script" .pipo)
data="$data_root/server-$name"
rm -rf "$data"; mkdir -p "$data"

"$maker" "$data/port" 600 > "$data/maker.log" 2>&1 &
maker_pid=$!
# The server stops with the run; a passed run's data is of no more use, a failed one's
# is kept to look at.
trap 'status=$?; kill "$maker_pid" 2>/dev/null; wait "$maker_pid" 2>/dev/null; [ $status -eq 0 ] && rm -rf "$data"' EXIT
for _ in $(seq 200); do
  [ -s "$data/port" ] && break
  sleep 0.05
done
if [ ! -s "$data/port" ]; then
  echo "run-with-server: the maker's server did not start"; cat "$data/maker.log"
  exit 1
fi
server="http://127.0.0.1:$(cat "$data/port")"

all=""
run_game() {
  local out status
  out=$("$pipo_script" --headless --data-dir "$data/save" --server "$server" --script "$1" 2>&1)
  status=$?
  printf '%s\n' "$out" | tail -40
  all+="$out"$'\n'
  if [ "$status" != 0 ]; then
    echo "run-with-server: $(basename "$1") exited $status"
    exit 1
  fi
}

run_game "$script"
while IFS= read -r next; do
  [ -n "$next" ] || continue
  echo "run-with-server: the game starts again for $next"
  run_game "$(dirname "$script")/$next"
done < <(sed -n 's/^# next-run: *//p' "$script")

checked=0
while IFS= read -r text; do
  [ -n "$text" ] || continue
  checked=$((checked + 1))
  if printf '%s' "$all" | grep -qF -- "$text"; then
    echo "run-with-server: a line of $name holds $text:"
    printf '%s\n' "$all" | grep -F -- "$text" | head -5
    exit 1
  fi
done < <(sed -n 's/^# never-logged: *//p' "$script")
echo "run-with-server: $name passed; $checked text(s) never logged"
exit 0
