#include "tests/win32/temp_folder.h"

#include <atomic>
#include <stdexcept>

namespace lexamber::testing {
namespace {

std::string parent_of(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

}  // namespace

TempFolder::TempFolder(const std::string& name_part) {
  static std::atomic<int> counter{0};
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  path_ = std::string(temp) + name_part + "-" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(GetTickCount()) + "-" + std::to_string(counter++);
  if (!CreateDirectoryA(path_.c_str(), nullptr)) throw std::runtime_error("cannot create " + path_);
}

TempFolder::~TempFolder() { remove_tree(path_); }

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
