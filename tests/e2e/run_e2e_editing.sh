#!/usr/bin/env bash
# The real diary under Xvfb, on a diary of three entries: the data bar's last and next
# buttons and a save after them, a deleted entry chosen from the goto panel's list, and
# Return on a focused command button, in the entry editor and in the options dialog. What the
# message boxes say is read through the accessibility bridge; the diary and the settings
# file are read on disk.
set -u
program=$1
make_diary=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
e2e_private_session_bus "$@"

e2e_setup "$program" "$make_diary"
e2e_start_accessibility
diary=$work/program/diary.mdb
settings="$XDG_CONFIG_HOME/Nevrin 96/Nevrin 96.ini"
printf '[General]\nSession=yes\n' >"$settings"
# Dates that read the same in either order of day and month.
sqlite3 "$diary" <<'SQL' || e2e_fail "could not fill the diary"
INSERT INTO "Date Sort" ("Entry Date", "Entry", "Sort Key") VALUES
  ('1-1-2025', '{\rtf1\ansi First entry\par}', 20250101),
  ('2-2-2025', '{\rtf1\ansi Second entry\par}', 20250202),
  ('3-3-2025', '{\rtf1\ansi Third entry\par}', 20250303);
SQL

e2e_start_program
main=$(e2e_wait_window "Nevrin 96" 554x) || e2e_fail "the diary window did not appear"
menu=$(e2e_menu_height "$main" 414)

# The entry that holds TEXT, by its date: "date" of the one, or what was found instead.
e2e_probe_entry_holding() {
  local text=$1 date=$2 seen
  seen=$(sqlite3 "$diary" "SELECT group_concat(\"Entry Date\", ',') FROM \"Date Sort\" WHERE instr(\"Entry\", '$text') > 0")
  [ "$seen" = "$date" ] && return 0
  echo "entries holding \"$text\": ${seen:-none}"
  return 1
}

e2e_probe_diary_state() {
  local wanted=$1 seen
  seen=$(e2e_diary_state "$diary" 2>&1)
  [ "$seen" = "$wanted" ] && return 0
  echo "integrity check and rows: $seen"
  return 1
}

# Every entry's key, date and text, as one checksum.
e2e_diary_digest() {
  sqlite3 "$diary" 'SELECT id, "Entry Date", hex("Entry") FROM "Date Sort" ORDER BY id' | md5sum
}

# The message box: a visible window titled like the diary window but not of its size.
e2e_probe_message_box() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Nevrin 96$' 2>/dev/null); do
    xdotool getwindowgeometry "$id" | grep -q "Geometry: 554x" && continue
    echo "$id"
    return 0
  done
  echo "visible windows: $(e2e_visible_windows | tr '\n' ';')"
  return 1
}

# Read Entry opens the editor on the first entry. The bar's ">|" goes to the last entry and
# its ">" stays there, so Save stores the edit into the last entry and adds none.
e2e_click_twips "$main" "$menu" 4200 3200          # Read Entry
e2e_click_named "Nevrin 96" ">|"
e2e_click_named "Nevrin 96" ">"
e2e_click_twips "$main" "$menu" 1000 5600          # below the entry's text
xdotool key ctrl+End
xdotool type --delay 20 " edited after the end"
e2e_click_twips "$main" "$menu" 6120 1080          # Save
e2e_wait 20 "the edit to be stored in the last entry" \
  e2e_probe_entry_holding "edited after the end" "3-3-2025"
e2e_probe_running || e2e_fail "the program ended after the save"
e2e_probe_diary_state "ok|3" || e2e_fail "the diary changed its number of entries"
e2e_probe_entry_holding "Third entry" "3-3-2025" || e2e_fail "the last entry lost its text"
echo "ok - a save after the bar's last and next buttons stores into the last entry"

# Delete leaves the goto panel's list as it was, so the deleted entry's row is still offered.
# Choosing it is refused with a message; the program goes on and the diary stays whole.
e2e_click_twips "$main" "$menu" 7440 1080          # Delete
e2e_wait 20 "the last entry to be deleted" e2e_probe_diary_state "ok|2"
xdotool key ctrl+g
panel_x=$(( 4560 / 15 + 2 ))
panel_y=$(( 480 / 15 + menu + 3 ))
e2e_wait 10 "the goto panel to reach its place" \
  e2e_probe_pixel "$main" "$panel_x" "$panel_y" "#000000"
before=$(e2e_diary_digest)
e2e_click_named "Nevrin 96" "3-3-2025"
e2e_wait 10 "a message on choosing the deleted entry" \
  e2e_probe_window_text "Nevrin 96" "Not a valid bookmark."
e2e_probe_running || e2e_fail "the program ended on choosing the deleted entry"
echo "ok - choosing a deleted entry's row shows \"Not a valid bookmark.\""
box=$(e2e_wait 10 "the message box" e2e_probe_message_box) || e2e_fail "no message box"
e2e_click_twips "$box" 0 300 300
xdotool key Return
e2e_wait 10 "the message box to close" e2e_probe_unmapped "$box"
e2e_probe_running || e2e_fail "the program ended after the message"
e2e_probe_diary_state "ok|2" || e2e_fail "the diary lost its integrity after the message"
[ "$(e2e_diary_digest)" = "$before" ] || e2e_fail "the diary's entries changed after the message"
echo "ok - after the message the program runs and the diary is whole"

# OK slides the panel out of the way of the editor's buttons.
e2e_click_twips "$main" "$menu" 7700 2640
e2e_wait 10 "the goto panel to leave the window" \
  e2e_probe_pixel "$main" 553 "$panel_y" not "#000000"

# On the first entry, Save, then Shift+Tab twice goes back through Delete to New; Return on it
# begins a new entry, which takes what is typed and is stored as a third one.
e2e_click_named "Nevrin 96" "|<"
e2e_click_twips "$main" "$menu" 6120 1080          # Save
xdotool key shift+Tab shift+Tab Return
xdotool type --delay 20 "Begun with Return"
xdotool key ctrl+s
e2e_wait 20 "a new entry begun with Return" e2e_probe_diary_state "ok|3"
e2e_probe_entry_holding "Begun with Return" "$(sqlite3 "$diary" 'SELECT "Entry Date" FROM "Date Sort" WHERE id = (SELECT max(id) FROM "Date Sort")')" \
  || e2e_fail "the new entry does not hold what was typed"
e2e_probe_entry_holding "First entry" "1-1-2025" || e2e_fail "the first entry changed"
echo "ok - Return on the focused New button begins a new entry"

# Tools > Options: the focus starts on Password Protection; with protection off, Tab three
# times reaches Save, and Return on it stores the options and closes the dialog.
e2e_click_twips "$main" "$menu" 100 5000
e2e_open_menu t
xdotool key o
options=$(e2e_wait_window "Nevrin 96 Options" "" 10) || e2e_fail "the options dialog did not open"
e2e_click_twips "$options" 0 3000 600              # the banner
grep -q '^AutoCompress=' "$settings" && e2e_fail "the options were stored before Save"
xdotool key Tab Tab Tab Return
e2e_wait_gone "Nevrin 96 Options" 10
for line in '^AutoCompress=False' '^Sound=True' '^Encrypt=True' '^DataPath=' '^Security=0x0'; do
  e2e_wait_file_line "$settings" "$line" 10
done
echo "ok - Return on the focused Save stores the options and closes the dialog"

e2e_file_exit "$main" "$menu"
e2e_probe_diary_state "ok|3" || e2e_fail "the diary changed at the exit"
echo "ok - File > Exit ended the program with status 0, the diary whole"
