/*
 * Checks how stored texts become settings, which defaults stand in for missing or unusable ones,
 * and how a change at run time reaches the file and the listeners. The first group of tests goes
 * through a helper that applies one text to fresh defaults, so no case depends on another. The key
 * table ties the rest together: it gives each setting its name, its place in the file and the
 * member that holds it. The live tests replace the file with a callback that writes to a log,
 * which makes the order of the steps visible. Nothing here touches the disk.
 */
#include "engine/Settings.h"
#include "engine/LiveSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tessaro {
namespace {

Settings loaded(const char* key, const char* value) {
    Settings s;
    // An unknown key fails the calling test and leaves the defaults, so a mistyped name is
    // reported and no null pointer is used.
    const SettingKey* k = findSettingKey(key);
    EXPECT_NE(k, nullptr) << key;
    if (k) applyStoredSetting(s, *k, value);
    return s;
}

// A text that is not a whole number leaves the default. A case therefore says most where the
// result differs from it: Device_1000 is off by default, while Device_sound and Device_Windows_Top
// are on.
TEST(Settings, TruthValuesFollowWholeNumbers) {
    EXPECT_TRUE(loaded("Device_1000", "1").Device_1000);
    EXPECT_TRUE(loaded("Device_1000", "2").Device_1000);
    EXPECT_TRUE(loaded("Device_1000", "-1").Device_1000);
    EXPECT_FALSE(loaded("Device_sound", "0").Device_sound);
    // Not a whole number: the default stays.
    EXPECT_TRUE(loaded("Device_sound", "abc").Device_sound);
    EXPECT_TRUE(loaded("Device_sound", "").Device_sound);
    // Not cut down to 1, which would turn the option on: a text with a fraction is no whole number
    // at all.
    EXPECT_FALSE(loaded("Device_1000", "1.5").Device_1000);
    EXPECT_TRUE(loaded("Device_Windows_Top", "yes").Device_Windows_Top);
    // Beyond any integer type: still a whole number, counted by its sign.
    EXPECT_TRUE(loaded("Device_1000", "99999999999999999999").Device_1000);
    EXPECT_TRUE(loaded("Device_1000", "-99999999999999999999").Device_1000);
    // Twenty-four zeros are still zero. The length of a text alone does not make it a large
    // number.
    EXPECT_FALSE(loaded("Device_sound", "000000000000000000000000").Device_sound);
    EXPECT_TRUE(loaded("Device_1000", "+7").Device_1000);
    EXPECT_FALSE(loaded("Device_1000", "-").Device_1000);
    EXPECT_FALSE(loaded("Device_1000", "1e999").Device_1000);
}

TEST(Settings, WholeNumbersClampAlikeHoweverLarge) {
    const struct {
        const char* text;
        // nullopt means the text is no whole number. That differs from 0, which is also the result
        // of clamping a negative one.
        std::optional<long long> value;
    } cases[] = {
        {"7", 7},
        {"99", 15},
        {"2147483648", 15},
        {"99999999999999999999999", 15},
        {"-1", 0},
        {"-2147483649", 0},
        {"+3", 3},
        {"007", 7},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"3.5", std::nullopt},
        {" 3", std::nullopt},
        {"0x10", std::nullopt},
    };
    // The range is 0 to 15: "99" gives 15 and "-1" gives 0. Numbers just outside 32 bits and far
    // beyond 64 bits must end at the same bounds and not wrap around into the range.
    for (const auto& c : cases)
        EXPECT_EQ(clampedWholeNumber(c.text, 0, 15), c.value) << c.text;
}

TEST(Settings, TextsKeepTheirDefaultsWhereTheyHaveOne) {
    EXPECT_EQ(loaded("Device_point", "").Device_point, "-1");
    // Only an empty text brings back the default here. Other text is kept as it is, even where it
    // is no number.
    EXPECT_EQ(loaded("Device_point", "abc").Device_point, "abc");
    EXPECT_EQ(loaded("Device_point", "3").Device_point, "3");
    EXPECT_EQ(loaded("Device_gs1600", "").Device_gs1600, "1600");
    EXPECT_EQ(loaded("Device_gs_0", "").Device_gs_0, "");
    EXPECT_EQ(loaded("Device_AutoCopyTo", "1").autoOutputOn(), true);
    // Only "1" is shown to switch this on. It is kept as text and does not follow the rule of the
    // truth values, where 2 counts as on.
    EXPECT_EQ(loaded("Device_AutoCopyTo", "2").autoOutputOn(), false);
}

