/*
 * Writes strings, string lists and object fields as JSON text; Object::raw escapes its keys with
 * quote, and array does the same with its items.
 */
#include "sim/Json.h"

#include <cstdio>

namespace tessaro::json {

std::string quote(std::string_view s) {
    std::string out = "\"";
    for (char ch : s) {
        // Made unsigned so that UTF-8 bytes from 0x80 up are not taken for control characters
        // where char is signed; they pass through unchanged.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

std::string array(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ",";
        out += quote(items[i]);
    }
    return out + "]";
}

Object& Object::raw(std::string_view key, std::string_view json) {
    // Size 1 means just the opening brace, so no comma yet.
    if (m_text.size() > 1) m_text += ",";
    m_text += quote(key);
    m_text += ":";
    m_text += json;
    return *this;
}

} // namespace tessaro::json
