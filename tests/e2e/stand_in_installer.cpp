// Stands in for the game's installer Touchup.exe. It appends what it was given, and its
// pointer size (whether the 32-bit or the 64-bit stand-in ran), to installer_log.txt beside
// itself, then runs until a file named "release" appears there (two minutes at the most, so
// that no test run is left with it), and exits with the number that file holds in decimal: 0
// when it is empty or has not appeared.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

std::string own_path() {
  char path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  return std::string(path, length);
}

std::string current_directory() {
  char directory[MAX_PATH * 4];
  const DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
  return std::string(directory, length);
}

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The empty text when the file cannot be read.
std::string content_of(const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  char content[16] = {};
  DWORD read = 0;
  ReadFile(file, content, sizeof content - 1, &read, nullptr);
  CloseHandle(file);
  return content;
}

}  // namespace

int main() {
  const std::string path = own_path();
  const std::string folder = path.substr(0, path.rfind('\\'));
  const std::string record = "command_line=" + std::string(GetCommandLineA()) + "\n" +
                             "working_directory=" + current_directory() + "\n" + "path=" + path +
                             "\n" + "process_id=" + std::to_string(GetCurrentProcessId()) + "\n" +
                             "pointer_bits=" + std::to_string(sizeof(void*) * 8) + "\n";

  const HANDLE log =
      CreateFileA((folder + "\\installer_log.txt").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(log, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(log);

  const std::string release = folder + "\\release";
  for (int waited = 0; waited < 120000 && !exists(release); waited += 50) Sleep(50);
  // Any code, 0xC0000005 too: the tool sees the stand-in as if the system had ended it.
  ExitProcess(static_cast<UINT>(std::strtoul(content_of(release).c_str(), nullptr, 10)));
}
