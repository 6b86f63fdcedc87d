// Feeds arbitrary bytes to language_code_of as a file name and checks what must always
// hold: no fault under the sanitizers, a code never longer than the name, and a name
// without any marker (in any letter case) comes back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "workflow/language_codes.h"

namespace {

std::string ascii_lower(std::string text) {
  for (char& byte : text) {
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
  }
  return text;
}

bool holds_a_marker(const std::string& name) {
  const std::string folded = ascii_lower(name);
  for (const char* marker : {"gdfbinary_", "_64.dll", ".dll", "_eula.rtf"}) {
    if (folded.find(marker) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  const std::string code = lexamber::language_code_of(name);
  if (code.size() > name.size()) std::abort();
  if (!holds_a_marker(name) && code != name) std::abort();
  return 0;
}
