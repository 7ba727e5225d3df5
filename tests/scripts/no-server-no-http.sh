#!/usr/bin/env bash
# A run without a server never loads the HTTP library: loading it and what it pulls in
# would cost every start about a fifth of its time.
set -uo pipefail
pipo="$1"; work="$2"
rm -rf "$work"; mkdir -p "$work"
out=$(LD_DEBUG=files "$pipo" --headless --data-dir "$work/data" --frames 30 2>&1) || { echo "the game did not run: $out"; exit 1; }
echo "$out" | grep -q "libSDL2" || { echo "the loader's trace is missing, nothing was checked: $out"; exit 1; }
if echo "$out" | grep -q "libcurl"; then echo "libcurl was loaded without a server"; exit 1; fi
echo "no HTTP library without a server"
