#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ansi_text.h"

namespace lexamber {

// The directory part of an executable's full path: the path cut at its last backslash
// that is not the trailing byte of a double-byte character, by the lead-byte rule of the
// code page the path is written in. "D:\tool.exe" gives "D:". A path without a backslash
// comes back unchanged.
std::string directory_of(const std::string& module_path, LeadByteRule is_lead_byte);

// Reads a path through a call that, like GetModuleFileNameA, fills a buffer of the size
// given and answers with the length it wrote, the whole size when the path was cut. The
// buffer grows until the path fits, so the result is never a truncated path.
std::string read_whole_path(
    const std::function<std::uint32_t(char* buffer, std::uint32_t size)>& read);

}  // namespace lexamber
