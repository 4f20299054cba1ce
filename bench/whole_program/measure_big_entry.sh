#!/usr/bin/env bash
# Whole-program figures for a 5 MB entry under Xvfb: how long the program stays busy after
# "Read Entry" shows it, and after the Save button stores it (unedited), with the accessibility
# bridge on (a private D-Bus session with the AT-SPI bus, as a screen reader would have it) or
# off. Busy means using the processor: the figure ends once the process has been idle for
# 0.3 s, and the 0.3 s are not counted.
# Usage: measure_big_entry.sh PROGRAM MAKE_DIARY [on|off] [RUNS]
set -euo pipefail
program=$1
make_diary=$2
accessibility=${3:-off}
runs=${4:-3}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tests/e2e/e2e_lib.sh"

if [ "$accessibility" = on ] && [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill "${pid:-}" "${bus_pid:-}" "${E2E_XVFB_PID:-}" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/program" "$work/config/Nevrin 96"
cp "$program" "$work/program/nevrin96"
"$make_diary" "$work/program/diary.mdb"
printf '[General]\nSession=yes\n' >"$work/config/Nevrin 96/Nevrin 96.ini"

# One entry of about 5 MB: formatted paragraphs, as a word processor writes them.
sqlite3 "$work/program/diary.mdb" <<'SQL'
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 24000)
INSERT INTO "Date Sort" ("Entry Date", "Entry", "Sort Key")
SELECT '1-2-2025',
       '{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss Arial;}}'
       || group_concat('{\b Day ' || i || '}\par We ate at the caf\''e9 by the river; '
          || '{\i the cr\''e8me br\''fbl\''e9e} was perfect. {\f1\fs24 A line from the book:} '
          || '{\ul nothing is lost.} \u8220?We will see,\u8221? said Dad.\par ', '')
       || '}',
       20250102
FROM n;
SQL
echo "entry: $(sqlite3 "$work/program/diary.mdb" 'SELECT length("Entry") FROM "Date Sort"') bytes"

export XDG_CONFIG_HOME=$work/config LC_ALL=C
unset QT_QPA_PLATFORM
if [ "$accessibility" = on ]; then
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  bus_pid=$!
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  sleep 1
fi
e2e_start_x

# CPU ticks the process has used so far.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Seconds until the process has been idle for 0.3 s, less those 0.3 s.
busy_for() {
  local pid=$1 start last now idle=0
  start=$(date +%s.%N)
  last=$(ticks "$pid")
  local busy_end=$start
  while [ "$idle" -lt 6 ]; do
    sleep 0.05
    now=$(ticks "$pid")
    if [ "$now" = "$last" ]; then
      idle=$((idle + 1))
    else
      idle=0
      last=$now
      busy_end=$(date +%s.%N)
    fi
  done
  echo "$busy_end - $start" | bc
}

# A click at a point given in twips, without the e2e helper's wait after it.
click() { xdotool mousemove --window "$1" $(($3 / 15)) $(($4 / 15 + $2)) click 1; }

for run in $(seq 1 "$runs"); do
  "$work/program/nevrin96" >/dev/null 2>&1 &
  pid=$!
  main=$(e2e_wait_window "Nevrin 96" 30) || e2e_fail "the diary window did not appear"
  busy_for "$pid" >/dev/null # start-up
  menu=$(e2e_menu_height "$main" 414)
  click "$main" "$menu" 4200 3200 # Read Entry
  show=$(busy_for "$pid")
  click "$main" "$menu" 6100 1080 # Save
  save=$(busy_for "$pid")
  echo "run $run, accessibility $accessibility: show ${show}s, save ${save}s"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
