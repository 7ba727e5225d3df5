#!/usr/bin/env bash
# Runs make test's phases in order, each one timed, and ends with a table of their
# times (after a failure too), so a slow phase shows at once. Stops at the first phase
# that fails and exits with its status.
#   run-phases.sh NAME COMMAND [NAME COMMAND ...]   each COMMAND one shell line
set -u
names=(); times=(); outcomes=()
status=0
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
while [ $# -ge 2 ]; do
  name=$1; command=$2; shift 2
  if [ "$status" -ne 0 ]; then
    names+=("$name"); times+=("-"); outcomes+=("not run")
    continue
  fi
  echo "== $name"
  start=$(now_ms)
  bash -c "$command"
  status=$?
  elapsed=$(( $(now_ms) - start ))
  names+=("$name"); times+=("$(printf '%d.%01d s' $((elapsed / 1000)) $((elapsed % 1000 / 100)))")
  if [ "$status" -eq 0 ]; then outcomes+=("ok"); else outcomes+=("failed (status $status)"); fi
done
total=$(( SECONDS ))
echo "== phase times"
for i in "${!names[@]}"; do
  printf '  %-26s %10s  %s\n' "${names[$i]}" "${times[$i]}" "${outcomes[$i]}"
done
printf '  %-26s %8d s\n' "all" "$total"
exit "$status"
