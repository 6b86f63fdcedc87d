#pragma once

#include <cstddef>
#include <string>

namespace lexamber {

// Texts are bytes in an ANSI code page. Which bytes begin a double-byte character depends
// on the code page, so whoever steps through a text names the rule it reads the text by.
using LeadByteRule = bool (*)(unsigned char byte);

// The length of the character at the position: two bytes for a lead byte with a byte after
// it, else one. A search that steps character by character never starts a match at a
// trailing byte.
inline std::size_t character_length_at(const std::string& text, std::size_t position,
                                       LeadByteRule is_lead_byte) {
  const bool lead_byte = is_lead_byte(static_cast<unsigned char>(text[position]));
  return lead_byte && position + 1 < text.size() ? 2 : 1;
}

}  // namespace lexamber
