#include "platform/IniFile.h"

namespace tessaro {
namespace {

constexpr std::string_view kBlanks = " \t\v\f";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trim(std::string_view s) {
    const size_t begin = s.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) return {};
    return s.substr(begin, s.find_last_not_of(kBlanks) - begin + 1);
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

} // namespace

IniText::IniText(std::string bytes) : m_bytes(std::move(bytes)), m_encoding(TextEncoding::Utf8) {
    size_t at = 0;
    size_t utf8 = 0, other = 0;
    auto add = [&](size_t begin, size_t end, size_t next) {
        const std::string_view c(m_bytes.data() + begin, end - begin);
        const bool ascii = isAscii(c);
        const TextEncoding e = ascii || isValidUtf8(c) ? TextEncoding::Utf8 : TextEncoding::Gb18030;
        if (!ascii) ++(e == TextEncoding::Utf8 ? utf8 : other);
        m_lines.push_back({begin, end, next, e, ascii});
    };
    while (at < m_bytes.size()) {
        const size_t end = m_bytes.find_first_of("\r\n", at);
        if (end == std::string::npos) {
            add(at, m_bytes.size(), m_bytes.size());
            break;
        }
        size_t next = end + 1;
        if (m_bytes[end] == '\r' && next < m_bytes.size() && m_bytes[next] == '\n') ++next;
        add(at, end, next);
        at = next;
    }
    if (other > utf8) m_encoding = TextEncoding::Gb18030;
}

std::string_view IniText::content(size_t line) const {
    const Line& l = m_lines[line];
    std::string_view c(m_bytes.data() + l.begin, l.end - l.begin);
    // Editors that write UTF-8 may start the file with a byte order mark; it is no part of the
    // first line, in either encoding.
    if (line == 0 && c.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        c.remove_prefix(kByteOrderMark.size());
    return c;
}

IniText::Place IniText::find(std::string_view section, std::string_view key) const {
    Place p;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const std::string_view c = content(i);
        const std::string_view t = trim(c);
        if (!t.empty() && t.front() == '[') {
            // Only the first section of that name counts, as with the platform's own profile
            // functions: a later duplicate is never read, so it is never written either.
            if (p.section != npos) break;
            if (t.size() == section.size() + 2 && t.back() == ']' &&
                sameName(t.substr(1, section.size()), section))
                p.section = p.last = i;
            continue;
        }
        if (p.section == npos) continue;
        if (!t.empty()) p.last = i;
        if (p.key != npos) continue;
        // '=' is never part of a GB18030 character, so the bytes can be split before decoding.
        const size_t eq = c.substr(0, kIniLineCap).find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view name = trim(c.substr(0, eq));
        // Decoding at most halves a name (four GB18030 bytes for two of UTF-8): a longer one
        // cannot match, and an overlong line is not decoded for every key.
        if (name.size() > 2 * key.size() || !sameName(decodeText(name, m_lines[i].encoding), key))
            continue;
        p.key = i;
        p.tooLong = c.size() > kIniLineCap;
        const size_t blanks = c.find_first_not_of(kBlanks, eq + 1);
        p.valueAt = static_cast<size_t>(c.data() - m_bytes.data()) +
                    (blanks == std::string_view::npos ? c.size() : blanks);
    }
    return p;
}

std::string IniText::lineBreak() const {
    for (const Line& l : m_lines)
        if (l.next > l.end) return m_bytes.substr(l.end, l.next - l.end);
    return "\n";
}

std::optional<std::string> IniText::value(std::string_view section, std::string_view key) const {
    const Place p = find(section, key);
    if (p.key == npos || p.tooLong) return std::nullopt;
    const std::string_view rest(m_bytes.data() + p.valueAt, m_lines[p.key].end - p.valueAt);
    return decodeText(trim(rest), m_lines[p.key].encoding);
}

std::string IniText::storedForm(std::string_view value) {
    std::string v;
    for (char c : value)
        if (c != '\r' && c != '\n') v += c;
    return std::string(trim(v));
}

std::optional<std::string> IniText::withValue(std::string_view section, std::string_view key,
                                              std::string_view value) const {
    if (!isValidUtf8(key) || !isValidUtf8(value)) return std::nullopt;
    if (key.empty() || key != trim(key) || key.front() == '[' ||
        key.find_first_of("=\r\n") != std::string_view::npos)
        return std::nullopt;
    const std::string stored = storedForm(value);
    const Place p = find(section, key);
    const std::string eol = lineBreak();
    // The line's own encoding first, or the file's for a line of ASCII or a new one. The other
    // one serves when the bytes in the first would read as something else (GB18030 bytes that
    // happen to be valid UTF-8).
    const TextEncoding first =
        p.key != npos && !m_lines[p.key].ascii ? m_lines[p.key].encoding : m_encoding;
    const TextEncoding other =
        first == TextEncoding::Utf8 ? TextEncoding::Gb18030 : TextEncoding::Utf8;
    for (const TextEncoding encoding : {first, other}) {
        const auto v = encodeText(stored, encoding);
        const auto k = encodeText(key, encoding);
        if (!v || !k) continue;
        std::string out;
        if (p.key != npos) {
            // The key keeps its spelling and spacing; only the value changes.
            out = m_bytes.substr(0, p.valueAt) + *v + m_bytes.substr(m_lines[p.key].end);
        } else if (p.section != npos) {
            const Line& last = m_lines[p.last];
            // The line break of the line above: a lone "\r" from elsewhere in the file would join
            // a "\n" that follows into one break and swallow a line.
            const std::string brk =
                last.next > last.end ? m_bytes.substr(last.end, last.next - last.end) : eol;
            out = m_bytes.substr(0, last.next) + (last.next == last.end ? eol : "") + *k + "=" +
                  *v + brk + m_bytes.substr(last.next);
        } else {
            out = m_bytes;
            if (!m_lines.empty() && m_lines.back().next == m_lines.back().end) out += eol;
            out += "[" + std::string(section) + "]" + eol + *k + "=" + *v + eol;
        }
        // A character without a faithful round trip, or a change of the file's encoding, would
        // make a later read differ: such a value is refused rather than stored wrongly.
        if (IniText(out).value(section, key) == stored) return out;
    }
    return std::nullopt;
}

} // namespace tessaro
