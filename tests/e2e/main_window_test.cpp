#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "tests/e2e/expected_texts.h"
#include "tests/e2e/tool_driver.h"
#include "tests/win32/test_program.h"

namespace lexamber::e2e {
namespace {

// The tool running in a game folder, its notice confirmed and its window on the screen.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.add_installer();
    folder.make_file("GDFBinary_en_US.dll");
    tool = std::make_unique<ToolProcess>(folder.tool_path(), folder.path());
    tool->expect_and_confirm(kNoticeTitle, kNotice);
    window = tool->wait_for_main_window();
    ASSERT_TRUE(window);
  }

  void TearDown() override { folder.release_installer(); }

  HWND control_of(Control name) const { return control(window, name); }

  void expect_running_after_a_moment() const {
    EXPECT_FALSE(tool->wait_for_exit(500)) << "the tool ended";
    EXPECT_TRUE(IsWindowVisible(window));
  }

  GameFolder folder;
  std::unique_ptr<ToolProcess> tool;
  HWND window = nullptr;
};

TEST_F(MainWindowTest, OpensCentredAtItsFixedSizeWithACaptionAndCloseBoxOnly) {
  RECT bounds;
  GetWindowRect(window, &bounds);
  EXPECT_EQ(bounds.right - bounds.left, 345);
  EXPECT_EQ(bounds.bottom - bounds.top, 113);
  EXPECT_EQ(bounds.left, (GetSystemMetrics(SM_CXSCREEN) - 345) / 2);
  EXPECT_EQ(bounds.top, (GetSystemMetrics(SM_CYSCREEN) - 113) / 2);

  EXPECT_EQ(window_text(window), L"Lexamber V1.2 By.Corvane");
  const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  const DWORD required = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  EXPECT_EQ(style & required, required);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_POPUP | WS_CHILD), 0u);
  const DWORD extended = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
  EXPECT_EQ(extended & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_APPWINDOW), 0u);
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
}

TEST_F(MainWindowTest, EveryControlHasItsKindPlaceStylesAndTextInStackingOrder) {
  constexpr DWORD kChild = WS_CHILD | WS_CLIPSIBLINGS;
  constexpr DWORD kButton = kChild | WS_TABSTOP | BS_CENTER | BS_VCENTER | BS_MULTILINE;
  const struct {
    Control name;
    const char* class_name;
    RECT bounds;
    DWORD style;
    DWORD extended_style;
    std::wstring text;
    bool visible;
  } expected[] = {
      {Control::Exit, "Button", {284, 31, 331, 55}, kButton, 0, kExitCaption, true},
      {Control::Text3, "LexamberLabel", {56, 64, 329, 78}, kChild, 0, kPurpose, true},
      {Control::timer, "LexamberTimer", {0, 0, 0, 0}, kChild, 0, L"", false},
      {Control::install, "Button", {204, 31, 276, 55}, kButton, 0, kInstallCaption, true},
      {Control::Ins_dir,
       "Edit",
       {85, 7, 336, 27},
       kChild | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY,
       WS_EX_CLIENTEDGE,
       as_shown(folder.path() + "\\"),
       true},
      {Control::Text2, "LexamberLabel", {6, 6, 86, 30}, kChild, 0, kInstallDirectoryLabel, true},
      // The combo box hands WS_VSCROLL on to its list and keeps none for itself.
      {Control::language_list,
       "ComboBox",
       {85, 35, 197, 0},
       kChild | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL,
       0,
       L"",
       true},
      {Control::Text1, "LexamberLabel", {5, 35, 85, 59}, kChild, 0, kLanguageLabel, true},
  };

  const std::vector<HWND> children = children_in_stacking_order(window);
  ASSERT_EQ(children.size(), std::size(expected));
  for (std::size_t index = 0; index < children.size(); ++index) {
    const auto& want = expected[index];
    SCOPED_TRACE(want.class_name + std::string(" #") + std::to_string(index));
    EXPECT_EQ(children[index], control_of(want.name));
    const ControlState state = inspect(children[index]);
    EXPECT_EQ(state.class_name, want.class_name);
    EXPECT_EQ(state.bounds.left, want.bounds.left);
    EXPECT_EQ(state.bounds.top, want.bounds.top);
    EXPECT_EQ(state.bounds.right, want.bounds.right);
    // The closed combo box takes the height its font gives it; the rest is its list.
    if (want.name != Control::language_list) {
      EXPECT_EQ(state.bounds.bottom, want.bounds.bottom);
    }
    EXPECT_EQ(state.style & ~WS_VISIBLE, want.style) << std::hex << state.style;
    EXPECT_EQ(state.extended_style & ~WS_EX_NOPARENTNOTIFY, want.extended_style);
    EXPECT_EQ(state.visible, want.visible);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.text, want.text);
  }
}

int default_gui_font_height() {
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  return metrics.tmHeight;
}

