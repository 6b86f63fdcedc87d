#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lexamber {

struct LaunchResult {
  bool started = false;
  std::uint32_t process_id = 0;  // valid when started
  std::uint32_t error = 0;       // the system's error code when not started
};

// What the workflow needs of the operating system. Every text is ANSI bytes; nothing here
// tells the user of a failure by itself.
class Platform {
 public:
  virtual ~Platform() = default;

  // The executable's directory without a trailing backslash; also the current directory.
  virtual const std::string& run_directory() const = 0;

  // True when any entry, file or directory, matches the path or pattern.
  virtual bool file_exists(const std::string& path) = 0;

  // One wildcard listing at a time. Each step gives the bare name of the next matching
  // entry that is not a directory, or nothing once the entries have run out; the search
  // is closed as soon as they do. Starting a listing closes one still open.
  virtual std::optional<std::string> first_listed(const std::string& pattern) = 0;
  virtual std::optional<std::string> next_listed() = 0;
  virtual void end_listing() = 0;

  // One OK button, no icon, no owner, modal for the whole thread; returns once confirmed.
  virtual void message_box(const std::string& text, const std::string& title) = 0;

  // Starts a program with default startup information, creation flags 0 and no inherited
  // handles. The new process's handle is held until the platform ends, so that its
  // identifier stays its own even after it has ended: Windows hands an identifier to another
  // process only once every handle to the old one is closed. Nothing waits on that handle.
  virtual LaunchResult launch_process(const std::string& application,
                                      const std::string& command_line,
                                      const std::string& working_directory) = 0;

  // The exit code of the process that launch_process last started, read from the handle held
  // with GetExitCodeProcess: STILL_ACTIVE (259) while it runs. Nothing when no process has
  // been started or the code cannot be read.
  virtual std::optional<std::uint32_t> launched_process_exit_code() = 0;

  // The identifiers of every process that exists now; nothing when no snapshot can be taken
  // or read, which says nothing about whether a process exists.
  virtual std::optional<std::vector<std::uint32_t>> process_snapshot() = 0;

  // Ends the process with the exit code given. Does not return on Windows.
  virtual void end_process(int exit_code) = 0;
};

}  // namespace lexamber
