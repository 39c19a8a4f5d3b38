#include "engine/Wording.h"

#include "engine/NumberText.h"

#include <cmath>

namespace tessaro {
namespace {

constexpr const char* kDigitWords[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
constexpr const char* kGroupWords[] = {"圆", "万", "亿", "万", "亿"};
constexpr const char* kPlaceWords[] = {"", "拾", "佰", "仟"};
constexpr size_t kMaxIntegerDigits = 4 * std::size(kGroupWords);

const std::string kPrefix = "人民币";

struct Amount {
    std::string integer;  // "0" for amounts below 1
    std::string decimals; // two digits
};

// The amount rounded to cents, half away from zero; false when it is too large to be worded.
bool amountOf(std::string_view text, Amount& out) {
    long double x = std::fabs(readNumberOr0(text));
    std::string cents = formatTwoDecimals(x);
    size_t point = cents.find('.');
    out.integer = cents.substr(0, point);
    out.decimals = cents.substr(point + 1);
    return out.integer.size() <= kMaxIntegerDigits;
}

void eraseFirst(std::string& s, std::string_view word) {
    if (size_t at = s.find(word); at != std::string::npos) s.erase(at, word.size());
}

std::string integerWords(const std::string& digits) {
    std::string w;
    int previous = 0;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        const int a = digits[n - 1 - i] - '0';
        std::string words;
        if (i % 4 != 0) {
            if (a != 0)
                words = std::string(kDigitWords[a]) + kPlaceWords[i % 4];
            else if (previous != 0)
                words = kDigitWords[0];
        } else {
            const size_t group = i / 4;
            if (a != 0) words = kDigitWords[a];
            words += kGroupWords[group];
            // An all-zero 万 group below a 亿 leaves no 万 behind: 壹亿圆, not 壹亿万圆.
            if ((group == 2 || group == 4) && w.rfind("万", 0) == 0)
                w.erase(0, std::string("万").size());
        }
        w.insert(0, words);
        previous = a;
    }
    return w;
}

} // namespace

std::string amountWords(std::string_view text) {
    Amount a;
    if (!amountOf(text, a)) return "";
    if (a.integer == "0" && a.decimals == "00") return "人民币零圆整";
    std::string w = a.integer == "0" ? "" : integerWords(a.integer);
    if (a.decimals == "00") return kPrefix + w + "整";
    const int jiao = a.decimals[0] - '0';
    const int fen = a.decimals[1] - '0';
    if (jiao != 0)
        w += std::string(kDigitWords[jiao]) + "角";
    else if (a.integer != "0")
        w += kDigitWords[0];
    if (fen != 0) w += std::string(kDigitWords[fen]) + "分";
    return kPrefix + w;
}

std::string numeralWords(std::string_view text) {
    Amount a;
    if (!amountOf(text, a)) return "";
    if (a.integer == "0" && a.decimals != "00") {
        // Below 1 the amount has no integer words; read it as a number does: 零点柒伍.
        std::string w = std::string("零点") + kDigitWords[a.decimals[0] - '0'];
        if (a.decimals[1] != '0') w += kDigitWords[a.decimals[1] - '0'];
        return w;
    }
    std::string t = amountWords(text);
    // Whole characters only: UTF-8 never matches a word across two characters.
    if (t.find("角") != std::string::npos || t.find("分") != std::string::npos) {
        if (size_t at = t.find("圆"); at != std::string::npos)
            t.replace(at, std::string("圆").size(), "点");
    }
    eraseFirst(t, kPrefix);
    for (const char* w : {"圆", "整", "角", "分"})
        eraseFirst(t, w);
    return t;
}

} // namespace tessaro
