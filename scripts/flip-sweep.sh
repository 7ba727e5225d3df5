#!/usr/bin/env bash
# Flips every byte of a real save in turn, with two patterns, and starts the game on
# each: the player must keep the backup's progress every time. Prints one summary line
# (how many went unnoticed, came back silently or by the player's choice) and, for any
# that lost something, the offset, which `PIPO_FLIP_SWEEP=OFFSET` replays alone.
# make test runs a seeded sample of the same check. Takes a few minutes.
#   scripts/flip-sweep.sh [BUILD_FOLDER]
set -uo pipefail
build="${1:-build}"
cmake --build "$build" --target test_top -j "${JOBS:-3}" >/dev/null || exit 1
mkdir -p "$build/test-tmp"
log="$build/flip-sweep.log"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PIPO_TEST_TMP="$(cd "$build" && pwd)/test-tmp" PIPO_FLIP_SWEEP=all \
  "$build/test_top" --gtest_filter='MainSaveDamageTest.AFlippedByte*' --gtest_brief=1 > "$log" 2>&1
status=$?
grep -o 'offset [0-9]* xor [0-9]*' "$log" | sort -u -t' ' -k2,2n | sed 's/^/lost progress: /'
grep '^flipped bytes:' "$log" || { tail -20 "$log"; exit 1; }
exit "$status"
