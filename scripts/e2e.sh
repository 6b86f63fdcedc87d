#!/usr/bin/env bash
# Runs the end-to-end tests alone, or some of them, under Wine: builds the Windows side
# first, then runs the test program in the build tree, in a private Xvfb under
# LC_ALL=zh_CN.UTF-8 (code page 936), as the test command's first kit run does. Every
# argument goes to the test program, so that a GoogleTest filter picks the cases:
#   bash scripts/e2e.sh --gtest_filter=MainWindowTest.EscEndsTheToolWithZero
# With --platform first, the platform tests (tests/win32) run instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

program=build/win32/tests/e2e/lexamber_e2e_tests.exe
if [[ ${1:-} == --platform ]]; then
  program=build/win32/tests/win32/lexamber_win32_tests.exe
  shift
fi

echo "e2e: building the Windows side (its output in build/e2e-build.log)"
mkdir -p build
if ! LEXAMBER_SKIP_NATIVE=1 bash scripts/build.sh >build/e2e-build.log 2>&1; then
  tail -n 30 build/e2e-build.log
  exit 1
fi

source scripts/wine-env.sh
start_private_display
prepare_prefix
# The Windows program ends its lines with CR LF.
wine "$program" "$@" 2>&1 | sed -u 's/\r$//'
