#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/main_window_port.h"

namespace lexamber {

class Platform;

// How often the completion watch looks for the installer's process.
inline constexpr int kWatchPeriodMilliseconds = 5000;

// Whether a process snapshot taken now holds a process with this identifier; nothing when
// no snapshot can be taken.
std::optional<bool> process_exists(Platform& platform, std::uint32_t process_id);

// The tool's own logic, run from the main window's events: the start-up sequence when
// the window has been built, the install launch on a click of install, and the
// completion watch on each tick of the timer.
class InstallerWorkflow : public MainWindowEvents {
 public:
  InstallerWorkflow(MainWindowControls& window, Platform& platform);

  void on_created() override;
  void on_install_clicked() override;
  void on_timer_tick() override;

  // The process identifier of the installer started, 0 until then.
  std::uint32_t installer_pid() const { return installer_pid_; }

 private:
  // Appends one item per code and selects the default language's.
  void append_languages(const std::vector<std::string>& codes);
  void set_locked(bool locked);

  MainWindowControls& window_;
  Platform& platform_;
  std::uint32_t installer_pid_ = 0;
  bool locked_ = false;  // from a click that passed the check until a failed start
};

}  // namespace lexamber
