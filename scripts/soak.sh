#!/usr/bin/env bash
# Builds the Windows side, then starts and ends the real tool many times in a row under Wine
# in a private Xvfb, with a Wine prefix of its own: outside a game folder, by the Exit
# button, by Esc, by the close box, and every fifth run a whole installation whose
# installer ends at once. Exits non-zero unless every run ended with exit code 0 within its
# time limit.
#
# LEXAMBER_SOAK_RUNS sets the number of runs (200).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

runs=${LEXAMBER_SOAK_RUNS:-200}

LEXAMBER_SKIP_NATIVE=1 bash scripts/build.sh >/dev/null

source scripts/wine-env.sh
export WINEPREFIX="$root/build/wineprefix-soak"
start_private_display
prepare_prefix

cd build/win32/bench
# A run takes 25 seconds at the most before it counts as failed.
timeout $((runs * 30 + 60)) wine ./lexamber_soak.exe "$runs" | sed -u 's/\r$//'
exit "${PIPESTATUS[0]}"
