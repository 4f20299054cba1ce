#!/usr/bin/env bash
# The real diary under Xvfb: the start-up window, then the diary window on its welcome page;
# the welcome link, a new entry typed and saved, the goto panel and its list, the about box,
# and File > Exit. Afterwards the settings and the diary file are read back.
set -u
program=$1
make_diary=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"

e2e_setup "$program" "$make_diary"

"$work/program/nevrin96" >"$work/out.log" 2>&1 &
E2E_PID=$!

# The start-up window comes first: 407 x 271 pixels inside a one-pixel border, no caption.
splash=""
for _ in $(seq 1 100); do
  splash=$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | head -n 1)
  [ -n "$splash" ] && break
  sleep 0.05
done
[ -n "$splash" ] || e2e_fail "no start-up window"
xdotool getwindowgeometry "$splash" | grep -q "Geometry: 409x273" \
  || e2e_fail "the first window is not the start-up window: $(xdotool getwindowgeometry "$splash")"
echo "ok - start-up window shown"

main=$(e2e_wait_window "Nevrin 96" 20) || e2e_fail "the diary window did not appear"
xdotool getwindowgeometry "$main" | grep -q "Geometry: 554x" || e2e_fail "unexpected diary window"
e2e_wait_gone "" 5 >/dev/null 2>&1
menu=$(e2e_menu_height "$main" 414)
echo "ok - diary window shown (menu bar $menu px)"

# The welcome link, then New Entry on the main-menu page.
e2e_click_twips "$main" "$menu" 1600 5860
e2e_click_twips "$main" "$menu" 4260 2860
xdotool type --delay 20 "Written under Xvfb"
sleep 0.3
e2e_click_twips "$main" "$menu" 6120 1060   # Save
echo "ok - entry written and saved"

# Ctrl+N starts another record; the goto panel brings the saved entry back.
xdotool key ctrl+n
sleep 0.3
e2e_click_twips "$main" "$menu" 7440 700    # Goto
sleep 1
e2e_click_twips "$main" "$menu" 4900 700    # the first row of the list
import -window "$main" "$work/after-goto.png" 2>/dev/null
echo "ok - row chosen in the goto panel"

# Help > About, closed with Enter.
e2e_click_twips "$main" "$menu" 100 5000
xdotool key alt+h
sleep 0.3
xdotool key a
about=$(e2e_wait_window "About..." 10) || e2e_fail "the about box did not open"
e2e_click_twips "$about" 0 1000 100
xdotool key Return
e2e_wait_gone "About..." 10 || e2e_fail "Enter did not close the about box"
echo "ok - about box opened and closed with Enter"

# File > Exit.
e2e_file_exit "$main" "$menu"
echo "ok - File > Exit ended the program with status 0"

settings="$work/config/Nevrin 96/Nevrin 96.ini"
grep -A5 '^\[General\]' "$settings" | grep -q '^Session=yes' \
  || e2e_fail "Session=yes not under [General]: $(cat "$settings")"
echo "ok - settings hold Session=yes under [General]"

count=$(sqlite3 "$work/program/diary.mdb" 'SELECT count(*) FROM "Date Sort"')
[ "$count" = 1 ] || e2e_fail "the diary holds $count entries, not 1"
sqlite3 "$work/program/diary.mdb" 'SELECT "Entry" FROM "Date Sort"' | grep -q "Written under Xvfb" \
  || e2e_fail "the diary does not hold the typed text"
echo "ok - the diary file holds the entry"
echo "1 passed, 0 failed"
