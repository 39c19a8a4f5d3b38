#pragma once
// The voice clips by the key names that `splay` takes. Names are compared exactly.
#include <string_view>

namespace tessaro {

// The clip resource for a key name, or nullptr when the name has no clip.
inline const char* clipForKeyName(std::string_view name) {
    static constexpr struct {
        std::string_view key;
        const char* clip;
    } kClips[] = {
        {"0", "S0"},   {"1", "S1"},  {"2", "S2"},   {"3", "S3"},   {"4", "S4"},
        {"5", "S5"},   {"6", "S6"},  {"7", "S7"},   {"8", "S8"},   {"9", "S9"},
        {".", "SP"},   {"-", "SF"},  {"+", "SADD"}, {"_", "SSUB"}, {"*", "SSUM"},
        {"/", "SDIV"}, {"=", "SDY"}, {"c", "SC"},   {"ce", "SCE"}, {"se", "SE"},
    };
    for (const auto& c : kClips)
        if (c.key == name) return c.clip;
    return nullptr;
}

} // namespace tessaro
