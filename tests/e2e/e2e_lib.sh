# Helpers for driving the real program under Xvfb. Sourced by the end-to-end scripts.
#
# Nothing here waits by the clock: every step that needs the program to have got somewhere
# polls for it (a window by its title, rows in the diary, a file's contents, a pixel of a
# panel) until a deadline, and fails with what it saw last. X delivers the events of one
# client in order, so a click or a key needs no wait of its own: the next one reaches the
# program after it.

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_SHOTS:-}" ] && [ -n "${DISPLAY:-}" ]; then
    import -window root "$E2E_SHOTS/failure.png" 2>/dev/null || true
    echo "screenshot: $E2E_SHOTS/failure.png" >&2
  fi
  exit 1
}

# e2e_wait SECONDS WHAT PROBE [ARG...]: runs the probe until it succeeds or the deadline
# passes. The probe prints what it sees; on success that goes to stdout, and on the deadline
# the script fails naming WHAT and the probe's last words.
e2e_wait() {
  local timeout=$1 what=$2 seen
  shift 2
  local deadline=$(( $(date +%s%N) + timeout * 1000000000 ))
  while :; do
    if seen=$("$@" 2>&1); then
      [ -z "$seen" ] || echo "$seen"
      return 0
    fi
    [ "$(date +%s%N)" -lt "$deadline" ] || e2e_fail "waited ${timeout} s for $what; saw: ${seen:-nothing}"
    sleep 0.05
  done
}

# The visible windows, one line each: id, geometry and title.
e2e_visible_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    printf '%s %s "%s"\n' "$id" \
      "$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')" \
      "$(xdotool getwindowname "$id" 2>/dev/null)"
  done
}

# Probes: each succeeds (printing the window id, or nothing) when what it looks for is there,
# and otherwise fails printing what it found instead.
e2e_probe_window() {
  local title=$1 size=${2:-} id
  for id in $(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null); do
    if [ -z "$size" ] || xdotool getwindowgeometry "$id" | grep -q "Geometry: $size"; then
      echo "$id"
      return 0
    fi
  done
  echo "visible windows: $(e2e_visible_windows | tr '\n' ';')"
  return 1
}

e2e_probe_no_window() {
  local title=$1 ids
  ids=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null) || return 0
  echo "still shown: $ids"
  return 1
}

e2e_probe_unmapped() {
  local id=$1 state
  state=$(xwininfo -id "$id" 2>&1 | sed -n 's/.*Map State: //p')
  [ "$state" = IsViewable ] || return 0
  echo "window $id is still shown"
  return 1
}

e2e_probe_pid_windows() {
  local pid=$1 wanted=$2 ids count
  ids=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)
  count=$(printf '%s' "$ids" | grep -c . || true)
  if [ "$count" -ge "$wanted" ]; then
    printf '%s\n' "$ids"
    return 0
  fi
  echo "$count visible windows of process $pid, not $wanted"
  return 1
}

# Rows in the diary, and how many of them hold TEXT in their entry.
e2e_probe_rows() {
  local diary=$1 rows=$2 text=$3 seen
  seen=$(sqlite3 "$diary" "SELECT count(*), count(CASE WHEN instr(\"Entry\", '$text') > 0 THEN 1 END) FROM \"Date Sort\"" 2>&1)
  [ "$seen" = "$rows|$rows" ] && return 0
  echo "rows|rows holding \"$text\": $seen"
  return 1
}

# The diary's integrity check and its number of entries, as "ok|ROWS".
e2e_diary_state() {
  sqlite3 "$1" 'PRAGMA integrity_check; SELECT count(*) FROM "Date Sort"' | tr '\n' '|' | sed 's/|$//'
}

e2e_probe_file_line() {
  local file=$1 pattern=$2
  grep -q -- "$pattern" "$file" 2>/dev/null && return 0
  echo "no line matching $pattern in $file: $(tr '\n' ';' <"$file" 2>&1)"
  return 1
}

