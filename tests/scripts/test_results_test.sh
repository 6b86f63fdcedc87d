#!/usr/bin/env bash
# The test command's last line, from the tally of scripts/test-results.sh: each case runs
# the steps of a small test command in a fresh shell and compares the line it ends on and
# its exit status.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Stand-ins for a GoogleTest runner: one that passes 4, one that passes 3 and fails 2, one
# that fails before it counts anything; and the log of a kit run in which a test skipped.
printf '#!/bin/sh\necho "[  PASSED  ] 4 tests."\n' >"$work/passing-runner"
printf '#!/bin/sh\necho "[  PASSED  ] 3 tests."\necho "[  FAILED  ] 2 tests, listed below:"\nexit 1\n' >"$work/failing-runner"
printf '#!/bin/sh\necho "cannot start"\nexit 1\n' >"$work/uncounted-runner"
chmod +x "$work"/*-runner
printf '[  SKIPPED ] Kit.MustRun (0 ms)\n7 passed, 0 failed\n' >"$work/skipped-kit.log"
printf '[       OK ] Kit.MustRun (0 ms)\n6 passed, 1 failed\n' >"$work/failing-kit.log"

# name | the steps | the last line expected | the exit status expected
cases=(
  "nothing wrong|run_gtest unit $work/passing-runner; check lint true|lexamber: 4 passed, 0 failed|0"
  "a lint step that failed with no failed test case|run_gtest unit $work/passing-runner; check lint false|lexamber: 4 passed, 1 failed|1"
  "a runner with 2 failed tests already counted|run_gtest unit $work/failing-runner|lexamber: 3 passed, 2 failed|1"
  "a runner without counts and a must-run test that skipped|run_gtest unit $work/uncounted-runner; add_runner_summary kit $work/skipped-kit.log; require_passed kit $work/skipped-kit.log Kit.MustRun|lexamber: 7 passed, 2 failed|1"
  "a kit run with a failed test already counted|add_runner_summary kit $work/failing-kit.log; require_passed kit $work/failing-kit.log Kit.MustRun|lexamber: 6 passed, 1 failed|1"
  "a kit run without its summary line|add_runner_summary kit $work/passing-runner|lexamber: 0 passed, 1 failed|1"
)

bad=()
for case in "${cases[@]}"; do
  IFS='|' read -r name steps expected_line expected_status <<<"$case"
  output=$(bash -c "source '$root/scripts/test-results.sh'; $steps >/dev/null; summary_line")
  status=$?
  line=$(tail -n1 <<<"$output")
  if [[ $line == "$expected_line" && $status == "$expected_status" ]]; then
    echo "[       OK ] SummaryLine: $name"
  else
    echo "[  FAILED  ] SummaryLine: $name: got \"$line\" (status $status)," \
      "expected \"$expected_line\" (status $expected_status)"
    bad+=("$name")
  fi
done
echo "[  PASSED  ] $((${#cases[@]} - ${#bad[@]})) tests."
((${#bad[@]} == 0)) || { echo "[  FAILED  ] ${#bad[@]} tests, listed below:"; exit 1; }
