#!/usr/bin/env bash
# A broken or missing data file stops start-up with its name and line, before any save
# data is made or touched.
set -uo pipefail
pipo="$1"; assets="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work/data"
cp -r "$assets" "$work/assets"
# Cut row 13 of the stage table down to four cells.
awk 'NR==13 {split($0, c, "\t"); print c[1] "\t" c[2] "\t" c[3] "\t" c[4]; next} {print}' \
  "$assets/textfile/stageData.txt" > "$work/assets/textfile/stageData.txt"
out=$("$pipo" --headless --assets "$work/assets" --data-dir "$work/data" --frames 10 2>&1); status=$?
[ "$status" -ne 0 ] || { echo "start-up went on with a broken file"; exit 1; }
echo "$out" | grep -q "stageData.txt line 13" || { echo "the message does not name the file and line: $out"; exit 1; }
[ -z "$(ls -A "$work/data")" ] || { echo "save data was written: $(ls "$work/data")"; exit 1; }

# A number too large for its cell is a broken row like any other, not a crash.
cp "$assets/textfile/stageData.txt" "$work/assets/textfile/stageData.txt"
awk 'NR==20 {print "99999999999\t0\t0"; next} {print}' \
  "$assets/textfile/Bonas1_FoodData.txt" > "$work/assets/textfile/Bonas1_FoodData.txt"
out=$("$pipo" --headless --assets "$work/assets" --data-dir "$work/data" --frames 10 2>&1); status=$?
[ "$status" -eq 3 ] || { echo "a huge number ended start-up with status $status, not 3: $out"; exit 1; }
echo "$out" | grep -q "Bonas1_FoodData.txt line 20" || { echo "the message does not name the file and line: $out"; exit 1; }
[ -z "$(ls -A "$work/data")" ] || { echo "save data was written: $(ls "$work/data")"; exit 1; }
cp "$assets/textfile/Bonas1_FoodData.txt" "$work/assets/textfile/Bonas1_FoodData.txt"

rm "$work/assets/textfile/hintData.txt"
out=$("$pipo" --headless --assets "$work/assets" --data-dir "$work/data" --frames 10 2>&1); status=$?
[ "$status" -ne 0 ] || { echo "start-up went on without a file"; exit 1; }
echo "$out" | grep -q "hintData.txt" || { echo "the message does not name the missing file: $out"; exit 1; }
echo "broken and missing data files stop start-up"
