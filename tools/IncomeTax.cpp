#include "tools/IncomeTax.h"

#include "engine/NumberText.h"

#include <cmath>

namespace tessaro {

const std::array<TaxBracket, 9>& taxBrackets() {
    static const std::array<TaxBracket, 9> brackets = {{
        {500, 0.05L, 0},
        {2000, 0.10L, 25},
        {5000, 0.15L, 125},
        {20000, 0.20L, 375},
        {40000, 0.25L, 1375},
        {60000, 0.30L, 3375},
        {80000, 0.35L, 6375},
        {100000, 0.40L, 10375},
        {0, 0.45L, 15375},
    }};
    return brackets;
}

namespace {

// A number beyond the range of a double (1e309, or 5e4000 that extended still holds) is no
// amount either.
double amountOr0(std::string_view text) {
    const auto x = static_cast<double>(readNumberOr0(text));
    return std::isfinite(x) ? x : 0;
}

} // namespace

TaxResult computeIncomeTax(std::string_view salary, std::string_view base, std::string_view other) {
    // The inputs and the intermediate amounts are doubles; each step computes in extended.
    const double s = amountOr0(salary);
    const double b = amountOr0(base);
    const double d = amountOr0(other);
    auto t = static_cast<double>(static_cast<long double>(s) - b - d);
    if (t < 0) t = 0;
    const auto& brackets = taxBrackets();
    const TaxBracket* bracket = &brackets.back();
    for (size_t i = 0; i + 1 < brackets.size(); ++i) {
        if (t <= brackets[i].upTo) {
            bracket = &brackets[i];
            break;
        }
    }
    const auto tax =
        static_cast<double>(static_cast<long double>(t) * bracket->rate - bracket->deduction);
    return {formatGeneral15(static_cast<long double>(s) - tax), formatGeneral15(tax)};
}

void TaxPanel::setBase(const std::string& text) { m_settings.set(&Settings::Device_gs1600, text); }

void TaxPanel::setOther(const std::string& text) { m_settings.set(&Settings::Device_gs_0, text); }

} // namespace tessaro
