#include "platform/run_directory.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// Answers like GetModuleFileNameA: as much of the path as fits, and the whole buffer size
// when it was cut.
std::uint32_t copy_truncating(const std::string& path, char* buffer, std::uint32_t size) {
  const std::uint32_t copied =
      std::min<std::uint32_t>(static_cast<std::uint32_t>(path.size()), size);
  path.copy(buffer, copied);
  if (copied < size) buffer[copied] = '\0';
  return copied;
}

TEST(ReadWholePath, GrowsTheBufferUntilThePathFits) {
  for (const std::size_t length : {1u, 259u, 260u, 261u, 600u, 5000u}) {
    const std::string path = "C:\\" + std::string(length, 'x') + "\\Lexamber.exe";
    int calls = 0;
    const std::string read = read_whole_path([&](char* buffer, std::uint32_t size) {
      ++calls;
      return copy_truncating(path, buffer, size);
    });
    EXPECT_EQ(read, path) << length;
    EXPECT_LE(calls, 6) << length;
  }
}

}  // namespace
}  // namespace lexamber
