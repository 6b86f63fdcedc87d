#pragma once

#include <cstddef>
#include <string>

namespace lexamber {

// Texts are bytes in the ANSI code page (936 for the tool's own texts). A byte of 0x80
// or above begins a double-byte character together with the byte after it, so a
// search that steps character by character never starts a match at a trailing byte.
inline std::size_t character_length_at(const std::string& text, std::size_t position) {
  const bool lead_byte = static_cast<unsigned char>(text[position]) >= 0x80;
  return lead_byte && position + 1 < text.size() ? 2 : 1;
}

}  // namespace lexamber
