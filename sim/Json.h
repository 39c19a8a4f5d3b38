/*
 * Builds a JSON object field by field: the typed setters turn their value into JSON text and hand
 * it to raw, which appends it.
 */
#pragma once
// Just enough JSON to write one state line.
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::json {

std::string quote(std::string_view s);
std::string array(const std::vector<std::string>& items);

class Object {
public:
    // Inserts json as it stands, so it must already be valid JSON.
    Object& raw(std::string_view key, std::string_view json);
    Object& str(std::string_view key, std::string_view value) { return raw(key, quote(value)); }
    Object& boolean(std::string_view key, bool v) { return raw(key, v ? "true" : "false"); }
    Object& number(std::string_view key, long long v) { return raw(key, std::to_string(v)); }
    Object& strings(std::string_view key, const std::vector<std::string>& v) {
        return raw(key, array(v));
    }
    // The brace goes on a copy, so more fields can follow.
    std::string text() const { return m_text + "}"; }

private:
    std::string m_text = "{";
};

} // namespace tessaro::json
