#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/expected_texts.h"
#include "ui/main_window_description.h"
#include "ui/screen_reader_names.h"

namespace lexamber {
namespace {

using e2e::utf16;

std::wstring as_text(const std::vector<wchar_t>& utf16_with_zero) { return utf16_with_zero.data(); }

// What a screen reader is told, as the names leave the tool: UTF-16 from the code page 936
// bytes of the window's description.
TEST(ScreenReaderNames, AFieldIsNamedByItsLabelWithoutTheColonAnyOtherControlByItsOwnText) {
  const struct {
    Control control;
    const char* name;
  } cases[] = {
      {Control::Ins_dir, "游戏安装目录"},
      {Control::language_list, "选择语言代码"},
      {Control::install, "安装"},
      {Control::Exit, "退出"},
      {Control::Text1, "选择语言代码:"},
      {Control::Text2, "游戏安装目录:"},
      {Control::Text3, "用于解决游戏文件存在多语言,但无多语言安装选项"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(as_text(utf16_from_code_page_936(screen_reader_name(description_of(c.control)))),
              utf16(c.name));
  }
  EXPECT_EQ(as_text(utf16_from_code_page_936(description_of(kMainWindow.described_by).text)),
            utf16("用于解决游戏文件存在多语言,但无多语言安装选项"));
}

// Read in code page 936 by name, not in the system's own: under code page 1252 these bytes
// would give Latin letters.
TEST(ScreenReaderNames, CodePage936BytesGiveTheirChineseOnASystemOfAnyCodePage) {
  const struct {
    const char* bytes;
    const wchar_t* text;
  } cases[] = {
      {"\xB0\xB2\xD7\xB0\xD6\xD0...", L"\u5B89\u88C5\u4E2D..."},  // 安装中...
      {"Lexamber V1.2 By.Corvane", L"Lexamber V1.2 By.Corvane"},
      {"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(as_text(utf16_from_code_page_936(c.bytes)), c.text);
  }
}

}  // namespace
}  // namespace lexamber
