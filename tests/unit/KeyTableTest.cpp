/*
 * Checks the table that describes the calculator's keys, walking it by index and casting each
 * index to a KeyId. That cast is sound only while a key's id equals its place in the table, which
 * the first test proves and the others rely on. The rest covers what other code reads from an
 * entry: its rectangle on the skin, the mouse buttons it answers, its hint, and the name spoken
 * for it, which is taken from the hint where there is one.
 */
#include "engine/KeyTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tessaro {
namespace {

TEST(KeyTable, EveryKeyIsFoundByItsNameAndId) {
    std::set<std::string> names;
    for (size_t i = 0; i < keyCount(); ++i) {
        const KeyDef& k = keyDef(static_cast<KeyId>(i));
        // Adding a KeyId without putting its entry at the same place in the table fails here,
        // before keyDef hands out a neighbour's entry.
        EXPECT_EQ(static_cast<size_t>(k.id), i) << k.name;
        // insert reports false in second when the name is already in the set. A repeated name
        // would leave keyByName able to find only one of the two keys.
        EXPECT_TRUE(names.insert(k.name).second) << "duplicate " << k.name;
        EXPECT_EQ(keyByName(k.name), k.id);
        EXPECT_NE(k.action, nullptr) << k.name;
    }
    EXPECT_FALSE(keyByName("kx"));
    // The lookup respects case: a capital K does not find the key k7.
    EXPECT_FALSE(keyByName("K7"));
}

TEST(KeyTable, RectanglesLieOnTheSkinWithoutOverlapping) {
    for (size_t i = 0; i < keyCount(); ++i) {
        const KeyRect a = keyDef(static_cast<KeyId>(i)).rect;
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.w, 432) << keyDef(static_cast<KeyId>(i)).name;
        EXPECT_LE(a.y + a.h, 439) << keyDef(static_cast<KeyId>(i)).name;
        // Starting at i + 1 compares each pair once, which is enough because the overlap test
        // gives the same answer with a and b exchanged.
        for (size_t j = i + 1; j < keyCount(); ++j) {
            const KeyRect b = keyDef(static_cast<KeyId>(j)).rect;
            // Neighbouring keys may share their border pixels on the photograph.
            const int slack = 2;
            // Two keys overlap only if they share more than 2 pixels on both axes. With a ending
            // at x = 50, a neighbour starting at 48 passes, since 50 > 50 is false, while one
            // starting at 47 fails if their rows meet too.
            bool overlap = a.x + a.w > b.x + slack && b.x + b.w > a.x + slack &&
                           a.y + a.h > b.y + slack && b.y + b.h > a.y + slack;
            EXPECT_FALSE(overlap) << keyDef(static_cast<KeyId>(i)).name << " and "
                                  << keyDef(static_cast<KeyId>(j)).name;
        }
    }
    EXPECT_EQ(keyDef(KeyId::kdy).rect.h, 77);
}

TEST(KeyTable, RightButtonKeys) {
    std::set<std::string> right;
    for (size_t i = 0; i < keyCount(); ++i) {
        const KeyDef& k = keyDef(static_cast<KeyId>(i));
        // Names are collected rather than checked one by one, so the comparison at the end catches
        // both a key that lost its right button and one that gained it.
        if (answers(k, MouseButton::Right)) right.insert(k.name);
        EXPECT_TRUE(answers(k, MouseButton::Left)) << k.name;
        EXPECT_FALSE(answers(k, MouseButton::Middle)) << k.name;
    }
    const std::set<std::string> expected = {"kycf",  "k_shl", "k_shr", "pi",    "ksin",  "kcos",
                                            "ktan",  "kcot",  "ksec",  "kcsc",  "ksinh", "kcosh",
                                            "ktanh", "kcoth", "ksech", "kcsch", "kpf",   "klf"};
    EXPECT_EQ(right, expected);
}

TEST(KeyTable, Hints) {
    // The hints are C strings: EXPECT_STREQ compares their text, where EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ(keyDef(KeyId::tg).hint, "删除最后一个数字");
    EXPECT_STREQ(keyDef(KeyId::kycf).hint, "n次方(右键为n次方根)");
    // The "\r" divides the hint into lines, and the spoken name of this key stops there.
    EXPECT_STREQ(keyDef(KeyId::k_shl).hint, "<<左位移:请不要输入过大值\r小技巧:鼠标右击位移一次");
    EXPECT_STREQ(keyDef(KeyId::Image5).hint, "进制转换");
    EXPECT_STREQ(keyDef(KeyId::kdwhs).hint, "常用单位(长度、重量、体积、面积……）");
    // A key without a hint holds an empty string, not a null pointer, which EXPECT_STREQ would
    // tell apart.
    EXPECT_STREQ(keyDef(KeyId::k7).hint, "");
}

} // namespace
} // namespace tessaro

namespace tessaro {
namespace {

// A screen reader speaks these names: words for the symbols, the hint's first line where there
// is one, never the control's internal name.
TEST(KeyTable, SpokenNames) {
    // The rows cover both sources of a name: k7 has an empty hint and is spoken as "7", while
    // k_shl takes its hint up to the "\r".
    const struct {
        KeyId key;
        const char* spoken;
    } cases[] = {
        {KeyId::k7, "7"},
        {KeyId::ka, "A"},
        {KeyId::kp, "小数点"},
        {KeyId::kzf, "正负号"},
        {KeyId::kadd, "加"},
        {KeyId::ksub, "减"},
        {KeyId::ksum, "乘"},
        {KeyId::kdiv, "除"},
        {KeyId::kdy, "等于"},
        {KeyId::c, "归零"},
        {KeyId::k_shl, "<<左位移:请不要输入过大值"},
        {KeyId::Image5, "进制转换"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spokenName(keyDef(c.key)), c.spoken) << keyDef(c.key).name;
    // The rows above are samples; this loop makes a newly added key fail until it has a spoken
    // name of its own.
    for (size_t i = 0; i < keyCount(); ++i) {
        const KeyDef& k = keyDef(static_cast<KeyId>(i));
        EXPECT_FALSE(spokenName(k).empty()) << k.name;
        EXPECT_NE(spokenName(k), k.name);
    }
}

} // namespace
} // namespace tessaro
