#pragma once
// Monthly income tax on a salary with a nine-bracket progressive table.
#include "engine/LiveSettings.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace tessaro {

struct TaxBracket {
    double upTo; // inclusive; the last bracket has no limit
    long double rate;
    long double deduction;
};

const std::array<TaxBracket, 9>& taxBrackets();

struct TaxResult {
    std::string afterTax; // LabeledEdit3
    std::string tax;      // LabeledEdit4
};

// Salary, tax-free base and other deductions as typed; a text that is not a number, or a
// number beyond the range of a double, is 0.
TaxResult computeIncomeTax(std::string_view salary, std::string_view base, std::string_view other);

// The tax panel: its inputs, the base and other deductions kept in the settings.
class TaxPanel {
public:
    explicit TaxPanel(LiveSettings& settings) : m_settings(settings) {}

    std::string salary;                                                           // LabeledEdit1
    const std::string& base() const { return m_settings.values().Device_gs1600; } // LabeledEdit2
    const std::string& other() const { return m_settings.values().Device_gs_0; }  // LabeledEdit5
    void setBase(const std::string& text);
    void setOther(const std::string& text);
    TaxResult compute() const { return computeIncomeTax(salary, base(), other()); }

private:
    LiveSettings& m_settings;
};

} // namespace tessaro
