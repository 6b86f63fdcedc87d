#!/usr/bin/env bash
# Makes docs/main-window.png: the main window as it first shows in a game folder
# D:\Games\Example\, the demo walkthrough's picture of it, in a private Xvfb display.
set -uo pipefail
source "$(dirname "$0")/demo-common.sh"
install_and_build || exit 1

work=$project_root/build/screenshot
rm -rf "$work"
lay_out_demo_game "$work" || exit 1
run_walkthrough "$work" "$work" || { echo "screenshot: the walkthrough failed" >&2; exit 1; }
stop_wine_session

mkdir -p docs
cp "$work/2-window.png" docs/main-window.png || exit 1
echo "screenshot: docs/main-window.png"
