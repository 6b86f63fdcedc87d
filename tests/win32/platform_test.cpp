#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/win32_platform.h"
#include "tests/win32/temp_folder.h"
#include "workflow/language_codes.h"

namespace lexamber {
namespace {

using testing::TempFolder;

std::string current_directory() {
  char buffer[MAX_PATH];
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
  return std::string(buffer, length);
}

TEST(Win32Platform, TheRunDirectoryIsTheExecutablesFolderAndTheCurrentDirectory) {
  const std::string before = current_directory();
  Win32Platform platform;

  const std::string& run_directory = platform.run_directory();
  EXPECT_NE(run_directory.back(), '\\');
  EXPECT_TRUE(platform.file_exists(run_directory + "\\lexamber_win32_tests.exe")) << run_directory;
  EXPECT_EQ(current_directory(), run_directory);
  SetCurrentDirectoryA(before.c_str());
}

TEST(Win32Platform, FileExistsForFilesFoldersAndPatterns) {
  TempFolder folder;
  folder.make_file("__Installer\\Touchup.exe");
  folder.make_folder("other\\Touchup.exe");
  Win32Platform platform(folder.path());

  EXPECT_TRUE(platform.file_exists(folder.path() + "\\__Installer\\Touchup.exe"));
  EXPECT_TRUE(platform.file_exists(folder.path() + "\\other\\Touchup.exe"));
  EXPECT_TRUE(platform.file_exists(folder.path() + "\\__Installer\\*.exe"));
  EXPECT_FALSE(platform.file_exists(folder.path() + "\\Touchup.exe"));
  EXPECT_FALSE(platform.file_exists(folder.path() + "\\missing\\Touchup.exe"));
}

TEST(Win32Platform, ListingGivesBareFileNamesOfEveryAttributeButNoFolders) {
  TempFolder folder;
  folder.make_file("GDFBinary_a.dll", FILE_ATTRIBUTE_HIDDEN);
  folder.make_file("GDFBinary_b.dll", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
  folder.make_folder("GDFBinary_folder.dll");
  folder.make_file("GDFBinary_c.dll");
  folder.make_file("other.dll");
  Win32Platform platform(folder.path());

  std::set<std::string> names;
  for (auto name = platform.first_listed(folder.path() + "\\GDFBinary_*.dll"); name;
       name = platform.next_listed()) {
    EXPECT_TRUE(names.insert(*name).second) << *name;
  }
  EXPECT_EQ(names,
            (std::set<std::string>{"GDFBinary_a.dll", "GDFBinary_b.dll", "GDFBinary_c.dll"}));
  // Once the entries have run out, the search is closed and stays without entries.
  EXPECT_FALSE(platform.next_listed());
  EXPECT_FALSE(platform.next_listed());
  platform.end_listing();
}

TEST(Win32Platform, AListingOfAMissingFolderOrOnlyFoldersGivesNothing) {
  TempFolder folder;
  folder.make_folder("GDFBinary_x.dll");
  Win32Platform platform(folder.path());

  EXPECT_FALSE(platform.first_listed(folder.path() + "\\GDFBinary_*.dll"));
  EXPECT_FALSE(platform.next_listed());
  EXPECT_FALSE(platform.first_listed(folder.path() + "\\missing\\GDFBinary_*.dll"));
  platform.end_listing();
}

TEST(Win32Platform, ANewListingClosesTheOneStillOpen) {
  TempFolder folder;
  folder.make_file("GDFBinary_a.dll");
  folder.make_file("GDFBinary_b.dll");
  folder.make_file("x_eula.rtf");
  Win32Platform platform(folder.path());

  ASSERT_TRUE(platform.first_listed(folder.path() + "\\GDFBinary_*.dll"));
  EXPECT_EQ(platform.first_listed(folder.path() + "\\*_eula.rtf"), "x_eula.rtf");
  EXPECT_FALSE(platform.next_listed());
}

std::vector<std::string> sorted(std::vector<std::string> codes) {
  std::sort(codes.begin(), codes.end());
  return codes;
}

TEST(FindLanguageCodesOnDisk, TheFirstSourceHoldingAFileGivesOneCodePerFile) {
  struct Entry {
    const char* path;
    DWORD attributes;  // 0 makes a folder
  };
  const struct {
    const char* situation;
    std::vector<Entry> entries;
    std::vector<std::string> codes;
  } cases[] = {
      {"the run directory wins over the installer folder",
       {{"GDFBinary_en_US.dll", FILE_ATTRIBUTE_NORMAL},
        {"__Installer\\GDFBinary_de_DE.dll", FILE_ATTRIBUTE_NORMAL},
        {"Support\\eula\\fr_FR_eula.rtf", FILE_ATTRIBUTE_NORMAL}},
       {"en_US"}},
      {"a folder that matches is passed over, a hidden file counts",
       {{"GDFBinary_x.dll", 0},
        {"__Installer\\GDFBinary_de_DE.dll", FILE_ATTRIBUTE_HIDDEN},
        {"__Installer\\GDFBinary_y.dll", 0}},
       {"de_DE"}},
      {"the installer folder wins over the eula folder",
       {{"__Installer\\GDFBinary_de_DE.dll", FILE_ATTRIBUTE_NORMAL},
        {"Support\\eula\\fr_FR_eula.rtf", FILE_ATTRIBUTE_NORMAL}},
       {"de_DE"}},
      {"two files give one code twice",
       {{"GDFBinary_en_US.dll", FILE_ATTRIBUTE_NORMAL},
        {"GDFBinary_en_US_64.dll", FILE_ATTRIBUTE_READONLY}},
       {"en_US", "en_US"}},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    for (const Entry& entry : c.entries) {
      if (entry.attributes == 0) {
        folder.make_folder(entry.path);
      } else {
        folder.make_file(entry.path, entry.attributes);
      }
    }
    Win32Platform platform(folder.path());

    EXPECT_EQ(find_language_codes(platform), c.codes) << c.situation;
  }
}

TEST(FindLanguageCodesOnDisk, TheEulaFolderAloneAndNoSourceAtAll) {
  TempFolder folder;
  Win32Platform platform(folder.path());
  EXPECT_TRUE(find_language_codes(platform).empty());

  folder.make_file("Support\\eula\\fr_FR_eula.rtf");
  folder.make_file("Support\\eula\\EN_us_EULA.RTF");
  EXPECT_EQ(sorted(find_language_codes(platform)), (std::vector<std::string>{"EN_us", "fr_FR"}));
}

TEST(FindLanguageCodesOnDisk, DoubleByteNamesKeepTheirBytes) {
  if (GetACP() != 936) {
    GTEST_SKIP() << "needs the ANSI code page 936, in which these bytes are two double-byte "
                    "characters; this system's is "
                 << GetACP();
  }
  // 中文, in code page 936.
  TempFolder folder("\xD6\xD0\xCE\xC4 folder");
  folder.make_file("GDFBinary_\xD6\xD0\xCE\xC4.dll");
  Win32Platform platform(folder.path());

  EXPECT_EQ(find_language_codes(platform), std::vector<std::string>{"\xD6\xD0\xCE\xC4"});
}

bool in_snapshot(Win32Platform& platform, std::uint32_t process_id) {
  const std::vector<std::uint32_t> ids = platform.process_snapshot().value();
  return std::find(ids.begin(), ids.end(), process_id) != ids.end();
}

TEST(Win32Platform, TheSnapshotHoldsThisProcessAndALaunchedOneUntilItEnds) {
  TempFolder folder;
  Win32Platform platform(folder.path());
  EXPECT_TRUE(in_snapshot(platform, GetCurrentProcessId()));

  char system[MAX_PATH];
  GetSystemDirectoryA(system, MAX_PATH);
  const LaunchResult launch = platform.launch_process(
      std::string(system) + "\\cmd.exe", " /c ping -n 2 127.0.0.1 >nul", folder.path());
  ASSERT_TRUE(launch.started);
  EXPECT_TRUE(in_snapshot(platform, launch.process_id));

  const DWORD deadline = GetTickCount() + 20000;
  while (in_snapshot(platform, launch.process_id) && GetTickCount() < deadline) Sleep(100);
  EXPECT_FALSE(in_snapshot(platform, launch.process_id));
}

// cmd's exit takes a signed number: -1073741819 is 0xC0000005.
TEST(Win32Platform, TheLaunchedProcessGivesStillActiveUntilItEndsThenItsExitCode) {
  TempFolder folder;
  Win32Platform platform(folder.path());
  EXPECT_EQ(platform.launched_process_exit_code(), std::nullopt) << "nothing launched yet";

  char system[MAX_PATH];
  GetSystemDirectoryA(system, MAX_PATH);
  const LaunchResult launch =
      platform.launch_process(std::string(system) + "\\cmd.exe",
                              " /c ping -n 2 127.0.0.1 >nul & exit -1073741819", folder.path());
  ASSERT_TRUE(launch.started);
  EXPECT_EQ(platform.launched_process_exit_code(), static_cast<std::uint32_t>(STILL_ACTIVE));

  const DWORD deadline = GetTickCount() + 20000;
  while (in_snapshot(platform, launch.process_id) && GetTickCount() < deadline) Sleep(100);
  EXPECT_EQ(platform.launched_process_exit_code(), 0xC0000005u);
}

TEST(Win32Platform, AFailedLaunchGivesTheSystemsErrorCode) {
  TempFolder folder;
  folder.make_folder("__Installer\\Touchup.exe");
  Win32Platform platform(folder.path());

  const LaunchResult missing =
      platform.launch_process(folder.path() + "\\missing.exe", " x", folder.path());
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.error, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));

  const LaunchResult folder_launch =
      platform.launch_process(folder.path() + "\\__Installer\\Touchup.exe", " x", folder.path());
  EXPECT_FALSE(folder_launch.started);
  EXPECT_NE(folder_launch.error, 0u);
}

// The platform makes its run directory the current one; the test's folder must go all the same.
TEST(TempFolderTest, GoesAwayWhenItIsTheCurrentDirectory) {
  const std::string before = current_directory();
  std::string path;
  {
    TempFolder folder;
    folder.make_file("sub\\file.txt", FILE_ATTRIBUTE_READONLY);
    path = folder.path();
    Win32Platform platform(folder.path() + "\\sub");
    ASSERT_EQ(current_directory(), folder.path() + "\\sub");
  }
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
  SetCurrentDirectoryA(before.c_str());
}

}  // namespace
}  // namespace lexamber
