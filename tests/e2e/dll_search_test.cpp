#include <windows.h>

#include <gtest/gtest.h>

#include "tests/e2e/expected_texts.h"
#include "tests/e2e/tool_driver.h"
#include "tests/win32/test_program.h"

namespace lexamber::e2e {
namespace {

// Every system DLL that the tool loads once it runs, as Wine's loader reports them
// (WINEDEBUG=+loaddll), and those Windows loads by name for a themed window and its boxes;
// oleacc and oleaut32 come with the annotation service that names the controls.
// Wine's user32 loads version.dll and imm32.dll through its own imports before the
// program's first instruction, which no program can prevent; on Windows imm32 is a
// KnownDLL and user32 does not import version, so both are left out here. So is
// winex11.drv, Wine's display driver.
constexpr const char* kPlantedDlls[] = {"uxtheme.dll",  "dwmapi.dll",   "msimg32.dll",
                                        "comctl32.dll", "rpcrt4.dll",   "combase.dll",
                                        "ole32.dll",    "oleaut32.dll", "oleacc.dll"};

constexpr char kOverridesKey[] = "Software\\Wine\\AppDefaults\\Lexamber.exe\\DllOverrides";

// Windows looks in the program's folder first for a DLL that is not a KnownDLL. Wine
// prefers its own builtin DLLs unless told otherwise for the program, as here.
class DllSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::running_under_wine()) return;
    HKEY overrides = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kOverridesKey, 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &overrides, nullptr),
              ERROR_SUCCESS);
    for (const char* dll : kPlantedDlls) {
      const std::string module = std::string(dll).substr(0, std::string(dll).rfind('.'));
      RegSetValueExA(overrides, module.c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>("native,builtin"), sizeof "native,builtin");
    }
    RegCloseKey(overrides);
  }
  void TearDown() override {
    if (testing::running_under_wine()) RegDeleteKeyA(HKEY_CURRENT_USER, kOverridesKey);
  }
};

TEST_F(DllSearchTest, TheLoadMarkShowsWhenItsDllIsLoaded) {
  GameFolder game;
  game.plant_dll("probe.dll");
  const HMODULE probe = LoadLibraryA((game.path() + "\\probe.dll").c_str());
  ASSERT_TRUE(probe);
  FreeLibrary(probe);
  EXPECT_NE(GetFileAttributesA((game.path() + "\\probe.dll.loaded").c_str()),
            INVALID_FILE_ATTRIBUTES);
}

// Notice, install, completion: everything the tool does in a run.
void run_a_whole_installation(const GameFolder& game) {
  ToolProcess tool(game.tool_path(), game.path());
  tool.expect_and_confirm(kNoticeTitle, kNotice);
  const HWND window = tool.wait_for_main_window();
  ASSERT_TRUE(window);
  click(window, control(window, Control::install));
  ASSERT_TRUE(wait_until([&] { return !game.installer_starts().empty(); }));
  game.release_installer();
  tool.expect_and_confirm(kCompleteTitle, kInstallationComplete);
  EXPECT_EQ(tool.wait_for_exit(), 0u);
}

TEST_F(DllSearchTest, AWholeRunLoadsNoDllFromTheGameFolder) {
  GameFolder game;
  game.add_installer();
  game.make_file("GDFBinary_zh_TW.dll");
  for (const char* dll : kPlantedDlls) game.plant_dll(dll);

  run_a_whole_installation(game);
  for (const char* dll : kPlantedDlls) {
    EXPECT_EQ(GetFileAttributesA((game.path() + "\\" + dll + ".loaded").c_str()),
              INVALID_FILE_ATTRIBUTES)
        << dll << " was loaded from the game folder";
  }
}

}  // namespace
}  // namespace lexamber::e2e
