#pragma once
// The options of the settings file, one member per key of section [Setup]. The engine and the
// display refresh read them at the moment they act; the desktop layer loads and stores them.
#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

struct Settings {
    std::string Device_AutoCopyTo = "0"; // "1": results are typed into the window beneath
    bool Device_1000 = false;            // thousands separators on the LCD
    bool Device_Windows_Top = true;      // the calculator stays above other windows
    bool Device_input_bds = false;       // output the formula with the result
    bool Device_input_space = false;     // a space after each output
    bool Device_input_enter = false;     // an Enter after each output
    bool Device_input_clip = false;      // the output text also goes to the clipboard
    bool Device_input_autoclip = false;  // every shown text goes to the clipboard
    bool Device_find_windows = true;     // windows that stay on top are passed over as beneath
    bool Device_ESC_exit = true;         // closing asks first
    bool Device_Science_calc = false;    // Equals in scientific mode
    bool Device_sound = true;            // keys are announced by voice
    bool Device_angle = true;            // degrees; false: radians
    std::string Device_gs1600 = "1600";  // the tax panel's tax-free base
    std::string Device_gs_0;             // the tax panel's other deductions
    // How a grabbed list of numbers combines: "1" sum, "2" difference, "3" product, "4" quotient.
    std::string Device_capture = "1";
    std::string Device_output_type = "1";  // "1": typed character by character, "2": as a whole
    std::string Device_ESC_zero = "1";     // Esc: "1" clears, "0" closes the calculator
    std::string Device_HotKey = "1";       // the hotkey's modifier: "1" Ctrl, "0" Alt
    std::string Device_HotKey_char = "49"; // the hotkey's key, a virtual-key code (49: the key 1)
    std::string Device_point = "-1";       // decimal places: "-1" as computed, or 0 to 15

    bool autoOutputOn() const { return Device_AutoCopyTo == "1"; }
};

// The output form of a result typed into the window beneath, with its menu item's name.
enum class OutputForm {
    AsShown,         // N8 "阿拉伯数字形式": the text the display shows
    ChineseNumerals, // N15 "中文大写形式"
    RmbInWords,      // N4 "人民币中文大写形式": a renminbi amount in Chinese
    RmbInDigits,     // N5 "人民币阿拉伯数字形式": ￥ and two decimals
};

enum class SettingKind { Truth, Text };

struct SettingKey {
    const char* name;
    SettingKind kind;
    bool Settings::*truth;       // for Truth keys
    std::string Settings::*text; // for Text keys
};

// Every key, in the order in which the settings file is loaded.
const SettingKey* settingKeys(size_t* count);
const SettingKey* findSettingKey(std::string_view name);
// The key of a member: every member has one.
const SettingKey& settingKey(bool Settings::*member);
const SettingKey& settingKey(std::string Settings::*member);

// Applies one stored value as loading does: a truth value is true for a whole number other
// than 0, false for 0, and keeps the default when it is not a whole number; a missing (empty)
// text keeps the default for the keys that have one ("1600", "-1").
void applyStoredSetting(Settings& s, const SettingKey& key, std::string_view value);

// A whole number (an optional sign and any count of digits) held to [lo, hi], so that a number
// too large for any integer type still counts by its sign; nullopt when the text is no whole
// number. The bounds are small: |lo| and |hi| well below the largest long long.
std::optional<long long> clampedWholeNumber(std::string_view text, long long lo, long long hi);

// The value as the settings file stores it ("1"/"0" for truth values).
std::string storedSettingValue(const Settings& s, const SettingKey& key);

} // namespace tessaro
