#!/usr/bin/env bash
# Two runs on one data folder: what the first run saved is there in the second.
set -uo pipefail
pipo_script="$1"; here="$(dirname "$0")/restart"; data="$2"
rm -rf "$data"; mkdir -p "$data"
# A passed run's data is of no more use; a failed one's is kept to look at.
trap '[ $? -eq 0 ] && rm -rf "$data" "$data".*.log' EXIT
"$pipo_script" --headless --data-dir "$data" --script "$here/first_run.pipo" > "$data.first.log" 2>&1 || { tail -20 "$data.first.log"; exit 1; }
"$pipo_script" --headless --data-dir "$data" --script "$here/second_run.pipo" > "$data.second.log" 2>&1 || { tail -20 "$data.second.log"; exit 1; }
echo "the save survived the restart"
