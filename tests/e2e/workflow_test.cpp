#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/expected_texts.h"
#include "tests/e2e/tool_driver.h"
#include "tests/win32/test_program.h"

namespace lexamber::e2e {
namespace {

std::vector<std::wstring> sorted(std::vector<std::wstring> items) {
  std::sort(items.begin(), items.end());
  return items;
}

class WorkflowTest : public ::testing::Test {
 protected:
  // Starts the tool with the current directory given, confirms the notice and gives the
  // main window.
  HWND start_from(const std::string& current_directory, const GameFolder& game) {
    tool = std::make_unique<ToolProcess>(game.tool_path(), current_directory);
    tool->expect_and_confirm(kNoticeTitle, kNotice);
    return tool->wait_for_main_window();
  }

  HWND start(const GameFolder& game) { return start_from(game.path(), game); }

  // A game folder whose one language is zh_TW, the tool started there.
  HWND start_in_a_zh_tw_game(const GameFolder& game) {
    game.add_installer();
    game.make_file("GDFBinary_zh_TW.dll");
    return start(game);
  }

  // Esc ends the tool with 0 while the installer runs on, which is then let go.
  void close_with_esc(HWND window, const GameFolder& game) {
    press(window, {VK_ESCAPE});
    EXPECT_EQ(tool->wait_for_exit(), 0u);
    game.release_installer();
  }

  std::unique_ptr<ToolProcess> tool;
};

// A stand-in installer of the kit, and the pointer size of the program it is.
struct StandIn {
  const char* file;
  int pointer_bits;
};

void PrintTo(const StandIn& stand_in, std::ostream* out) { *out << stand_in.file; }

// The game's installer may be a 64-bit program, which only a 64-bit Windows runs; there the
// 32-bit tool runs under WoW64.
class TypicalRunTest : public WorkflowTest, public ::testing::WithParamInterface<StandIn> {
 protected:
  void SetUp() override {
    if (GetParam().pointer_bits == 64 && !testing::running_on_64_bit_windows()) {
      GTEST_SKIP() << "needs a 64-bit Windows to run the 64-bit installer; this one is 32-bit";
    }
  }
};

INSTANTIATE_TEST_SUITE_P(WorkflowTest, TypicalRunTest,
                         ::testing::Values(StandIn{"Touchup.exe", 32},
                                           StandIn{"Touchup64.exe", 64}),
                         [](const ::testing::TestParamInfo<StandIn>& info) {
                           return "With" + std::to_string(info.param.pointer_bits) + "BitInstaller";
                         });

// 游戏 目录: the run folder holds blanks and double-byte characters; under another code page
// its bytes name another folder, with characters beyond ASCII all the same. The tool starts
// with another folder as its current directory, as from a shortcut whose "Start in" names one
// or from a prompt elsewhere: its run directory is its executable's folder all the same.
TEST_P(TypicalRunTest, InstallsTheChosenLanguageAndEndsOnceTheInstallerHasGone) {
  GameFolder game(gbk("游戏 目录"));
  game.add_installer(GetParam().file);
  game.make_file("GDFBinary_en_US.dll");
  game.make_file("GDFBinary_zh_TW.dll");
  game.make_file("GDFBinary_de_DE_64.dll");
  const testing::TempFolder elsewhere("elsewhere");
  const HWND window = start_from(elsewhere.path(), game);
  ASSERT_TRUE(window) << "no main window in the game folder";

  const HWND list = control(window, Control::language_list);
  const std::vector<std::wstring> items = combo_items(list);
  EXPECT_EQ(sorted(items), (std::vector<std::wstring>{L"de_DE", L"en_US", L"zh_TW"}));
  EXPECT_EQ(items.at(static_cast<std::size_t>(combo_selection(list))), L"zh_TW");
  EXPECT_EQ(window_text(control(window, Control::Ins_dir)), as_shown(game.path() + "\\"));
  EXPECT_TRUE(focus_becomes(window, control(window, Control::install)));

  const DWORD clicked_at = GetTickCount();
  click(window, control(window, Control::install));
  ASSERT_TRUE(wait_until([&] { return !game.installer_starts().empty(); }))
      << "the installer did not start";
  EXPECT_FALSE(IsWindowEnabled(control(window, Control::install)));
  EXPECT_FALSE(IsWindowEnabled(control(window, Control::Exit)));
  EXPECT_EQ(window_text(control(window, Control::install)), kInstallingCaption);

  const InstallerStart start = game.installer_starts().at(0);
  EXPECT_EQ(start.command_line,
            " install -locale zh_TW -installPath \"" + game.path() + "\\\" -autologging");
  EXPECT_EQ(start.working_directory, game.path());
  EXPECT_EQ(start.path, game.path() + "\\__Installer\\Touchup.exe");
  EXPECT_EQ(start.pointer_bits, GetParam().pointer_bits)
      << "the installer that ran is not the stand-in of this case";

  // The installer ends within the first period: the box comes with the first tick.
  game.release_installer();
  const std::optional<MessageBoxInfo> box = tool->wait_for_message_box(9000);
  const DWORD box_after = GetTickCount() - clicked_at;
  ASSERT_TRUE(box);
  EXPECT_EQ(box->title, kCompleteTitle);
  EXPECT_EQ(box->text, kInstallationComplete);
  EXPECT_GE(box_after, 4900u);
  EXPECT_LE(box_after, 7000u);

  // The tool still holds the ended installer's process, so the system has not handed its
  // identifier to another process: it opens, and it is the installer that has ended.
  const HANDLE installer = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, start.process_id);
  EXPECT_TRUE(installer) << "the installer's identifier is free again: error " << GetLastError();
  if (installer) {
    DWORD exit_code = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(installer, &exit_code));
    EXPECT_EQ(exit_code, 0u) << "the identifier belongs to a running process";
    CloseHandle(installer);
  }
  ASSERT_TRUE(tool->confirm(*box));
  EXPECT_EQ(tool->wait_for_exit(), 0u);
}

