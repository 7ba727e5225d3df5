#!/usr/bin/env bash
# A broken or missing data file stops start-up with its name and line, before any save
# data is made or touched.
set -uo pipefail
pipo="$1"; assets="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work/data"
# A passed run's data is of no more use; a failed one's is kept to look at.
trap '[ $? -eq 0 ] && rm -rf "$work"' EXIT
cp -r "$assets" "$work/assets"

# Start-up on the work copy must stop (with status $2 when given), name $1, and leave
# the data folder empty.
stops_naming() {
  local out status
  out=$("$pipo" --headless --assets "$work/assets" --data-dir "$work/data" --frames 10 2>&1); status=$?
  [ "$status" -ne 0 ] || { echo "start-up went on: $1 was not reported"; exit 1; }
  [ -z "${2:-}" ] || [ "$status" -eq "$2" ] || { echo "start-up ended with status $status, not $2: $out"; exit 1; }
  echo "$out" | grep -q "$1" || { echo "the message does not name $1: $out"; exit 1; }
  [ -z "$(ls -A "$work/data")" ] || { echo "save data was written: $(ls "$work/data")"; exit 1; }
}
restore() { cp "$assets/textfile/$1" "$work/assets/textfile/$1"; }

# Row 13 of the stage table cut down to four cells.
awk 'NR==13 {split($0, c, "\t"); print c[1] "\t" c[2] "\t" c[3] "\t" c[4]; next} {print}' \
  "$assets/textfile/stageData.txt" > "$work/assets/textfile/stageData.txt"
stops_naming "stageData.txt line 13"
restore stageData.txt

# A number too large for its cell is a broken row like any other, not a crash.
awk 'NR==20 {print "99999999999\t0\t0"; next} {print}' \
  "$assets/textfile/Bonas1_FoodData.txt" > "$work/assets/textfile/Bonas1_FoodData.txt"
stops_naming "Bonas1_FoodData.txt line 20" 3
restore Bonas1_FoodData.txt

rm "$work/assets/textfile/hintData.txt"
stops_naming "hintData.txt"
echo "broken and missing data files stop start-up"
