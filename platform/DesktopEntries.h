#pragma once
// Freedesktop desktop entries: finding the system's calculator among the installed
// applications, redirecting it to this program with an entry of the same name in the user's
// own applications folder (and taking that back), and the launcher on the desktop. Plain C++
// and POSIX, no Qt.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::entries {

// The launcher's icon, a name of the icon theme.
inline constexpr std::string_view kLauncherIcon = "org.tessaro.Tessaro";

// The user's own applications folder: `dataHome` (an absolute path) or the default below
// `home`, with "/applications"; empty when there is neither.
std::string userApplicationsFolder(const std::string& home, const char* dataHome);

// The folders that hold application entries: `userFolder` (when not empty) first, then each
// folder of `dataDirs` (default /usr/local/share:/usr/share) with "/applications".
std::vector<std::string> applicationFolders(const std::string& userFolder, const char* dataDirs);

struct CalculatorEntry {
    std::string path;
    bool ours = false; // an entry this program wrote, which redirects the calculator to it
};

// The calculator entry in force: first an entry that redirects to `program` (one that this
// program wrote), else the first entry whose Categories include Calculator, else the first
// known calculator (galculator, gnome-calculator, kcalc, qalculate, speedcrunch...) among the
// Utility entries. Folder by folder and by file name within one; never ours (Tessaro.desktop),
// nor a hidden entry or one not shown in menus, nor one shadowed by an entry of the same name
// in a folder before it. nullopt when there is none.
std::optional<CalculatorEntry> findCalculatorEntry(const std::vector<std::string>& folders,
                                                   std::string_view program);

// `program` as one argument of an Exec key's value: quoted and escaped as the desktop entry
// format asks.
std::string execValue(std::string_view program);

// The entry's bytes with Exec set to run `program` while it is installed and the entry's own
// command once it is not; TryExec left on the old program, so that the entry is shown exactly
// while the old program is there; D-Bus activation, which would start the old program instead,
// switched off; a mark that the entry is ours. Every other line kept as it is. What `saved`
// holds (the user's own entry or link that the redirection replaces) is kept in the entry for
// `restoreRedirect`. nullopt when the entry is no text that can be edited.
struct Saved {
    std::string link;  // the target of the user's link
    std::string entry; // the bytes of the user's own entry
};
std::optional<std::string> redirectedEntry(std::string_view entry, std::string_view program,
                                           const Saved& saved = {});

// The launcher that starts `program` in its own folder.
std::string launcherEntry(std::string_view program);

// Writes the redirected copy of the entry at `entryPath` into `userFolder` under the same file
// name, creating the folder. A link or an entry of the user's at that name is kept inside the
// copy for `restoreRedirect`. 0, or the errno of the failed step (EILSEQ: no entry to edit).
int writeRedirect(const std::string& entryPath, const std::string& userFolder,
                  std::string_view program);

// Takes back what `writeRedirect` wrote at `overridePath`: the user's own entry or link that
// was there, else nothing, so that the system's entry is in force again. 0 or an errno.
int restoreRedirect(const std::string& overridePath);

// Writes `folder`/Tessaro.desktop for `program`, creating the folder and replacing the file
// (never what a link there points to), and lets it run. 0, or the errno of the failed step.
int writeLauncher(const std::string& folder, std::string_view program);

} // namespace tessaro::entries
