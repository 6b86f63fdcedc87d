// Starts and ends the real tool many times in a row under Wine, mixing the ways it ends,
// and counts the runs that ended with exit code 0 within their time limit.
//
//   lexamber_soak [runs]   200 runs when not given
#include <windows.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "bench/bench_support.h"
#include "tests/e2e/expected_texts.h"
#include "ui/main_window_description.h"
#include "workflow/messages.h"

namespace lexamber::bench {
namespace {

enum class Ending { outside_game_folder, exit_button, escape_key, close_box, full_run };

struct EndingKind {
  Ending ending;
  const char* name;
  double limit_seconds;  // from the start of the tool to its end
};

// In the order the runs take them: every fifth run is a whole installation, which waits
// for the first tick of the completion watch.
constexpr std::array<EndingKind, 5> kEndings = {{
    {Ending::outside_game_folder, "outside a game folder", 15},
    {Ending::exit_button, "Exit button", 15},
    {Ending::escape_key, "Esc", 15},
    {Ending::close_box, "close box", 15},
    {Ending::full_run, "whole installation", 25},
}};

// A short pause after each end: Wine reports a process ended before it has torn it down.
constexpr DWORD kSettleMilliseconds = 300;

struct Folders {
  RunFolder outside{"lexamber-soak-outside"};
  RunFolder game{"lexamber-soak-game"};
};

bool has_title(const std::optional<e2e::MessageBoxInfo>& box, const char* title) {
  return box && box->title == e2e::as_shown(title);
}

// One run to its end; an empty text when it went as it should, else what went wrong.
std::string run_once(const Folders& folders, Ending ending) {
  const RunFolder& folder = ending == Ending::outside_game_folder ? folders.outside : folders.game;
  const e2e::ToolProcess tool(folder.tool_path(), folder.path());
  const std::optional<e2e::MessageBoxInfo> notice = tool.wait_for_message_box();
  if (!has_title(notice, messages::kNoticeTitle)) return "no notice";
  if (!tool.confirm(*notice)) return "the notice stayed";

  if (ending == Ending::outside_game_folder) {
    const std::optional<e2e::MessageBoxInfo> hint = tool.wait_for_message_box();
    if (!has_title(hint, messages::kHintTitle)) return "no hint";
    if (!tool.confirm(*hint)) return "the hint stayed";
  } else {
    const HWND window = tool.wait_for_main_window();
    if (!window) return "no main window";
    switch (ending) {
      case Ending::exit_button:
        e2e::click(window, e2e::control(window, Control::Exit));
        break;
      case Ending::escape_key:
        e2e::press(window, {VK_ESCAPE});
        break;
      case Ending::close_box:
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
      default: {
        const int starts = folder.installer_starts();
        e2e::click(window, e2e::control(window, Control::install));
        if (!e2e::wait_until([&] { return folder.installer_starts() == starts + 1; }))
          return "the installer did not start";
        const std::optional<e2e::MessageBoxInfo> complete = tool.wait_for_message_box(15000);
        if (!has_title(complete, messages::kCompleteTitle)) return "no completion box";
        if (!tool.confirm(*complete)) return "the completion box stayed";
        break;
      }
    }
  }
  const std::optional<DWORD> exit_code = tool.wait_for_exit();
  if (!exit_code) return "did not end";
  if (*exit_code != 0) return "exit code " + std::to_string(*exit_code);
  return {};
}

struct Tally {
  int good = 0;
  int runs = 0;
  double slowest = 0;
};

int soak(int runs) {
  Folders folders;
  folders.game.add_installer();
  folders.game.make_file("GDFBinary_en_US.dll");
  folders.game.make_file("GDFBinary_zh_TW.dll");
  // The stand-in ends at once: the completion box comes with the watch's first tick.
  folders.game.make_file("__Installer\\release");

  std::array<Tally, kEndings.size()> tallies{};
  int good = 0;
  const double soak_start = seconds_now();
  for (int run = 0; run < runs; ++run) {
    const std::size_t kind = static_cast<std::size_t>(run) % kEndings.size();
    const double start = seconds_now();
    std::string problem;
    try {
      problem = run_once(folders, kEndings[kind].ending);
    } catch (const std::exception& fault) {
      problem = fault.what();
    }
    const double seconds = seconds_now() - start;
    if (problem.empty() && seconds > kEndings[kind].limit_seconds) problem = "over its time limit";
    Sleep(kSettleMilliseconds);

    Tally& tally = tallies[kind];
    ++tally.runs;
    if (seconds > tally.slowest) tally.slowest = seconds;
    if (problem.empty()) {
      ++tally.good;
      ++good;
    } else {
      std::printf("run %d (%s): %s after %.2f s\n", run + 1, kEndings[kind].name, problem.c_str(),
                  seconds);
    }
    if ((run + 1) % 20 == 0) {
      std::printf("%d runs, %d good, %.0f s\n", run + 1, good, seconds_now() - soak_start);
    }
    std::fflush(stdout);
  }

  for (std::size_t kind = 0; kind < kEndings.size(); ++kind) {
    std::printf("%-22s %3d of %3d good, slowest %.2f s (limit %.0f s)\n", kEndings[kind].name,
                tallies[kind].good, tallies[kind].runs, tallies[kind].slowest,
                kEndings[kind].limit_seconds);
  }
  std::printf("soak: %d of %d runs ended with exit code 0 within their time limit (%.0f s)\n", good,
              runs, seconds_now() - soak_start);
  return good == runs ? 0 : 1;
}

}  // namespace
}  // namespace lexamber::bench

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
  try {
    return lexamber::bench::soak(runs > 0 ? runs : 200);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "lexamber_soak: %s\n", fault.what());
    return 1;
  }
}
