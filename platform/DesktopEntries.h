#pragma once
// Freedesktop desktop entries: finding the system's calculator among the installed
// applications, redirecting it to this program with an entry of the same name in the user's
// own applications folder, and the launcher on the desktop. Plain C++ and POSIX, no Qt.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::entries {

// The folders that hold application entries, the user's own first: $XDG_DATA_HOME (default
// $HOME/.local/share), then each folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share),
// each with "/applications". Null or empty arguments take the defaults.
std::vector<std::string> applicationFolders(const char* home, const char* dataHome,
                                            const char* dataDirs);

// The first entry, folder by folder and by file name within one, whose Categories include
// Calculator: not ours (Tessaro.desktop), not hidden, and not shadowed by an entry of the same
// name in a folder before it. nullopt when there is none.
std::optional<std::string> findCalculatorEntry(const std::vector<std::string>& folders);

// `program` as the Exec key's value: quoted and escaped as the desktop entry format asks.
std::string execValue(std::string_view program);

// The entry's bytes with Exec (and TryExec, when it has one) on `program` and D-Bus activation,
// which would start the old program instead, switched off; every other line kept as it is.
// nullopt when the entry is no text that can be edited.
std::optional<std::string> redirectedEntry(std::string_view entry, std::string_view program);

// The launcher that starts `program` in its own folder.
std::string launcherEntry(std::string_view program);

// Writes the redirected copy of the entry at `entryPath` into `userFolder` under the same file
// name, creating the folder. 0, or the errno of the failed step (EILSEQ: no entry to edit).
int writeRedirect(const std::string& entryPath, const std::string& userFolder,
                  std::string_view program);

// Writes `folder`/Tessaro.desktop for `program`, creating the folder and replacing the file,
// and lets it run. 0, or the errno of the failed step.
int writeLauncher(const std::string& folder, std::string_view program);

} // namespace tessaro::entries
