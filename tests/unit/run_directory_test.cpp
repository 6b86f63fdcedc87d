#include "platform/run_directory.h"

#include <gtest/gtest.h>

namespace lexamber {
namespace {

TEST(DirectoryOf, CutsAtTheLastBackslashThatIsNotATrailingByte) {
  const struct {
    const char* module_path;
    const char* directory;
  } cases[] = {
      {"C:\\Games\\Example\\Lexamber.exe", "C:\\Games\\Example"},
      {"D:\\Lexamber.exe", "D:"},
      {"C:\\Program Files\\\xD3\xCE\xCF\xB7 A\\Lexamber.exe",
       "C:\\Program Files\\\xD3\xCE\xCF\xB7 A"},
      // 0x955C is one double-byte character whose second byte is the byte of a backslash.
      {"C:\\Games\\\x95\x5C\\Lexamber.exe", "C:\\Games\\\x95\x5C"},
      {"C:\\Games\\\x95\x5CLexamber.exe", "C:\\Games"},
      {"Lexamber.exe", "Lexamber.exe"},
  };
  for (const auto& c : cases) EXPECT_EQ(directory_of(c.module_path), c.directory) << c.module_path;
}

}  // namespace
}  // namespace lexamber