// 0xC0000005 is the code with which the system ends a process after an access violation.
// Any other code, 1 here, is the installer's own: the installation counts as complete.
TEST_F(WorkflowTest, TheInstallersExitCodeChoosesTheLastBoxAndTheToolEndsWithZero) {
  const struct {
    DWORD exit_code;
    const std::wstring& title;
    const std::wstring& text;
  } cases[] = {
      {0xC0000005, kErrorTitle, kInstallerEndedWithAccessViolation},
      {1, kCompleteTitle, kInstallationComplete},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "the installer ends with 0x" << std::hex << std::uppercase << c.exit_code);
    GameFolder game;
    const HWND window = start_in_a_zh_tw_game(game);
    ASSERT_TRUE(window);

    click(window, control(window, Control::install));
    ASSERT_TRUE(wait_until([&] { return !game.installer_starts().empty(); }));
    game.release_installer(c.exit_code);
    tool->expect_and_confirm(c.title, c.text);
    EXPECT_EQ(tool->wait_for_exit(), 0u);
  }
}

TEST_F(WorkflowTest, AnInstallerThatEndsBetweenTwoTicksIsSeenAtTheNextTick) {
  GameFolder game;
  const HWND window = start_in_a_zh_tw_game(game);
  ASSERT_TRUE(window);

  const DWORD clicked_at = GetTickCount();
  click(window, control(window, Control::install));
  ASSERT_TRUE(wait_until([&] { return !game.installer_starts().empty(); }));

  // Still running at the first tick, gone a second later.
  Sleep(6000 - (GetTickCount() - clicked_at));
  game.release_installer();
  EXPECT_FALSE(tool->wait_for_message_box(9500 - (GetTickCount() - clicked_at)))
      << "the box came before the second tick";
  const std::optional<MessageBoxInfo> box = tool->wait_for_message_box(3000);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, kInstallationComplete);
  EXPECT_LE(GetTickCount() - clicked_at, 12000u);
  ASSERT_TRUE(tool->confirm(*box));
  EXPECT_EQ(tool->wait_for_exit(), 0u);
}

