#pragma once

#include <string>
#include <vector>

namespace lexamber {

class Platform;

inline constexpr char kDefaultLanguageCode[] = "zh_TW";

// The language code carried by one bare file name: the name with every occurrence of
// "GDFBinary_", "_64.dll", ".dll" and "_eula.rtf" removed, in that order, ignoring the
// case of ASCII letters. May be empty.
std::string language_code_of(const std::string& file_name);

// The codes of the files in the first language source that holds any: the run directory,
// its __Installer folder, then Support\eula. One code per file, in the order listed,
// duplicates kept; empty when no source holds a file.
std::vector<std::string> find_language_codes(Platform& platform);

}  // namespace lexamber
