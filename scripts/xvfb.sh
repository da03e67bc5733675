#!/usr/bin/env bash
# Starts or stops a private X server (Xvfb) for the tests that show real windows, with a
# window manager (openbox) on it, so that windows are activated and given the keyboard
# focus as on a clerk's desktop.
#   xvfb.sh start DIR   prints the display to use (":N", a number the server picked free)
#   xvfb.sh stop DIR
set -euo pipefail
action=$1
dir=$2
case "$action" in
  start)
    mkdir -p "$dir"
    exec 3>"$dir/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/pid"
    exec 3>&-
    for _ in $(seq 1 100); do
      [ -s "$dir/display" ] && break
      sleep 0.05
    done
    [ -s "$dir/display" ] || { echo "xvfb.sh: Xvfb did not start" >&2; exit 1; }
    display=":$(head -n 1 "$dir/display")"
    # The window manager says it is ready by running its start-up command.
    DISPLAY=$display openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml \
      --startup "touch '$dir/wm-ready'" >"$dir/openbox.log" 2>&1 &
    echo $! >"$dir/wm-pid"
    for _ in $(seq 1 100); do
      [ -e "$dir/wm-ready" ] && break
      sleep 0.05
    done
    [ -e "$dir/wm-ready" ] || { echo "xvfb.sh: openbox did not start" >&2; exit 1; }
    echo "$display"
    ;;
  stop)
    for pid in wm-pid pid; do
      [ -f "$dir/$pid" ] && kill "$(cat "$dir/$pid")" 2>/dev/null || true
    done
    ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
