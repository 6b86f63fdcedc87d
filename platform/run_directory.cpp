#include "platform/run_directory.h"

namespace lexamber {

std::string directory_of(const std::string& module_path, LeadByteRule is_lead_byte) {
  std::string::size_type last_backslash = std::string::npos;
  for (std::string::size_type position = 0; position < module_path.size();
       position += character_length_at(module_path, position, is_lead_byte)) {
    if (module_path[position] == '\\') last_backslash = position;
  }
  return last_backslash == std::string::npos ? module_path : module_path.substr(0, last_backslash);
}

std::string read_whole_path(
    const std::function<std::uint32_t(char* buffer, std::uint32_t size)>& read) {
  std::string path(260, '\0');
  for (;;) {
    const std::uint32_t length = read(path.data(), static_cast<std::uint32_t>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace lexamber
