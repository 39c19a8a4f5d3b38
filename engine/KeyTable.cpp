/*
 * Ties each control to its legend, hint, rectangle and Calculator action in one constant table,
 * and answers lookups on it. A lookup by id goes through an array of pointers built on first use,
 * a lookup by name scans the rows, and both lead to the same row data. Nothing is changed after
 * that first use, so references from keyDef stay valid for the whole run. The spoken name is
 * derived from a row's hint or legend instead of being stored.
 */
#include "engine/KeyTable.h"

#include "engine/Calculator.h"

#include <array>

namespace tessaro {
namespace {

using C = Calculator;

// The first argument serves twice, as the KeyId enumerator and, through #name, as the string
// keyByName looks for, so renaming a key also renames its token. Rows made this way show the
// pressed face on every press; a control with another face rule is written out as a full KeyDef,
// as Image5, pi and ktan are.
#define KEY(name, label, hint, buttons, x, y, w, h, action)                                        \
    KeyDef { KeyId::name, #name, label, hint, buttons, {x, y, w, h}, &C::action, FaceRule::Always }

// Several rows share one action, which tells its keys apart by the id in the KeyPress: memoryKey,
// for example, switches on it. A new key therefore needs its enumerator, its row and, with a
// shared action, its case there. In a hint, \r ends the part that spokenName reads out, so the
// name of the key belongs before it.
const KeyDef kKeys[] = {
    KEY(k0, "0", "", LeftOnly, 163, 297, 42, 37, digitKey),
    KEY(k1, "1", "", LeftOnly, 163, 257, 42, 37, digitKey),
    KEY(k2, "2", "", LeftOnly, 206, 257, 42, 37, digitKey),
    KEY(k3, "3", "", LeftOnly, 249, 257, 42, 37, digitKey),
    KEY(k4, "4", "", LeftOnly, 163, 218, 42, 37, digitKey),
    KEY(k5, "5", "", LeftOnly, 206, 218, 42, 37, digitKey),
    KEY(k6, "6", "", LeftOnly, 249, 218, 42, 37, digitKey),
    KEY(k7, "7", "", LeftOnly, 163, 179, 42, 37, digitKey),
    KEY(k8, "8", "", LeftOnly, 206, 179, 42, 37, digitKey),
    KEY(k9, "9", "", LeftOnly, 249, 179, 42, 37, digitKey),
    KEY(ka, "A", "", LeftOnly, 163, 336, 42, 37, hexDigitKey),
    KEY(kb, "B", "", LeftOnly, 206, 336, 42, 37, hexDigitKey),
    KEY(kc, "C", "", LeftOnly, 249, 336, 42, 37, hexDigitKey),
    KEY(kd, "D", "", LeftOnly, 291, 336, 42, 37, hexDigitKey),
    KEY(ke, "E", "", LeftOnly, 334, 336, 42, 37, hexDigitKey),
    KEY(kf, "F", "", LeftOnly, 377, 336, 42, 37, hexDigitKey),
    KEY(kp, ".", "", LeftOnly, 206, 297, 42, 37, pointKey),
    KEY(kzf, "±", "", LeftOnly, 249, 297, 42, 37, signKey),
    KEY(tg, "←", "删除最后一个数字", LeftOnly, 247, 139, 86, 37, backspaceKey),
    KEY(ce, "CE", "清除", LeftOnly, 333, 139, 43, 37, clearEntryKey),
    KEY(c, "C", "归零", LeftOnly, 375, 139, 44, 37, clearKey),
    KEY(kadd, "+", "", LeftOnly, 292, 297, 42, 37, arithmeticKey),
    KEY(ksub, "−", "", LeftOnly, 292, 257, 42, 37, arithmeticKey),
    KEY(ksum, "×", "", LeftOnly, 292, 218, 42, 37, arithmeticKey),
    KEY(kdiv, "÷", "", LeftOnly, 292, 179, 42, 37, arithmeticKey),
    KEY(kmod, "Mod", "模除", LeftOnly, 335, 179, 42, 37, bitwiseKey),
    KEY(kor, "Or", "逻辑或", LeftOnly, 335, 218, 42, 37, bitwiseKey),
    KEY(kand, "And", "逻辑与", LeftOnly, 378, 179, 42, 37, bitwiseKey),
    KEY(kxor, "Xor", "逐位异或", LeftOnly, 378, 218, 42, 37, bitwiseKey),
    KEY(kycf, "xʸ", "n次方(右键为n次方根)", LeftAndRight, 86, 339, 34, 34, powerKey),
    KEY(k_shl, "<<", "<<左位移:请不要输入过大值\r小技巧:鼠标右击位移一次", LeftAndRight, 334, 376,
        42, 37, shiftKey),
    KEY(k_shr, ">>", ">>右位移\r小技巧:鼠标右击位移一次", LeftAndRight, 377, 376, 42, 37, shiftKey),
    KEY(kdy, "=", "", LeftOnly, 335, 257, 42, 77, equalsKey),
    KEY(madd, "M+", "存储加", LeftOnly, 121, 225, 42, 29, memoryKey),
    KEY(msub, "M−", "存储减", LeftOnly, 121, 197, 42, 29, memoryKey),
    KEY(msum, "M×", "存储乘", LeftOnly, 121, 169, 42, 29, memoryKey),
    KEY(mdiv, "M÷", "存储除", LeftOnly, 121, 139, 42, 31, memoryKey),
    KEY(mc, "MC", "清除存储数值", LeftOnly, 121, 253, 42, 29, memoryClearKey),
    KEY(mr, "MR", "调用存储数值", LeftOnly, 121, 281, 42, 29, memoryRecallKey),
    KEY(ms, "MS", "存储数值", LeftOnly, 121, 309, 42, 29, memoryKey),
    KeyDef{KeyId::Image5,
           "Image5",
           "",
           "进制转换",
           LeftOnly,
           {19, 135, 96, 72},
           &C::baseSwitch,
           FaceRule::Never},
    KEY(knot, "Not", "逐位取反", LeftOnly, 378, 257, 42, 37, notKey),
    KEY(kint, "Int", "取整", LeftOnly, 378, 297, 42, 37, intKey),
    KeyDef{KeyId::pi,
           "pi",
           "π",
           "圆周率(右键为常用常数表)",
           LeftAndRight,
           {122, 340, 39, 35},
           &C::piKey,
           FaceRule::NotOnRight},
    KEY(ksin, "sin", "正弦(右键取反)", LeftAndRight, 15, 207, 34, 34, functionKey),
    KEY(kcos, "cos", "余弦(右键取反)", LeftAndRight, 51, 207, 34, 34, functionKey),
    KeyDef{KeyId::ktan,
           "ktan",
           "tan",
           "正切(右键取反)",
           LeftAndRight,
           {86, 207, 34, 34},
           &C::functionKey,
           FaceRule::NotOnRight},
    KEY(kcot, "cot", "余切(右键取反)", LeftAndRight, 15, 240, 34, 34, functionKey),
    KEY(ksec, "sec", "正割(右键取反)", LeftAndRight, 51, 240, 34, 34, functionKey),
    KEY(kcsc, "csc", "余割(右键取反)", LeftAndRight, 86, 240, 34, 34, functionKey),
    KEY(ksinh, "sinh", "双曲正弦(右键取反)", LeftAndRight, 15, 273, 34, 34, functionKey),
    KEY(kcosh, "cosh", "双曲余弦(右键取反)", LeftAndRight, 51, 273, 34, 34, functionKey),
    KEY(ktanh, "tanh", "双曲正切(右键取反)", LeftAndRight, 86, 273, 34, 34, functionKey),
    KEY(kcoth, "coth", "双曲余切(右键取反)", LeftAndRight, 15, 306, 34, 34, functionKey),
    KEY(ksech, "sech", "双曲正割(右键取反)", LeftAndRight, 51, 306, 34, 34, functionKey),
    KEY(kcsch, "csch", "双曲余割(右键取反)", LeftAndRight, 86, 306, 34, 34, functionKey),
    KEY(kpf, "x²", "平方(右键为平方根)", LeftAndRight, 15, 339, 34, 34, functionKey),
    KEY(klf, "x³", "立方(右键为立方根)", LeftAndRight, 51, 339, 34, 34, functionKey),
    KEY(klog, "log", "常用对数(以10为底)", LeftOnly, 15, 372, 34, 34, functionKey),
    KEY(kds, "1/x", "倒数", LeftOnly, 51, 372, 34, 34, functionKey),
    KEY(kjc, "n!", "阶乘", LeftOnly, 86, 372, 34, 34, functionKey),
    KEY(jd_hd, "D↔R", "角度与弧度转换", LeftOnly, 121, 376, 42, 29, angleKey),
    KEY(kdwhs, "单位换算", "常用单位(长度、重量、体积、面积……）", LeftOnly, 163, 376, 170, 37,
        unitKey),
    KEY(voice, "语音", "语音提示开关", LeftOnly, 162, 139, 86, 37, voiceKey),
};

#undef KEY

// A KeyId without a row, or a row too many, stops the build here. Only the number is compared, so
// each id must still be used in exactly one row.
static_assert(std::size(kKeys) == static_cast<size_t>(KeyId::Count));

// The table is written in KeyId order; this index guards against a row out of place.
const std::array<const KeyDef*, static_cast<size_t>(KeyId::Count)>& index() {
    // Built once, on the first call; the pointers stay good because kKeys has static storage.
    static const auto idx = [] {
        std::array<const KeyDef*, static_cast<size_t>(KeyId::Count)> a{};
        // The slot comes from the row's own id, not from its position in the table.
        for (const auto& k : kKeys)
            a[static_cast<size_t>(k.id)] = &k;
        return a;
    }();
    return idx;
}

} // namespace

// The id is not checked: it must be a real key, below KeyId::Count, which is one past the last
// slot.
const KeyDef& keyDef(KeyId id) { return *index()[static_cast<size_t>(id)]; }

// Matches the whole name, case included, and not the legend: "ksin" finds the sine key, "sin"
// gives nullopt.
std::optional<KeyId> keyByName(std::string_view name) {
    for (const auto& k : kKeys)
        if (name == k.name) return k.id;
    return std::nullopt;
}

// Equal to KeyId::Count, by the static_assert above.
size_t keyCount() { return std::size(kKeys); }

// The hint goes first because it says more than the legend: k_shr gives ">>右位移", cut at the \r
// before the tip. A hint without \r is kept whole, since find then returns npos.
std::string spokenName(const KeyDef& key) {
    const std::string_view hint(key.hint);
    if (!hint.empty()) return std::string(hint.substr(0, hint.find('\r')));
    // Symbols a screen reader would spell out or skip.
    static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
        {".", "小数点"}, {"±", "正负号"}, {"+", "加"},   {"−", "减"},
        {"×", "乘"},     {"÷", "除"},     {"=", "等于"},
    };
    // The symbol must equal the whole legend, character for character. The minus here is the
    // typographic − printed on the key, not the ASCII hyphen, so a changed legend needs the same
    // change in kWords.
    for (const auto& [symbol, word] : kWords)
        if (symbol == key.label) return std::string(word);
    // Digits and letters end up here and are read as printed, such as "7" for k7.
    return key.label;
}

} // namespace tessaro
