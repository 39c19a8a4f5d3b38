/*
 * Settles the home, configuration, data and desktop folders as absolute paths. The functions
 * ending in From work only on the values they are passed; their counterparts without arguments
 * fetch those values from the environment, the account database or user-dirs.dirs and hand them
 * over. An empty string means "no folder" throughout and travels upwards: without a home, the
 * fallbacks below it come out empty too.
 */
#include "platform/UserFolders.h"

#include "platform/SafeFile.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace tessaro {
namespace {

// Null, empty and relative input all give an empty string. "/home/u//" becomes "/home/u"; the size
// test keeps "/" from being stripped to nothing.
std::string absolute(const char* path) {
    if (!path || path[0] != '/') return {};
    std::string p(path);
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

// The root already ends in a slash, so it is dropped first: "/" and "Desktop" give "/Desktop", not
// "//Desktop".
std::string joined(const std::string& folder, std::string_view below) {
    return (folder == "/" ? "" : folder) + "/" + std::string(below);
}

// A value of user-dirs.dirs: "…" with the shell's backslash escapes, $HOME only at the front.
std::string folderFromValue(std::string_view v, const std::string& home) {
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
        v.remove_suffix(1);
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return {};
    v = v.substr(1, v.size() - 2);
    std::string text;
    for (size_t i = 0; i < v.size(); ++i) {
        // Skips the backslash and takes the next character as it is; a lone backslash at the end
        // stays.
        if (v[i] == '\\' && i + 1 < v.size()) ++i;
        text += v[i];
    }
    // Tested on the raw value: an escaped \$HOME is a folder literally named so.
    if (v.substr(0, 5) == "$HOME" && (v.size() == 5 || v[5] == '/')) {
        if (home.empty()) return {};
        // The rest is empty or starts with a slash: "$HOME/Desk/" leaves "/Desk", which is joined
        // to home without its slash, and "$HOME/" leaves nothing, which means home itself.
        std::string rest = text.substr(5);
        while (!rest.empty() && rest.back() == '/')
            rest.pop_back();
        return rest.empty() ? home : joined(home, rest.substr(1));
    }
    return text.front() == '/' ? absolute(text.c_str()) : std::string();
}

} // namespace

std::string homeFolderFrom(const char* home, const char* accountHome) {
    std::string h = absolute(home);
    return h.empty() ? absolute(accountHome) : h;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return homeFolderFrom(home, nullptr);
    // Only without a usable HOME: the account database loads the name service libraries.
    const passwd* account = ::getpwuid(::getuid());
    return homeFolderFrom(nullptr, account ? account->pw_dir : nullptr);
}

std::string userFolderFrom(const char* variable, const std::string& home, std::string_view below) {
    std::string v = absolute(variable);
    if (!v.empty()) return v;
    return home.empty() ? std::string() : joined(home, below);
}

std::string configHome() {
    return userFolderFrom(std::getenv("XDG_CONFIG_HOME"), homeFolder(), ".config");
}

std::string dataHome() {
    return userFolderFrom(std::getenv("XDG_DATA_HOME"), homeFolder(), ".local/share");
}

std::string desktopFolderFrom(std::string_view userDirs, const std::string& home) {
    constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
    // Overwritten by an empty result too, so a last assignment that cannot be used leads to the
    // fallback.
    std::string found;
    size_t at = 0;
    while (at < userDirs.size()) {
        size_t end = userDirs.find('\n', at);
        // A last line without a newline ends with the text; the next start then lies past the end
        // and stops the loop.
        if (end == std::string_view::npos) end = userDirs.size();
        std::string_view line = userDirs.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.substr(0, kKey.size()) != kKey) continue;
        // As the shell that sources the file would: the last assignment holds.
        found = folderFromValue(line.substr(kKey.size()), home);
    }
    if (!found.empty()) return found;
    return home.empty() ? std::string() : joined(home, "Desktop");
}

std::string desktopFolder() {
    const std::string home = homeFolder();
    const std::string config = configHome();
    FileRead dirs;
    if (!config.empty()) dirs = readRegularFile(config + "/user-dirs.dirs", 1 << 16);
    // A file that was not read counts as empty text, which gives the Desktop folder inside home.
    return desktopFolderFrom(dirs.state == FileState::Read ? dirs.bytes : std::string(), home);
}

} // namespace tessaro
