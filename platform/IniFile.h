#pragma once
// The text of an initialisation file ([section] lines and key=value lines), edited as bytes:
// decoding serves only to read keys and values, line by line (a line that is valid UTF-8 is
// UTF-8, any other GB18030), so one stray byte garbles no other line. Every line that is not
// changed keeps its bytes; a changed line keeps its own encoding, a new one takes the encoding
// most of the file's lines use. Plain C++, no Qt.
#include "platform/TextEncoding.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

// A line longer than this is no setting: a key on it reads as missing, and a change of that
// key replaces the line. Every other line of the file stays in force.
inline constexpr size_t kIniLineCap = 64 << 10;

class IniText {
public:
    explicit IniText(std::string bytes = {});

    const std::string& bytes() const { return m_bytes; }
    // The encoding of most lines that are not plain ASCII (UTF-8 when as many are), in which
    // new lines are written.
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
        TextEncoding encoding;
        bool ascii;
    };
    struct Place {
        size_t section = npos; // the first [section] line
        size_t last = npos;    // the section's last line that is not blank
        size_t key = npos;     // the first line of the key in that section
        size_t valueAt = 0;    // byte where that line's value begins
        bool tooLong = false;  // that line is beyond kIniLineCap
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
