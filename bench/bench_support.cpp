#include "bench/bench_support.h"

#include <algorithm>
#include <stdexcept>

namespace lexamber::bench {
namespace {

std::string folder_of(const std::string& path) { return path.substr(0, path.rfind('\\')); }

// This program lies in the build's bench folder.
std::string build_root() {
  char path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  return folder_of(folder_of(std::string(path, length)));
}

void copy_file(const std::string& from, const std::string& to) {
  if (!CopyFileA(from.c_str(), to.c_str(), FALSE))
    throw std::runtime_error("cannot copy " + from + " to " + to);
}

}  // namespace

std::string built_program(const std::string& relative_path) {
  return build_root() + "\\" + relative_path;
}

RunFolder::RunFolder(const std::string& name_part) : TempFolder(name_part) {
  copy_in("Lexamber.exe", "Lexamber.exe");
}

std::string RunFolder::copy_in(const std::string& relative_path, const std::string& name) const {
  const std::string target = path() + "\\" + name;
  copy_file(built_program(relative_path), target);
  return target;
}

void RunFolder::add_installer() const {
  make_folder("__Installer");
  copy_in("tests\\e2e\\Touchup.exe", "__Installer\\Touchup.exe");
}

void RunFolder::add_language_files(int count) const {
  for (int number = 0; number < count; ++number) {
    make_file("GDFBinary_" + std::to_string(number) + ".dll");
  }
}

// The stand-in appends one "command_line=" line to its log at each start.
int RunFolder::installer_starts() const {
  const std::string content = e2e::read_file(path() + "\\__Installer\\installer_log.txt");
  int starts = 0;
  for (std::size_t at = content.find("command_line="); at != std::string::npos;
       at = content.find("command_line=", at + 1)) {
    ++starts;
  }
  return starts;
}

double seconds_now() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Asks for the windows of the class only: the polls must cost the system little, as the
// program measured shares it with them.
HWND visible_window(const e2e::ToolProcess& process, const char* window_class) {
  for (HWND window = FindWindowExA(nullptr, nullptr, window_class, nullptr); window;
       window = FindWindowExA(nullptr, window, window_class, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == process.id() && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

std::optional<DWORD> confirm_boxes_and_wait(const e2e::ToolProcess& process, int boxes) {
  for (int box = 0; box < boxes; ++box) {
    const std::optional<e2e::MessageBoxInfo> shown = process.wait_for_message_box();
    if (!shown || !process.confirm(*shown)) return std::nullopt;
  }
  return process.wait_for_exit();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace lexamber::bench
