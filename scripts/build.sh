#!/usr/bin/env bash
# Installs what is missing (scripts/setup.sh), then builds the Windows executable and its
# tests (build/win32) and the native unit tests (build/native). Set LEXAMBER_SKIP_NATIVE=1
# to build the Windows side alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh

cmake -S . -B build/win32 -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build build/win32

if [[ ${LEXAMBER_SKIP_NATIVE:-0} != 1 ]]; then
  cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build build/native
fi
