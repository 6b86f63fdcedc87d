#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/tool_driver.h"
#include "tests/win32/temp_folder.h"

// What the benchmark and the soak share: the built programs, folders laid out for a run,
// and waits finer than the driver's.
namespace lexamber::bench {

inline constexpr char kMainWindowClass[] = "LexamberMainWindow";
inline constexpr char kMessageBoxClass[] = "#32770";

// The full path of a program of this build, given relative to the build's root, the
// folder that holds Lexamber.exe.
std::string built_program(const std::string& relative_path);

// A fresh folder under the temporary folder holding a copy of the tool; the name part
// lets a process list tell it apart.
class RunFolder : public testing::TempFolder {
 public:
  explicit RunFolder(const std::string& name_part);
  std::string tool_path() const { return path() + "\\Lexamber.exe"; }
  // Copies a built program into the folder under the name given; gives its path.
  std::string copy_in(const std::string& relative_path, const std::string& name) const;
  // The stand-in installer at __Installer\Touchup.exe.
  void add_installer() const;
  // Empty GDFBinary_<n>.dll files for n from 0 to count - 1.
  void add_language_files(int count) const;
  // How often the stand-in installer has started in this folder.
  int installer_starts() const;
};

// Seconds from an arbitrary start, on the performance counter.
double seconds_now();

// A visible top-level window of the process with this class, or nullptr.
HWND visible_window(const e2e::ToolProcess& process, const char* window_class);

// Confirms as many message boxes as given, one after the other, then waits for the
// process to end. The exit code, or nothing when a box or the end did not come in time.
std::optional<DWORD> confirm_boxes_and_wait(const e2e::ToolProcess& process, int boxes);

// The middle value; the mean of the two middle ones for an even count; 0 when empty.
double median(std::vector<double> values);

}  // namespace lexamber::bench
