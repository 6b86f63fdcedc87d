#!/usr/bin/env bash
# Makes docs/main-window.png: the main window as it first shows, cropped from the demo
# walkthrough's screenshot, in a private Xvfb display.
set -uo pipefail
source "$(dirname "$0")/demo-common.sh"
install_and_build || exit 1

work=$project_root/build/screenshot
rm -rf "$work"
lay_out_demo_game "$work/game" || exit 1
run_walkthrough "$work/game" "$work" || { echo "screenshot: the walkthrough failed" >&2; exit 1; }
stop_wine_session

# The window's place, WxH+X+Y, widened by a margin on every side.
margin=10
IFS='x+' read -r width height left top <"$work/2-window-geometry.txt"
crop="$((width + 2 * margin))x$((height + 2 * margin))+$((left - margin))+$((top - margin))"
mkdir -p docs
timeout 60 convert "$work/2-window.png" -crop "$crop" +repage docs/main-window.png || exit 1
echo "screenshot: docs/main-window.png ($crop of the screen)"