// In code page 1252 the byte of é leads no double-byte character, so the backslash after
// Café ends the run directory.
TEST_F(WorkflowTest, UnderCodePage1252AFolderNamedCafeIsTheRunDirectory) {
  if (GetACP() != 1252) {
    GTEST_SKIP() << "needs the ANSI code page 1252 (under Wine: LC_ALL=de_DE.UTF-8); this "
                    "system's is "
                 << GetACP();
  }
  GameFolder outer("cafe");
  const std::string cafe = outer.make_folder(L"Caf\u00e9");
  // The tool and the game lie in Café; the folder above holds neither tool nor installer.
  outer.add_installer();
  ASSERT_TRUE(
      MoveFileA((outer.path() + "\\__Installer").c_str(), (cafe + "\\__Installer").c_str()));
  ASSERT_TRUE(MoveFileA(outer.tool_path().c_str(), (cafe + "\\Lexamber.exe").c_str()));
  outer.make_file(cafe.substr(outer.path().size() + 1) + "\\GDFBinary_de_DE.dll");

  tool = std::make_unique<ToolProcess>(cafe + "\\Lexamber.exe", cafe);
  tool->expect_and_confirm(kNoticeTitle, kNotice);
  const HWND window = tool->wait_for_main_window();
  ASSERT_TRUE(window) << "the tool looked for its installer in the folder above";
  EXPECT_EQ(window_text(control(window, Control::Ins_dir)), as_shown(cafe + "\\"));
  EXPECT_EQ(combo_items(control(window, Control::language_list)).size(), 1u);
  click(window, control(window, Control::Exit));
  EXPECT_EQ(tool->wait_for_exit(), 0u);
}

// In code page 936 the bytes 0x95 0x5C are one character whose second byte is the byte of a
// backslash: a tool renamed to begin with it lies in the game folder all the same.
TEST_F(WorkflowTest, UnderCodePage936AToolNameWithTheTrailByte5CKeepsTheRunDirectory) {
  if (GetACP() != 936) {
    GTEST_SKIP() << "needs the ANSI code page 936, in which 0x95 leads a double-byte "
                    "character; this system's is "
                 << GetACP();
  }
  GameFolder game;
  game.add_installer();
  game.make_file("GDFBinary_zh_TW.dll");
  const std::string renamed = game.path() + "\\\x95\x5C" + "Lexamber.exe";
  ASSERT_TRUE(MoveFileA(game.tool_path().c_str(), renamed.c_str()));

  tool = std::make_unique<ToolProcess>(renamed, game.path());
  tool->expect_and_confirm(kNoticeTitle, kNotice);
  const HWND window = tool->wait_for_main_window();
  ASSERT_TRUE(window) << "the tool took its folder to end at the trail byte";
  EXPECT_EQ(window_text(control(window, Control::Ins_dir)), as_shown(game.path() + "\\"));
  click(window, control(window, Control::Exit));
  EXPECT_EQ(tool->wait_for_exit(), 0u);
}

TEST_F(WorkflowTest, OutsideAGameFolderTheHintEndsTheToolWithZeroAndTheWindowNeverShows) {
  GameFolder folder;
  tool = std::make_unique<ToolProcess>(folder.tool_path(), folder.path());
  tool->expect_and_confirm(kNoticeTitle, kNotice);
  ASSERT_TRUE(tool->wait_for_message_box());
  EXPECT_FALSE(tool->wait_for_main_window(0)) << "the window showed behind the hint";
  tool->expect_and_confirm(kHintTitle, kNotInGameFolder);
  EXPECT_EQ(tool->wait_for_exit(), 0u);
}

