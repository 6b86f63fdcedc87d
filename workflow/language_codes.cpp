#include "workflow/language_codes.h"

#include <array>
#include <optional>
#include <string_view>

#include "platform/ansi_text.h"
#include "platform/platform.h"

namespace lexamber {
namespace {

// "_64.dll" goes before ".dll", so that GDFBinary_x_64.dll gives x rather than x_64.
constexpr std::array<std::string_view, 4> kMarkers = {"GDFBinary_", "_64.dll", ".dll", "_eula.rtf"};

// Each pattern begins with its own backslash, as the run directory has none at its end.
constexpr std::array<std::string_view, 3> kLanguageSources = {
    "\\GDFBinary_*.dll", "\\__Installer\\GDFBinary_*.dll", "\\Support\\eula\\*_eula.rtf"};

// Names are read by one fixed rule, whatever the system's code page, so that a code is a
// function of the name's bytes alone: every byte from 0x80 up begins a double-byte character.
bool begins_double_byte_character(unsigned char byte) { return byte >= 0x80; }

char ascii_lower(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

bool marker_at(const std::string& text, std::size_t position, std::string_view marker) {
  for (std::size_t offset = 0; offset < marker.size(); ++offset) {
    if (ascii_lower(text[position + offset]) != ascii_lower(marker[offset])) return false;
  }
  return true;
}

// Removes every occurrence from left to right without looking back: an occurrence that
// only forms once another one is gone stays.
std::string without_marker(const std::string& text, std::string_view marker) {
  std::string result;
  std::size_t position = 0;
  while (text.size() - position >= marker.size()) {
    if (marker_at(text, position, marker)) {
      position += marker.size();
    } else {
      const std::size_t length = character_length_at(text, position, begins_double_byte_character);
      result.append(text, position, length);
      position += length;
    }
  }
  result.append(text, position, std::string::npos);
  return result;
}

}  // namespace

std::string language_code_of(const std::string& file_name) {
  std::string code = file_name;
  for (std::string_view marker : kMarkers) code = without_marker(code, marker);
  return code;
}

std::vector<std::string> find_language_codes(Platform& platform) {
  std::vector<std::string> codes;
  std::optional<std::string> name;
  for (std::string_view source : kLanguageSources) {
    name = platform.first_listed(platform.run_directory() + std::string(source));
    if (name) break;
  }
  for (; name; name = platform.next_listed()) codes.push_back(language_code_of(*name));
  platform.end_listing();
  return codes;
}

}  // namespace lexamber
