#!/usr/bin/env bash
# Two copies of the game on one data folder: the second says which folder is in use
# and stops without writing; the first plays on and keeps what it earns. A copy on
# another folder starts as usual. A folder that cannot be locked at all (readable by
# nobody but its owner's writes) is not started on either: without the lock a second
# copy could run beside it. The copies with a script to play are pipo-script.
#   second-instance.sh PIPO PIPO_SCRIPT DATA
set -uo pipefail
pipo="$1"; pipo_script="$2"; here="$(dirname "$0")/restart"; data="$3"
rm -rf "$data" "$data-other" "$data.script"; mkdir -p "$data" "$data-other"
# A passed run's data is of no more use; a failed one's is kept to look at.
trap '[ $? -eq 0 ] && rm -rf "$data" "$data-other" "$data".*.log' EXIT
# The first copy reads its script from a pipe once it has started (folder locked, save
# open): it waits there while the second copy starts.
mkfifo "$data.script"
"$pipo_script" --headless --data-dir "$data" --script "$data.script" > "$data.first.log" 2>&1 &
first=$!
# Held open for reading and writing, the pipe never blocks this script; the first copy
# has started once it holds the pipe open. One that ends or never gets there within a
# minute fails the run rather than leaving it waiting.
exec 3<> "$data.script"
opened() { ls -l "/proc/$first/fd" 2>/dev/null | grep -qF -- "$data.script"; }
for _ in $(seq 600); do
  opened && break
  kill -0 "$first" 2>/dev/null || { echo "the first copy ended before it read its script"; tail -20 "$data.first.log"; exit 1; }
  sleep 0.1
done
opened || { echo "the first copy did not start within a minute"; kill "$first"; tail -20 "$data.first.log"; exit 1; }
snapshot() { (cd "$data" && find . -type f -exec md5sum {} + | sort && ls -lR --time-style=full-iso); }
files=$(snapshot)
out=$("$pipo" --headless --data-dir "$data" --frames 10 2>&1); status=$?
"$pipo" --headless --data-dir "$data-other" --frames 10 > "$data.other.log" 2>&1; other=$?
now=$(snapshot)
cat "$here/first_run.pipo" >&3
exec 3>&-
wait "$first"; first_status=$?
rm -f "$data.script"
[ "$status" -ne 0 ] || { echo "the second copy started"; exit 1; }
echo "$out" | grep -qF "the data folder $data is in use" || { echo "the second copy did not name the folder: $out"; exit 1; }
[ "$now" = "$files" ] || { echo "the second copy touched the data folder"; exit 1; }
[ "$other" -eq 0 ] || { echo "a copy on another folder did not run"; tail -20 "$data.other.log"; exit 1; }
[ "$first_status" -eq 0 ] || { echo "the first copy failed"; tail -20 "$data.first.log"; exit 1; }
"$pipo_script" --headless --data-dir "$data" --script "$here/second_run.pipo" > "$data.second.log" 2>&1 || { tail -20 "$data.second.log"; exit 1; }
# Permissions bind root only in part: as root the run becomes the unprivileged "nobody".
locked="$data-unlockable"
rm -rf "$locked"; mkdir -p "$locked"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$locked"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 0300 "$locked"
out=$("${as_user[@]}" "$pipo" --headless --data-dir "$locked" --frames 10 2>&1); status=$?
chmod 0700 "$locked"
[ "$status" -ne 0 ] || { echo "the game started on a folder it cannot lock: $out"; exit 1; }
echo "$out" | grep -qF "the data folder $locked cannot be locked ($locked: Permission denied)" ||
  { echo "the failure does not name the folder and why: $out"; exit 1; }
[ -z "$(ls -A "$locked")" ] || { echo "the game wrote into a folder it cannot lock: $(ls -A "$locked")"; exit 1; }
echo "one copy per data folder"
