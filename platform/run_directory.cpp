#include "platform/run_directory.h"

#include "platform/ansi_text.h"

namespace lexamber {

std::string directory_of(const std::string& module_path) {
  std::string::size_type last_backslash = std::string::npos;
  for (std::string::size_type position = 0; position < module_path.size();
       position += character_length_at(module_path, position)) {
    if (module_path[position] == '\\') last_backslash = position;
  }
  return last_backslash == std::string::npos ? module_path : module_path.substr(0, last_backslash);
}

}  // namespace lexamber
