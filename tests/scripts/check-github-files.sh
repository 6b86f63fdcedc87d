#!/usr/bin/env bash
# tools/check-github-files.cjs on copies of this repository's .github folder, each with one
# change: the pin rule on a workflow of one step, then faults made in the call of
# windows.yml by release.yml, which actionlint, reading one file at a time, lets pass.
# shellcheck source=tests/scripts/case-table.sh
source "$(dirname "$0")/case-table.sh"

# Copies .github, makes the change (a command run in the copy), and runs the check on it.
github_files() {
  local folder
  folder=$(mktemp -d -p "$scratch")
  cp -r "$repository/.github" "$folder/" && (cd "$folder" && eval "$1") || return 1
  node "$repository/tools/check-github-files.cjs" "$folder"
}
# A change that adds a workflow whose one step uses the action given.
step_uses() {
  printf '%s\n' "on: push" "jobs:" "  one:" "    runs-on: ubuntu-latest" "    timeout-minutes: 5" \
    "    steps:" "      - uses: $1" >.github/workflows/one-step.yml
}
sha=3d3c42e5aac5ba805825da76410c181273ba90b1
release='.github/workflows/release.yml'

run_case "as committed" expect 0 " 0 fault(s)" github_files :
run_case "pin: 40 hex digits and # v1.2" expect 0 " 0 fault(s)" github_files "step_uses 'actions/checkout@$sha # v1.2'"
run_case "pin: a local workflow" expect 0 " 0 fault(s)" github_files \
  "printf '%s\n' 'on: push' 'jobs:' '  local:' '    uses: ./.github/workflows/test.yml' >.github/workflows/local.yml"
run_case "pin: 7 hex digits" expect 1 '"actions/checkout@3d3c42e" is not pinned to a full commit SHA' github_files "step_uses 'actions/checkout@${sha:0:7} # v1.2'"
run_case "pin: 39 hex digits" expect 1 "is not pinned to a full commit SHA" github_files "step_uses 'actions/checkout@${sha:0:39} # v1.2'"
run_case "pin: 41 hex digits" expect 1 "is not pinned to a full commit SHA" github_files "step_uses 'actions/checkout@${sha}0 # v1.2'"
run_case "pin: @v4" expect 1 '"actions/checkout@v4" is not pinned' github_files "step_uses 'actions/checkout@v4 # v4'"
run_case "pin: @main" expect 1 '"actions/checkout@main" is not pinned' github_files "step_uses 'actions/checkout@main'"
run_case "pin: 40 hex digits without a version comment" expect 1 'has no "# v<version>" comment' github_files "step_uses 'actions/checkout@$sha'"
run_case "call: an unknown secret" expect 1 \
  'job "checked" passes the secret "LEXAMBER_SIGN_KEY", which .github/workflows/windows.yml does not declare' \
  github_files "sed -i 's/LEXAMBER_SIGN_PASSWORD: \\\${{/LEXAMBER_SIGN_KEY: \\\${{/' $release"
run_case 'call: sign: "yes"' expect 1 'job "checked" gives the boolean input "sign" the value "yes"' \
  github_files "sed -i 's/sign: \\\${{.*/sign: \"yes\"/' $release"
run_case "call: an input that windows.yml lacks" expect 1 'gives the input "publish", which .github/workflows/windows.yml does not declare' \
  github_files "sed -i 's/^      sign: /      publish: true\n&/' $release"
run_case "call: an output that windows.yml lacks" expect 1 'job "publish" reads the output "thumbprint" of "checked", which .github/workflows/windows.yml does not declare' \
  github_files "sed -i '0,/needs.checked.outputs.signer/s//needs.checked.outputs.thumbprint/' $release"
run_case "call: an output of windows.yml that its job lacks" expect 1 \
  'the output "signer" reads jobs.release.outputs.signed_by, which that job does not have' \
  github_files "sed -i 's/value: \\\${{ jobs.release.outputs.signer }}/value: \\\${{ jobs.release.outputs.signed_by }}/' .github/workflows/windows.yml"
run_case "call: a required secret not passed" expect 1 'job "checked" does not pass the required secret "LEXAMBER_SIGN_PASSWORD"' \
  github_files "sed -i '/description: The password/{n;s/required: false/required: true/}' .github/workflows/windows.yml &&
    sed -i '/LEXAMBER_SIGN_PASSWORD: \\\${{/d' $release"
run_case "a job without timeout-minutes" expect 1 'job "attest" has no timeout-minutes' \
  github_files "sed -i '/^  attest:/,/^  publish:/{/timeout-minutes/d}' $release"
end_of_table
