#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace lexamber {

// The platform operations over the ANSI Win32 API.
class Win32Platform final : public Platform {
 public:
  // Takes the run directory from the executable's path and makes it the current directory.
  Win32Platform();
  // Runs in the directory given, as if the executable lay there.
  explicit Win32Platform(std::string run_directory);
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  const std::string& run_directory() const override { return run_directory_; }
  bool file_exists(const std::string& path) override;
  std::optional<std::string> first_listed(const std::string& pattern) override;
  std::optional<std::string> next_listed() override;
  void end_listing() override;
  void message_box(const std::string& text, const std::string& title) override;
  LaunchResult launch_process(const std::string& application, const std::string& command_line,
                              const std::string& working_directory) override;
  std::optional<std::uint32_t> launched_process_exit_code() override;
  std::optional<std::vector<std::uint32_t>> process_snapshot() override;
  [[noreturn]] void end_process(int exit_code) override;

 private:
  std::optional<std::string> skip_directories(WIN32_FIND_DATAA& entry);

  std::string run_directory_;
  HANDLE listing_ = INVALID_HANDLE_VALUE;
  HANDLE launched_process_ = nullptr;  // the process last started, held until the end
};

// The full path of the running executable, however long it is.
std::string module_path();

// The box of every fatal fault, then the end of the process with exit code -1.
[[noreturn]] void fail_fatally(const char* text, const char* title);

}  // namespace lexamber
