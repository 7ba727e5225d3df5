#!/usr/bin/env bash
# A compact art manifest that is missing, damaged or made from other art stops start-up
# with the pack's name, before any save data is made; a copy of the same art starts.
set -uo pipefail
pipo="$1"; assets="$2"; pack="$3"; work="$4"
rm -rf "$work"; mkdir -p "$work/data"
cp -r "$assets" "$work/assets"

run() { "$pipo" --headless --assets "$work/assets" --data-dir "$work/data" --frames 2 "$@" 2>&1; }

# Start-up with the pack $1 must stop with status 3, name the pack and say $2, and leave
# the data folder empty.
stops_naming() {
  local out status
  out=$(run --art-pack "$1"); status=$?
  [ "$status" -eq 3 ] || { echo "start-up ended with status $status, not 3 ($2): $out"; exit 1; }
  echo "$out" | grep -qF "$1" || { echo "the message does not name $1: $out"; exit 1; }
  echo "$out" | grep -qF "$2" || { echo "the message does not say \"$2\": $out"; exit 1; }
  [ -z "$(ls -A "$work/data")" ] || { echo "save data was written: $(ls "$work/data")"; exit 1; }
}

stops_naming "$work/none.pack" "cannot read the compact art manifest"

head -c 1000 "$pack" > "$work/short.pack"
stops_naming "$work/short.pack" "damaged"

# One byte changed in the middle of the symbols.
cp "$pack" "$work/flipped.pack"
size=$(stat -c %s "$pack")
printf '\x5a' | dd of="$work/flipped.pack" bs=1 seek=$((size / 2)) conv=notrunc status=none
cmp -s "$pack" "$work/flipped.pack" && printf '\xa5' | dd of="$work/flipped.pack" bs=1 seek=$((size / 2)) conv=notrunc status=none
stops_naming "$work/flipped.pack" "damaged"

printf 'not a pack at all' > "$work/text.pack"
stops_naming "$work/text.pack" "damaged"

# The art's JSON changed after the build made its pack.
cp "$work/assets/art/title_scene.json" "$work/title_scene.json"
printf ' ' >> "$work/assets/art/title_scene.json"
stops_naming "$pack" "made from other art"
cp "$work/title_scene.json" "$work/assets/art/title_scene.json"

# The same art in another folder is the art the pack was made from.
out=$(run --art-pack "$pack") || { echo "a copy of the game's art does not start: $out"; exit 1; }
echo "a missing, damaged or stale art pack stops start-up"