TEST_F(WorkflowTest, WithoutLanguageFilesTheErrorLeavesAnEmptyListAndInstallIsRefused) {
  GameFolder game;
  game.add_installer();
  tool = std::make_unique<ToolProcess>(game.tool_path(), game.path());
  tool->expect_and_confirm(kNoticeTitle, kNotice);
  tool->expect_and_confirm(kErrorTitle, kNoLanguageFound);
  const HWND window = tool->wait_for_main_window();
  ASSERT_TRUE(window);

  EXPECT_EQ(window_text(control(window, Control::Ins_dir)), as_shown(game.path() + "\\"));
  EXPECT_TRUE(combo_items(control(window, Control::language_list)).empty());
  EXPECT_EQ(combo_selection(control(window, Control::language_list)), -1);

  click(window, control(window, Control::install));
  tool->expect_and_confirm(kErrorTitle, kChooseLanguage);
  EXPECT_TRUE(IsWindowEnabled(control(window, Control::install)));
  EXPECT_EQ(window_text(control(window, Control::install)), kInstallCaption);
  EXPECT_TRUE(game.installer_starts().empty());
}

// Nothing is selected without a zh_TW; once the user has chosen, the install goes ahead.
// Closing the window then ends the tool at once while the installer runs on.
TEST_F(WorkflowTest, ACodeMustBeChosenAndEscDuringTheWatchLeavesTheInstallerRunning) {
  GameFolder game;
  game.add_installer();
  game.make_file("GDFBinary_en_US.dll");
  const HWND window = start(game);
  ASSERT_TRUE(window);
  EXPECT_EQ(combo_selection(control(window, Control::language_list)), -1);
  EXPECT_TRUE(focus_becomes(window, control(window, Control::install)));

  click(window, control(window, Control::install));
  tool->expect_and_confirm(kErrorTitle, kChooseLanguage);
  EXPECT_TRUE(IsWindowEnabled(control(window, Control::Exit)));
  EXPECT_TRUE(game.installer_starts().empty());
  // Which control has the focus once the box has gone depends on how the system activates
  // the window again; a click on the folder box settles it.
  click(window, control(window, Control::Ins_dir));
  ASSERT_TRUE(focus_becomes(window, control(window, Control::Ins_dir)));
  press(window, {VK_SHIFT, VK_TAB});
  ASSERT_TRUE(focus_becomes(window, control(window, Control::language_list)));
  press(window, {VK_DOWN});
  ASSERT_TRUE(
      wait_until([&] { return combo_selection(control(window, Control::language_list)) == 0; }));
  click(window, control(window, Control::install));
  ASSERT_TRUE(wait_until([&] { return !game.installer_starts().empty(); }));
  EXPECT_EQ(game.installer_starts().at(0).command_line,
            " install -locale en_US -installPath \"" + game.path() + "\\\" -autologging");

  // With both buttons disabled, Tab moves only between the list and the folder.
  click(window, control(window, Control::Ins_dir));
  ASSERT_TRUE(focus_becomes(window, control(window, Control::Ins_dir)));
  press(window, {VK_TAB});
  EXPECT_TRUE(focus_becomes(window, control(window, Control::language_list)));
  press(window, {VK_TAB});
  EXPECT_TRUE(focus_becomes(window, control(window, Control::Ins_dir)));

  press(window, {VK_ESCAPE});
  EXPECT_EQ(tool->wait_for_exit(), 0u);
  EXPECT_TRUE(process_running(game.installer_starts().at(0).process_id))
      << "the installer was ended with the tool";
  game.release_installer();
}

