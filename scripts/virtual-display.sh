# Sourced by every script that needs an X server of its own or the
# programs' window on one; never run.

# Starts Xvfb on a free display number, with a screen of WIDTHxHEIGHT
# (1024x768), and sets virtual_display (":N") and virtual_display_pid. With
# --detached the server gets a session of its own, to outlive the caller.
#   launch_virtual_display [--detached] [WIDTHxHEIGHT]
launch_virtual_display() {
  local detach=() screen display_file
  if [[ ${1:-} == --detached ]]; then
    detach=(setsid)
    shift
  fi
  screen=${1:-1024x768}
  display_file=$(mktemp)
  "${detach[@]}" Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$display_file" </dev/null >/dev/null 2>&1 &
  virtual_display_pid=$!
  for _ in $(seq 100); do [[ -s "$display_file" ]] && break; sleep 0.1; done
  if [[ ! -s "$display_file" ]]; then
    rm -f "$display_file"
    kill "$virtual_display_pid" 2>/dev/null || true
    echo "Xvfb did not start" >&2
    return 1
  fi
  virtual_display=":$(cat "$display_file")"
  rm -f "$display_file"
}

# The same for the rest of the calling script: exports DISPLAY and sets
# xvfb to the server's process id, for the caller's EXIT trap to end it.
#   start_virtual_display [WIDTHxHEIGHT]
start_virtual_display() {
  launch_virtual_display "$@" || return 1
  xvfb=$virtual_display_pid
  export DISPLAY=$virtual_display
  export QT_QPA_PLATFORM=xcb # this X server, even from a Wayland desktop
}

# Prints the id of the programs' window (its title is Form1) on DISPLAY,
# waiting up to 20 seconds for it to be shown; fails without one. Further
# xdotool search options narrow it down (--pid PID).
#   program_window [OPTION...]
program_window() {
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible "$@" --name '^Form1$' | head -1) || true
  [[ -n "$window" ]] || return 1
  echo "$window"
}
