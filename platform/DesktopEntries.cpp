#include "platform/DesktopEntries.h"

#include "platform/IniFile.h"
#include "platform/SafeFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro::entries {
namespace {

constexpr std::string_view kGroup = "Desktop Entry";
constexpr std::string_view kOurs = "tessaro.desktop";
constexpr std::string_view kMark = "X-Tessaro-Redirect";
constexpr std::string_view kSavedLink = "X-Tessaro-Saved-Link";
constexpr std::string_view kSavedEntry = "X-Tessaro-Saved-Entry";
constexpr size_t kEntryLimit = 1 << 20;

// Calculators whose entries leave out the Calculator category: matched against the entry's
// name and its program's, whole, before a "-" ("qalculate-gtk") or after a "." ("org.kde.kcalc").
constexpr std::array<std::string_view, 9> kKnownCalculators = {
    "galculator",  "gnome-calculator",  "kcalc", "qalculate", "speedcrunch", "mate-calc", "xcalc",
    "kcalculator", "deepin-calculator",
};

// Runs the program named by $0 while it is installed, and the entry's own command (the
// arguments after it) once it is not.
constexpr std::string_view kFallbackScript = "[ -x \"$0\" ] && exec \"$0\"; exec \"$@\"";

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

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

bool hasCategory(const IniText& entry, std::string_view category) {
    const auto categories = entry.value(kGroup, "Categories");
    if (!categories) return false;
    for (const std::string& c : split(*categories, ';'))
        if (c == category) return true;
    return false;
}

// The .desktop files of a folder, by name.
std::vector<std::string> entryNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name.size() > 8 && name.substr(name.size() - 8) == ".desktop") names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool isShownApplication(const IniText& entry) {
    if (entry.value(kGroup, "Hidden") == "true" || entry.value(kGroup, "NoDisplay") == "true")
        return false;
    const auto type = entry.value(kGroup, "Type");
    return !type || *type == "Application";
}

bool isKnownCalculatorName(std::string_view name) {
    const std::string n = lower(name);
    for (std::string_view k : kKnownCalculators) {
        if (n == k) return true;
        if (n.size() > k.size() && n.compare(0, k.size(), k) == 0 && n[k.size()] == '-')
            return true;
        if (n.size() > k.size() && n.compare(n.size() - k.size(), k.size(), k) == 0 &&
            n[n.size() - k.size() - 1] == '.')
            return true;
    }
    return false;
}

// The file name of the program that the entry's Exec starts.
std::string programName(const IniText& entry) {
    std::string exec = entry.value(kGroup, "Exec").value_or("");
    exec = exec.substr(0, exec.find(' '));
    exec.erase(std::remove(exec.begin(), exec.end(), '"'), exec.end());
    return exec.substr(exec.rfind('/') + 1);
}

bool isKnownCalculator(const IniText& entry, std::string_view fileName) {
    return hasCategory(entry, "Utility") &&
           (isKnownCalculatorName(fileName.substr(0, fileName.size() - 8)) ||
            isKnownCalculatorName(programName(entry)));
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
    if (!out.empty() && out.front() == ' ') out.replace(0, 1, "\\s");
    return out;
}

std::string unescaped(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        default: out += value[i];
        }
    }
    return out;
}

// One argument of an Exec line, quoted when it must be, before the string escapes.
std::string quotedArgument(std::string_view argument) {
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    if (argument.find_first_of(kReserved) == std::string_view::npos) return std::string(argument);
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string withPercentDoubled(std::string_view text) {
    std::string out;
    for (char c : text)
        out += c == '%' ? std::string("%%") : std::string(1, c);
    return out;
}

bool isOurs(const IniText& entry, std::string_view program) {
    // The mark, or an entry of the earlier form that started this program directly.
    return entry.value(kGroup, kMark) == "true" ||
           entry.value(kGroup, "Exec") == execValue(program);
}

std::string fileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

} // namespace

std::string userApplicationsFolder(const std::string& home, const char* dataHome) {
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/applications";
    if (home.empty()) return {};
    return (home == "/" ? "" : home) + "/.local/share/applications";
}

std::vector<std::string> applicationFolders(const std::string& userFolder, const char* dataDirs) {
    std::vector<std::string> folders;
    if (!userFolder.empty()) folders.push_back(userFolder);
    const std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    for (const std::string& dir : split(dirs, ':'))
        if (!dir.empty()) folders.push_back(dir + "/applications");
    return folders;
}

