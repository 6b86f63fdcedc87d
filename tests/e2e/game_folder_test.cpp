#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/tool_driver.h"

namespace lexamber::e2e {
namespace {

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A test that fails half-way leaves its game folder with the tool and the installer still
// running from it; a running program's file cannot be deleted on Windows. The folder must
// go all the same, whatever order the test's objects end in.
TEST(GameFolderTest, GoesAwayWhileTheToolAndTheInstallerStillRunFromIt) {
  std::unique_ptr<ToolProcess> tool;
  std::unique_ptr<ToolProcess> installer;
  std::string path;
  {
    GameFolder game;
    game.add_installer();
    path = game.path();
    tool = std::make_unique<ToolProcess>(game.tool_path(), game.path());
    installer =
        std::make_unique<ToolProcess>(game.path() + "\\__Installer\\Touchup.exe", game.path());
    ASSERT_TRUE(tool->wait_for_message_box()) << "the tool did not start";
    ASSERT_TRUE(wait_until([&] { return !game.installer_starts().empty(); }));
  }
  EXPECT_FALSE(exists(path)) << path;
  EXPECT_TRUE(tool->wait_for_exit(0)) << "the tool still runs";
  EXPECT_TRUE(installer->wait_for_exit(0)) << "the installer still runs";
}

}  // namespace
}  // namespace lexamber::e2e
