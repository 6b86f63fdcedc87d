#include "platform/win32_platform.h"

#include <tlhelp32.h>

#include "platform/run_directory.h"

namespace lexamber {

std::string module_path() {
  return read_whole_path([](char* buffer, std::uint32_t size) {
    return static_cast<std::uint32_t>(GetModuleFileNameA(nullptr, buffer, size));
  });
}

void fail_fatally(const char* text, const char* title) {
  MessageBoxA(nullptr, text, title, MB_OK | MB_TASKMODAL);
  ExitProcess(static_cast<UINT>(-1));
}

namespace {

// GetModuleFileNameA answers in the ANSI code page, and only the system knows its lead
// bytes: code page 1252 has none, 932 leaves out the single-byte katakana.
bool ansi_lead_byte(unsigned char byte) { return IsDBCSLeadByteEx(CP_ACP, byte) != FALSE; }

}  // namespace

Win32Platform::Win32Platform() : Win32Platform(directory_of(module_path(), ansi_lead_byte)) {}

Win32Platform::Win32Platform(std::string run_directory) : run_directory_(std::move(run_directory)) {
  SetCurrentDirectoryA(run_directory_.c_str());
}

Win32Platform::~Win32Platform() {
  end_listing();
  if (launched_process_) CloseHandle(launched_process_);
}

bool Win32Platform::file_exists(const std::string& path) {
  WIN32_FIND_DATAA entry;
  const HANDLE search = FindFirstFileA(path.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

std::optional<std::string> Win32Platform::first_listed(const std::string& pattern) {
  end_listing();
  WIN32_FIND_DATAA entry;
  listing_ = FindFirstFileA(pattern.c_str(), &entry);
  if (listing_ == INVALID_HANDLE_VALUE) return std::nullopt;
  return skip_directories(entry);
}

std::optional<std::string> Win32Platform::next_listed() {
  if (listing_ == INVALID_HANDLE_VALUE) return std::nullopt;
  WIN32_FIND_DATAA entry;
  if (!FindNextFileA(listing_, &entry)) {
    end_listing();
    return std::nullopt;
  }
  return skip_directories(entry);
}

// Hidden, system and read-only files count like any other; only directories are passed.
std::optional<std::string> Win32Platform::skip_directories(WIN32_FIND_DATAA& entry) {
  while (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    if (!FindNextFileA(listing_, &entry)) {
      end_listing();
      return std::nullopt;
    }
  }
  return std::string(entry.cFileName);
}

void Win32Platform::end_listing() {
  if (listing_ == INVALID_HANDLE_VALUE) return;
  FindClose(listing_);
  listing_ = INVALID_HANDLE_VALUE;
}

void Win32Platform::message_box(const std::string& text, const std::string& title) {
  MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | MB_TASKMODAL);
}

LaunchResult Win32Platform::launch_process(const std::string& application,
                                           const std::string& command_line,
                                           const std::string& working_directory) {
  STARTUPINFOA startup_info{};
  startup_info.cb = sizeof startup_info;
  PROCESS_INFORMATION process{};
  // CreateProcessA may write into the command line, so it gets a copy of its own.
  std::string writable_command_line = command_line;
  if (!CreateProcessA(application.c_str(), writable_command_line.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, working_directory.c_str(), &startup_info, &process)) {
    return {false, 0, GetLastError()};
  }
  CloseHandle(process.hThread);
  // An ended process whose handle is still open leaves the Tool Help snapshot but keeps its
  // identifier, so a later process cannot take the identifier that the watch looks for.
  if (launched_process_) CloseHandle(launched_process_);
  launched_process_ = process.hProcess;
  return {true, process.dwProcessId, 0};
}

std::optional<std::uint32_t> Win32Platform::launched_process_exit_code() {
  DWORD exit_code = 0;
  if (!launched_process_ || !GetExitCodeProcess(launched_process_, &exit_code)) return std::nullopt;
  return exit_code;
}

// The tool's own process is always listed, so a snapshot without a first entry was not read.
std::optional<std::vector<std::uint32_t>> Win32Platform::process_snapshot() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  if (!Process32First(snapshot, &entry)) {
    CloseHandle(snapshot);
    return std::nullopt;
  }
  std::vector<std::uint32_t> process_ids;
  do {
    process_ids.push_back(entry.th32ProcessID);
  } while (Process32Next(snapshot, &entry));
  CloseHandle(snapshot);
  return process_ids;
}

void Win32Platform::end_process(int exit_code) { ExitProcess(static_cast<UINT>(exit_code)); }

}  // namespace lexamber
