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

# Writes a zip that the same files always turn into the same bytes:
#   make_reproducible_zip <zip file> <folder> <entry>...
# The entries, paths relative to the folder, go in in the order given, with no folder
# entries, no owner or extra time fields, mode 644 and the time SOURCE_DATE_EPOCH (UTC);
# their files in the folder get that time and mode as well. Names that are not plain
# ASCII are stored as UTF-8 and marked so.
make_reproducible_zip() {
  local zip folder
  zip=$(realpath -m "$1") || return 1
  folder=$2
  shift 2
  [[ -n ${SOURCE_DATE_EPOCH:-} ]] || { echo "release: SOURCE_DATE_EPOCH is not set" >&2; return 1; }
  rm -f "$zip"
  (
    cd "$folder" || exit 1
    chmod 644 -- "$@" && touch -d "@$SOURCE_DATE_EPOCH" -- "$@" || exit 1
    TZ=UTC LC_ALL=C.UTF-8 zip -X -D -q "$zip" -- "$@"
  ) || { echo "release: cannot write $zip" >&2; return 1; }
  mark_utf8_names "$zip"
}

# Sets the general-purpose bit 11 ("the name is UTF-8") of every entry whose name is not
# plain ASCII, in its local and its central header. Debian's zip stores such names as
# UTF-8 but leaves the bit clear, and Windows then reads them in its OEM code page.
mark_utf8_names() {
  perl -e '
    my $path = shift;
    open(my $file, "+<:raw", $path) or die "$path: $!\n";
    my $zip = do { local $/; <$file> };
    my $end = rindex($zip, "PK\x05\x06");
    die "$path: no end of central directory\n" if $end < 0;
    my ($count, undef, $at) = unpack("v V V", substr($zip, $end + 10, 10));
    for (1 .. $count) {
      my ($name, $extra, $comment) = unpack("v3", substr($zip, $at + 28, 6));
      my $local = unpack("V", substr($zip, $at + 42, 4));
      if (substr($zip, $at + 46, $name) =~ /[^\x00-\x7F]/) {
        for my $flags ($at + 8, $local + 6) {
          substr($zip, $flags, 2) = pack("v", unpack("v", substr($zip, $flags, 2)) | 0x800);
        }
      }
      $at += 46 + $name + $extra + $comment;
    }
    seek($file, 0, 0) or die "$path: $!\n";
    print $file $zip or die "$path: $!\n";
    close($file) or die "$path: $!\n";
  ' "$1"
}
