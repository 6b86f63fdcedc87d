// Feeds arbitrary bytes to language_code_of and checks what must hold for every input: no
// fault under the sanitizers, a code never longer than the name, a name without any marker
// (in any letter case) comes back unchanged, every double-byte character of the name comes
// through whole and in order, and a code wrapped in the markers, in any letter case, comes
// back out of every kind of language file name.
//
// Names are split into characters here by this file's own reading of the rule, not by the
// product's helper: a byte from 0x80 up begins a double-byte character with the byte after
// it, and a byte from 0x80 up at the very end stands alone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "workflow/language_codes.h"

namespace {

constexpr std::array<std::string_view, 4> kMarkers = {"gdfbinary_", "_64.dll", ".dll", "_eula.rtf"};

bool high(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

std::size_t character_length(const std::string& text, std::size_t position) {
  return high(text[position]) && position + 1 < text.size() ? 2 : 1;
}

std::vector<std::size_t> character_starts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t position = 0; position < text.size();
       position += character_length(text, position)) {
    starts.push_back(position);
  }
  return starts;
}

std::vector<std::string> double_byte_characters(const std::string& text) {
  std::vector<std::string> characters;
  for (const std::size_t start : character_starts(text)) {
    if (character_length(text, start) == 2) characters.push_back(text.substr(start, 2));
  }
  return characters;
}

bool ends_in_a_lone_lead_byte(const std::string& text) {
  return !text.empty() && high(text.back()) && character_starts(text).back() == text.size() - 1;
}

std::string ascii_lower(std::string text) {
  for (char& byte : text) {
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
  }
  return text;
}

struct Span {
  std::size_t begin, end;
};

// Every marker, in any letter case, that begins at a character boundary, overlaps allowed.
std::vector<Span> markers_in(const std::string& text) {
  const std::string folded = ascii_lower(text);
  std::vector<Span> found;
  for (const std::size_t start : character_starts(text)) {
    for (const std::string_view marker : kMarkers) {
      if (folded.compare(start, marker.size(), marker) == 0) {
        found.push_back({start, start + marker.size()});
      }
    }
  }
  return found;
}

// The marker with each letter in the case that the next bit of the mask asks for.
std::string in_case(std::string_view marker, std::uint32_t& case_bits) {
  std::string cased(marker);
  for (char& byte : cased) {
    if (byte < 'a' || byte > 'z') continue;
    if (case_bits & 1u) byte = static_cast<char>(byte - 'a' + 'A');
    case_bits = case_bits >> 1 | case_bits << 31;
  }
  return cased;
}

// The code must come back out of prefix + code + suffix unless it cannot: when the code ends
// in a lone lead byte, which would take the suffix's first byte, or when any marker found in
// the whole name reaches into the code or across the joint.
void expect_wrapped_code_back(const std::string& prefix, const std::string& code,
                              const std::string& suffix) {
  if (ends_in_a_lone_lead_byte(code)) return;
  const std::string name = prefix + code + suffix;
  for (const Span& marker : markers_in(name)) {
    if (marker.begin < prefix.size() + code.size() && marker.end > prefix.size()) return;
  }
  if (lexamber::language_code_of(name) != code) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  const std::string code = lexamber::language_code_of(name);
  if (code.size() > name.size()) std::abort();
  if (markers_in(name).empty() && code != name) std::abort();
  if (double_byte_characters(code) != double_byte_characters(name)) std::abort();

  // The first four bytes choose the letter case of the markers, the rest is the code.
  if (size < 4) return 0;
  std::uint32_t case_bits = static_cast<std::uint32_t>(data[0]) | data[1] << 8 | data[2] << 16 |
                            static_cast<std::uint32_t>(data[3]) << 24;
  const std::string wrapped = name.substr(4);
  const std::string prefix = in_case("gdfbinary_", case_bits);
  expect_wrapped_code_back(prefix, wrapped, in_case(".dll", case_bits));
  expect_wrapped_code_back(prefix, wrapped, in_case("_64.dll", case_bits));
  expect_wrapped_code_back("", wrapped, in_case("_eula.rtf", case_bits));
  return 0;
}
