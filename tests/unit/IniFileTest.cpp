// The settings file's text as bytes: which occurrence is read and written, what a change keeps,
// and the two encodings a hand-edited file may be in.
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessaro {
namespace {

// "中文备注（UTF-8）" in UTF-8 and in GB18030.
const std::string kNoteUtf8 =
    "\xE4\xB8\xAD\xE6\x96\x87\xE5\xA4\x87\xE6\xB3\xA8\xEF\xBC\x88UTF-8\xEF\xBC\x89";
// The same text takes two bytes a character here against three in UTF-8. 0xD6 would open a
// two-byte UTF-8 sequence, but 0xD0 is no continuation byte, so these bytes can never pass as
// UTF-8. The rows below that tell the two encodings apart rest on that.
const std::string kNoteGb = "\xD6\xD0\xCE\xC4\xB1\xB8\xD7\xA2\xA3\xA8UTF-8\xA3\xA9";
const std::string kZhongUtf8 = "\xE4\xB8\xAD"; // 中
// One character in both encodings: a row can store these two bytes and expect the three of
// kZhongUtf8 back, which shows that a value leaves IniText as UTF-8 whatever the file holds.
const std::string kZhongGb = "\xD6\xD0";

// Each refused row breaks a different rule, so a check that only counts continuation bytes fails
// here: the overlong forms, the surrogate and the value above U+10FFFF all have the right number
// of bytes.
TEST(TextEncoding, Utf8IsCheckedStrictly) {
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"Device_sound=1", true},
        {kNoteUtf8, true},
        {"\xF0\x9F\x98\x80", true},  // U+1F600
        {"\xC0\x80", false},         // overlong NUL
        {"\xE0\x80\xAF", false},     // overlong '/'
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xE4\xB8", false},         // cut short
        {"a\x80", false},            // a lone continuation byte
        {"x=\xFF", false},
        {kNoteGb, false},
    };
    // PrintToString escapes unprintable bytes, so a failing row can still be read in the test's
    // output.
    for (const auto& c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(TextEncoding, Gb18030RoundTripsAndBadBytesBecomeReplacementCharacters) {
    // Decoding yields UTF-8 and encoding takes UTF-8, so the two calls are inverses only for text
    // that both encodings can hold.
    EXPECT_EQ(decodeText(kNoteGb, TextEncoding::Gb18030), kNoteUtf8);
    EXPECT_EQ(encodeText(kNoteUtf8, TextEncoding::Gb18030), kNoteGb);
    // Outside GBK: four-byte forms.
    EXPECT_EQ(encodeText("\xF0\x9F\x98\x80", TextEncoding::Gb18030),
              std::string("\x94\x39\xFC\x36"));
    EXPECT_EQ(decodeText("\x94\x39\xFC\x36", TextEncoding::Gb18030), "\xF0\x9F\x98\x80");
    // The literals are split because a hex escape takes in every hex digit after it: "\xFFb" would
    // be read as one oversized escape, not as 0xFF and the letter b. The last byte, 0xD6, is a
    // lead byte whose second byte is absent. It becomes one U+FFFD, as 0xFF does, and the letters
    // between survive.
    EXPECT_EQ(decodeText("a\xFF"
                         "b\xD6",
                         TextEncoding::Gb18030),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    // Decoding replaces bad bytes, but encoding refuses them: what is written must not differ from
    // what was asked for, so the result is empty and holds no partial text.
    EXPECT_EQ(encodeText("a\xFF", TextEncoding::Gb18030), std::nullopt);
    // Even with UTF-8 as the target the input is checked and not simply passed through.
    EXPECT_EQ(encodeText("a\xFF", TextEncoding::Utf8), std::nullopt);
}

// Only the first section of the name counts, and in it the first line of the key. A key found only
// in a second [Setup] is absent, not a fallback, and withValue below follows the same rule, so
// what is written is also what is read.
TEST(IniText, ReadsTheFirstOccurrenceInTheFirstSection) {
    const struct {
        const char* what;
        std::string file;
        const char* key;
        // An absent key gives nullopt and "K=" gives an empty string, so a caller can tell a
        // missing setting from one that was emptied. The cap counts the whole line without its
        // break: "K=" and kIniLineCap - 2 characters just fit, and with one more the line is not
        // read at all, rather than cut.
        std::optional<std::string> value;
    } cases[] = {
        {"a duplicated key", "[Setup]\nDevice_sound=0\nDevice_sound=1\n", "Device_sound", "0"},
        {"a duplicated section", "[Setup]\nDevice_sound=0\n[Setup]\nDevice_sound=1\n",
         "Device_sound", "0"},
        {"a key only in the second of two sections", "[Setup]\nA=1\n[Setup]\nDevice_sound=0\n",
         "Device_sound", std::nullopt},
        {"a key before any section", "Device_sound=0\n[Setup]\n", "Device_sound", std::nullopt},
        {"a key of another section", "[Other]\nDevice_sound=0\n[Setup]\nA=1\n", "Device_sound",
         std::nullopt},
        {"names in any ASCII case, blanks around", "[SETUP]\n\t device_SOUND \t=  0 \n",
         "Device_sound", "0"},
        {"a section line with blanks", "  [Setup]  \r\nDevice_sound=0\r\n", "Device_sound", "0"},
        {"lone carriage returns", "[Setup]\rA=1\rDevice_sound=0", "Device_sound", "0"},
        {"a byte order mark", "\xEF\xBB\xBF[Setup]\nDevice_sound=0\n", "Device_sound", "0"},
        {"an empty value", "[Setup]\nDevice_gs_0=\n", "Device_gs_0", ""},
        {"a value holding =", "[Setup]\nDevice_gs_0=a=b\n", "Device_gs_0", "a=b"},
        {"a line without =", "[Setup]\nDevice_sound\n", "Device_sound", std::nullopt},
        {"a GBK value", "[Setup]\nDevice_gs_0=" + kZhongGb + "\n", "Device_gs_0", kZhongUtf8},
        {"a UTF-8 value", "[Setup]\nDevice_gs_0=" + kZhongUtf8 + "\n", "Device_gs_0", kZhongUtf8},
        {"no line breaks at all", "", "Device_sound", std::nullopt},
        // Each line in its own encoding: a stray byte elsewhere garbles nothing.
        {"a UTF-8 value beside a stray byte", "[Setup]\n;\xB0\nDevice_gs_0=" + kZhongUtf8 + "\n",
         "Device_gs_0", kZhongUtf8},
        {"a GBK value beside a UTF-8 note",
         "[Setup]\n;" + kNoteUtf8 + "\nDevice_gs_0=" + kZhongGb + "\n", "Device_gs_0", kZhongUtf8},
        {"a GBK key", "[Setup]\n" + kZhongGb + "=1\n", kZhongUtf8.c_str(), "1"},
        {"a line as long as a line may be",
         "[Setup]\nK=" + std::string(kIniLineCap - 2, 'x') + "\n", "K",
         std::string(kIniLineCap - 2, 'x')},
        {"a line one byte longer", "[Setup]\nK=" + std::string(kIniLineCap - 1, 'x') + "\nA=1\n",
         "K", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniText(c.file).value("Setup", c.key), c.value) << c.what;
}

// The expected text is the whole file, so a change that tidies any other line fails. A new key
// goes below the section's last entry, above the empty lines that follow it. With no such section,
// a new one is added at the end, after a line break if the last line had none.
TEST(IniText, AChangeTouchesOneLineAndKeepsEveryOtherByte) {
    const struct {
        const char* what;
        std::string file;
        const char* key;
        // Given in UTF-8 whatever the file's encoding: in the row with the GBK file the three
        // bytes of kZhongUtf8 are written as the two of kZhongGb.
        std::string value;
        std::string after;
    } cases[] = {
        {"the first of two keys", "[Setup]\nDevice_sound=1\nDevice_sound=1\n", "Device_sound", "0",
         "[Setup]\nDevice_sound=0\nDevice_sound=1\n"},
        {"a key missing from the first of two sections",
         "[Setup]\nA=1\n[Other]\nx=1\n[Setup]\nDevice_sound=1\n", "Device_sound", "0",
         "[Setup]\nA=1\nDevice_sound=0\n[Other]\nx=1\n[Setup]\nDevice_sound=1\n"},
        {"the key's spelling and spacing, the file's line breaks",
         "[setup]\r\n device_sound = 1 \r\nB=2", "Device_sound", "0",
         "[setup]\r\n device_sound = 0\r\nB=2"},
        {"a new key after the section's last entry", "[Setup]\r\nA=1\r\n\r\n[B]\r\n", "K", "v",
         "[Setup]\r\nA=1\r\nK=v\r\n\r\n[B]\r\n"},
        {"a last line without a line break", "[Setup]\nA=1", "K", "v", "[Setup]\nA=1\nK=v\n"},
        // The new line takes the break of the line above: the file's first break, a lone "\r",
        // would join the empty line's "\n" below and swallow it.
        {"a lone CR elsewhere and an empty line below", "=\r[Setup]\nA=1\n\n[B]\n", "K", "v",
         "=\r[Setup]\nA=1\nK=v\n\n[B]\n"},
        {"no section", "; note\n[Other]\nK=1", "K", "v", "; note\n[Other]\nK=1\n[Setup]\nK=v\n"},
        {"an empty file", "", "K", "v", "[Setup]\nK=v\n"},
        {"a byte order mark", "\xEF\xBB\xBF[Setup]\nK=1\n", "K", "2", "\xEF\xBB\xBF[Setup]\nK=2\n"},
        {"line breaks and blanks in the value", "[Setup]\nK=1\n", "K", " a\r\nb\n ",
         "[Setup]\nK=ab\n"},
        {"a UTF-8 file", "[Setup]\n;" + kNoteUtf8 + "\nK=1\n", "K", kZhongUtf8,
         "[Setup]\n;" + kNoteUtf8 + "\nK=" + kZhongUtf8 + "\n"},
        {"a GBK file", "[Setup]\n;" + kNoteGb + "\nK=1\n", "K", kZhongUtf8,
         "[Setup]\n;" + kNoteGb + "\nK=" + kZhongGb + "\n"},
        // A UTF-8 note and one stray byte: the file reads as GB18030, yet the note keeps its bytes.
        {"a UTF-8 note beside a stray byte",
         "[Setup]\n;" + kNoteUtf8 + "\nX=\xFF\nDevice_sound=1\n", "Device_sound", "0",
         "[Setup]\n;" + kNoteUtf8 + "\nX=\xFF\nDevice_sound=0\n"},
        {"a new line in a UTF-8 file with a stray byte",
         "[Setup]\n;\xB0\n;" + kNoteUtf8 + "\n;" + kNoteUtf8 + "\n", "K", kZhongUtf8,
         "[Setup]\n;\xB0\n;" + kNoteUtf8 + "\n;" + kNoteUtf8 + "\nK=" + kZhongUtf8 + "\n"},
        {"a UTF-8 line of a GBK file stays UTF-8",
         "[Setup]\n;" + kNoteGb + "\n;" + kNoteGb + "\nK=" + kZhongUtf8 + "\n", "K", "中文",
         "[Setup]\n;" + kNoteGb + "\n;" + kNoteGb + "\nK=中文\n"},
        {"an overlong line of the key is replaced",
         "[Setup]\nK=" + std::string(kIniLineCap, 'x') + "\nA=1\n", "K", "v",
         "[Setup]\nK=v\nA=1\n"},
        {"a new non-ASCII key in a GBK file", "[Setup]\nX=" + kZhongGb + "\n", kZhongUtf8.c_str(),
         "1", "[Setup]\nX=" + kZhongGb + "\n" + kZhongGb + "=1\n"},
        // 聽 is C2 A0 in GB18030, which is also valid UTF-8 and would read back as U+00A0: the
        // line is written in UTF-8 instead.
        {"a change that makes the file UTF-8", "[Setup]\nK=" + kZhongGb + "\n", "K", "\xE8\x81\xBD",
         "[Setup]\nK=\xE8\x81\xBD\n"},
    };
    for (const auto& c : cases) {
        // withValue leaves this object as it is and returns the changed text, so the result has to
        // be parsed again before it can be read.
        const IniText before(c.file);
        const auto after = before.withValue("Setup", c.key, c.value);
        // An assertion that ends the test, since the next line dereferences the optional and must
        // not do so when the change was refused.
        ASSERT_TRUE(after) << c.what;
        EXPECT_EQ(*after, c.after) << c.what;
        // Reading back gives the stored form, not always the value passed in: " a\r\nb\n " loses
        // its line breaks and outer blanks and is stored as "ab". Comparing with c.value would
        // fail on that row.
        EXPECT_EQ(IniText(*after).value("Setup", c.key), IniText::storedForm(c.value)) << c.what;
    }
}

// Line breaks in a value are dropped, but a bad key is refused outright, because a changed key
// would be a different setting. "a=b" with the value 1 would make the line "a=b=1", which reads
// back as key a with the value "b=1". Blanks around a key are ignored in reading, so " a" could
// not be told from "a".
TEST(IniText, RefusesWhatCouldNotBeReadBack) {
    const struct {
        const char* what;
        std::string key;
        std::string value;
    } cases[] = {
        {"an empty key", "", "1"},
        {"a key with =", "a=b", "1"},
        {"a key with a line break", "a\nb", "1"},
        {"a key with blanks around", " a", "1"},
        {"a key that reads as a section", "[a", "1"},
        {"a key that is not UTF-8", "a\xFF", "1"},
        {"a value that is not UTF-8", "a", "1\xFF"},
    };
    // The file is well formed and has its section, so a refusal can come only from the key or the
    // value.
    for (const auto& c : cases)
        EXPECT_EQ(IniText("[Setup]\nA=1\n").withValue("Setup", c.key, c.value), std::nullopt)
            << c.what;
}

} // namespace
} // namespace tessaro
