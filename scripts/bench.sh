#!/usr/bin/env bash
# Builds the Windows side and measures the real tool under Wine in a private Xvfb, with a
# Wine prefix of its own: start-up beside a baseline program that only shows the same
# notice and a window floor that builds the same window and shows the notice, the time from the notice to the main window by number of language files, the
# CPU time the tool uses while it watches a running installer, and the executable's size
# and imports. Prints one Markdown table and writes it to build/bench/table.md.
#
# LEXAMBER_BENCH_RUNS (30) start-up pairs, LEXAMBER_BENCH_SCALE_RUNS (5) runs per size and
# LEXAMBER_BENCH_IDLE_SECONDS (60, at most 100: the stand-in installer gives up after two
# minutes) set how long it measures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

startup_runs=${LEXAMBER_BENCH_RUNS:-30}
scale_runs=${LEXAMBER_BENCH_SCALE_RUNS:-5}
idle_seconds=${LEXAMBER_BENCH_IDLE_SECONDS:-60}
if ((idle_seconds < 1 || idle_seconds > 100)); then
  echo "bench: LEXAMBER_BENCH_IDLE_SECONDS must lie between 1 and 100" >&2
  exit 2
fi
out=build/bench
bench_dir=build/win32/bench
mkdir -p "$out"

LEXAMBER_SKIP_NATIVE=1 bash scripts/build.sh >/dev/null

source scripts/wine-env.sh
export WINEPREFIX="$root/build/wineprefix-bench"
start_private_display
prepare_prefix

# key=value lines from every part, read back with figure.
figures="$out/figures.txt"
: >"$figures"
figure() { sed -n "s/^$1=//p" "$figures" | tail -n1; }
calc() { awk "BEGIN { printf \"%.${2:-1}f\", $1 }"; }
verdict() { awk "BEGIN { print ($1) ? \"yes\" : \"**no**\" }"; }

run_bench() {
  (cd "$bench_dir" && timeout 1800 wine ./lexamber_bench.exe "$@") | sed -u 's/\r$//' | tee -a "$figures"
}

echo "bench: start-up, $startup_runs runs of each program" >&2
run_bench startup "$startup_runs" >/dev/null
echo "bench: notice to main window, $scale_runs runs per size" >&2
run_bench scale "$scale_runs" >/dev/null

# The idle cost is read from Linux: under Wine, GetProcessTimes on another process answers
# with the caller's own times.
echo "bench: CPU time while watching an installer for $idle_seconds s" >&2
signals="$out/idle"
rm -rf "$signals"
mkdir -p "$signals"
windows_signals="Z:$(realpath "$signals" | tr '/' '\\')"
run_bench idle "$windows_signals" >/dev/null &
idle_job=$!
for _ in $(seq 600); do
  [[ -s $signals/watching ]] && break
  sleep 0.1
done
tool_pid=""
if [[ -s $signals/watching ]]; then
  folder_name=$(tr '\\' '\n' <"$signals/watching" | tail -n1)
  for pid in $(pgrep -f -- "$folder_name.Lexamber\.exe" || true); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      tool_pid=$pid
    fi
  done
fi
# utime and stime, the 14th and 15th fields of stat, in clock ticks; the name in parentheses
# is cut off first. schedstat gives the time on the CPU in nanoseconds, thread by thread.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
cpu_nanoseconds() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d", sum }'; }
idle_ms=""
idle_precise_ms=""
if [[ -n $tool_pid ]]; then
  before=$(cpu_ticks "$tool_pid")
  before_ns=$(cpu_nanoseconds "$tool_pid")
  sleep "$idle_seconds"
  after=$(cpu_ticks "$tool_pid")
  after_ns=$(cpu_nanoseconds "$tool_pid")
  idle_ms=$(calc "($after - $before) * 1000 / $(getconf CLK_TCK)" 0)
  idle_precise_ms=$(calc "($after_ns - $before_ns) / 1000000")
else
  echo "bench: the tool watching the installer was not found" >&2
fi
touch "$signals/stop"
wait "$idle_job" || { echo "bench: the idle run did not end as it should" >&2; idle_ms=""; }

size_of() { stat -c %s "$1"; }
imports_of() {
  i686-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'a-z' 'A-Z' | sort | paste -sd ' '
}
tool_exe=build/win32/Lexamber.exe
baseline_exe=$bench_dir/lexamber_baseline.exe

tool_ms=$(calc "$(figure startup_tool_ms)")
baseline_ms=$(calc "$(figure startup_baseline_ms)")
ratio=$(figure startup_ratio)
floor_ms=$(calc "$(figure startup_window_floor_ms)")
floor_ratio=$(figure startup_window_floor_ratio)
s100=$(figure scale_100_ms)
s1000=$(figure scale_1000_ms)
s10000=$(figure scale_10000_ms)
slope_high=$(calc "($s10000 - $s1000) * 1000 / 9000")
slope_low=$(calc "($s1000 - $s100) * 1000 / 900")
growth=$(calc "$s10000 / $s1000")
tool_kib=$(calc "$(size_of "$tool_exe") / 1024")
baseline_kib=$(calc "$(size_of "$baseline_exe") / 1024")

table="$out/table.md"
{
  echo "| measure | Lexamber | baseline | result | goal | met |"
  echo "| --- | --- | --- | --- | --- | --- |"
  echo "| start-up to the visible notice, median of $startup_runs runs (ms) | $tool_ms | $baseline_ms" \
    "| ratio $(calc "$ratio" 2) (median of the pairs) | ≤ 1.25 | $(verdict "$ratio <= 1.25") |"
  echo "| start-up to the visible notice against the window floor, same runs (ms) | $tool_ms | $floor_ms" \
    "| ratio $(calc "$floor_ratio" 2) (median of the pairs) | ≤ 1.15 | $(verdict "$floor_ratio <= 1.15") |"
  echo "| notice confirmed to main window, 100 files, median of $scale_runs runs (ms) | $(calc "$s100") | | | | |"
  echo "| notice confirmed to main window, 1,000 files (ms) | $(calc "$s1000") | | | | |"
  echo "| notice confirmed to main window, 10,000 files (ms) | $(calc "$s10000") | | | | |"
  echo "| per file from 1,000 to 10,000 files (µs) | $slope_high | | from 100 to 1,000: $slope_low µs" \
    "| ≤ 20 | $(verdict "$slope_high <= 20") |"
  echo "| growth from 1,000 to 10,000 files | $growth × | | linear with a fixed part stays below 10 ×," \
    "quadratic nears 100 × | no worse than linear: ≤ 10 × | $(verdict "$growth <= 10") |"
  if [[ -n $idle_ms ]]; then
    echo "| CPU time of the tool while it watches a live installer for $idle_seconds s (ms)" \
      "| $idle_ms | | $idle_precise_ms by schedstat | ≤ 40 per 60 s | $(verdict "$idle_ms * 60 / $idle_seconds <= 40") |"
  else
    echo "| CPU time of the tool while it watches a live installer for $idle_seconds s (ms)" \
      "| failed | | | ≤ 40 per 60 s | **no** |"
  fi
  echo "| executable size (KiB) | $tool_kib | $baseline_kib | | ≤ 320 | $(verdict "$tool_kib <= 320") |"
  echo "| imported DLLs | $(imports_of "$tool_exe") | $(imports_of "$baseline_exe") | | | |"
} >"$table"
cat "$table"
