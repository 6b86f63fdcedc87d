// Walks one whole run of Lexamber.exe in a game folder as a user would, and saves a
// picture of the tool's windows at each step:
//
//   lexamber_demo_walkthrough.exe <game folder> <screenshot folder>
//
// The game folder holds Lexamber.exe, some GDFBinary_*.dll files and the stand-in
// installer at __Installer\Touchup.exe, which runs until a file named "release" appears
// beside it. Prints one line per step; exits with 1 and says why at the first time-out or
// wrong result, with 0 when the tool has gone through the run and ended with exit code 0.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/expected_texts.h"
#include "tests/e2e/tool_driver.h"

namespace lexamber::e2e {
namespace {

constexpr DWORD kCompletionTimeout = 20000;  // the tool looks for the installer every 5 s
constexpr DWORD kInstallingFor = 3000;       // how long the stand-in installer "installs"
constexpr int kPictureMargin = 10;           // screen shown around the tool's windows

class StepFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void require(bool condition, const std::string& problem) {
  if (!condition) throw StepFailed(problem);
}

// The walkthrough speaks the system's ANSI code page, as its paths do: a text read from the
// tool goes back into the bytes that the tool gave.
std::string ansi(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

// Prints a line: through the console when there is one, else as UTF-8 bytes, which is what a
// Unix terminal or log file behind Wine expects.
void say(const std::string& line) {
  const std::wstring wide = as_shown(line + "\n");
  const int size = static_cast<int>(wide.size());

  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(output, &mode)) {
    WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  const int utf8_size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(utf8_size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), utf8_size, nullptr, nullptr);
  WriteFile(output, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool same_path(const std::wstring& left, const std::wstring& right) {
  return lstrcmpiW(left.c_str(), right.c_str()) == 0;
}

// The full path, without a trailing backslash.
std::string full_path(const std::string& path) {
  char full[MAX_PATH * 4];
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  require(length > 0 && length < sizeof full, "not a usable path: " + path);
  std::string result(full, length);
  while (result.size() > 3 && result.back() == '\\') result.pop_back();
  return result;
}

// A file in a folder; a drive's root, such as D:\, already ends in its backslash.
std::string path_in(const std::string& folder, const std::string& name) {
  return folder + (folder.back() == '\\' ? "" : "\\") + name;
}

void write_file(const std::string& path, const std::vector<std::pair<const void*, DWORD>>& parts) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  require(file != INVALID_HANDLE_VALUE,
          "cannot create " + path + ": error " + std::to_string(GetLastError()));
  bool complete = true;
  for (const auto& [data, size] : parts) {
    DWORD written = 0;
    complete = complete && WriteFile(file, data, size, &written, nullptr) && written == size;
  }
  CloseHandle(file);
  require(complete, "cannot write " + path);
}

// The language codes the tool should offer: those of the GDFBinary_*.dll files.
std::vector<std::string> language_files_in(const std::string& folder) {
  constexpr char kPrefix[] = "GDFBinary_";
  constexpr char kSuffix[] = ".dll";
  std::vector<std::string> codes;
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((folder + "\\GDFBinary_*.dll").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return codes;
  do {
    const std::string name = found.cFileName;
    const std::size_t affixes = (sizeof kPrefix - 1) + (sizeof kSuffix - 1);
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name.size() > affixes)
      codes.push_back(name.substr(sizeof kPrefix - 1, name.size() - affixes));
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return codes;
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
  return text;
}

// Gives the tool's thread time to paint what it has just shown: a message sent to the
// window returns once the thread takes messages again, and painting follows soon after.
void let_paint(HWND window) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kWaitMilliseconds, &result);
  Sleep(500);
}

// The smallest part of the screen that holds every visible window of the tool, widened by
// a margin and kept on the screen.
RECT area_of_windows(const ToolProcess& process) {
  RECT area{};
  for (HWND window : process.windows()) {
    RECT bounds{};
    if (IsWindowVisible(window) && GetWindowRect(window, &bounds)) UnionRect(&area, &area, &bounds);
  }
  require(!IsRectEmpty(&area), "the tool shows no window");
  InflateRect(&area, kPictureMargin, kPictureMargin);
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  IntersectRect(&area, &area, &screen);
  return area;
}

// That part of the primary screen as a 24-bit bottom-up .bmp file.
void save_screenshot(const std::string& path, const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  header.biSizeImage = stride * static_cast<DWORD>(height);

  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                          DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ previous = bitmap ? SelectObject(memory, bitmap) : nullptr;
  const bool copied = bitmap && BitBlt(memory, 0, 0, width, height, screen, area.left, area.top,
                                       SRCCOPY | CAPTUREBLT);
  GdiFlush();

  if (copied) {
    BITMAPFILEHEADER file_header{};
    file_header.bfType = 0x4D42;  // "BM"
    file_header.bfOffBits = sizeof file_header + sizeof header;
    file_header.bfSize = file_header.bfOffBits + header.biSizeImage;
    write_file(path, {{&file_header, static_cast<DWORD>(sizeof file_header)},
                      {&header, static_cast<DWORD>(sizeof header)},
                      {bits, header.biSizeImage}});
  }
  if (previous) SelectObject(memory, previous);
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  require(copied, "cannot capture the screen for " + path);
}

class Walkthrough {
 public:
  Walkthrough(const std::string& game_folder, const std::string& screenshot_folder)
      : game_folder_(full_path(game_folder)), screenshot_folder_(full_path(screenshot_folder)) {}
  // Whatever happened, the stand-in installer is not left running.
  ~Walkthrough() {
    const std::string release = game_folder_ + "\\__Installer\\release";
    if (exists(game_folder_ + "\\__Installer") && !exists(release)) {
      CloseHandle(CreateFileA(release.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    }
  }
  Walkthrough(const Walkthrough&) = delete;
  Walkthrough& operator=(const Walkthrough&) = delete;

  void run() {
    const std::string tool = game_folder_ + "\\Lexamber.exe";
    const std::string installer_folder = game_folder_ + "\\__Installer";
    require(exists(tool), "no tool at " + tool);
    require(exists(installer_folder + "\\Touchup.exe"),
            "no stand-in installer at " + installer_folder + "\\Touchup.exe");
    DeleteFileA((installer_folder + "\\release").c_str());  // left from an earlier run
    DeleteFileA((installer_folder + "\\installer_log.txt").c_str());

    step("starting " + tool);
    ToolProcess process(tool, game_folder_);

    const std::optional<MessageBoxInfo> notice = process.wait_for_message_box();
    require(notice.has_value(), "no notice box within 10 s");
    require(notice->title == kNoticeTitle, "the first box is titled \"" + ansi(notice->title) +
                                               "\" instead of \"" + ansi(kNoticeTitle) + "\"");
    require(notice->text == kNotice, "the notice reads \"" + ansi(notice->text) + "\"");
    step("notice box \"" + ansi(notice->title) + "\": " + ansi(notice->text));
    let_paint(notice->window);
    screenshot("1-notice", process);
    require(process.confirm(*notice), "the notice box did not go when confirmed");
    step("confirmed the notice");

    const HWND main_window = process.wait_for_main_window();
    require(main_window != nullptr, "no main window within 10 s of the notice");
    check_main_window(main_window);
    let_paint(main_window);
    screenshot("2-window", process);

    const HWND install = control(main_window, Control::install);
    const HWND exit = control(main_window, Control::Exit);
    click(main_window, install);
    step("clicked install");
    require(wait_until([&] { return window_text(install) == kInstallingCaption; }),
            "install did not read \"" + ansi(kInstallingCaption) + "\" within 10 s; it reads \"" +
                ansi(window_text(install)) + "\"");
    require(wait_until([&] { return !IsWindowEnabled(install) && !IsWindowEnabled(exit); }),
            "the buttons were not both disabled within 10 s");
    const std::string log_path = installer_folder + "\\installer_log.txt";
    require(wait_until([&] { return !read_file(log_path).empty(); }),
            "the installer did not start within 10 s");
    const std::string log = read_file(log_path);
    require(log.find("-locale zh_TW ") != std::string::npos,
            "the installer was not given the locale zh_TW:\n" + log);
    step("install reads \"" + ansi(window_text(install)) +
         "\", both buttons disabled; installer started:");
    say("    " + log.substr(0, log.find('\n')));
    let_paint(main_window);
    screenshot("3-installing", process);

    Sleep(kInstallingFor);
    write_file(installer_folder + "\\release", {});
    step("let the stand-in installer end after " + std::to_string(kInstallingFor / 1000) + " s");

    const std::optional<MessageBoxInfo> complete = process.wait_for_message_box(kCompletionTimeout);
    require(complete.has_value(), "no completion box within 20 s of the installer's end");
    require(complete->title == kCompleteTitle && complete->text == kInstallationComplete,
            "instead of the completion box: \"" + ansi(complete->title) +
                "\": " + ansi(complete->text));
    step("completion box \"" + ansi(complete->title) + "\": " + ansi(complete->text));
    let_paint(complete->window);
    screenshot("4-complete", process);
    require(process.confirm(*complete), "the completion box did not go when confirmed");
    step("confirmed the completion box");

    const std::optional<DWORD> exit_code = process.wait_for_exit();
    require(exit_code.has_value(), "the tool did not end within 10 s of the completion box");
    require(*exit_code == 0, "the tool ended with exit code " + std::to_string(*exit_code));
    step("the tool ended with exit code 0");
  }

 private:
  void step(const std::string& text) { say("[" + std::to_string(++steps_) + "] " + text); }

  void screenshot(const std::string& name, const ToolProcess& process) {
    const std::string path = path_in(screenshot_folder_, name + ".bmp");
    save_screenshot(path, area_of_windows(process));
    say("    screenshot " + path);
  }

  void check_main_window(HWND main_window) {
    const std::wstring shown_folder = window_text(control(main_window, Control::Ins_dir));
    const std::string folder = ansi(shown_folder);
    require(same_path(shown_folder, as_shown(game_folder_ + "\\")),
            "the install folder reads \"" + folder + "\" instead of \"" + game_folder_ + "\\\"");

    const HWND list = control(main_window, Control::language_list);
    std::vector<std::string> offered;
    for (const std::wstring& item : combo_items(list)) offered.push_back(ansi(item));
    const int selection = combo_selection(list);
    const std::string selected =
        selection >= 0 && selection < static_cast<int>(offered.size()) ? offered[selection] : "";
    step("main window: install folder " + folder + ", languages " + joined(offered) +
         ", selected " + (selected.empty() ? "none" : selected));

    std::vector<std::string> expected = language_files_in(game_folder_);
    std::sort(offered.begin(), offered.end());
    std::sort(expected.begin(), expected.end());
    require(offered == expected,
            "the languages offered are not those of the folder's files (" + joined(expected) + ")");
    require(selected == "zh_TW", "zh_TW is not selected");
    const HWND install = control(main_window, Control::install);
    require(window_text(install) == kInstallCaption && IsWindowEnabled(install),
            "install is not an enabled button reading \"" + ansi(kInstallCaption) + "\"");
  }

  std::string game_folder_;
  std::string screenshot_folder_;
  int steps_ = 0;
};

}  // namespace
}  // namespace lexamber::e2e

int main(int argc, char** argv) {
  using lexamber::e2e::say;
  if (argc != 3) {
    say("usage: lexamber_demo_walkthrough.exe <game folder> <screenshot folder>");
    return 2;
  }
  try {
    lexamber::e2e::Walkthrough(argv[1], argv[2]).run();
  } catch (const std::exception& problem) {
    say(std::string("FAILED: ") + problem.what());
    return 1;
  }
  say("walkthrough complete");
  return 0;
}
