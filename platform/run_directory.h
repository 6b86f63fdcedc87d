#pragma once

#include <string>

namespace lexamber {

// The directory part of an executable's full path: the path cut at its last backslash
// that is not the trailing byte of a double-byte character. "D:\tool.exe" gives "D:".
// A path without a backslash comes back unchanged.
std::string directory_of(const std::string& module_path);

}  // namespace lexamber