TEST_F(WorkflowTest, WhileTheWindowIsLockedDisabledButtonsTakeNoClickAndEscStillCloses) {
  GameFolder game;
  const HWND window = start_in_a_zh_tw_game(game);
  ASSERT_TRUE(window);

  // install had the focus; disabled, it leaves no control with the focus.
  click(window, control(window, Control::install));
  ASSERT_TRUE(wait_until([&] { return !game.installer_starts().empty(); }));
  EXPECT_EQ(focused_window(window), nullptr);
  press(window, {VK_TAB});
  EXPECT_EQ(focused_window(window), nullptr);
  // Disabled buttons take no clicks.
  click(window, control(window, Control::Exit));
  click(window, control(window, Control::install));
  EXPECT_FALSE(tool->wait_for_exit(300));
  EXPECT_EQ(game.installer_starts().size(), 1u);

  close_with_esc(window, game);
}

// Windows sends no BN_CLICKED from a disabled button, but Wine does for BM_CLICK, and any
// process may post WM_COMMAND itself: the second click reaches a locked window.
TEST_F(WorkflowTest, TwoClicksPostedBackToBackStartTheInstallerOnce) {
  GameFolder game;
  const HWND window = start_in_a_zh_tw_game(game);
  ASSERT_TRUE(window);

  const HWND install = control(window, Control::install);
  PostMessageA(install, BM_CLICK, 0, 0);
  PostMessageA(install, BM_CLICK, 0, 0);
  ASSERT_TRUE(wait_until([&] { return !game.installer_starts().empty(); }));
  Sleep(1000);  // time enough for a second installer to record its start
  EXPECT_EQ(game.installer_starts().size(), 1u);

  close_with_esc(window, game);
}

// Windows documents that a disabled button sends no BN_CLICKED, so a BM_CLICK that another
// program sends it does nothing either; Wine's disabled button reports it as a click.
TEST_F(WorkflowTest, WhileTheWindowIsLockedBmClickOnTheDisabledButtonsDoesNothing) {
  if (testing::running_under_wine()) {
    GTEST_SKIP() << "Windows only: Wine's disabled button still reports BM_CLICK as a click";
  }
  GameFolder game;
  const HWND window = start_in_a_zh_tw_game(game);
  ASSERT_TRUE(window);

  click(window, control(window, Control::install));
  ASSERT_TRUE(wait_until([&] { return !game.installer_starts().empty(); }));
  for (Control button : {Control::install, Control::Exit}) {
    SendMessageA(control(window, button), BM_CLICK, 0, 0);
  }
  EXPECT_FALSE(tool->wait_for_exit(500)) << "the tool ended";
  EXPECT_FALSE(tool->wait_for_message_box(300)) << "a box opened";
  EXPECT_EQ(game.installer_starts().size(), 1u);

  close_with_esc(window, game);
}

// A folder named Touchup.exe passes the check at start-up but cannot be started.
TEST_F(WorkflowTest, AnInstallerThatCannotStartIsReportedAndTheWindowUnlocked) {
  GameFolder game;
  game.make_folder("__Installer\\Touchup.exe");
  game.make_file("GDFBinary_zh_TW.dll");
  const HWND window = start(game);
  ASSERT_TRUE(window);

  click(window, control(window, Control::install));
  const std::optional<MessageBoxInfo> box = tool->wait_for_message_box();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->title, kErrorTitle);
  ASSERT_EQ(box->text.rfind(kInstallerNotStarted, 0), 0u) << box->text;
  const std::wstring error_code = box->text.substr(kInstallerNotStarted.size());
  EXPECT_FALSE(error_code.empty());
  EXPECT_EQ(error_code.find_first_not_of(L"0123456789"), std::wstring::npos) << error_code;
  EXPECT_NE(error_code, L"0");
  ASSERT_TRUE(tool->confirm(*box));

  EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(control(window, Control::Exit)); }));
  EXPECT_TRUE(IsWindowEnabled(control(window, Control::install)));
  EXPECT_EQ(window_text(control(window, Control::install)), kInstallCaption);
  click(window, control(window, Control::Exit));
  EXPECT_EQ(tool->wait_for_exit(), 0u);
}

}  // namespace
}  // namespace lexamber::e2e
