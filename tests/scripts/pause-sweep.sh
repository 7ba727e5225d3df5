#!/usr/bin/env bash
# The pause sweep over play-throughs: each script is played once straight, as a
# returning player, and then again once for every sweep given, with the in-game menu
# or the snapshot popup opened and closed at the sweep's moments (see
# src/script/pause_sweep.h). Every run with pauses must pass the script and
# leave the same outcome as the straight run: the end tag, the stickers, every stage's
# state.
#   pause-sweep.sh PIPO_SCRIPT DATA_ROOT [--rotate] SWEEP... -- SCRIPT...
# A SWEEP is the words of a sweep line: "menu inputs", "camera every 24 from 6".
# --rotate: each script gets one of the sweeps, in turn (a stride for slow builds).
# A script marked "# mode: first-run" is played from a new save instead. A script
# marked "# pause-sweep: timed" has taps timed to the frame against clips that run on
# their own (a round of the chef, a cave run): a tap made again after a pause in its
# gap comes too late for them, so the sweeps in the gap of its inputs are left out.
set -uo pipefail
pipo_script="$1"; data_root="$2"; shift 2
rotate=0
if [ "${1:-}" = "--rotate" ]; then rotate=1; shift; fi
sweeps=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do sweeps+=("$1"); shift; done
shift
[ ${#sweeps[@]} -gt 0 ] && [ $# -gt 0 ] || { echo "pause-sweep: no sweeps or no scripts"; exit 2; }

# A returning player's save with the stage open, written once a stage as the game writes it.
returning_save() {  # tag: the folder that holds it
  local saved="$data_root/returning-$1"
  if [ ! -d "$saved/save" ]; then
    mkdir -p "$saved/save"
    printf 'until scene TitleScene 240\nprogress tutorial-done\nprogress open %s\n' "$1" > "$saved/prelude.pipo"
    if ! "$pipo_script" --headless --data-dir "$saved/save" --script "$saved/prelude.pipo" > "$saved/prelude.log" 2>&1; then
      { tail -20 "$saved/prelude.log"; echo "pause-sweep: $1: no returning player's save"; } >&2
      rm -rf "$saved"; return 1
    fi
  fi
  printf '%s\n' "$saved/save"
}

failed=0
runs=0
index=0
start=$SECONDS
rm -rf "$data_root"/returning-*
for script in "$@"; do
  name=$(basename "$script" .pipo)
  base="$data_root/$name/save"
  rm -rf "$data_root/$name"; mkdir -p "$base"
  if ! grep -q '^# mode: first-run' "$script"; then
    tag=$(sed -n 's/^stage  *\([A-Z0-9_]*\).*/\1/p' "$script" | head -1)
    saved=$(returning_save "$tag") || exit 1
    cp -r "$saved/." "$base/"
  fi

  # The straight run, and what it leaves behind.
  mkdir -p "$data_root/$name/straight"; cp -r "$base/." "$data_root/$name/straight/"
  { cat "$script"; echo; echo "outcome"; } > "$data_root/$name/straight.pipo"
  if ! out=$("$pipo_script" --headless --data-dir "$data_root/$name/straight" --script "$data_root/$name/straight.pipo" 2>&1); then
    printf '%s\n' "$out" | tail -20; echo "pause-sweep: $name fails without pauses"; exit 1
  fi
  outcome=$(printf '%s\n' "$out" | sed -n 's/^outcome: //p' | tail -1)
  [ -n "$outcome" ] || { echo "pause-sweep: $name: the straight run told no outcome"; exit 1; }

  timed=0; grep -q '^# pause-sweep: timed' "$script" && timed=1
  # The sweeps this script gets: all, or with --rotate the next in turn that can pause
  # it (a play-through without inputs gives a sweep at its inputs nothing to do).
  mine=()
  for ((k = 0; k < ${#sweeps[@]}; k++)); do
    sweep=${sweeps[$(( (rotate ? index + k : k) % ${#sweeps[@]} ))]}
    if [ "$timed" = 1 ] && printf '%s' "$sweep" | grep -qE '^[a-z]+ inputs$'; then
      [ "$rotate" = 1 ] || echo "skip  $name [sweep $sweep] (its taps are timed to the frame)"
      continue
    fi
    mine+=("$sweep")
  done
  index=$((index + 1))
  n=0; paused=0; passed=0; failed_before=$failed
  for sweep in "${mine[@]}"; do
    n=$((n + 1))
    runs=$((runs + 1))
    run="$data_root/$name/sweep$n"
    mkdir -p "$run"; cp -r "$base/." "$run/"
    { echo "sweep $sweep"; cat "$script"; echo; echo "expect outcome \"$outcome\""; } > "$run.pipo"
    out=$("$pipo_script" --headless --data-dir "$run" --script "$run.pipo" 2>&1)
    status=$?
    summary=$(printf '%s\n' "$out" | sed -n 's/^sweep: \([0-9]* pauses made.*\)/\1/p' | tail -1)
    made=$(printf '%s' "$summary" | sed -n 's/^\([0-9]*\) pauses.*/\1/p')
    paused=$((paused + ${made:-0}))
    if [ "$status" = 0 ] && [ -n "$summary" ]; then
      rm -rf "$run"  # a passed run's data folder is of no more use
      passed=$((passed + 1))
      echo "ok    $name [sweep $sweep] $summary"
      [ "$rotate" = 1 ] && [ "${made:-0}" -gt 0 ] && break
    else
      failed=$((failed + 1))
      echo "FAIL  $name [sweep $sweep]"
      printf '%s\n' "$out" | grep -E '^(sweep: |script line|  )' | tail -12 | sed 's/^/      /'
    fi
  done
  # Runs that passed without a single pause between them checked nothing.
  if [ "$passed" -gt 0 ] && [ "$paused" = 0 ]; then
    failed=$((failed + 1))
    echo "FAIL  $name: no run could make a pause"
  fi
  [ "$failed" = "$failed_before" ] && rm -rf "$data_root/$name"
done
echo "pause-sweep: $runs runs with pauses, $failed failed, $((SECONDS - start)) s"
[ "$failed" = 0 ] && rm -rf "$data_root"  # nothing in it is of use after a pass
[ "$failed" = 0 ]
