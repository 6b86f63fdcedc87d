#!/usr/bin/env bash
# Prints the notes of a GitHub release: the version's section of CHANGELOG.md, then how to
# check a download, by its sum and by its build provenance:
#   bash scripts/release-notes.sh <version> <owner/repository> <signed: true or false>
# Fails when CHANGELOG.md has no section for the version.
set -euo pipefail
cd "$(dirname "$0")/.."

version=${1:?usage: release-notes.sh <version> <owner/repository> <true|false>}
repository=${2:?usage: release-notes.sh <version> <owner/repository> <true|false>}
signed=${3:?usage: release-notes.sh <version> <owner/repository> <true|false>}

# The section runs from its heading "## [<version>] - <date>" to the next "## [".
section=$(awk -v heading="## [$version]" '
  index($0, "## [") == 1 { inside = $0 == heading || index($0, heading " ") == 1; next }
  inside' CHANGELOG.md | sed '/./,$!d')
if [[ -z $section ]]; then
  echo "release: CHANGELOG.md has no section \"## [$version]\"" >&2
  exit 1
fi

cat <<NOTES
$section

## How to check a download

Download \`SHA256SUMS\` with the files. Each file's SHA-256 sum must be the one that
\`SHA256SUMS\` gives for it; if not, do not run it.

- On Windows, in the folder of the download: \`certutil -hashfile Lexamber.exe SHA256\`
  (Windows 7 puts blanks between the pairs of digits: ignore them).
- On Linux: \`sha256sum -c SHA256SUMS --ignore-missing\`.

The build provenance shows which workflow run, from which commit of this repository, built
each file. With the GitHub CLI:

    gh attestation verify Lexamber.exe --repo $repository

NOTES
if [[ $signed == true ]]; then
  echo "Lexamber.exe is signed (Authenticode, SHA-256): its Properties show a Digital Signatures tab."
else
  echo "**This release is not signed.** Windows calls its publisher unknown; check the sum and the provenance as above before you run it."
fi
