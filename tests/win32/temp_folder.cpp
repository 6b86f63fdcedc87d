#include "tests/win32/temp_folder.h"

#include <tlhelp32.h>

#include <atomic>
#include <stdexcept>

namespace lexamber::testing {
namespace {

std::string parent_of(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The temporary folder may be given in its short 8.3 form; a process's image name is long.
std::string long_path(const std::string& path) {
  std::string full(GetLongPathNameA(path.c_str(), nullptr, 0), '\0');
  full.resize(GetLongPathNameA(path.c_str(), full.data(), static_cast<DWORD>(full.size())));
  return full.empty() ? path : full;
}

bool starts_with_ignoring_case(const std::string& text, const std::string& start) {
  return text.size() >= start.size() &&
         CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.data(),
                        static_cast<int>(start.size()), start.data(),
                        static_cast<int>(start.size())) == CSTR_EQUAL;
}

std::string image_path(HANDLE process) {
  char path[MAX_PATH * 4];
  DWORD length = sizeof path;
  return QueryFullProcessImageNameA(process, 0, path, &length)
             ? long_path(std::string(path, length))
             : std::string();
}

void end_programs_started_from(const std::string& folder) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                    entry.th32ProcessID);
    if (!process) continue;
    if (starts_with_ignoring_case(image_path(process), folder + "\\")) {
      TerminateProcess(process, 99);
      WaitForSingleObject(process, 10000);
    }
    CloseHandle(process);
  }
  CloseHandle(snapshot);
}

}  // namespace

TempFolder::TempFolder(const std::string& name_part) {
  static std::atomic<int> counter{0};
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  path_ = std::string(temp) + name_part + "-" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(GetTickCount()) + "-" + std::to_string(counter++);
  if (!CreateDirectoryA(path_.c_str(), nullptr)) throw std::runtime_error("cannot create " + path_);
  path_ = long_path(path_);
}

// A test that failed half-way may leave a program running from the folder, the tool or the
// stand-in installer, and Windows deletes no running program's file. Such a program ends
// first; a file that a virus scanner or the system still holds for a moment gets a while.
// Likewise no folder that is the current directory can be removed, and the platform makes
// its run directory the current one.
TempFolder::~TempFolder() {
  end_programs_started_from(path_);
  char current[MAX_PATH * 4];
  const std::string current_directory(current, GetCurrentDirectoryA(sizeof current, current));
  if (starts_with_ignoring_case(long_path(current_directory) + "\\", path_ + "\\")) {
    SetCurrentDirectoryA(parent_of(path_).c_str());
  }
  for (int attempt = 0; attempt < 50 && exists(path_); ++attempt) {
    if (attempt > 0) Sleep(100);
    remove_tree(path_);
  }
}

std::string TempFolder::make_folder(const std::string& relative_path) const {
  const std::string full = path_ + "\\" + relative_path;
  if (GetFileAttributesA(full.c_str()) != INVALID_FILE_ATTRIBUTES) return full;
  if (full.rfind('\\') > path_.size()) make_folder(parent_of(full).substr(path_.size() + 1));
  if (!CreateDirectoryA(full.c_str(), nullptr)) throw std::runtime_error("cannot create " + full);
  return full;
}

std::string TempFolder::make_folder(const std::wstring& name) const {
  std::wstring full(
      static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, path_.c_str(), -1, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_ACP, 0, path_.c_str(), -1, full.data(), static_cast<int>(full.size()));
  full.resize(full.size() - 1);  // the terminating zero
  full += L"\\" + name;
  if (!CreateDirectoryW(full.c_str(), nullptr)) throw std::runtime_error("cannot create a folder");
  std::string ansi(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, full.c_str(), -1,
                                                                nullptr, 0, nullptr, nullptr)),
                   '\0');
  WideCharToMultiByte(CP_ACP, 0, full.c_str(), -1, ansi.data(), static_cast<int>(ansi.size()),
                      nullptr, nullptr);
  ansi.resize(ansi.size() - 1);
  return ansi;
}

std::string TempFolder::make_file(const std::string& relative_path, DWORD attributes) const {
  const std::string full = path_ + "\\" + relative_path;
  if (full.rfind('\\') > path_.size()) make_folder(parent_of(full).substr(path_.size() + 1));
  const HANDLE file =
      CreateFileA(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + full);
  CloseHandle(file);
  return full;
}

void remove_tree(const std::string& path) {
  WIN32_FIND_DATAA entry;
  const HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string full = path + "\\" + name;
      SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        remove_tree(full);
      } else {
        DeleteFileA(full.c_str());
      }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryA(path.c_str());
}

}  // namespace lexamber::testing
