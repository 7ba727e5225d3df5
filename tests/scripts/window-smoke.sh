#!/usr/bin/env bash
# The two back ends draw the same game: a headless picture is the same pixels on every
# run, and the window opens and runs under a virtual X display when one can be made.
set -uo pipefail
pipo="$1"; out="$2"
rm -rf "$out"; mkdir -p "$out/data1" "$out/data2" "$out/data3"
# A passed run's data is of no more use; a failed one's is kept to look at.
trap '[ $? -eq 0 ] && rm -rf "$out"' EXIT

"$pipo" --headless --data-dir "$out/data1" --frames 48 --shot "$out/a.png" || { echo "headless run failed"; exit 1; }
"$pipo" --headless --data-dir "$out/data2" --frames 48 --shot "$out/b.png" || { echo "headless run failed"; exit 1; }
file_type=$(head -c 8 "$out/a.png" | od -An -c | tr -d ' ')
case "$file_type" in *PNG*) ;; *) echo "not a PNG: $file_type"; exit 1;; esac
cmp -s "$out/a.png" "$out/b.png" || { echo "two headless runs drew different pictures"; exit 1; }

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not installed: window check skipped"
  exit 0
fi
# The window draws in software; its audio falls back to the dummy driver.
if ! SDL_VIDEODRIVER=x11 timeout 60 xvfb-run -a -s "-screen 0 1280x1200x24" \
    "$pipo" --data-dir "$out/data3" --frames 48 --shot "$out/window.png" > "$out/window.log" 2>&1; then
  cat "$out/window.log"; echo "the window run failed"; exit 1
fi
cmp -s "$out/a.png" "$out/window.png" || { echo "the window drew other pixels than the headless run"; exit 1; }
echo "window and headless pictures agree"
