#include "platform/game_installer.h"

namespace lexamber::game_installer {

std::string path_in(const std::string& run_directory) { return run_directory + kRelativePath; }

std::string command_line(const std::string& language_code, const std::string& install_directory) {
  return kLocaleOption + language_code + kInstallPathOption + install_directory + kClosingOptions;
}

}  // namespace lexamber::game_installer