# The colour of one pixel of a window, as #rrggbb.
e2e_pixel() {
  local window=$1 x=$2 y=$3
  import -window "$window" -crop "1x1+$x+$y" +repage -depth 8 txt:- 2>/dev/null \
    | sed -n '2s/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p'
}

# Succeeds when the pixel is COLOUR, or with "not" before it, when it is some other colour.
e2e_probe_pixel() {
  local window=$1 x=$2 y=$3 seen
  shift 3
  seen=$(e2e_pixel "$window" "$x" "$y")
  if [ "$1" = not ]; then
    [ -n "$seen" ] && [ "$seen" != "$2" ] && return 0
  else
    [ "$seen" = "$1" ] && return 0
  fi
  echo "pixel ($x, $y) is ${seen:-unreadable}"
  return 1
}

e2e_probe_running() {
  kill -0 "$E2E_PID" 2>/dev/null && return 0
  echo "the program has ended: $(tail -n 5 "$work/out.log")"
  return 1
}

e2e_probe_exit() {
  local pid=$1
  kill -0 "$pid" 2>/dev/null || return 0
  echo "process $pid still runs"
  return 1
}

# Waits until a visible window with this exact title (and, when given, this size, "554x")
# exists; prints its id.
e2e_wait_window() {
  e2e_wait "${3:-20}" "a window titled \"$1\"${2:+ of size $2}" e2e_probe_window "$1" "${2:-}"
}

# Waits until no visible window has this title.
e2e_wait_gone() {
  e2e_wait "${2:-20}" "no window titled \"$1\"" e2e_probe_no_window "$1"
}

# Waits until the diary holds exactly ROWS entries, each holding TEXT.
e2e_wait_rows() {
  e2e_wait "${4:-20}" "$2 rows holding \"$3\" in $1" e2e_probe_rows "$1" "$2" "$3"
}

# Waits until a line of FILE matches the grep pattern.
e2e_wait_file_line() {
  e2e_wait "${3:-20}" "a line matching $2 in $1" e2e_probe_file_line "$1" "$2"
}

# Waits for the program to end; sets E2E_STATUS to its exit status. (Only this shell can
# collect it: never call this in a command substitution.)
e2e_wait_exit() {
  e2e_wait "${1:-20}" "process $E2E_PID to end" e2e_probe_exit "$E2E_PID"
  wait "$E2E_PID"
  E2E_STATUS=$?
}

# Opens a menu of the window with its Alt key and waits until its drop-down is shown.
e2e_open_menu() {
  local key=$1 before
  before=$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | grep -c . || true)
  xdotool key "alt+$key"
  e2e_wait 10 "the menu of alt+$key to drop down" \
    e2e_probe_pid_windows "$E2E_PID" $(( before + 1 )) >/dev/null
}

# Starts Xvfb on a display it picks itself (so that runs side by side never collide) and
# exports DISPLAY.
e2e_start_x() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  E2E_XVFB_PID=$!
  e2e_wait 10 "Xvfb to name its display" test -s "$number_file"
  export DISPLAY=":$(head -n 1 "$number_file")"
  rm -f "$number_file"
  e2e_wait 10 "Xvfb to answer on $DISPLAY" xdpyinfo >/dev/null
}

