#!/usr/bin/env bash
# The session of a Wine prefix of the build's own: the virtual X server its
# programs draw on and its wine server. Run by wine-run.sh, which is how
# programs are run in it, never sourced:
#   wine-session.sh --ensure PREFIX    (under the prefix's set-up lock)
#   wine-session.sh --watch PREFIX XVFB_PID
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine-environment.sh"
source "$here/virtual-display.sh"

# How long the wine server stays up with no program, in seconds: long enough
# to bridge the gap between two tests.
wine_session_linger=${WINE_SESSION_LINGER:-10}

# --ensure PREFIX, under the prefix's set-up lock: starts the X server, the
# wine server and the watcher unless a live session is there, boots the
# prefix on its first use, and prints the session's DISPLAY.
ensure_wine_session() {
  local prefix=$1 display_file=$1.display display="" xvfb_pid=""
  if [[ -s "$display_file" ]]; then
    read -r display xvfb_pid <"$display_file"
    kill -0 "$xvfb_pid" 2>/dev/null || display=""
  fi
  if [[ -z "$display" ]]; then
    launch_virtual_display --detached 1920x1440 || { echo "wine-run: no virtual X server" >&2; return 1; }
    display=$virtual_display xvfb_pid=$virtual_display_pid
    echo "$display $xvfb_pid" >"$display_file"
  fi
  export DISPLAY=$display
  # A server already running for the prefix stays as it is (status 2). A new
  # one gets Wine's own processes (services, the desktop) started here, with
  # no test's output to hold open for as long as they live.
  local server_status=0
  wineserver -p"$wine_session_linger" </dev/null >/dev/null 2>&1 || server_status=$?
  # .set-up marks a prefix booted and set up as here; one without it (new,
  # or from before a step was added) goes through all of it again.
  if [[ ! -e "$prefix/.set-up" ]]; then
    wineboot --init </dev/null >/dev/null 2>&1
    # Wine's stand-ins for the system fonts (MS Sans Serif, Tahoma, Marlett
    # for the caption buttons...) where Windows keeps its fonts: Debian's
    # Wine does not look for them where Debian puts them.
    ln -sf /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
    # No window manager on the virtual X server: Wine frames the windows
    # itself, and does not wait for a manager when one closes.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    touch "$prefix/.set-up"
  elif ((server_status == 0)); then
    # A new session puts up Wine's own processes; a program that comes too
    # early is started again by wine-run.sh, so a failure here is no reason
    # to fail the run.
    wineboot </dev/null >/dev/null 2>&1 || echo "wine-run: wineboot ended with status $?" >&2
  fi
  local watcher_file=$prefix.watcher
  if [[ ! -s "$watcher_file" ]] || ! kill -0 "$(cat "$watcher_file")" 2>/dev/null; then
    setsid bash "${BASH_SOURCE[0]}" --watch "$prefix" "$xvfb_pid" </dev/null >/dev/null 2>&1 &
    echo $! >"$watcher_file"
  fi
  echo "$display"
}

# --watch PREFIX XVFB_PID: once the wine server has gone (no program for the
# linger time), waits until no run holds the session, then ends it: the X
# server the session file names, or the one it started with if the file has
# gone with the build folder.
watch_wine_session() {
  local prefix=$1 xvfb_pid=$2 session_lock
  wine_environment "$prefix"
  exec {session_lock}>"$prefix.session.lock"
  # The server ends its linger time with no program left; a run that started
  # meanwhile may have a new one lingering, so look again under the lock.
  while true; do
    wineserver -w || true
    flock "$session_lock"
    timeout 1 wineserver -w && break
    flock -u "$session_lock"
  done
  [[ -s "$prefix.display" ]] && read -r _ xvfb_pid <"$prefix.display"
  kill "$xvfb_pid" 2>/dev/null || true
  rm -f "$prefix.display" "$prefix.watcher"
}

case "${1:-}" in
  --ensure) set -euo pipefail; wine_environment "$2"; ensure_wine_session "$2" ;;
  --watch) set -uo pipefail; watch_wine_session "$2" "$3" ;;
  *) echo "usage: wine-session.sh --ensure PREFIX | --watch PREFIX XVFB_PID" >&2; exit 2 ;;
esac
