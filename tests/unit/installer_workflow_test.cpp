#include "workflow/installer_workflow.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/unit/fakes.h"
#include "ui/main_window_texts.h"
#include "workflow/messages.h"

namespace lexamber {
namespace {

using Box = testing::FakePlatform::Box;

const Box kNoticeBox{messages::kNotice, messages::kNoticeTitle};

std::vector<std::string> language_files_for(const std::vector<std::string>& codes) {
  std::vector<std::string> files;
  files.reserve(codes.size());
  for (const std::string& code : codes) files.push_back("GDFBinary_" + code + ".dll");
  return files;
}

class InstallerWorkflowTest : public ::testing::Test {
 protected:
  explicit InstallerWorkflowTest(const std::string& run_directory = "C:\\Games\\Example")
      : platform(journal, run_directory) {}

  // A game folder: the installer in place and these files in the run directory.
  void lay_out_game_folder(std::vector<std::string> language_files) {
    platform.existing_paths.insert(platform.run_directory() + "\\__Installer\\Touchup.exe");
    platform.listings[platform.run_directory() + "\\GDFBinary_*.dll"] = std::move(language_files);
  }

  void start_with_codes(const std::vector<std::string>& codes) {
    lay_out_game_folder(language_files_for(codes));
    workflow.on_created();
  }

