#include "workflow/installer_workflow.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/game_installer.h"
#include "platform/platform.h"
#include "ui/main_window_texts.h"
#include "workflow/language_codes.h"
#include "workflow/messages.h"

namespace lexamber {
namespace {

// Windows ends a process that crashed or could not start with one of its own status codes,
// 0xC000xxxx: 0xC0000005 access violation, 0xC00000FD stack overflow, 0xC0000409 fail-fast,
// 0xC0000135 DLL not found, 0xC0000142 DLL initialisation failed. Every other code is the
// installer's own, and it may give a non-zero one after a good installation.
bool ended_by_a_crash_or_a_failed_start(std::uint32_t exit_code) {
  return (exit_code & 0xFFFF0000u) == 0xC0000000u;
}

std::string installer_ended_abnormally_text(std::uint32_t exit_code) {
  char text[sizeof messages::kInstallerEndedAbnormally + 4];  // "%08X" gives 8 digits for 4 bytes
  std::snprintf(text, sizeof text, messages::kInstallerEndedAbnormally, exit_code);
  return text;
}

}  // namespace

std::optional<bool> process_exists(Platform& platform, std::uint32_t process_id) {
  const std::optional<std::vector<std::uint32_t>> process_ids = platform.process_snapshot();
  if (!process_ids) return std::nullopt;
  return std::find(process_ids->begin(), process_ids->end(), process_id) != process_ids->end();
}

InstallerWorkflow::InstallerWorkflow(MainWindowControls& window, Platform& platform)
    : window_(window), platform_(platform) {}

// Runs while the window is still hidden, so its boxes stand alone on the screen and an
// end here means the window is never shown.
void InstallerWorkflow::on_created() {
  platform_.message_box(messages::kNotice, messages::kNoticeTitle);

  const std::string& run_directory = platform_.run_directory();
  if (!platform_.file_exists(game_installer::path_in(run_directory))) {
    platform_.message_box(messages::kNotInGameFolder, messages::kHintTitle);
    platform_.end_process(0);
    return;
  }

  window_.set_install_directory_text(run_directory + "\\");

  const std::vector<std::string> codes = find_language_codes(platform_);
  append_languages(codes);
  if (codes.empty()) {
    platform_.message_box(messages::kNoLanguageFound, messages::kErrorTitle);
    return;
  }
  window_.give_focus(Control::install);
}

// Every code is compared byte for byte as it goes in, so the last exact "zh_TW" wins and
// "zh_tw" is not the default. The codes are at hand: reading the list back would cost
// several window messages per item.
void InstallerWorkflow::append_languages(const std::vector<std::string>& codes) {
  int default_index = -1;
  for (const std::string& code : codes) {
    const int index = window_.append_item(code);
    if (index >= 0 && code == kDefaultLanguageCode) default_index = index;
  }
  if (default_index >= 0) window_.set_selected_index(default_index);
}

// A locked window's buttons are disabled, but a click can still arrive: Wine reports
// BM_CLICK on a disabled button, and any process may send WM_COMMAND. The installer is
// started at most once while the window is locked.
void InstallerWorkflow::on_install_clicked() {
  if (locked_) return;
  if (window_.selected_index() < 0) {
    platform_.message_box(messages::kChooseLanguage, messages::kErrorTitle);
    return;
  }
  set_locked(true);

  const std::string& run_directory = platform_.run_directory();
  const std::string language_code = window_.item_text(window_.selected_index());
  const LaunchResult launch = platform_.launch_process(
      game_installer::path_in(run_directory),
      game_installer::command_line(language_code, window_.install_directory_text()), run_directory);

  // A start that failed would leave the window locked, watching for no process at all:
  // say so and let the user choose again or leave.
  if (!launch.started) {
    platform_.message_box(messages::kInstallerNotStarted + std::to_string(launch.error),
                          messages::kErrorTitle);
    set_locked(false);
    return;
  }
  installer_pid_ = launch.process_id;
  window_.set_timer_period(kWatchPeriodMilliseconds);
}

void InstallerWorkflow::set_locked(bool locked) {
  locked_ = locked;
  window_.set_disabled(Control::install, locked);
  window_.set_disabled(Control::Exit, locked);
  window_.set_caption(Control::install,
                      locked ? messages::kInstallingCaption : window_texts::kInstall);
}

// The installer is known by its process identifier alone. A tick without a snapshot
// cannot tell that the installer has gone, so the next tick looks again. The timer stops
// before the box, so no second tick can run inside the box's own message loop. An exit
// code that cannot be read is no news of a failure: the installation counts as complete.
void InstallerWorkflow::on_timer_tick() {
  if (process_exists(platform_, installer_pid_).value_or(true)) return;
  window_.set_timer_period(0);
  const std::optional<std::uint32_t> exit_code = platform_.launched_process_exit_code();
  if (exit_code && ended_by_a_crash_or_a_failed_start(*exit_code)) {
    platform_.message_box(installer_ended_abnormally_text(*exit_code), messages::kErrorTitle);
  } else {
    platform_.message_box(messages::kInstallationComplete, messages::kCompleteTitle);
  }
  platform_.end_process(0);
}

}  // namespace lexamber
