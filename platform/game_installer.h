#pragma once

#include <string>

namespace lexamber {

// The game's own installer: where it lies and what it is given. The installer parses
// these bytes itself, so every blank and quote stays exactly as it is.
namespace game_installer {

// Joined directly to the run directory, which has no trailing backslash.
inline constexpr char kRelativePath[] = "\\__Installer\\Touchup.exe";

// The command line begins with a blank and does not name the program: the path goes
// only as the application name.
inline constexpr char kLocaleOption[] = " install -locale ";
inline constexpr char kInstallPathOption[] = " -installPath \"";
inline constexpr char kClosingOptions[] = "\" -autologging";

std::string path_in(const std::string& run_directory);

// The install directory goes between the quotes unchanged: it ends in a backslash, which
// the installer expects right before the closing quote.
std::string command_line(const std::string& language_code, const std::string& install_directory);

}  // namespace game_installer
}  // namespace lexamber
