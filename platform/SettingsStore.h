#pragma once
// The settings file Lumeric.ini and the welcome file Ramblet.ini in the configuration folder:
// plain C++ and POSIX, no Qt, so that the fuzz build and the unit tests have them too.
#include "engine/Settings.h"

#include <string>
#include <string_view>

namespace tessaro {

// $XDG_CONFIG_HOME/Tessaro, else $HOME/.config/Tessaro, else the same below the account's home
// folder; a relative path counts as none. Empty when there is no folder at all.
std::string configFolderFrom(const char* xdgConfigHome, const char* home, const char* accountHome);
// The same from the environment and the password database; the folder is not created.
std::string configFolder();

enum class SaveResult {
    Saved,
    Unreadable,  // the file exists but could not be read: it is never overwritten
    NotStorable, // no key name, or a value that would not read back the same
    WriteFailed, // no folder, a full disk, no permission...: the old file stays
};

// Files larger than these are no settings file and no welcome line. A settings file this
// large is mostly one overlong line, which only its own key loses (kIniLineCap).
inline constexpr size_t kSettingsFileCap = 64 << 20;
inline constexpr size_t kWelcomeLineCap = 1024;

class SettingsStore {
public:
    // An empty folder stores nothing: every value keeps its default and every write fails.
    explicit SettingsStore(std::string folder) : m_folder(std::move(folder)) {}

    std::string settingsPath() const { return m_folder.empty() ? "" : m_folder + "/Lumeric.ini"; }
    std::string welcomePath() const { return m_folder.empty() ? "" : m_folder + "/Ramblet.ini"; }

    // Reads every key of [Setup]; a missing, unreadable or special file leaves the defaults.
    // Returns false when the automatic-output key has no value, which the caller then stores.
    bool load(Settings& s) const;
    // Stores one value in [Setup], changing that one line of the file (or adding it).
    SaveResult save(std::string_view key, std::string_view value) const;

    struct Welcome {
        std::string line;
        bool stored = true; // false when the missing file could not be created
    };
    // The first line of the welcome file, created with the default line when missing. A
    // welcome line of any version shows as this version's; an empty, unreadable or overlong
    // line shows the default.
    Welcome welcome() const;

private:
    std::string m_folder;
};

} // namespace tessaro
