# shellcheck shell=bash source-path=SCRIPTDIR
# Sourced by demo.sh and screenshot.sh: lays out a demonstration game folder and walks
# the tool through one whole run there, in a private Xvfb display, with screenshots.
# Expects the Windows build in build/win32.

source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

# Installs what is missing and builds the Windows side; works from the project's root.
install_and_build() {
  cd "$project_root" || return 1
  LEXAMBER_SKIP_NATIVE=1 timeout 1800 bash "$project_root/scripts/build.sh" ||
    { echo "build failed" >&2; return 1; }
}

# Where a demo folder holds its game. Drive D: of the Wine prefix is mapped to the demo
# folder, so that the tool shows a plausible game folder, D:\Games\Example\, rather than a
# build path under Z:, the whole Unix tree.
demo_game_in() { echo "$1/Games/Example"; }
map_drive_d() { ln -sfn "$(realpath "$1")" "$WINEPREFIX/dosdevices/d:"; }

# A fresh game folder in the demo folder: the tool, four language files and the stand-in
# installer, which "installs" until a file named release appears beside it.
lay_out_demo_game() {
  local game code
  game=$(demo_game_in "$1")
  rm -rf "$game"
  mkdir -p "$game/__Installer" || return 1
  cp "$project_root/build/win32/Lexamber.exe" "$game/" || return 1
  cp "$project_root/build/win32/tests/e2e/Touchup.exe" "$game/__Installer/" || return 1
  for code in en_US zh_TW de_DE ja_JP; do
    : >"$game/GDFBinary_$code.dll" || return 1
  done
}

# Runs the walkthrough on the demo folder's game in a private display and leaves its
# pictures as PNG files in the screenshot folder. Gives the walkthrough's exit status.
run_walkthrough() {
  local game screenshots status bmp
  game=$(realpath "$(demo_game_in "$1")") || return 1
  mkdir -p "$2" || return 1
  screenshots=$(realpath "$2")
  start_private_display || return 1
  prepare_prefix || return 1
  map_drive_d "$1" || return 1
  local game_w screenshots_w
  game_w=$(timeout 60 winepath -w "$game") || { echo "demo: winepath failed" >&2; return 1; }
  screenshots_w=$(timeout 60 winepath -w "$screenshots") || return 1

  timeout 120 wine "$project_root/build/win32/tests/e2e/lexamber_demo_walkthrough.exe" \
    "$game_w" "$screenshots_w"
  status=$?
  ((status == 124)) && echo "demo: the walkthrough did not end within 120 s" >&2

  for bmp in "$screenshots"/*.bmp; do
    [[ -e $bmp ]] || continue
    # -strip: no creation time in the picture, so a remade one changes only with the window.
    if timeout 60 convert "$bmp" -strip "${bmp%.bmp}.png"; then
      rm -f "$bmp"
    else
      echo "demo: cannot convert $bmp" >&2
      status=1
    fi
  done
  return "$status"
}