  testing::Journal journal;
  testing::FakePlatform platform;
  testing::FakeMainWindow window{journal};
  InstallerWorkflow workflow{window, platform};
};

TEST_F(InstallerWorkflowTest, OutsideAGameFolderTheNoticeAndTheHintEndTheToolWithZero) {
  workflow.on_created();

  EXPECT_EQ(platform.boxes,
            (std::vector<Box>{kNoticeBox, {messages::kNotInGameFolder, messages::kHintTitle}}));
  EXPECT_EQ(platform.ended_with, 0);
  EXPECT_EQ(window.install_directory, "");
  EXPECT_FALSE(window.focus.has_value());
}

TEST_F(InstallerWorkflowTest, WithoutLanguageFilesTheErrorLeavesAnEmptyListAndNoFocus) {
  lay_out_game_folder({});
  workflow.on_created();

  EXPECT_EQ(platform.boxes,
            (std::vector<Box>{kNoticeBox, {messages::kNoLanguageFound, messages::kErrorTitle}}));
  EXPECT_FALSE(platform.ended_with.has_value());
  EXPECT_EQ(window.install_directory, "C:\\Games\\Example\\");
  EXPECT_TRUE(window.items.empty());
  EXPECT_EQ(window.selected, -1);
  EXPECT_FALSE(window.focus.has_value());
}

TEST_F(InstallerWorkflowTest,
       InAGameFolderTheDirectoryAndEveryCodeFoundAreShownAndInstallHasTheFocus) {
  start_with_codes({"en_US", "", "de_DE", "en_US"});

  EXPECT_EQ(platform.boxes, std::vector<Box>{kNoticeBox});
  EXPECT_FALSE(platform.ended_with.has_value());
  EXPECT_EQ(window.install_directory, "C:\\Games\\Example\\");
  EXPECT_EQ(window.items, (std::vector<std::string>{"en_US", "", "de_DE", "en_US"}));
  EXPECT_EQ(window.focus, Control::install);
}

TEST_F(InstallerWorkflowTest, TheLastExactZhTwIsTheDefaultSelection) {
  const struct {
    std::vector<std::string> codes;
    int selected;
  } cases[] = {
      {{"zh_TW"}, 0},
      {{"zh_TW", "en_US"}, 0},
      {{"en_US", "zh_TW", "de_DE", "zh_TW", "fr_FR"}, 3},
      {{"zh_tw", "ZH_TW", "zh_TW "}, -1},
      {{"en_US"}, -1},
  };
  for (const auto& c : cases) {
    testing::Journal journal;
    testing::FakePlatform platform{journal, "C:\\Games\\Example"};
    testing::FakeMainWindow window{journal};
    InstallerWorkflow workflow{window, platform};
    platform.existing_paths.insert("C:\\Games\\Example\\__Installer\\Touchup.exe");
    platform.listings["C:\\Games\\Example\\GDFBinary_*.dll"] = language_files_for(c.codes);

    workflow.on_created();

    EXPECT_EQ(window.selected, c.selected) << ::testing::PrintToString(c.codes);
    EXPECT_EQ(window.focus, Control::install);
  }
}

class AtADriveRoot : public InstallerWorkflowTest {
 protected:
  AtADriveRoot() : InstallerWorkflowTest("D:") {}
};

TEST_F(AtADriveRoot, TheInstallDirectoryIsTheDriveAndOneBackslash) {
  start_with_codes({"zh_TW"});

  EXPECT_EQ(window.install_directory, "D:\\");
  EXPECT_EQ(window.selected, 0);
}

TEST_F(InstallerWorkflowTest, InstallWithNothingSelectedIsRefusedAndChangesNothing) {
  start_with_codes({"en_US"});
  journal.clear();

  workflow.on_install_clicked();

  EXPECT_EQ(platform.boxes.back(), (Box{messages::kChooseLanguage, messages::kErrorTitle}));
  EXPECT_EQ(journal, std::vector<std::string>{"box " + std::string(messages::kErrorTitle)});
  EXPECT_TRUE(platform.launches.empty());
  EXPECT_EQ(workflow.installer_pid(), 0u);
}

TEST_F(InstallerWorkflowTest, InstallLocksTheWindowStartsTheInstallerAndStartsTheWatch) {
  start_with_codes({"en_US", "zh_TW"});

  workflow.on_install_clicked();

  EXPECT_EQ(window.disabled_buttons, (std::set<Control>{Control::install, Control::Exit}));
  EXPECT_EQ(window.captions[Control::install], messages::kInstallingCaption);
  ASSERT_EQ(platform.launches.size(), 1u);
  EXPECT_EQ(platform.launches[0].working_directory, "C:\\Games\\Example");
  EXPECT_EQ(workflow.installer_pid(), 4242u);
  EXPECT_EQ(window.timer, 5000);
  EXPECT_EQ(platform.boxes.size(), 1u);  // the notice alone
}

// A click may still reach the workflow while the window is locked; it starts nothing.
TEST_F(InstallerWorkflowTest, AClickOnALockedWindowDoesNothing) {
  start_with_codes({"zh_TW"});
  workflow.on_install_clicked();
  journal.clear();

  workflow.on_install_clicked();

  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(platform.launches.size(), 1u);
}

TEST(InstallLaunch, PassesTheInstallerItsPathAndTheCommandLineByteForByte) {
  const struct {
    const char* run_directory;
    const char* install_directory;
    const char* code;
    const char* application;
    const char* command_line;
  } cases[] = {
      {"C:\\Games\\Example", "C:\\Games\\Example\\", "zh_TW",
       "C:\\Games\\Example\\__Installer\\Touchup.exe",
       " install -locale zh_TW -installPath \"C:\\Games\\Example\\\" -autologging"},
      // Blanks and Chinese characters go unchanged: the path as the application name alone,
      // the directory between the quotes.
      {"C:\\Program Files\\\xD3\xCE\xCF\xB7 A", "C:\\Program Files\\\xD3\xCE\xCF\xB7 A\\", "en_US",
       "C:\\Program Files\\\xD3\xCE\xCF\xB7 A\\__Installer\\Touchup.exe",
       " install -locale en_US -installPath \"C:\\Program Files\\\xD3\xCE\xCF\xB7 A\\\" "
       "-autologging"},
      {"D:", "D:\\", "de_DE", "D:\\__Installer\\Touchup.exe",
       " install -locale de_DE -installPath \"D:\\\" -autologging"},
      {"C:\\G", "C:\\G\\", "", "C:\\G\\__Installer\\Touchup.exe",
       " install -locale  -installPath \"C:\\G\\\" -autologging"},
  };
  for (const auto& c : cases) {
    testing::Journal journal;
    testing::FakePlatform platform{journal, c.run_directory};
    testing::FakeMainWindow window{journal};
    window.install_directory = c.install_directory;
    window.items = {c.code};
    window.selected = 0;

    InstallerWorkflow{window, platform}.on_install_clicked();

    ASSERT_EQ(platform.launches.size(), 1u);
    EXPECT_EQ(platform.launches[0].application, c.application);
    EXPECT_EQ(platform.launches[0].command_line, c.command_line);
    EXPECT_EQ(platform.launches[0].working_directory, c.run_directory);
  }
}

TEST(InstallLaunch, TheWorkedExampleIs68Bytes) {
  testing::Journal journal;
  testing::FakePlatform platform{journal, "C:\\Games\\Example"};
  testing::FakeMainWindow window{journal};
  window.install_directory = "C:\\Games\\Example\\";
  window.items = {"zh_TW"};
  window.selected = 0;

  InstallerWorkflow{window, platform}.on_install_clicked();

  EXPECT_EQ(platform.launches.at(0).command_line.size(), 68u);
}

TEST_F(InstallerWorkflowTest, AStartThatFailsIsReportedAndUnlocksTheWindow) {
  start_with_codes({"zh_TW"});
  platform.launch_result = {false, 0, 2};
  journal.clear();

  workflow.on_install_clicked();

  EXPECT_EQ(platform.boxes.back(),
            (Box{std::string(messages::kInstallerNotStarted) + "2", messages::kErrorTitle}));
  EXPECT_EQ(journal, (testing::Journal{"disable install", "disable Exit", "caption install",
                                       "launch", "box " + std::string(messages::kErrorTitle),
                                       "enable install", "enable Exit", "caption install"}));
  EXPECT_EQ(window.captions[Control::install], window_texts::kInstall);
  EXPECT_TRUE(window.disabled_buttons.empty());
  EXPECT_EQ(window.timer, 0);
  EXPECT_EQ(workflow.installer_pid(), 0u);

  // The window is unlocked: the next click tries again and starts the installer.
  platform.launch_result = {true, 77, 0};
  workflow.on_install_clicked();
  EXPECT_EQ(platform.launches.size(), 2u);
  EXPECT_EQ(workflow.installer_pid(), 77u);
}

// The tool once install has been clicked with zh_TW selected: the installer started, the
// watch on, the journal empty.
struct WatchedInstall {
  WatchedInstall() {
    window.items = {"zh_TW"};
    window.selected = 0;
    workflow.on_install_clicked();
    journal.clear();
  }

