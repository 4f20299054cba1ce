# Helpers for driving the real program under Xvfb. Sourced by the end-to-end scripts.

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_SHOTS:-}" ] && [ -n "${DISPLAY:-}" ]; then
    import -window root "$E2E_SHOTS/failure.png" 2>/dev/null || true
    echo "screenshot: $E2E_SHOTS/failure.png" >&2
  fi
  exit 1
}

# Starts Xvfb on a display it picks itself (so that runs side by side never collide) and
# exports DISPLAY.
e2e_start_x() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  E2E_XVFB_PID=$!
  for _ in $(seq 1 100); do
    if [ -s "$number_file" ]; then
      export DISPLAY=":$(head -n 1 "$number_file")"
      if xdpyinfo >/dev/null 2>&1; then
        rm -f "$number_file"
        return 0
      fi
    fi
    sleep 0.1
  done
  e2e_fail "could not start Xvfb"
}

# Waits until a visible window with this exact title exists; prints its id.
e2e_wait_window() {
  local title=$1 timeout=${2:-20} id
  for _ in $(seq 1 $((timeout * 10))); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits until no visible window has this title.
e2e_wait_gone() {
  local title=$1 timeout=${2:-20}
  for _ in $(seq 1 $((timeout * 10))); do
    xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Waits for a process to end; prints its exit status.
e2e_wait_exit() {
  local pid=$1 timeout=${2:-20}
  for _ in $(seq 1 $((timeout * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; echo $?; return 0
    fi
    sleep 0.1
  done
  return 1
}

# Clicks at a point of a window's client area given in twips, below its menu bar of
# $2 pixels. There is no window manager: the click also gives the window the focus.
e2e_click_twips() {
  local window=$1 menu=$2 x=$(( $3 / 15 )) y=$(( $4 / 15 + $2 ))
  xdotool mousemove --window "$window" "$x" "$y" click 1
  sleep 0.3
}

# The height of a window's menu bar: its height less the client area's.
e2e_menu_height() {
  local window=$1 client_height=$2 height
  height=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
  echo $(( height - client_height ))
}

e2e_key() {
  local window=$1; shift
  xdotool key --window "$window" --clearmodifiers "$@"
  sleep 0.3
}

# A work folder with the program and a new empty diary beside it, its own settings folder
# and an X server. Sets work, XDG_CONFIG_HOME and DISPLAY; E2E_KEEP=1 keeps the folder.
e2e_setup() {
  local program=$1 make_diary=$2
  work=$(mktemp -d)
  export E2E_SHOTS=$work
  trap 'kill "${E2E_PID:-}" 2>/dev/null; kill "${E2E_XVFB_PID:-}" 2>/dev/null; [ -n "${E2E_KEEP:-}" ] || rm -rf "$work"' EXIT
  mkdir -p "$work/program" "$work/config/Nevrin 96"
  cp "$program" "$work/program/nevrin96"
  "$make_diary" "$work/program/diary.mdb" || e2e_fail "could not make a diary"
  export XDG_CONFIG_HOME=$work/config
  unset QT_QPA_PLATFORM
  e2e_start_x
}

# File > Exit on the diary window (the menu's last item); the program must end with 0.
e2e_file_exit() {
  local main=$1 menu=$2 status
  e2e_click_twips "$main" "$menu" 100 5000
  xdotool key alt+f
  sleep 0.3
  xdotool key Up Return
  status=$(e2e_wait_exit "$E2E_PID" 10) || e2e_fail "File > Exit did not end the program"
  [ "$status" = 0 ] || e2e_fail "the program ended with status $status"
}
