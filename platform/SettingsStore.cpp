#include "platform/SettingsStore.h"

#include "engine/CalcState.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace tessaro {
namespace {

constexpr std::string_view kSection = "Setup";

// An absolute folder without trailing slashes ("" for the root, so that joining adds one);
// nullopt for none or a relative one, which would depend on the working folder.
std::optional<std::string> absoluteFolder(const char* path) {
    if (!path || path[0] != '/') return std::nullopt;
    std::string p(path);
    while (!p.empty() && p.back() == '/')
        p.pop_back();
    return p;
}

} // namespace

std::string configFolderFrom(const char* xdgConfigHome, const char* home, const char* accountHome) {
    if (auto base = absoluteFolder(xdgConfigHome)) return *base + "/Tessaro";
    for (const char* h : {home, accountHome})
        if (auto base = absoluteFolder(h)) return *base + "/.config/Tessaro";
    return {};
}

std::string configFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string folder = configFolderFrom(xdg, home, nullptr);
    if (!folder.empty()) return folder;
    // Only when the environment names no folder: the account database loads the name service
    // libraries, which costs start-up time.
    const passwd* account = ::getpwuid(::getuid());
    return configFolderFrom(xdg, home, account ? account->pw_dir : nullptr);
}

bool SettingsStore::load(Settings& s) const {
    if (m_folder.empty()) return false;
    FileRead file = readRegularFile(settingsPath(), kSettingsFileCap);
    if (file.state != FileState::Read || file.cut) return false;
    const IniText text(std::move(file.bytes));
    size_t n = 0;
    const SettingKey* keys = settingKeys(&n);
    bool autoCopyPresent = false;
    for (size_t i = 0; i < n; ++i) {
        const auto v = text.value(kSection, keys[i].name);
        if (!v) continue;
        if (keys[i].text == &Settings::Device_AutoCopyTo) autoCopyPresent = !v->empty();
        applyStoredSetting(s, keys[i], *v);
    }
    return autoCopyPresent;
}

SaveResult SettingsStore::save(std::string_view key, std::string_view value) const {
    if (m_folder.empty()) return SaveResult::WriteFailed;
    const std::string path = settingsPath();
    // Another calculator may be saving too: its change must not be lost between our read and
    // our rename.
    const FolderLock lock(m_folder);
    if (lock.error()) return SaveResult::WriteFailed;
    FileRead file = readRegularFile(path, kSettingsFileCap);
    // Settings that could not be read are still the user's: a new file would lose them all.
    if (file.state == FileState::Unreadable || file.cut) return SaveResult::Unreadable;
    const auto bytes = IniText(std::move(file.bytes)).withValue(kSection, key, value);
    if (!bytes) return SaveResult::NotStorable;
    return replaceFile(path, *bytes) == 0 ? SaveResult::Saved : SaveResult::WriteFailed;
}

SettingsStore::Welcome SettingsStore::welcome() const {
    Welcome w{kDefaultWelcome, true};
    if (m_folder.empty()) {
        w.stored = false;
        return w;
    }
    // One byte past the longest line tells a line that is too long from one that fits.
    const FileRead file = readRegularFile(welcomePath(), kWelcomeLineCap + 1);
    if (file.state == FileState::Missing) {
        const FolderLock lock(m_folder);
        // Another calculator starting at the same moment may have made it meanwhile.
        w.stored =
            !lock.error() && (readRegularFile(welcomePath(), 0).state != FileState::Missing ||
                              replaceFile(welcomePath(), std::string(kDefaultWelcome) + "\n") == 0);
        return w;
    }
    if (file.state == FileState::Unreadable) return w;
    std::string_view line(file.bytes);
    line = line.substr(0, line.find_first_of("\r\n"));
    if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    if (line.empty() || line.size() > kWelcomeLineCap) return w;
    std::string text = decodeText(line, encodingOf(line));
    if (text.find("欢迎使用Tessaro V") == std::string::npos) w.line = std::move(text);
    return w;
}

} // namespace tessaro
