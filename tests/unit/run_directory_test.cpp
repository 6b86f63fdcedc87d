#include "platform/run_directory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lexamber {
namespace {

// Stand-ins for the system's answer (IsDBCSLeadByteEx) in three ANSI code pages.
bool lead_byte_936(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool lead_byte_932(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
bool lead_byte_1252(unsigned char) { return false; }

TEST(DirectoryOf, CutsAtTheLastBackslashThatIsNotATrailingByteInTheSystemsCodePage) {
  const struct {
    int code_page;
    LeadByteRule is_lead_byte;
    const char* module_path;
    const char* directory;
  } cases[] = {
      {936, lead_byte_936, "C:\\Games\\Example\\Lexamber.exe", "C:\\Games\\Example"},
      {936, lead_byte_936, "D:\\Lexamber.exe", "D:"},
      {936, lead_byte_936, "C:\\Program Files\\\xD3\xCE\xCF\xB7 A\\Lexamber.exe",
       "C:\\Program Files\\\xD3\xCE\xCF\xB7 A"},
      // 0x955C is one double-byte character whose second byte is the byte of a backslash.
      {936, lead_byte_936, "C:\\Games\\\x95\x5C\\Lexamber.exe", "C:\\Games\\\x95\x5C"},
      {936, lead_byte_936, "C:\\Games\\\x95\x5CLexamber.exe", "C:\\Games"},
      {936, lead_byte_936, "Lexamber.exe", "Lexamber.exe"},
      // 0xE95C is one character in 936, é and a backslash in 1252.
      {936, lead_byte_936, "C:\\Games\\Caf\xE9\\Lexamber.exe", "C:\\Games"},
      {1252, lead_byte_1252, "C:\\Games\\Caf\xE9\\Lexamber.exe", "C:\\Games\\Caf\xE9"},
      {1252, lead_byte_1252, "C:\\\xC4\\\xD6\\Lexamber.exe", "C:\\\xC4\\\xD6"},
      // In 932, 0x955C is one character, and the katakana 0xB1 stands alone.
      {932, lead_byte_932, "C:\\Games\\\x95\x5C\\Lexamber.exe", "C:\\Games\\\x95\x5C"},
      {932, lead_byte_932, "C:\\Games\\\xB1\\Lexamber.exe", "C:\\Games\\\xB1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(directory_of(c.module_path, c.is_lead_byte), c.directory)
        << c.code_page << " " << c.module_path;
  }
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