TEST_F(MainWindowTest, TheListFillsItsCreated160PixelsAndInsDirTakesAnyLength) {
  const HWND list = control_of(Control::language_list);
  RECT closed, dropped{};
  GetWindowRect(list, &closed);
  SendMessageA(list, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  // The rectangle of the dropped-down state, the closed box and its list together. The
  // system trims the list to whole items (Wine after the font is set), so it may end up
  // to one item shorter than the 160 pixels the box was created with.
  const int item_height = static_cast<int>(SendMessageA(list, CB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(dropped.top, closed.top);
  EXPECT_LE(dropped.bottom - dropped.top, 160);
  EXPECT_GE(dropped.bottom - dropped.top, 160 - 2 * item_height);
  EXPECT_EQ(item_height, default_gui_font_height() + 1);
  EXPECT_EQ(combo_items(list), std::vector<std::wstring>{L"en_US"});
  EXPECT_EQ(combo_selection(list), -1);

  EXPECT_GT(SendMessageA(control_of(Control::Ins_dir), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFF0);
}

// Both icons are loaded for the system's sizes. Windows answers WM_GETICON from any process;
// Wine answers it from another process with 0, although the tool's own process reads the
// icons back.
TEST_F(MainWindowTest, TheWindowCarriesItsIconInTheBigAndTheSmallSize) {
  if (testing::running_under_wine()) {
    GTEST_SKIP() << "Windows only: Wine answers WM_GETICON from another process with 0";
  }
  for (const auto& [kind, width, height] : {std::tuple{ICON_BIG, SM_CXICON, SM_CYICON},
                                            std::tuple{ICON_SMALL, SM_CXSMICON, SM_CYSMICON}}) {
    SCOPED_TRACE(kind == ICON_BIG ? "ICON_BIG" : "ICON_SMALL");
    const auto icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, kind, 0));
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(width));
    EXPECT_EQ(bitmap.bmHeight, GetSystemMetrics(height));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
}

TEST_F(MainWindowTest, TabAndShiftTabWalkTheTabStopsAndWrapAround) {
  ASSERT_TRUE(focus_becomes(window, control_of(Control::install)));
  for (Control next : {Control::Exit, Control::language_list, Control::Ins_dir, Control::install}) {
    press(window, {VK_TAB});
    EXPECT_TRUE(focus_becomes(window, control_of(next)));
  }
  for (Control previous :
       {Control::Ins_dir, Control::language_list, Control::Exit, Control::install}) {
    press(window, {VK_SHIFT, VK_TAB});
    EXPECT_TRUE(focus_becomes(window, control_of(previous)));
  }
}

TEST_F(MainWindowTest, CtrlTabShiftEscEnterAndF1DoNothing) {
  press(window, {VK_CONTROL, VK_TAB});
  EXPECT_EQ(focused_window(window), control_of(Control::install));

  press(window, {VK_SHIFT, VK_ESCAPE});
  press(window, {VK_RETURN});
  press(window, {VK_F1});
  expect_running_after_a_moment();
  EXPECT_EQ(focused_window(window), control_of(Control::install));
  EXPECT_FALSE(tool->wait_for_message_box(300)) << "a box opened";
  EXPECT_TRUE(folder.installer_starts().empty());
}

TEST_F(MainWindowTest, EnterOnExitDoesNothingAndSpaceClicksIt) {
  press(window, {VK_TAB});
  ASSERT_TRUE(focus_becomes(window, control_of(Control::Exit)));
  press(window, {VK_RETURN});
  expect_running_after_a_moment();

  press(window, {VK_SPACE});
  EXPECT_EQ(tool->wait_for_exit(), 0u);
}

TEST_F(MainWindowTest, TheFocusComesBackToItsControlWhenTheWindowIsActivatedAgain) {
  press(window, {VK_TAB});
  ASSERT_TRUE(focus_becomes(window, control_of(Control::Exit)));

  const HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                     nullptr, nullptr, nullptr, nullptr);
  bring_to_front(other);
  EXPECT_TRUE(wait_until([&] { return GetForegroundWindow() == other; }));
  bring_to_front(window);
  EXPECT_TRUE(focus_becomes(window, control_of(Control::Exit)));
  DestroyWindow(other);
}

// Every way of closing the window ends the tool with exit code 0 and asks nothing.
TEST_F(MainWindowTest, EscEndsTheToolWithZero) {
  press(window, {VK_ESCAPE});
  EXPECT_EQ(tool->wait_for_exit(), 0u);
}

TEST_F(MainWindowTest, TheExitButtonEndsTheToolWithZero) {
  click(window, control_of(Control::Exit));
  EXPECT_EQ(tool->wait_for_exit(), 0u);
}

TEST_F(MainWindowTest, TheCloseBoxAndSystemMenuCloseEndTheToolWithZero) {
  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(tool->wait_for_exit(), 0u);
}

TEST_F(MainWindowTest, AltF4EndsTheToolWithZero) {
  press(window, {VK_MENU, VK_F4});
  EXPECT_EQ(tool->wait_for_exit(), 0u);
}

}  // namespace
}  // namespace lexamber::e2e
