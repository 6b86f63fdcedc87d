#!/usr/bin/env bash
# Builds the release in CI, as bash scripts/release.sh makes it in dist/, and signs it when
# the environment holds the repository's signing secrets: LEXAMBER_SIGN_PFX_BASE64, the
# PKCS#12 file in base64, and LEXAMBER_SIGN_PASSWORD, its password. They go into two files
# that only this user can read, in a fresh folder under RUNNER_TEMP, which is removed when
# the script ends, however it ends; release.sh reads them from there and its children never
# see the secrets themselves. Nothing here prints them. Without the secrets the release is
# unsigned. Writes signed=true or signed=false to GITHUB_OUTPUT, where that is set.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z ${LEXAMBER_SIGN_PFX_BASE64:-} ]]; then
  unset LEXAMBER_SIGN_PASSWORD
  bash scripts/release.sh
  signed=false
else
  if [[ -z ${LEXAMBER_SIGN_PASSWORD:-} ]]; then
    echo "release-ci: the signing certificate has no password (secret LEXAMBER_SIGN_PASSWORD)" >&2
    exit 1
  fi
  keys=$(umask 077 && mktemp -d "${RUNNER_TEMP:-${TMPDIR:-/tmp}}/lexamber-signing.XXXXXX")
  trap 'rm -rf "$keys"' EXIT
  trap 'exit 143' TERM INT
  # printf is bash's own, so the secrets appear on no command line, and a pipe, unlike a
  # here-string, puts them in no temporary file.
  if ! (umask 077 && printf '%s' "$LEXAMBER_SIGN_PFX_BASE64" | base64 -d >"$keys/signer.pfx" &&
    printf '%s' "$LEXAMBER_SIGN_PASSWORD" >"$keys/password.txt"); then
    echo "release-ci: LEXAMBER_SIGN_PFX_BASE64 is not base64" >&2
    exit 1
  fi
  unset LEXAMBER_SIGN_PFX_BASE64 LEXAMBER_SIGN_PASSWORD
  LEXAMBER_SIGN_PFX=$keys/signer.pfx LEXAMBER_SIGN_PASSWORD_FILE=$keys/password.txt bash scripts/release.sh
  signed=true
fi
[[ -z ${GITHUB_OUTPUT:-} ]] || echo "signed=$signed" >>"$GITHUB_OUTPUT"
