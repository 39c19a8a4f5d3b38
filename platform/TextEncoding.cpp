/*
 * Checks UTF-8 by hand and converts between it and GB18030 through iconv. Decoding is lossy and
 * yields text for any input, with replacement characters where bytes make no sense; encoding is
 * strict and gives nullopt rather than altered text. Plain ASCII skips the converter in both
 * directions, as its bytes are the same in either encoding.
 */
#include "platform/TextEncoding.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace tessaro {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// One glibc converter per direction and thread: opening one costs more than a line's work.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`; an invalid or incomplete sequence is replaced byte by byte when
    // `lossy`, or ends the conversion with nullopt.
    std::optional<std::string> convert(std::string_view in, bool lossy) {
        // Puts the reused converter back in its initial state, so nothing left from an earlier
        // call that stopped midway affects this text.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        // glibc never writes through the input pointer.
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        char buf[512];
        while (left > 0) {
            char* dst = buf;
            size_t room = sizeof buf;
            const size_t r = iconv(m_cd, &src, &left, &dst, &room);
            out.append(buf, static_cast<size_t>(dst - buf));
            // E2BIG means just that buf is full: its content is already appended, and the next
            // round goes on from the advanced src.
            if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
            if (!lossy) return std::nullopt;
            out += kReplacement;
            // Skipping a single byte lets the next one be read afresh: for 0x81 0x20 the first
            // becomes a replacement character and the space survives.
            ++src;
            --left;
        }
        return out;
    }

private:
    iconv_t m_cd;
};

} // namespace

bool isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len = 1;
        uint32_t cp = c;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 are left out because they could start only overlong forms of ASCII.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // Keeps the loop below inside the text; a sequence cut off at the end counts as invalid.
        if (s.size() - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        // Rejects overlong forms and surrogates: ED A0 80 adds up to 0xD800 and fails.
        if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
        if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
        i += len;
    }
    return true;
}

std::string decodeText(std::string_view bytes, TextEncoding from) {
    if (from == TextEncoding::Utf8 || isAscii(bytes)) return std::string(bytes);
    thread_local Converter toUtf8("UTF-8", "GB18030");
    // The dereference relies on lossy mode, in which convert has no path to nullopt.
    if (toUtf8.ok()) return *toUtf8.convert(bytes, true);
    // Without the converter only the ASCII stays legible.
    std::string out;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80)
            out += c;
        else
            out += kReplacement;
    }
    return out;
}

std::optional<std::string> encodeText(std::string_view utf8, TextEncoding to) {
    // Checked before the shortcut, so that invalid bytes are refused for a UTF-8 target too.
    if (!isValidUtf8(utf8)) return std::nullopt;
    if (to == TextEncoding::Utf8 || isAscii(utf8)) return std::string(utf8);
    thread_local Converter fromUtf8("GB18030", "UTF-8");
    if (!fromUtf8.ok()) return std::nullopt;
    return fromUtf8.convert(utf8, false);
}

} // namespace tessaro
