/*
 * Redirects the system's calculator to this program and writes its launcher. The folders from
 * applicationFolders go to findCalculatorEntry, whose result writeRedirect edits and saves under
 * the same file name in the user's folder. Because the search lets the first folder's entry of a
 * name win, such a copy takes the place of the one it came from. The two write functions return 0
 * or an errno.
 */
#include "platform/DesktopEntries.h"

#include "platform/IniFile.h"
#include "platform/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <set>
#include <sys/stat.h>

namespace tessaro::entries {
namespace {

constexpr std::string_view kGroup = "Desktop Entry";
constexpr std::string_view kOurs = "tessaro.desktop";
// 1 MiB. A longer entry is passed over by the search and refused with EILSEQ by writeRedirect, so
// a cut copy is never saved.
constexpr size_t kEntryLimit = 1 << 20;

// An environment variable set to nothing counts as unset.
std::string orDefault(const char* value, std::string fallback) {
    return value && *value ? std::string(value) : fallback;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Empty parts are kept: "a;;b;" gives "a", "", "b" and "", and an empty text gives one empty part.
// Callers must expect them.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = std::min(text.find(separator, at), text.size());
        parts.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

// The .desktop files of a folder, by name.
std::vector<std::string> entryNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        // The size must exceed 8, so a file named just ".desktop" is left out.
        if (name.size() > 8 && name.substr(name.size() - 8) == ".desktop") names.emplace_back(name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes the search pick the same entry each time.
    std::sort(names.begin(), names.end());
    return names;
}

// A missing Type is accepted, a missing Categories is not. Categories are compared whole, so
// "CalculatorTools" does not match.
bool isCalculator(const IniText& entry) {
    if (entry.value(kGroup, "Hidden") == "true") return false;
    const auto type = entry.value(kGroup, "Type");
    if (type && *type != "Application") return false;
    const auto categories = entry.value(kGroup, "Categories");
    if (!categories) return false;
    for (const std::string& c : split(*categories, ';'))
        if (c == "Calculator") return true;
    return false;
}

// A string value as the format stores it: backslashes and control characters escaped, and a
// leading blank kept.
std::string stringValue(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    // A reader drops blanks after '=', so a leading one must be written as \s. A leading tab is
    // already escaped by the loop.
    if (!out.empty() && out.front() == ' ') out.replace(0, 1, "\\s");
    return out;
}

// The slash stays: "/opt/app/run" gives "/opt/app/", and "/run" gives "/" rather than nothing.
std::string folderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? "." : std::string(path.substr(0, slash + 1));
}

// Creates each prefix in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 avoids an empty first
// part for an absolute path.
int makeFolders(const std::string& path) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    }
    struct stat st {};
    // mkdir also reports EEXIST for a plain file, so the end result is checked to be a folder.
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

} // namespace

std::vector<std::string> applicationFolders(const char* home, const char* dataHome,
                                            const char* dataDirs) {
    std::vector<std::string> folders{orDefault(dataHome, orDefault(home, "") + "/.local/share") +
                                     "/applications"};
    // Empty parts are dropped, as "a::b" would otherwise add "/applications" at the root.
    for (const std::string& dir : split(orDefault(dataDirs, "/usr/local/share:/usr/share"), ':'))
        if (!dir.empty()) folders.push_back(dir + "/applications");
    return folders;
}

std::optional<std::string> findCalculatorEntry(const std::vector<std::string>& folders) {
    // A name is noted before its file is read, so even an unreadable or hidden entry shadows those
    // of the same name in later folders.
    std::set<std::string> seen;
    for (const std::string& folder : folders) {
        for (const std::string& name : entryNames(folder)) {
            // The first folder's entry of a name is the one in force, calculator or not.
            if (!seen.insert(name).second || lower(name) == kOurs) continue;
            const std::string path = folder + "/" + name;
            const FileRead read = readRegularFile(path, kEntryLimit);
            if (read.state == FileState::Read && !read.cut && isCalculator(IniText(read.bytes)))
                return path;
        }
    }
    return std::nullopt;
}

// Applies three layers in order: quotes, doubled percent signs, then string escapes. A reader
// undoes them in reverse. The path /opt/a$b becomes "/opt/a\$b" in quotes, and the last step
// doubles the backslash.
std::string execValue(std::string_view program) {
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string argument(program);
    if (program.find_first_of(kReserved) != std::string_view::npos) {
        argument = "\"";
        for (char c : program) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') argument += '\\';
            argument += c;
        }
        argument += '"';
    }
    // A single '%' starts a field code in Exec, so a literal one is written twice.
    std::string out;
    for (char c : argument)
        out += c == '%' ? std::string("%%") : std::string(1, c);
    return stringValue(out);
}

// Each edit works on the bytes of the one before, and a refused edit ends in nullopt. TryExec and
// DBusActivatable are changed where present, never added.
std::optional<std::string> redirectedEntry(std::string_view entry, std::string_view program) {
    std::optional<std::string> bytes =
        IniText(std::string(entry)).withValue(kGroup, "Exec", execValue(program));
    // A check that the old program is installed would hide the entry once it is gone.
    if (bytes && IniText(*bytes).value(kGroup, "TryExec"))
        bytes = IniText(*bytes).withValue(kGroup, "TryExec", stringValue(program));
    // With D-Bus activation on, a desktop may start the program over the bus and ignore Exec.
    if (bytes && IniText(*bytes).value(kGroup, "DBusActivatable"))
        bytes = IniText(*bytes).withValue(kGroup, "DBusActivatable", "false");
    return bytes;
}

// Exec holds a quoted command argument, while Path is a plain string and gets string escapes
// alone.
std::string launcherEntry(std::string_view program) {
    return "[Desktop Entry]\nType=Application\nName=Tessaro\nExec=" + execValue(program) +
           "\nPath=" + stringValue(folderOf(program)) +
           "\nIcon=org.tessaro.Tessaro\nTerminal=false\n";
}

int writeRedirect(const std::string& entryPath, const std::string& userFolder,
                  std::string_view program) {
    const FileRead read = readRegularFile(entryPath, kEntryLimit);
    if (read.state != FileState::Read) return read.state == FileState::Missing ? ENOENT : EACCES;
    const auto bytes = redirectedEntry(read.bytes, program);
    // Checked before any folder is made, so a refused entry leaves nothing behind.
    if (read.cut || !bytes) return EILSEQ;
    if (int err = makeFolders(userFolder)) return err;
    // Without a slash, rfind gives npos, and adding 1 wraps to 0: the whole path is then the name.
    return replaceFile(userFolder + "/" + entryPath.substr(entryPath.rfind('/') + 1), *bytes);
}

int writeLauncher(const std::string& folder, std::string_view program) {
    if (int err = makeFolders(folder)) return err;
    const std::string path = folder + "/Tessaro.desktop";
    if (int err = replaceFile(path, launcherEntry(program))) return err;
    struct stat st {};
    // The mode is taken from the file as written. Shifting the read bits right by two gives the
    // matching execute bits: 0644 becomes 0755, and 0600 becomes 0700.
    if (::stat(path.c_str(), &st) != 0) return errno;
    // Run by whoever may read it.
    const mode_t mode = (st.st_mode & 07777) | ((st.st_mode & 0444) >> 2);
    return ::chmod(path.c_str(), mode) == 0 ? 0 : errno;
}

} // namespace tessaro::entries