# Clicks at a point of a window's client area given in twips, below its menu bar of
# $2 pixels. There is no window manager: the click also gives the window the focus.
e2e_click_twips() {
  local window=$1 menu=$2 x=$(( $3 / 15 )) y=$(( $4 / 15 + $2 ))
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

# The height of a window's menu bar: its height less the client area's.
e2e_menu_height() {
  local window=$1 client_height=$2 height
  height=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
  echo $(( height - client_height ))
}

# Starts the program from the work folder in the background; sets E2E_PID.
e2e_start_program() {
  "$work/program/nevrin96" >>"$work/out.log" 2>&1 &
  E2E_PID=$!
}

# A work folder with the program and a new empty diary beside it, its own settings folder
# and an X server. Sets work, XDG_CONFIG_HOME and DISPLAY; E2E_KEEP=1 keeps the folder.
e2e_setup() {
  local program=$1 make_diary=$2
  work=$(mktemp -d)
  export E2E_SHOTS=$work
  trap 'kill "${E2E_PID:-}" 2>/dev/null; [ -z "${E2E_RUNTIME_DIR:-}" ] || rm -rf "$E2E_RUNTIME_DIR"; kill "${E2E_XVFB_PID:-}" 2>/dev/null; [ -n "${E2E_KEEP:-}" ] || rm -rf "$work"' EXIT
  mkdir -p "$work/program" "$work/config/Nevrin 96"
  cp "$program" "$work/program/nevrin96"
  "$make_diary" "$work/program/diary.mdb" || e2e_fail "could not make a diary"
  export XDG_CONFIG_HOME=$work/config
  unset QT_QPA_PLATFORM
  e2e_start_x
}

# File > Exit on the diary window (the menu's last item); the program must end with 0.
e2e_file_exit() {
  local main=$1 menu=$2
  e2e_click_twips "$main" "$menu" 100 5000
  e2e_open_menu f
  xdotool key Up Return
  e2e_wait_exit 10
  [ "$E2E_STATUS" = 0 ] \
    || e2e_fail "the program ended with status $E2E_STATUS: $(tail -n 5 "$work/out.log")"
}

# Reading what the windows show goes through the accessibility bridge: a private session bus
# (the script runs itself again under dbus-run-session), the AT-SPI bus beside it, and Qt told
# to join it. Call at the top of a script, before anything else runs. The buses keep their
# sockets in a runtime folder of the run's own, never under the home folder.
e2e_private_session_bus() {
  if [ -z "${E2E_PRIVATE_BUS:-}" ]; then
    export E2E_PRIVATE_BUS=1
    E2E_RUNTIME_DIR=$(mktemp -d) || e2e_fail "no runtime folder"
    export E2E_RUNTIME_DIR XDG_RUNTIME_DIR=$E2E_RUNTIME_DIR
    exec dbus-run-session -- bash "$0" "$@"
  fi
}

# Starts the AT-SPI bus (the session bus starts it on the first asking for its address); sets
# E2E_A11Y_BUS to its address. A program started after this joins it.
e2e_start_accessibility() {
  E2E_A11Y_BUS=$(e2e_wait 10 "the accessibility bus to give its address" \
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress | sed -n "s/^('\(.*\)',)\$/\1/p")
  [ -n "$E2E_A11Y_BUS" ] || e2e_fail "the accessibility bus has no address"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# A walk of the accessible tree makes a hundred calls or more: each is one gdbus process, and
# its answer is taken apart by the shell itself.
e2e_a11y_call() {
  local bus=$1 path=$2 method=$3
  shift 3
  gdbus call --address "$E2E_A11Y_BUS" --dest "$bus" --object-path "$path" \
    --method "$method" "$@" 2>/dev/null
}

# Sets E2E_A11Y_CHILDREN to the children of an accessible object, each as "bus path".
e2e_a11y_children() {
  local rest
  E2E_A11Y_CHILDREN=()
  rest=$(e2e_a11y_call "$1" "$2" org.a11y.atspi.Accessible.GetChildren)
  while [[ $rest =~ \'([^\']*)\',\ (objectpath\ )?\'(/[^\']*)\'(.*) ]]; do
    E2E_A11Y_CHILDREN+=("${BASH_REMATCH[1]} ${BASH_REMATCH[3]}")
    rest=${BASH_REMATCH[4]}
  done
}

# Sets E2E_A11Y_NAME to an accessible object's name (gdbus quotes it with ' or ").
e2e_a11y_name() {
  E2E_A11Y_NAME=$(e2e_a11y_call "$1" "$2" org.freedesktop.DBus.Properties.Get \
    org.a11y.atspi.Accessible Name)
  E2E_A11Y_NAME=${E2E_A11Y_NAME#"(<"}
  E2E_A11Y_NAME=${E2E_A11Y_NAME%">,)"}
  E2E_A11Y_NAME=${E2E_A11Y_NAME:1:${#E2E_A11Y_NAME}-2}
}

# The top-level windows titled TITLE of every application on the accessibility bus, one
# "bus path" a line.
e2e_a11y_windows() {
  local title=$1 app window
  e2e_a11y_children org.a11y.atspi.Registry /org/a11y/atspi/accessible/root
  for app in "${E2E_A11Y_CHILDREN[@]}"; do
    e2e_a11y_children $app
    for window in "${E2E_A11Y_CHILDREN[@]}"; do
      e2e_a11y_name $window
      [ "$E2E_A11Y_NAME" != "$title" ] || echo "$window"
    done
  done
}

# A window and what it holds, breadth first, one "bus path<TAB>name" a line, at most DEPTH
# levels below the window. Below the window only unnamed objects (panels, lists, button rows)
# are opened: a label, a button or a list row holds nothing more to read, and a menu is left
# shut.
e2e_a11y_walk() {
  local depth=$3 level=("$1 $2") next item top=yes
  while [ ${#level[@]} -gt 0 ]; do
    next=()
    for item in "${level[@]}"; do
      e2e_a11y_name $item
      printf '%s\t%s\n' "$item" "$E2E_A11Y_NAME"
      if [ "$depth" -gt 0 ] && { [ -n "$top" ] || [ -z "$E2E_A11Y_NAME" ]; }; then
        e2e_a11y_children $item
        next+=("${E2E_A11Y_CHILDREN[@]}")
      fi
    done
    top=
    level=("${next[@]}")
    depth=$(( depth - 1 ))
  done
}

# Succeeds when a top-level window titled TITLE, of any application on the accessibility
# bus, shows TEXT (as a label's text, or any other name in it).
e2e_probe_window_text() {
  local title=$1 text=$2 bus path seen=""
  while read -r bus path; do
    seen+=$(e2e_a11y_walk "$bus" "$path" 4 | cut -f 2 | tr '\n' '|')
  done < <(e2e_a11y_windows "$title")
  case "$seen" in *"$text"*) return 0 ;; esac
  echo "windows titled \"$title\" show: ${seen:-nothing}"
  return 1
}

# Succeeds when a window titled TITLE holds a shown object named NAME; prints the centre of
# the first such object in screen pixels, "x y".
e2e_probe_a11y_point() {
  local title=$1 name=$2 bus path found="" extents=""
  while read -r bus path; do
    found=$(e2e_a11y_walk "$bus" "$path" 6 | awk -F '\t' -v name="$name" \
      '$2 == name { print $1; exit }')
    [ -z "$found" ] || break
  done < <(e2e_a11y_windows "$title")
  if [ -n "$found" ]; then
    extents=$(e2e_a11y_call $found org.a11y.atspi.Component.GetExtents 0)
    if [[ $extents =~ \(\(([-0-9]+),\ ([-0-9]+),\ ([0-9]+),\ ([0-9]+)\), ]] \
      && [ "${BASH_REMATCH[3]}" -gt 0 ] && [ "${BASH_REMATCH[4]}" -gt 0 ]; then
      echo "$(( BASH_REMATCH[1] + BASH_REMATCH[3] / 2 )) $(( BASH_REMATCH[2] + BASH_REMATCH[4] / 2 ))"
      return 0
    fi
  fi
  echo "no shown \"$name\" in a window titled \"$title\" (extents: ${extents:-none})"
  return 1
}

# Clicks the middle of the object named NAME in the window titled TITLE.
e2e_click_named() {
  local point
  point=$(e2e_wait 20 "\"$2\" in the window \"$1\"" e2e_probe_a11y_point "$1" "$2") || exit 1
  xdotool mousemove ${point% *} ${point#* } click 1
}