  testing::Journal journal;
  testing::FakePlatform platform{journal, "C:\\Games\\Example"};
  testing::FakeMainWindow window{journal};
  InstallerWorkflow workflow{window, platform};
};

TEST_F(InstallerWorkflowTest, TheWatchEndsTheToolOnlyOnceTheInstallerIsGone) {
  const struct {
    const char* situation;
    std::optional<std::vector<std::uint32_t>> processes;
    bool ends;
  } cases[] = {
      {"installer running", std::vector<std::uint32_t>{0, 4, 4242, 77}, false},
      {"installer is the first entry", std::vector<std::uint32_t>{4242}, false},
      {"installer gone", std::vector<std::uint32_t>{0, 4, 77}, true},
      {"empty snapshot", std::vector<std::uint32_t>{}, true},
      // A snapshot that cannot be taken is no news of the installer: the next tick looks again.
      {"no snapshot", std::nullopt, false},
  };
  for (const auto& c : cases) {
    WatchedInstall install;
    install.platform.processes = c.processes;

    install.workflow.on_timer_tick();

    if (c.ends) {
      // The timer stops before the box, so no tick can run inside the box's loop.
      EXPECT_EQ(
          install.journal,
          (testing::Journal{"timer 0", "box " + std::string(messages::kCompleteTitle), "end 0"}))
          << c.situation;
      EXPECT_EQ(install.platform.boxes.back().text, messages::kInstallationComplete);
    } else {
      EXPECT_TRUE(install.journal.empty()) << c.situation;
      EXPECT_EQ(install.window.timer, 5000) << c.situation;
    }
  }
}

// 安装程序异常退出(0x<code>),安装可能未完成!
Box abnormal_end_box(const std::string& hexadecimal_code) {
  return {"\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xD2\xEC\xB3\xA3\xCD\xCB\xB3\xF6(0x" + hexadecimal_code +
              "),\xB0\xB2\xD7\xB0\xBF\xC9\xC4\xDC\xCE\xB4\xCD\xEA\xB3\xC9!",
          messages::kErrorTitle};
}

// Only 0xC000xxxx, the codes with which the system ends a process that crashed or could not
// start, tell of a failure; the codes beside that range on either side do not.
TEST_F(InstallerWorkflowTest, TheInstallersExitCodeChoosesTheLastBoxAndTheToolEndsWithZero) {
  const Box complete{messages::kInstallationComplete, messages::kCompleteTitle};
  const struct {
    std::optional<std::uint32_t> exit_code;
    Box box;
  } cases[] = {
      {0, complete},
      {1, complete},
      {0xFFFFFFFF, complete},
      {0xBFFFFFFF, complete},
      {0xC0000005, abnormal_end_box("C0000005")},  // access violation
      {0xC0000135, abnormal_end_box("C0000135")},  // a DLL not found
      {0xC000FFFF, abnormal_end_box("C000FFFF")},
      {0xC0010000, complete},
      {std::nullopt, complete},  // the code cannot be read
  };
  for (const auto& c : cases) {
    WatchedInstall install;
    install.platform.exit_code = c.exit_code;

    install.workflow.on_timer_tick();

    std::ostringstream code;
    if (c.exit_code) {
      code << "0x" << std::hex << std::uppercase << *c.exit_code;
    } else {
      code << "no code";
    }
    EXPECT_EQ(install.platform.boxes, std::vector<Box>{c.box}) << code.str();
    // The timer stops before the box, whichever box it is.
    EXPECT_EQ(install.journal, (testing::Journal{"timer 0", "box " + c.box.title, "end 0"}))
        << code.str();
    EXPECT_EQ(install.platform.ended_with, 0) << code.str();
  }
}

}  // namespace
}  // namespace lexamber
