// The settings file edited as bytes: for any file, key and value, a save that is accepted reads
// back as that value, changes one line (or adds the entry, and the section where there was
// none), keeps every other line byte for byte, and a second save of the same value changes
// nothing. A plain key with a value that fits the file's encoding is never refused.
#include "engine/Settings.h"
#include "platform/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace tessaro;

namespace {

struct Line {
    std::string_view content, lineBreak;
    bool operator==(const Line&) const = default;
};

std::vector<Line> linesOf(std::string_view s) {
    std::vector<Line> lines;
    while (!s.empty()) {
        size_t end = s.find_first_of("\r\n");
        if (end == std::string_view::npos) end = s.size();
        size_t next = end;
        if (next < s.size()) next += s.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({s.substr(0, end), s.substr(end, next - end)});
        s.remove_prefix(next);
    }
    return lines;
}

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool isPlainKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

void check(bool ok) {
    if (!ok) std::abort();
}

// The old and new lines differ only where the change is allowed to touch them.
void checkOnlyTheEntryChanged(std::string_view before, std::string_view after) {
    const std::vector<Line> o = linesOf(before), n = linesOf(after);
    size_t p = 0, s = 0;
    while (p < o.size() && p < n.size() && o[p] == n[p])
        ++p;
    while (s < o.size() - p && s < n.size() - p && o[o.size() - 1 - s] == n[n.size() - 1 - s])
        ++s;
    size_t removed = o.size() - p - s, added = n.size() - p - s;
    // The file's last line gains a line break before what is added after it.
    if (removed == 1 && p + 1 == o.size() && o[p].lineBreak.empty() && added >= 2 &&
        n[p].content == o[p].content) {
        ++p;
        removed = 0;
        --added;
    }
    if (removed == 1) {
        // The value of one line: its key part and its line break stay.
        check(added == 1 && n[p].lineBreak == o[p].lineBreak);
        const size_t eq = o[p].content.find('=');
        check(eq != std::string_view::npos &&
              n[p].content.substr(0, eq + 1) == o[p].content.substr(0, eq + 1));
        return;
    }
    check(removed == 0 && added <= 2);
    // A new section goes after everything else.
    if (added == 2) check(p == o.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    const auto keyByte = static_cast<unsigned char>(in[0]);
    const size_t valueLength = static_cast<unsigned char>(in[1]) % 48;
    in.remove_prefix(2);
    std::string key;
    if (keyByte & 0x80) {
        // One of the program's own keys, so that the file's lines match it often.
        size_t count = 0;
        const SettingKey* keys = settingKeys(&count);
        key = keys[(keyByte & 0x7f) % count].name;
    } else {
        key = std::string(in.substr(0, keyByte % 24));
        in.remove_prefix(key.size());
    }
    const std::string value(in.substr(0, valueLength));
    in.remove_prefix(value.size());
    const IniText file{std::string(in)};

    (void)file.value("Setup", key);
    const auto after = file.withValue("Setup", key, value);
    if (!after) {
        const bool fits = file.encoding() == TextEncoding::Utf8 || isAscii(value);
        check(!(isPlainKey(key) && isValidUtf8(value) && fits));
        return 0;
    }
    const std::string stored = IniText::storedForm(value);
    const IniText reloaded(*after);
    check(reloaded.value("Setup", key) == stored);
    checkOnlyTheEntryChanged(file.bytes(), *after);
    check(reloaded.withValue("Setup", key, value) == *after);
    return 0;
}
