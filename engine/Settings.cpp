/*
 * Moves options between their stored text and the Settings object through one constant table,
 * which ties each key name to a member. A caller finds a row by name or by member pointer, then
 * hands it to applyStoredSetting() to read a value or to storedSettingValue() to write one. Truth
 * values and radio groups are checked on the way in, and nothing is checked on the way out.
 */
#include "engine/Settings.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace tessaro {
namespace {

// Name and member pointer come from the same token, so they cannot drift apart. The pointer of the
// other kind stays null and matches no member in settingKey().
#define TRUTH(k)                                                                                   \
    { #k, SettingKind::Truth, &Settings::k, nullptr }
#define TEXT(k)                                                                                    \
    { #k, SettingKind::Text, nullptr, &Settings::k }

const SettingKey kKeys[] = {
    TEXT(Device_AutoCopyTo),  TRUTH(Device_1000),           TRUTH(Device_Windows_Top),
    TRUTH(Device_input_bds),  TRUTH(Device_input_space),    TRUTH(Device_input_enter),
    TRUTH(Device_input_clip), TRUTH(Device_input_autoclip), TRUTH(Device_find_windows),
    TRUTH(Device_ESC_exit),   TRUTH(Device_Science_calc),   TRUTH(Device_sound),
    TRUTH(Device_angle),      TEXT(Device_gs1600),          TEXT(Device_gs_0),
    TEXT(Device_capture),     TEXT(Device_output_type),     TEXT(Device_ESC_zero),
    TEXT(Device_HotKey),      TEXT(Device_HotKey_char),     TEXT(Device_point),
};

#undef TRUTH
#undef TEXT

} // namespace

const SettingKey* settingKeys(size_t* count) {
    *count = std::size(kKeys);
    return kKeys;
}

// The match is exact, including case. An unknown name gives null, so test the result before using
// it.
const SettingKey* findSettingKey(std::string_view name) {
    for (const auto& k : kKeys)
        if (name == k.name) return &k;
    return nullptr;
}

// The search result is dereferenced untested: a bool member added to Settings needs its row in
// kKeys before it is passed here.
const SettingKey& settingKey(bool Settings::*member) {
    return *std::find_if(std::begin(kKeys), std::end(kKeys),
                         [&](const SettingKey& k) { return k.truth == member; });
}

const SettingKey& settingKey(std::string Settings::*member) {
    return *std::find_if(std::begin(kKeys), std::end(kKeys),
                         [&](const SettingKey& k) { return k.text == member; });
}

// Digits are read one by one, with the magnitude capped just past the bounds. For "-250" within -1
// to 1 the cap is 2: the magnitude goes 2, 2, 2 and the result is -1. A sign alone gives nullopt.
std::optional<long long> clampedWholeNumber(std::string_view text, long long lo, long long hi) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Past this every value clamps alike, so the digits need not fit.
    const long long beyond = std::max(hi, -lo) + 1;
    long long magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = std::min(beyond, magnitude * 10 + (c - '0'));
    }
    return std::clamp(negative ? -magnitude : magnitude, lo, hi);
}

void applyStoredSetting(Settings& s, const SettingKey& key, std::string_view value) {
    if (key.kind == SettingKind::Truth) {
        // Only zero or not zero matters, so the narrow bounds lose nothing: "-5" is held to -1 and
        // reads as true.
        if (auto n = clampedWholeNumber(value, -1, 1)) s.*key.truth = *n != 0;
        return;
    }
    std::string v(value);
    if (v.empty()) {
        // Only these keys have a default for an empty value; the others keep the text.
        if (key.text == &Settings::Device_gs1600)
            v = "1600";
        else if (key.text == &Settings::Device_point)
            v = "-1";
        else if (key.text == &Settings::Device_AutoCopyTo)
            v = "0";
    }
    // A radio group whose stored text matches none of its buttons stays at its first button.
    static const struct {
        std::string Settings::*member;
        std::initializer_list<std::string_view> values;
    } kGroups[] = {
        {&Settings::Device_capture, {"1", "2", "3", "4"}},
        {&Settings::Device_output_type, {"1", "2"}},
        {&Settings::Device_ESC_zero, {"1", "0"}},
        {&Settings::Device_HotKey, {"1", "0"}},
    };
    for (const auto& g : kGroups) {
        if (key.text != g.member) continue;
        bool known = false;
        for (auto allowed : g.values)
            known = known || v == allowed;
        // The first value listed is the fallback, so the order within each group matters. An empty
        // Device_ESC_zero becomes "1" here.
        if (!known) v = *g.values.begin();
    }
    s.*key.text = v;
}

std::string storedSettingValue(const Settings& s, const SettingKey& key) {
    if (key.kind == SettingKind::Truth) return s.*key.truth ? "1" : "0";
    return s.*key.text;
}

} // namespace tessaro
