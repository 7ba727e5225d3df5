#!/usr/bin/env bash
# The disk fills under the store: a run under a file-size limit of nothing (which binds
# root too) sees the write-failure panel, and a later run finds everything the runs
# before it saved.
set -uo pipefail
pipo_script="$1"; here="$(dirname "$0")/restart"; data="$2"
rm -rf "$data"; mkdir -p "$data"
# A passed run's data is of no more use; a failed one's is kept to look at.
trap '[ $? -eq 0 ] && rm -rf "$data" "$data".*.log' EXIT
"$pipo_script" --headless --data-dir "$data" --script "$here/first_run.pipo" > "$data.first.log" 2>&1 || { tail -20 "$data.first.log"; exit 1; }
before=$(md5sum "$data/pipoDB.db" "$data/pipoDB_BACKUP.db")
# The log goes through a pipe: the limit would stop a log file as well.
( trap '' XFSZ; ulimit -f 0; exec "$pipo_script" --headless --data-dir "$data" --script "$here/disk_full_run.pipo" ) 2>&1 | cat > "$data.full.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || { tail -20 "$data.full.log"; exit 1; }
[ "$(md5sum "$data/pipoDB.db" "$data/pipoDB_BACKUP.db")" = "$before" ] || { echo "the full disk changed the save files"; exit 1; }
"$pipo_script" --headless --data-dir "$data" --script "$here/second_run.pipo" > "$data.second.log" 2>&1 || { tail -20 "$data.second.log"; exit 1; }
echo "a full disk was told and lost nothing that was saved"
