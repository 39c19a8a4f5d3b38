#pragma once
// The text of an initialisation file ([section] lines and key=value lines), edited as bytes:
// decoding (UTF-8, or GB18030 when the file is not valid UTF-8) serves only to read keys and
// values, every line that is not changed keeps its bytes, and a changed line is written in the
// file's own encoding. Plain C++, no Qt.
#include "platform/TextEncoding.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

class IniText {
public:
    explicit IniText(std::string bytes = {});

    const std::string& bytes() const { return m_bytes; }
    TextEncoding encoding() const { return m_encoding; }

    // The value of the first `key` in the first [section], as UTF-8 without surrounding blanks;
    // nullopt when there is none. Names compare without regard to ASCII case.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // The file's bytes with that same occurrence set to `value`, or a line added at the end of
    // the section (the section added at the end of the file when missing). The value is
    // stored as a read gives it back: line breaks dropped, surrounding blanks trimmed. nullopt
    // when the key is no key name (empty, with "=", a line break, surrounding blanks or a
    // leading "["), the texts are not UTF-8, or the value cannot be stored so that a read
    // returns it.
    std::optional<std::string> withValue(std::string_view section, std::string_view key,
                                         std::string_view value) const;

    // What `withValue` stores for a value.
    static std::string storedForm(std::string_view value);

private:
    struct Line {
        size_t begin, end, next; // content [begin, end), line break [end, next)
    };
    struct Place {
        size_t section = npos; // the first [section] line
        size_t last = npos;    // the section's last line that is not blank
        size_t key = npos;     // the first line of the key in that section
        size_t valueAt = 0;    // byte where that line's value begins
    };
    static constexpr size_t npos = static_cast<size_t>(-1);

    std::string_view content(size_t line) const;
    Place find(std::string_view section, std::string_view key) const;
    std::string lineBreak() const;

    std::string m_bytes;
    std::vector<Line> m_lines;
    TextEncoding m_encoding;
};

} // namespace tessaro
