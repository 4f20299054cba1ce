#!/usr/bin/env bash
# The real diary under Xvfb: protection turned on in the options dialog with a user name and
# password, a restart shows the login window, a wrong password is refused with a message,
# and the right pair opens the diary window.
set -u
program=$1
make_diary=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"

e2e_setup "$program" "$make_diary"
settings="$XDG_CONFIG_HOME/Nevrin 96/Nevrin 96.ini"
printf '[General]\nSession=yes\n' >"$settings"

e2e_start_program
main=$(e2e_wait_window "Nevrin 96" 554x) || e2e_fail "the diary window did not appear"
menu=$(e2e_menu_height "$main" 414)

# Tools > Options: protection on, a user name and a password, Save.
e2e_click_twips "$main" "$menu" 100 5000
e2e_open_menu t
xdotool key o
options=$(e2e_wait_window "Nevrin 96 Options" "" 10) || e2e_fail "the options dialog did not open"
e2e_click_twips "$options" 0 400 1680          # Password Protection
e2e_click_twips "$options" 0 1900 2040         # Username
xdotool type --delay 20 "Diarist"
e2e_click_twips "$options" 0 1900 2400         # Password
xdotool type --delay 20 "Open Sesame"
e2e_click_twips "$options" 0 6240 3540         # Save
e2e_wait_gone "Nevrin 96 Options" 10
e2e_wait_file_line "$settings" '^Security=0x01A' 10
grep -qF 'PassPhrase="$argon2id$' "$settings" || e2e_fail "the password was not stored hashed: $(cat "$settings")"
grep -q 'Open Sesame' "$settings" && e2e_fail "the password stands in the settings in clear"
echo "ok - protection saved with a hashed password"

e2e_file_exit "$main" "$menu"

# Restart: the login window stands alone.
e2e_start_program
login=$(e2e_wait_window "Nevrin 96 Login") || e2e_fail "the login window did not appear"
xdotool search --onlyvisible --name '^Nevrin 96$' >/dev/null 2>&1 && e2e_fail "the diary window shows before the login"
echo "ok - the login window appears after a restart, without the diary window"

# A wrong password (the right one in the wrong case) brings a message box, titled like the
# diary window but not of its size.
e2e_click_twips "$login" 0 3700 1730
xdotool type --delay 20 "diarist"
e2e_click_twips "$login" 0 3700 2120
xdotool type --delay 20 "open sesame"
xdotool key Return
notice=$(e2e_wait_window "Nevrin 96" "" 10) || e2e_fail "a wrong password showed no message"
xdotool getwindowgeometry "$notice" | grep -q "Geometry: 554x" && e2e_fail "a wrong password opened the diary"
echo "ok - a wrong password is refused with a message"
e2e_click_twips "$notice" 0 300 300
xdotool key Return
e2e_wait_gone "Nevrin 96" 10
e2e_probe_window "Nevrin 96 Login" >/dev/null || e2e_fail "the login window closed after a wrong password"

# The boxes keep their text: the password box is emptied and typed again.
e2e_click_twips "$login" 0 3700 2120
xdotool key ctrl+a BackSpace
xdotool type --delay 20 "Open Sesame"
xdotool key Return
main=$(e2e_wait_window "Nevrin 96" 554x) || e2e_fail "the right pair did not open the diary"
e2e_wait_gone "Nevrin 96 Login" 5
echo "ok - the right pair opens the diary window"

e2e_file_exit "$main" "$menu"
echo "ok - File > Exit ended the program with status 0"
