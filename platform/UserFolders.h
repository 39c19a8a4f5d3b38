#pragma once
// The user's own folders, the only places the program writes to: the home folder, the data
// and configuration folders and the desktop folder. Resolved from the environment and the
// account database, never from a missing or empty HOME. Plain C++ and POSIX, no Qt.
#include <string>
#include <string_view>

namespace tessaro {

// `home` when it is an absolute path, else `accountHome` when that is one, without trailing
// slashes ("/" stays "/"); empty when neither is.
std::string homeFolderFrom(const char* home, const char* accountHome);
// The same from $HOME and the account database.
std::string homeFolder();

// `variable` when it holds an absolute path, else `below` inside `home`; empty without either.
std::string userFolderFrom(const char* variable, const std::string& home, std::string_view below);
std::string configHome(); // $XDG_CONFIG_HOME, else ~/.config
std::string dataHome();   // $XDG_DATA_HOME, else ~/.local/share

// The desktop folder that the text of user-dirs.dirs names, with $HOME replaced by `home`
// exactly as it is (spaces and all); ~/Desktop when the text names none. Empty when `home`
// is empty and the text names no absolute folder.
std::string desktopFolderFrom(std::string_view userDirs, const std::string& home);
// The same from configHome()/user-dirs.dirs.
std::string desktopFolder();

} // namespace tessaro
