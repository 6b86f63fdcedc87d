#!/usr/bin/env bash
# Installs what building and testing Lexamber needs on a Debian 12 machine, from
# Debian's own packages only. Idempotent: does nothing when everything is present.
set -euo pipefail

packages=(
  cmake g++ make ninja-build
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libgtest-dev googletest
  clang-14 libclang-rt-14-dev clang-tidy-14 clang-format-14
  xvfb x11-utils openbox imagemagick fonts-wqy-microhei
  locales
  wine wine32:i386 wine64
  zip unzip openssl osslsigncode
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "setup: missing packages: ${missing[*]}; run this script as root" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Wine takes its ANSI code page and its file-name charset from the locale: without
# zh_CN.UTF-8 it reports code page 936 but mangles non-ASCII names and arguments. One
# end-to-end case runs under de_DE.UTF-8, whose ANSI code page is 1252.
for locale_name in zh_CN de_DE; do
  locale -a 2>/dev/null | grep -qix "$locale_name.utf8" && continue
  echo "setup: generating the $locale_name.UTF-8 locale"
  if [[ $(id -u) -ne 0 ]]; then
    echo "setup: the $locale_name.UTF-8 locale is missing; run this script as root" >&2
    exit 1
  fi
  localedef -i "$locale_name" -f UTF-8 "$locale_name.UTF-8"
done
