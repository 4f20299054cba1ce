# Helpers for driving the real program under Xvfb. Sourced by the end-to-end scripts.

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_SHOTS:-}" ] && [ -n "${DISPLAY:-}" ]; then
    import -window root "$E2E_SHOTS/failure.png" 2>/dev/null || true
    echo "screenshot: $E2E_SHOTS/failure.png" >&2
  fi
  exit 1
}

# Starts Xvfb on a free display and exports DISPLAY.
e2e_start_x() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    E2E_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do
      xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$E2E_XVFB_PID" 2>/dev/null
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
