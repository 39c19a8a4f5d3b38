// The keyboard map by the Win32 codes themselves, so a misnamed code shows here.
#include "presentation/KeyboardKeys.h"

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

// Short names keep the table of keys below in columns.
constexpr auto L = MouseButton::Left;
constexpr auto R = MouseButton::Right;

} // namespace

TEST(KeyboardKeys, PlainKeysPressTheirCalculatorKey) {
    struct Case {
        int vk;
        KeyId key;
        MouseButton button;
    };
    // The digit rows take both ends and one key between from the main row, 0x30 to 0x39, and from
    // the number pad, 0x60 to 0x69. Only the two bracket keys press with the right button, which
    // for the shift keys is the shift by one place that their hint describes.
    const Case cases[] = {
        {0x30, KeyId::k0, L},   {0x35, KeyId::k5, L},    {0x39, KeyId::k9, L},
        {0x60, KeyId::k0, L},   {0x67, KeyId::k7, L},    {0x69, KeyId::k9, L},
        {0xBE, KeyId::kp, L},   {0x6E, KeyId::kp, L},    {0xDC, KeyId::kzf, L},
        {0x6B, KeyId::kadd, L}, {0xBB, KeyId::kadd, L},  {0x6D, KeyId::ksub, L},
        {0xBD, KeyId::ksub, L}, {0x6A, KeyId::ksum, L},  {0x6F, KeyId::kdiv, L},
        {0x0D, KeyId::kdy, L},  {0x22, KeyId::c, L},     {0x23, KeyId::ce, L},
        {0x08, KeyId::tg, L},   {0xDB, KeyId::k_shl, R}, {0xDD, KeyId::k_shr, R},
    };
    // Each row runs in both modes, since hexadecimal may add keys but must not change these.
    for (const Case& c : cases)
        for (bool hex : {false, true}) {
            const auto mapped = plainKey(c.vk, hex);
            // Ends the test before an empty optional is dereferenced below.
            ASSERT_TRUE(mapped) << c.vk;
            EXPECT_EQ(mapped->key, c.key) << c.vk;
            EXPECT_EQ(mapped->button, c.button) << c.vk;
        }
}

TEST(KeyboardKeys, LettersAToFAreDigitsInHexadecimalOnly) {
    // In the order of the letters, because the index is added to 0x41: i = 5 gives 0x46, the
    // letter F.
    const KeyId digits[] = {KeyId::ka, KeyId::kb, KeyId::kc, KeyId::kd, KeyId::ke, KeyId::kf};
    for (int i = 0; i < 6; ++i) {
        const auto mapped = plainKey(0x41 + i, true);
        ASSERT_TRUE(mapped) << i;
        EXPECT_EQ(mapped->key, digits[i]);
        EXPECT_EQ(mapped->button, L);
        EXPECT_FALSE(plainKey(0x41 + i, false)) << i;
    }
    EXPECT_FALSE(plainKey(0x47, true)); // G
}

TEST(KeyboardKeys, KeysOutsideTheTablesDoNothing) {
    // The main keyboard's slash, Esc and F1 (the window's own), Ctrl, space, Home, the letter Z.
    for (int vk : {0xBF, 0x1B, 0x70, 0x11, 0x20, 0x24, 0x5A, 0x3A, 0x6C, 0, -1, 0x10000}) {
        // Asked in hexadecimal, the mode with more keys. Some codes sit right beside mapped ones,
        // such as 0x3A after the 9 and 0x6C between plus and minus, so a range that is one too
        // wide shows.
        EXPECT_FALSE(plainKey(vk, true)) << vk;
        EXPECT_FALSE(ctrlMemoryKey(vk)) << vk;
    }
}

TEST(KeyboardKeys, CtrlWorksTheMemoryKeys) {
    struct Case {
        int vk;
        KeyId key;
    };
    // Several codes lead to one memory key: plus and minus each have a main and a number pad code,
    // and both Enter and R recall.
    const Case cases[] = {
        {0x6B, KeyId::madd}, {0xBB, KeyId::madd}, {0x6D, KeyId::msub}, {0xBD, KeyId::msub},
        {0x6A, KeyId::msum}, {0x6F, KeyId::mdiv}, {0x43, KeyId::mc},   {0x52, KeyId::mr},
        {0x0D, KeyId::mr},   {0x53, KeyId::ms},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ctrlMemoryKey(c.vk), c.key) << c.vk;
    // Ctrl with a digit or another letter is nothing.
    for (int vk : {0x30, 0x35, 0x41, 0x44, 0x60})
        EXPECT_FALSE(ctrlMemoryKey(vk)) << vk;
}

TEST(KeyboardKeys, TheHotkeysKeyIsTheStoredCodeOrTheKey1) {
    struct Case {
        const char* stored;
        int code;
    };
    // The code is stored as decimal text and must be a whole number from end to end, so "1.5"
    // gives 49 and not 1. Too many digits give 0x10000, one above the largest 16-bit value, which
    // plainKey maps to nothing.
    const Case cases[] = {
        {"49", 49},   // the key 1
        {"116", 116}, // F5
        {"17", 17},   // Ctrl
        // No whole number: the key 1.
        {"abc", 49},
        {"1.5", 49},
        {"", 49},
        // Far too large: no key, and no overflow.
        {"123456789012345678901234567890", 0x10000},
    };
    for (const Case& c : cases) {
        // Fresh settings for each row, so no stored code carries over to the next.
        Settings s;
        s.Device_HotKey_char = c.stored;
        EXPECT_EQ(hotkeyKeyCode(s), c.code) << c.stored;
    }
}
