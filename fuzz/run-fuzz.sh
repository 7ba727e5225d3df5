#!/usr/bin/env bash
# One seeded mutation pass of a fuzz entry point built with libFuzzer, under the
# sanitizers it was built with: PIPO_FUZZ_SECONDS (30) from its seed corpus. An input
# that breaks it is kept in WORK/crashes and printed with the command that replays it.
#   run-fuzz.sh FUZZER WORK SEED_FOLDER...
set -uo pipefail
fuzzer="$1"; work="$2"; shift 2
seconds="${PIPO_FUZZ_SECONDS:-30}"
rm -rf "$work"; mkdir -p "$work/corpus" "$work/crashes"
# New inputs go to the first folder; the seed folders are only read.
"$fuzzer" -seed=1 -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$work/crashes/" "$work/corpus" "$@" > "$work/log" 2>&1
status=$?
grep -E "^(#[0-9]+ +(INITED|DONE)|stat::number_of_executed_units|stat::peak_rss_mb)" "$work/log"
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/crashes")" ]; then
  tail -60 "$work/log"
  for crash in "$work"/crashes/*; do
    [ -e "$crash" ] && echo "replay: $fuzzer $crash"
  done
  exit 1
fi
echo "$(basename "$fuzzer"): ${seconds} s of fuzzing found nothing"