std::optional<CalculatorEntry> findCalculatorEntry(const std::vector<std::string>& folders,
                                                   std::string_view program) {
    std::set<std::string> seen;
    std::optional<CalculatorEntry> byCategory, known;
    for (const std::string& folder : folders) {
        for (const std::string& name : entryNames(folder)) {
            // The first folder's entry of a name is the one in force, calculator or not.
            if (!seen.insert(name).second || lower(name) == kOurs) continue;
            const std::string path = folder + "/" + name;
            const FileRead read = readRegularFile(path, kEntryLimit);
            if (read.state != FileState::Read || read.cut) continue;
            const IniText entry(read.bytes);
            if (isOurs(entry, program)) return CalculatorEntry{path, true};
            if (!isShownApplication(entry)) continue;
            if (!byCategory && hasCategory(entry, "Calculator"))
                byCategory = CalculatorEntry{path, false};
            else if (!known && isKnownCalculator(entry, name))
                known = CalculatorEntry{path, false};
        }
    }
    return byCategory ? byCategory : known;
}

std::string execValue(std::string_view program) {
    return stringValue(withPercentDoubled(quotedArgument(program)));
}

std::optional<std::string> redirectedEntry(std::string_view entry, std::string_view program,
                                           const Saved& saved) {
    const IniText original{std::string(entry)};
    const auto command = original.value(kGroup, "Exec");
    // The entry's own command follows as it is: it is already in the format's escapes, and its
    // field codes (%U...) stay arguments of their own.
    const std::string exec = stringValue("sh -c " + quotedArgument(kFallbackScript) + " " +
                                         withPercentDoubled(quotedArgument(program))) +
                             (command && !command->empty() ? " " + *command : "");
    std::optional<std::string> bytes = original.withValue(kGroup, "Exec", exec);
    if (bytes && IniText(*bytes).value(kGroup, "DBusActivatable"))
        bytes = IniText(*bytes).withValue(kGroup, "DBusActivatable", "false");
    if (bytes) bytes = IniText(*bytes).withValue(kGroup, kMark, "true");
    if (bytes && !saved.link.empty())
        bytes = IniText(*bytes).withValue(kGroup, kSavedLink, stringValue(saved.link));
    else if (bytes && !saved.entry.empty())
        bytes = IniText(*bytes).withValue(kGroup, kSavedEntry, stringValue(saved.entry));
    return bytes;
}

std::string launcherEntry(std::string_view program) {
    const std::string folder(program.substr(0, program.rfind('/') + 1));
    return "[Desktop Entry]\nType=Application\nName=Tessaro\nExec=" + execValue(program) +
           "\nPath=" + stringValue(folder.empty() ? "." : folder) +
           "\nIcon=" + std::string(kLauncherIcon) + "\nTerminal=false\n";
}

int writeRedirect(const std::string& entryPath, const std::string& userFolder,
                  std::string_view program) {
    if (userFolder.empty() || userFolder.front() != '/') return ENOENT;
    const FileRead read = readRegularFile(entryPath, kEntryLimit);
    if (read.state != FileState::Read) return read.state == FileState::Missing ? ENOENT : EACCES;
    if (read.cut) return EILSEQ;
    if (int err = makeFolders(userFolder)) return err;
    const std::string path = userFolder + "/" + fileNameOf(entryPath);
    const FolderLock lock(userFolder);
    if (lock.error()) return lock.error();
    // What the user had at that name comes back when the redirection is taken back.
    Saved saved;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) == target.size()) return EINVAL;
        target.resize(static_cast<size_t>(n));
        saved.link = target;
    } else if (path == entryPath) {
        saved.entry = read.bytes;
    }
    const auto bytes = redirectedEntry(read.bytes, program, saved);
    if (!bytes) return EILSEQ;
    // A link there is the user's, not a place to write through: it gives way to the entry.
    return replaceFile(path, *bytes, {AtLink::Replace, false});
}

int restoreRedirect(const std::string& overridePath) {
    const FolderLock lock(folderOf(overridePath));
    if (lock.error()) return lock.error();
    struct stat st {};
    if (::lstat(overridePath.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISREG(st.st_mode)) return ELOOP;
    const FileRead read = readRegularFile(overridePath, kEntryLimit);
    if (read.state != FileState::Read || read.cut) return EACCES;
    const IniText entry(read.bytes);
    if (const auto link = entry.value(kGroup, kSavedLink))
        return replaceWithLink(overridePath, unescaped(*link));
    if (const auto saved = entry.value(kGroup, kSavedEntry))
        return replaceFile(overridePath, unescaped(*saved), {AtLink::Replace, false});
    return removeFile(overridePath);
}

int writeLauncher(const std::string& folder, std::string_view program) {
    if (folder.empty() || folder.front() != '/') return ENOENT;
    if (int err = makeFolders(folder)) return err;
    const FolderLock lock(folder);
    if (lock.error()) return lock.error();
    return replaceFile(folder + "/Tessaro.desktop", launcherEntry(program),
                       {AtLink::Replace, true});
}

} // namespace tessaro::entries
