# Sourced by the scripts that need an X server of their own. Starts Xvfb on a
# free display number, exports DISPLAY and sets xvfb to its process id, for
# the caller's EXIT trap to end it.
#   start_virtual_display [WIDTHxHEIGHT]
start_virtual_display() {
  local screen=${1:-1024x768} display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$display_file" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [[ -s "$display_file" ]] && break; sleep 0.1; done
  if [[ ! -s "$display_file" ]]; then
    rm -f "$display_file"
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(cat "$display_file")"
  rm -f "$display_file"
  export QT_QPA_PLATFORM=xcb # this X server, even from a Wayland desktop
}
