#!/usr/bin/env bash
# The real diary under Xvfb: the start-up window, then the diary window on its welcome page;
# the welcome link, a new entry typed and saved, the goto panel sliding in, a row of its list
# chosen and the entry changed through it, the about box, and File > Exit. Each step is
# checked where it shows: the windows on the screen, the panel's pixels, the rows of the
# diary file and the settings file.
set -u
program=$1
make_diary=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"

e2e_setup "$program" "$make_diary"
diary=$work/program/diary.mdb
e2e_start_program

# The start-up window comes first: 407 x 271 pixels inside a one-pixel border, no caption.
splash=$(e2e_wait 20 "the program's first window" e2e_probe_pid_windows "$E2E_PID" 1 | head -n 1)
[ -n "$splash" ] || e2e_fail "no start-up window"
xdotool getwindowgeometry "$splash" | grep -q "Geometry: 409x273" \
  || e2e_fail "the first window is not the start-up window: $(xdotool getwindowgeometry "$splash")"
echo "ok - start-up window shown"

main=$(e2e_wait_window "Nevrin 96" 554x) || e2e_fail "the diary window did not appear"
e2e_wait 5 "the start-up window to close" e2e_probe_unmapped "$splash"
menu=$(e2e_menu_height "$main" 414)
echo "ok - diary window shown (menu bar $menu px)"

# The welcome link, then New Entry on the main-menu page; Save stores one row.
e2e_click_twips "$main" "$menu" 1600 5860
e2e_click_twips "$main" "$menu" 4260 2860
xdotool type --delay 20 "Written under Xvfb"
e2e_click_twips "$main" "$menu" 6120 1060   # Save
e2e_wait_rows "$diary" 1 "Written under Xvfb"
echo "ok - entry written and saved: the diary holds it"

# Ctrl+N starts another record; Goto slides the panel in from beyond the right edge until its
# black face covers the point just inside its resting place.
panel_x=$(( 4560 / 15 + 2 ))
panel_y=$(( 480 / 15 + menu + 3 ))
shown=$(e2e_pixel "$main" "$panel_x" "$panel_y")
[ -n "$shown" ] && [ "$shown" != "#000000" ] \
  || e2e_fail "the panel's resting place is black (or unreadable) before it slides in: '$shown'"
xdotool key ctrl+n
e2e_click_twips "$main" "$menu" 7440 700    # Goto
e2e_wait 10 "the goto panel to reach its place" \
  e2e_probe_pixel "$main" "$panel_x" "$panel_y" "#000000"
echo "ok - the goto panel slid in"

# The first row of the list makes the saved entry current again: text typed now and saved
# changes that entry rather than adding one. OK slides the panel out of the window.
e2e_click_twips "$main" "$menu" 4900 700    # the first row of the list
e2e_click_twips "$main" "$menu" 7700 2640   # OK
edge_x=553
e2e_wait 10 "the goto panel to leave the window" \
  e2e_probe_pixel "$main" "$edge_x" "$panel_y" not "#000000"
e2e_click_twips "$main" "$menu" 1000 5600   # below the entry's text
xdotool type --delay 20 " and chosen again"
e2e_click_twips "$main" "$menu" 6120 1060   # Save
e2e_wait_rows "$diary" 1 "and chosen again"
e2e_wait_rows "$diary" 1 "Written under Xvfb"
echo "ok - the row chosen in the goto panel became the current entry"

# Help > About, closed with Enter.
e2e_click_twips "$main" "$menu" 100 5000
e2e_open_menu h
xdotool key a
about=$(e2e_wait_window "About..." "" 10) || e2e_fail "the about box did not open"
e2e_click_twips "$about" 0 1000 100
xdotool key Return
e2e_wait_gone "About..." 10
echo "ok - about box opened and closed with Enter"

# File > Exit.
e2e_file_exit "$main" "$menu"
echo "ok - File > Exit ended the program with status 0"

settings="$work/config/Nevrin 96/Nevrin 96.ini"
grep -A5 '^\[General\]' "$settings" | grep -q '^Session=yes' \
  || e2e_fail "Session=yes not under [General]: $(cat "$settings")"
echo "ok - settings hold Session=yes under [General]"

e2e_wait_rows "$diary" 1 "Written under Xvfb" 1
echo "ok - the diary file still holds the one entry after the exit"
