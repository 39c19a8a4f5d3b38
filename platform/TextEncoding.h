#pragma once
// The two encodings a hand-edited settings file may be in: UTF-8, or the Chinese code page
// (GB18030, a superset of GBK) when the bytes are not valid UTF-8. Plain C++, no Qt.
#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

enum class TextEncoding { Utf8, Gb18030 };

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// The encoding a file's bytes are read in.
inline TextEncoding encodingOf(std::string_view bytes) {
    return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Gb18030;
}

// Bytes in the given encoding as UTF-8; a sequence that cannot be decoded becomes U+FFFD.
std::string decodeText(std::string_view bytes, TextEncoding from);

// UTF-8 text in the given encoding; nullopt when the text is not valid UTF-8 or a character
// has no form there.
std::optional<std::string> encodeText(std::string_view utf8, TextEncoding to);

} // namespace tessaro
