#!/usr/bin/env bash
# Whole-program figures for a large diary, measured under Xvfb: the time from start to the
# visible diary window, less the start-up window's wait of 3.5 s, and the peak memory.
# Usage: measure_start.sh PROGRAM MAKE_DIARY [ENTRIES] [RUNS]
set -euo pipefail
program=$1
make_diary=$2
entries=${3:-100000}
runs=${4:-5}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tests/e2e/e2e_lib.sh"

work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null; kill "${E2E_XVFB_PID:-}" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/program" "$work/config"
cp "$program" "$work/program/nevrin96"
"$make_diary" "$work/program/diary.mdb"

# Entries of 1.5 KB bodies with dates spread over the years; sort keys as the program
# makes them for day-month-year short dates (the C locale's order).
sqlite3 "$work/program/diary.mdb" <<SQL
PRAGMA journal_mode=OFF;
PRAGMA synchronous=OFF;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $entries - 1)
INSERT INTO "Date Sort" ("Entry Date", "Entry", "Sort Key")
SELECT printf('%02d-%02d-%04d', 1 + (i / 28) % 12, 1 + i % 28, 1990 + i / 336),
       '{\rtf1\ansi\deff0{\fonttbl{\f0 Times New Roman;}}\f0\fs20 ' || substr(hex(randomblob(700)), 1, 1400) || '\par}',
       (1990 + i / 336) * 10000 + (1 + (i / 28) % 12) * 100 + (1 + i % 28)
FROM n;
INSERT OR REPLACE INTO "Diary Meta" (name, value) VALUES ('sort scheme', '2:dmy');
SQL
echo "diary: $entries entries, $(du -m "$work/program/diary.mdb" | cut -f1) MB"

export XDG_CONFIG_HOME=$work/config LC_ALL=C
unset QT_QPA_PLATFORM
e2e_start_x
for run in $(seq 1 "$runs"); do
  start=$(date +%s.%N)
  "$work/program/nevrin96" >/dev/null 2>&1 &
  pid=$!
  # Polled tightly: the diary window is the program's window 554 pixels wide.
  until xdotool search --onlyvisible --name '^Nevrin 96$' getwindowgeometry %@ 2>/dev/null \
      | grep -q 'Geometry: 554x'; do
    sleep 0.005
  done
  shown=$(date +%s.%N)
  sleep 0.5
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "run $run: to the diary window less the 3.5 s wait: $(echo "$shown - $start - 3.5" | bc) s; peak memory $((peak / 1024)) MB"
done
