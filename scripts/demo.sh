#!/usr/bin/env bash
# Shows Lexamber at work in a demonstration game folder, build/demo/Games/Example (which
# the tool sees as D:\Games\Example\), whose __Installer\Touchup.exe is a stand-in that
# "installs" until the file build/demo/Games/Example/__Installer/release exists.
#
# With a usable X display (and LEXAMBER_DEMO_AUTO unset or not 1) the tool runs there for
# you to use; this script creates the release file a few seconds after the stand-in has
# started, so that the run completes. Otherwise a walkthrough plays one whole run in a
# private Xvfb display and leaves pictures of the tool's windows at each step in
# build/demo/*.png; the exit status is the walkthrough's.
set -uo pipefail
source "$(dirname "$0")/demo-common.sh"
install_and_build || exit 1

demo=$project_root/build/demo
game=$(demo_game_in "$demo")
rm -rf "$demo"
lay_out_demo_game "$demo" || { echo "demo: cannot lay out $game" >&2; exit 1; }
echo "demo: game folder $game (languages en_US zh_TW de_DE ja_JP)"

# Creates the release file three seconds after the stand-in installer has logged its start;
# gives up after an hour.
release_after_start() {
  local installer=$game/__Installer
  for ((waited = 0; waited < 7200; ++waited)); do
    if [[ -s $installer/installer_log.txt ]]; then
      echo "demo: the stand-in installer has started; it ends in 3 s"
      sleep 3
      : >"$installer/release"
      return
    fi
    sleep 0.5
  done
}

if [[ -n ${DISPLAY:-} && ${LEXAMBER_DEMO_AUTO:-0} != 1 ]] && timeout 10 xdpyinfo >/dev/null 2>&1; then
  prepare_prefix && map_drive_d "$demo" || exit 1
  cat <<TEXT
demo: starting Lexamber on display $DISPLAY. Confirm the notice, pick a language and click
      安装 (install). The stand-in installer "installs" until
      $game/__Installer/release
      exists; this script creates it 3 s after the installer starts. Within 5 s more the
      tool shows 安装完成 (installation complete); confirm it to end the tool.
TEXT
  release_after_start &
  releaser=$!
  (cd "$game" && wine Lexamber.exe)
  status=$?
  kill "$releaser" 2>/dev/null
  wait "$releaser" 2>/dev/null
  echo "demo: Lexamber ended with exit status $status"
  exit "$status"
fi

echo "demo: playing a walkthrough in a private display"
started=$SECONDS
run_walkthrough "$demo" "$demo"
status=$?
stop_wine_session
echo "demo: walkthrough took $((SECONDS - started)) s, exit status $status"
for png in "$demo"/*.png; do [[ -e $png ]] && echo "demo: screenshot $png"; done
exit "$status"
