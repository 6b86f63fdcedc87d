# shellcheck shell=bash
# Sourced by release.sh: the version and the archives of a release.

# The version as the window's caption shows it ("1.2"), from resources/version.h.
release_version() {
  local header major minor
  header=$(dirname "${BASH_SOURCE[0]}")/../resources/version.h
  major=$(sed -n 's/^#define LEXAMBER_VERSION_MAJOR \([0-9]\+\)$/\1/p' "$header")
  minor=$(sed -n 's/^#define LEXAMBER_VERSION_MINOR \([0-9]\+\)$/\1/p' "$header")
  [[ -n $major && -n $minor ]] || { echo "release: no version in $header" >&2; return 1; }
  echo "$major.$minor"
}

# Writes a zip that the same files always turn into the same bytes, with the time
# SOURCE_DATE_EPOCH and names that are not plain ASCII marked as UTF-8:
#   make_reproducible_zip <zip file> <folder> <entry>...
make_reproducible_zip() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/reproducible-zip.py" "$@" ||
    { echo "release: cannot write $1" >&2; return 1; }
}
