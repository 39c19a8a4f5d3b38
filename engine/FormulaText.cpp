#include "engine/FormulaText.h"

namespace tessaro {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNumberChar(char c) { return isDigit(c) || c == '.'; }

// The full-width forms U+FF01–U+FF5E that a Chinese input method types (SQRT(8，3), １２＋３)
// become the ASCII characters they stand for, so that they count instead of vanishing with
// the notes; all other text is left as it is.
std::string asciiFullWidth(std::string_view text) {
    std::string t;
    t.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xEF && i + 2 < text.size()) {
            const auto lead = static_cast<unsigned char>(text[i + 1]);
            const auto last = static_cast<unsigned char>(text[i + 2]);
            if (lead == 0xBC && last >= 0x81 && last <= 0xBF) {
                t += static_cast<char>(last - 0x60);
                i += 2;
                continue;
            }
            if (lead == 0xBD && last >= 0x80 && last <= 0x9E) {
                t += static_cast<char>(last - 0x20);
                i += 2;
                continue;
            }
        }
        t += text[i];
    }
    return t;
}

} // namespace

std::string cleanFormula(std::string_view text) {
    std::string t;
    t.reserve(text.size());
    for (char c : asciiFullWidth(text))
        if (c != ' ' && static_cast<unsigned char>(c) < 0x80) t += c;
    // One pass from the left; after a removal the same position is looked at again.
    for (size_t i = 0; i + 1 < t.size();) {
        if (t[i] == '(' && t[i + 1] == ')')
            t.erase(i, 2);
        else
            ++i;
    }
    std::string out;
    out.reserve(t.size() + t.size() / 4);
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '(' && i > 0 && isNumberChar(t[i - 1])) out += '*';
        out += t[i];
        if (t[i] == ')' && i + 1 < t.size() && isNumberChar(t[i + 1])) out += '*';
    }
    return out;
}

bool onlyDigitsAfterFirst(std::string_view text) {
    for (size_t i = 1; i < text.size(); ++i)
        if (!isNumberChar(text[i])) return false;
    return true;
}

std::string collectFormula(std::string_view selection, char joiner) {
    std::string f;
    f.reserve(selection.size());
    bool lastWasOperator = false, separatorAdded = false;
    int opCount = 0;
    for (char c : asciiFullWidth(selection)) {
        if (c == '(' || c == ')' || isNumberChar(c)) {
            f += c;
            lastWasOperator = separatorAdded = false;
            opCount = 0;
        } else if (c == '*' || c == '+' || c == '/') {
            // A later operator replaces an earlier one, the joiner of a separator included.
            if (lastWasOperator && !f.empty()) f.pop_back();
            f += c;
            lastWasOperator = true;
            ++opCount;
        } else if (c == '-' && opCount < 3) {
            f += c;
            lastWasOperator = true;
            ++opCount;
        } else if (!separatorAdded && !lastWasOperator) {
            f += joiner;
            ++opCount;
            separatorAdded = lastWasOperator = true;
        }
    }
    size_t end = f.size();
    while (end > 0 && !(f[end - 1] == '(' || f[end - 1] == ')' || isDigit(f[end - 1])))
        --end;
    size_t begin = 0;
    while (begin < end &&
           !(f[begin] == '(' || f[begin] == ')' || f[begin] == '-' || isDigit(f[begin])))
        ++begin;
    return f.substr(begin, end - begin);
}

char captureJoiner(std::string_view setting) {
    if (setting == "2") return '-';
    if (setting == "3") return '*';
    if (setting == "4") return '/';
    return '+';
}

} // namespace tessaro
