// Measures the real tool under Wine, one part per mode; scripts/bench.sh runs every mode and
// makes the table. Each mode prints its figures as key=value lines on standard output.
//
//   lexamber_bench startup [runs]  start-up to the notice, beside the baseline and the
//                                  window floor
//   lexamber_bench scale [runs]    notice confirmed to main window, by number of language files
//   lexamber_bench idle <folder>   watches a live stand-in installer until <folder>\stop exists
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "ui/main_window_description.h"

namespace lexamber::bench {
namespace {

// Wine reports a process ended before it has finished tearing it down: the next start
// waits for that, so that it is not measured.
constexpr DWORD kSettleMilliseconds = 300;

void print(const char* key, double value) { std::printf("%s=%.3f\n", key, value); }

// Seconds from CreateProcessA until a box of the program is visible; then its boxes are
// confirmed until it ends. Nothing when it did not show its box or end with 0.
std::optional<double> time_to_notice(const std::string& program, const std::string& folder,
                                     int boxes) {
  const double start = seconds_now();
  const e2e::ToolProcess process(program, folder);
  if (!e2e::wait_until([&] { return visible_window(process, kMessageBoxClass) != nullptr; }, 20000,
                       1))
    return std::nullopt;
  const double elapsed = seconds_now() - start;
  const std::optional<DWORD> exit_code = confirm_boxes_and_wait(process, boxes);
  Sleep(kSettleMilliseconds);
  if (exit_code != 0u) return std::nullopt;
  return elapsed;
}

// The tool, the baseline and the window floor in turn, from the same folder outside any
// game folder, so that the tool shows its hint after the notice and ends. Each round starts
// with the next program after the one that started the round before.
int measure_startup(int runs) {
  const RunFolder folder("lexamber-bench-start");
  struct Program {
    std::string path;
    int boxes;
    std::vector<double> times;
  };
  Program programs[] = {
      {folder.tool_path(), 2, {}},
      {folder.copy_in("bench\\lexamber_baseline.exe", "Baseline.exe"), 1, {}},
      {folder.copy_in("bench\\lexamber_window_floor.exe", "WindowFloor.exe"), 1, {}},
  };
  constexpr int kPrograms = static_cast<int>(std::size(programs));
  std::vector<double> baseline_ratios;
  std::vector<double> floor_ratios;
  for (int run = -1; run < runs; ++run) {
    double seconds[kPrograms] = {};
    for (int step = 0; step < kPrograms; ++step) {
      const int index = (run + 1 + step) % kPrograms;
      const std::optional<double> time =
          time_to_notice(programs[index].path, folder.path(), programs[index].boxes);
      if (!time) {
        std::fprintf(stderr, "start-up run %d of %s failed\n", run, programs[index].path.c_str());
        return 1;
      }
      seconds[index] = *time;
    }
    if (run < 0) continue;  // the warm-up
    for (int index = 0; index < kPrograms; ++index) {
      programs[index].times.push_back(seconds[index] * 1000);
    }
    baseline_ratios.push_back(seconds[0] / seconds[1]);
    floor_ratios.push_back(seconds[0] / seconds[2]);
  }
  std::printf("startup_runs=%d\n", runs);
  print("startup_tool_ms", median(programs[0].times));
  print("startup_baseline_ms", median(programs[1].times));
  print("startup_window_floor_ms", median(programs[2].times));
  print("startup_ratio", median(baseline_ratios));
  print("startup_window_floor_ratio", median(floor_ratios));
  return 0;
}

// Seconds from the click on the notice's OK until the main window is visible; then the
// window is closed. Nothing when a step did not come or the tool did not end with 0.
std::optional<double> time_to_main_window(const RunFolder& game) {
  const e2e::ToolProcess tool(game.tool_path(), game.path());
  const std::optional<e2e::MessageBoxInfo> notice = tool.wait_for_message_box();
  if (!notice) return std::nullopt;
  const HWND ok = GetDlgItem(notice->window, IDOK);
  HWND main_window = nullptr;
  const double start = seconds_now();
  SendMessageTimeoutA(ok, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, e2e::kWaitMilliseconds, nullptr);
  if (!e2e::wait_until(
          [&] { return (main_window = visible_window(tool, kMainWindowClass)) != nullptr; }, 60000,
          1))
    return std::nullopt;
  const double elapsed = seconds_now() - start;
  PostMessageA(main_window, WM_CLOSE, 0, 0);
  const std::optional<DWORD> exit_code = tool.wait_for_exit();
  Sleep(kSettleMilliseconds);
  if (exit_code != 0u) return std::nullopt;
  return elapsed;
}

// One game folder per size; the first run of each is a warm-up.
int measure_scale(int runs) {
  for (int files : {100, 1000, 10000}) {
    const RunFolder game("lexamber-bench-scale");
    game.add_installer();
    game.add_language_files(files);
    std::vector<double> times;
    for (int run = -1; run < runs; ++run) {
      const std::optional<double> time = time_to_main_window(game);
      if (!time) {
        std::fprintf(stderr, "scale run %d with %d files failed\n", run, files);
        return 1;
      }
      if (run >= 0) times.push_back(*time * 1000);
    }
    const std::string key = "scale_" + std::to_string(files) + "_ms";
    print(key.c_str(), median(times));
  }
  std::printf("scale_runs=%d\n", runs);
  return 0;
}

int failed(const char* what) {
  std::fprintf(stderr, "lexamber_bench: %s\n", what);
  return 1;
}

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Starts an installation with a stand-in that keeps running, says so by writing
// <signals>\watching (the tool's folder), and lets the installation end once
// <signals>\stop exists. The caller measures the tool's CPU time in between.
int watch_idle(const std::string& signals) {
  const RunFolder game("lexamber-bench-idle");
  game.add_installer();
  game.make_file("GDFBinary_en_US.dll");
  game.make_file("GDFBinary_zh_TW.dll");
  const e2e::ToolProcess tool(game.tool_path(), game.path());
  const std::optional<e2e::MessageBoxInfo> notice = tool.wait_for_message_box();
  if (!notice || !tool.confirm(*notice)) return failed("no notice");
  const HWND window = tool.wait_for_main_window();
  if (!window) return failed("no main window");
  e2e::click(window, e2e::control(window, Control::install));
  if (!e2e::wait_until([&] { return game.installer_starts() == 1; })) {
    return failed("the installer did not start");
  }

  const HANDLE watching = CreateFileA((signals + "\\watching").c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(watching, game.path().data(), static_cast<DWORD>(game.path().size()), &written,
            nullptr);
  CloseHandle(watching);

  const bool stopped = e2e::wait_until([&] { return exists(signals + "\\stop"); }, 600000);
  // The tool still watches: install locked and no completion box yet.
  const bool still_installing = !IsWindowEnabled(e2e::control(window, Control::install)) &&
                                !visible_window(tool, kMessageBoxClass);
  game.make_file("__Installer\\release");
  const std::optional<e2e::MessageBoxInfo> complete = tool.wait_for_message_box(15000);
  const bool confirmed = complete && tool.confirm(*complete);
  const std::optional<DWORD> exit_code = tool.wait_for_exit();
  std::printf("idle_still_installing=%d\n", still_installing ? 1 : 0);
  std::printf("idle_exit_code=%ld\n", exit_code ? static_cast<long>(*exit_code) : -1L);
  return stopped && still_installing && confirmed && exit_code == 0u ? 0 : 1;
}

}  // namespace
}  // namespace lexamber::bench

int main(int argc, char** argv) {
  using namespace lexamber::bench;
  const std::string mode = argc > 1 ? argv[1] : "";
  const int runs = argc > 2 ? std::atoi(argv[2]) : 0;
  try {
    if (mode == "startup") return measure_startup(runs > 0 ? runs : 30);
    if (mode == "scale") return measure_scale(runs > 0 ? runs : 5);
    if (mode == "idle" && argc > 2) return watch_idle(argv[2]);
  } catch (const std::exception& fault) {
    return failed(fault.what());
  }
  std::fprintf(stderr, "usage: lexamber_bench startup [runs] | scale [runs] | idle <folder>\n");
  return 2;
}
