# Sourced by the project's scripts: a private Wine prefix under build/, the zh_CN locale
# (so that the ANSI code page is 936 and non-ASCII names reach Windows intact) and an X
# display: the user's where one is set and wanted, else a private Xvfb, with a window
# manager where asked. Everything started here is stopped when the calling script exits.

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="$project_root/build/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
# A program that crashes ends at once instead of waiting in the debugger.
export WINEDLLOVERRIDES="mscoree,mshtml,winedbg.exe="

# Wine takes its ANSI code page and file-name charset from the locale. It is set only once
# it exists: on a fresh machine the setup makes it after this file is sourced, and setting
# it earlier brings nothing but "cannot change locale" warnings.
use_chinese_locale() {
  [[ $(LC_ALL=zh_CN.UTF-8 locale charmap 2>/dev/null) == UTF-8 ]] || return 1
  # Bash takes the locale for itself as well. A bash that started before the setup made the
  # locale cannot load it (glibc looks for its locale archive once a process) and warns,
  # although every program it starts gets the locale; bash itself needs none.
  export LC_ALL=zh_CN.UTF-8 2>/dev/null
}
use_chinese_locale || true

# The 64-bit prefix instead: a WoW64 prefix, in which the 32-bit tool runs as on a 64-bit
# Windows (System32 redirected to SysWOW64) and 64-bit programs run beside it.
use_64_bit_prefix() {
  export WINEARCH=win64
  export WINEPREFIX="$project_root/build/wineprefix64"
}

xvfb_pid=""
window_manager_pid=""

stop_wine_session() {
  wineserver -k >/dev/null 2>&1 || true
  local pid
  for pid in $window_manager_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  xvfb_pid=""
  window_manager_pid=""
}

# Starts Xvfb on the first free display and exports DISPLAY; gives up after 20 seconds.
start_private_display() {
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [[ -s $display_file ]] && break
    sleep 0.1
  done
  if [[ ! -s $display_file ]]; then
    echo "wine-env: Xvfb did not start" >&2
    rm -f "$display_file"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$display_file")"
  rm -f "$display_file"
}

# Starts openbox on the display, as on a desktop, and waits until it manages the screen.
start_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  window_manager_pid=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "wine-env: openbox did not start" >&2
  return 1
}

# Creates the prefix once. Wine's windows are managed where a window manager runs, as on a
# desktop; without one Wine waits about two seconds whenever a managed window is destroyed,
# and unmanaged windows avoid that.
prepare_prefix() {
  use_chinese_locale || { echo "wine-env: the zh_CN.UTF-8 locale is missing (scripts/setup.sh makes it)" >&2; return 1; }
  if [[ ! -f $WINEPREFIX/.lexamber-ready ]]; then
    echo "wine-env: creating the Wine prefix in $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    timeout 300 wineboot --init >/dev/null 2>&1 || { echo "wine-env: wineboot failed" >&2; return 1; }
    timeout 60 wineserver -w
    touch "$WINEPREFIX/.lexamber-ready"
  fi
  local managed=(add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f)
  [[ -n $window_manager_pid ]] && managed=(delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f)
  timeout 60 wine reg "${managed[@]}" >/dev/null 2>&1
  return 0
}

trap stop_wine_session EXIT
