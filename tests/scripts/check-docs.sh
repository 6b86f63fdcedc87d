#!/usr/bin/env bash
# Cases of scripts/check-docs.py, each on a copy of the tree with one file changed by sed:
#   bash tests/scripts/check-docs.sh
# A case names the fault that the check must print, or none when the check must pass. It
# reports each case as GoogleTest does, so that the test command counts them.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
(cd "$root" && git ls-files --cached --others --exclude-standard -z |
  xargs -0 cp --parents -t "$tree" 2>/dev/null)
git -C "$tree" init -q

# file | sed script (none: the tree as it is) | the fault that the check prints
cases=(
  "README.md||"
  "CONTRIBUTING.md|s#scripts/e2e.sh#scripts/e2e-tests.sh#|names scripts/e2e-tests.sh, which is not in the tree"
  "BENCHMARKS.md|s#\`soak.sh\`#\`soak-test.sh\`#|names soak-test.sh, which is no file of the tree"
  "README.md|s#(LICENSE)#(LICENCE)#|links to LICENCE, which is not in the tree"
  "README.md|s#“无法创建主窗口”#“无法创建窗口”#|does not quote “无法创建主窗口” (kWindowNotBuilt"
  "README.md|s#(0xC0000005)#(0x……)#|does not quote “安装程序异常退出(0x%08X),安装可能未完成!”"
  "README.md|s#(0xC0000005)#(0xC0000409)#|"
  "resources/version.h|s#MINOR 2\$#MINOR 3#|does not quote “Lexamber V1.3 By.Corvane” (kCaption"
  "tests/kit/README.txt|s#^<项目地址>\$#https://example.invalid/#|tests/kit/README.txt: has no <项目地址>"
)

bad=0
for case in "${cases[@]}"; do
  IFS='|' read -r file script fault <<<"$case"
  cp "$tree/$file" "$tree/$file.orig"
  [[ -z $script ]] || sed -i "$script" "$tree/$file"
  output=$(python3 "$tree/scripts/check-docs.py" 2>&1)
  status=$?
  if [[ -n $script ]] && cmp -s "$tree/$file" "$tree/$file.orig"; then
    verdict="the change found nothing to change in $file"
  elif [[ -z $fault ]]; then
    ((status == 0)) && verdict="" || verdict="failed: $output"
  elif ((status == 1)) && grep -qF -- "$fault" <<<"$output"; then
    verdict=""
  else
    verdict="status $status without \"$fault\": $output"
  fi
  mv "$tree/$file.orig" "$tree/$file"
  if [[ -z $verdict ]]; then
    echo "[       OK ] CheckDocs: $file: ${script:-as it is}"
  else
    ((++bad))
    echo "[  FAILED  ] CheckDocs: $file: $script: $verdict"
  fi
done
echo "[  PASSED  ] $((${#cases[@]} - bad)) tests."
((bad == 0)) || { echo "[  FAILED  ] $bad tests, listed below:"; exit 1; }