TEST(Settings, RadioGroupsFallBackToTheirFirstButton) {
    EXPECT_EQ(loaded("Device_capture", "3").Device_capture, "3");
    // A value that belongs to no button gives "1", not the nearest valid one.
    EXPECT_EQ(loaded("Device_capture", "7").Device_capture, "1");
    EXPECT_EQ(loaded("Device_output_type", "2").Device_output_type, "2");
    EXPECT_EQ(loaded("Device_output_type", "x").Device_output_type, "1");
    // For this group 0 is a valid choice and must not be mistaken for a missing value.
    EXPECT_EQ(loaded("Device_ESC_zero", "0").Device_ESC_zero, "0");
    EXPECT_EQ(loaded("Device_HotKey", "5").Device_HotKey, "1");
}

TEST(Settings, DefaultsMatchAMissingFile) {
    Settings s;
    size_t n = 0;
    const SettingKey* keys = settingKeys(&n);
    EXPECT_STREQ(keys[0].name, "Device_AutoCopyTo");
    EXPECT_STREQ(keys[n - 1].name, "Device_point");
    std::string all;
    for (size_t i = 0; i < n; ++i)
        all += std::string(keys[i].name) + "=" + storedSettingValue(s, keys[i]) + ";";
    // One comparison covers names, order and defaults, so a key that is added, moved or given
    // another default has to be entered here too. Truth values are stored as 0 or 1, and an empty
    // text as nothing after the equals sign.
    EXPECT_EQ(
        all,
        "Device_AutoCopyTo=0;Device_1000=0;Device_Windows_Top=1;Device_input_bds=0;"
        "Device_input_space=0;Device_input_enter=0;Device_input_clip=0;Device_input_autoclip=0;"
        "Device_find_windows=1;Device_ESC_exit=1;Device_Science_calc=0;Device_sound=1;"
        "Device_angle=1;Device_gs1600=1600;Device_gs_0=;Device_capture=1;Device_output_type=1;"
        "Device_ESC_zero=1;Device_HotKey=1;Device_HotKey_char=49;Device_point=-1;");
    EXPECT_EQ(findSettingKey("Device_nonsense"), nullptr);
}

} // namespace
} // namespace tessaro

namespace tessaro {
namespace {

// Every change is assigned, stored in the file's form and told to the listeners in that order;
// a failed write keeps the new value for the run and is reported once per failure.
TEST(LiveSettings, AssignsStoresAndTells) {
    Settings values;
    std::vector<std::string> log;
    // The write callback captures this by reference, so changing it later makes the writes that
    // follow fail.
    bool writable = true;
    // live works on the caller's values and keeps no copy: what set assigns is seen in values, and
    // what is changed in values is what changed stores. The second argument writes and returns
    // whether it succeeded; the third is called when it did not.
    LiveSettings live(
        values,
        [&](std::string_view key, const std::string& value) {
            log.push_back("write " + std::string(key) + "=" + value);
            return writable;
        },
        [&] { log.push_back("failed"); });
    live.listen([&](const SettingKey& key) { log.push_back(std::string("told ") + key.name); });

    live.set(&Settings::Device_sound, false);
    EXPECT_FALSE(values.Device_sound);
    live.set(&Settings::Device_point, "3");
    writable = false;
    live.set(&Settings::Device_Windows_Top, false);
    EXPECT_FALSE(live.values().Device_Windows_Top);
    // The engine changes its own options and only says so.
    values.Device_angle = false;
    // No value is passed: changed reads the new one from values, so the assignment has to come
    // first. It then writes and tells just as set does.
    live.changed(settingKey(&Settings::Device_angle));
    EXPECT_EQ(log, (std::vector<std::string>{"write Device_sound=0", "told Device_sound",
                                             "write Device_point=3", "told Device_point",
                                             "write Device_Windows_Top=0", "failed",
                                             "told Device_Windows_Top", "write Device_angle=0",
                                             "failed", "told Device_angle"}));
}

TEST(LiveSettings, EveryMemberHasItsKey) {
    size_t count = 0;
    const SettingKey* keys = settingKeys(&count);
    for (size_t i = 0; i < count; ++i) {
        const SettingKey& k = keys[i];
        // The addresses are compared, not the names: looking up a member must give this very entry
        // of the table. Two keys that shared one member would fail for one of them. truth is null
        // for the keys that hold text, which decides which lookup is used.
        EXPECT_EQ(&(k.truth ? settingKey(k.truth) : settingKey(k.text)), &k) << k.name;
    }
}

} // namespace
} // namespace tessaro
