/*
 * Checks the unit factors, the constants rows and the income tax against expected values written
 * out here, so an edit to a production table fails unless the figure here agrees. Units are looked
 * up by name, while headers and constants are read by fixed index, which makes their order part of
 * what is tested. The tax cases call the calculation directly with typed text. The last test goes
 * through the panel instead, with a callback that records what would be saved.
 */
#include "engine/NumberText.h"
#include "tools/ConstantsTable.h"
#include "tools/IncomeTax.h"
#include "tools/UnitTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace tessaro {
namespace {

// Every factor against the unit's definition, worked out independently: how many of the unit
// make one reference unit. The table's factors are rounded, so they agree within half a percent;
// a mistyped digit or exponent does not.
TEST(UnitTable, FactorsAgreeWithTheUnitDefinitions) {
    // clang-format off
    const std::map<std::string, double> perReference = {
        {"米", 1}, {"分米", 10}, {"厘米", 100}, {"毫米", 1e3}, {"微米", 1e6}, {"公里", 1e-3},
        {"市里", 1 / 500.0}, {"市尺", 3}, {"市寸", 30}, {"市分", 300}, {"市厘", 3000},
        {"英寸", 1 / 0.0254}, {"英尺", 1 / 0.3048}, {"码", 1 / 0.9144}, {"英里", 1 / 1609.344},
        {"海里", 1 / 1852.0},
        {"克", 1}, {"公斤", 1e-3}, {"吨", 1e-6}, {"市两", 1 / 50.0}, {"市斤", 1 / 500.0},
        {"市担", 1 / 50000.0}, {"盎司", 1 / 28.349523125}, {"格令", 1 / 0.06479891}, {"磅", 1 / 453.59237},
        {"美(短)吨", 1 / 907184.74}, {"英(长)吨", 1 / 1016046.9088},
        {"平方米", 1}, {"平方公里", 1e-6}, {"平方厘米", 1e4}, {"平方毫米", 1e6}, {"平方市尺", 9},
        {"平方英尺", 1 / (0.3048 * 0.3048)}, {"平方英寸", 1 / (0.0254 * 0.0254)}, {"公顷", 1e-4},
        {"公亩", 1e-2}, {"公厘", 1}, {"市亩", 1 / (10000 / 15.0)}, {"英亩", 1 / 4046.8564224},
        {"立方米", 1}, {"立方厘米(立方毫升)", 1e6}, {"立方分米(升)", 1e3}, {"立方尺", 27},
        {"立方英寸", 1 / (0.0254 * 0.0254 * 0.0254)}, {"立方英尺", 1 / (0.3048 * 0.3048 * 0.3048)},
        {"斗", 100}, {"美加仑", 1 / 0.003785411784}, {"英加仑", 1 / 0.00454609}, {"英蒲式耳", 1 / 0.03636872},
        {"公斤(力)", 1}, {"磅(力)", 1 / 0.45359237}, {"达因(克·厘米/秒^2)", 980665}, {"牛顿(公斤·米/秒^2)", 9.80665},
        {"千瓦", 1}, {"公制马力", 1000 / 735.49875}, {"英制马力", 1000 / 745.69987}, {"公斤·米/秒", 1000 / 9.80665},
        {"英尺·磅/秒", 1000 / 1.3558179483}, {"千卡/秒", 1 / 4.1868}, {"英热单位", 1 / 1.05505585},
        {"千瓦·小时(度)", 1}, {"马力·小时", 1000 / 735.49875}, {"公斤·米", 3.6e6 / 9.80665},
        {"磅·英尺", 3.6e6 / 1.3558179483}, {"焦耳(10^7尔格)", 3.6e6},
        {"公斤/厘米^2", 1}, {"大气压", 98066.5 / 101325}, {"水银柱高度(毫米)", 98066.5 / 133.322387},
        {"水柱高度(米)", 98066.5 / 9806.65}, {"毫巴", 980.665}, {"磅/英寸^2", 98066.5 / 6894.757293},
        {"位(Bit)", 8192}, {"字节(Byte)", 1024}, {"字(Word)", 512}, {"双字(DWord)", 256},
        {"千字节(KB)", 1}, {"兆字节(MB)", 1 / 1024.0}, {"千兆字节(GB)", 1 / 1048576.0},
        {"兆兆字节(TB)", 1 / 1073741824.0},
    };
    // clang-format on
    int checked = 0;
    for (int c = 0; c < kUnitColumns; ++c) {
        // Columns 8 and 10, temperature and degrees, are converted by formulas and hold zero
        // factors. Their names are not in the map either, so the lookup below would stop the test
        // on them.
        if (c == 8 || c == 10) continue;
        for (const UnitDef& u : unitColumns()[static_cast<size_t>(c)].units) {
            auto it = perReference.find(u.name);
            // A unit added to the table without a definition above ends the test here, before the
            // end iterator could be dereferenced.
            ASSERT_NE(it, perReference.end()) << u.name;
            // The ratio makes the tolerance relative, so one limit suits factors from millions
            // down to billionths. For 格令 the table has 15.384615 against about 15.4324, a ratio of
            // about 0.9969, which passes.
            EXPECT_NEAR(static_cast<double>(u.factor) / it->second, 1.0, 0.005) << u.name;
            ++checked;
        }
    }
    // The loop alone would not notice a unit dropped from the table. The columns give 16 + 11 + 12
    // + 10 + 4 + 7 + 5 + 6 + 8 = 79, so adding or removing a unit means changing this number too.
    EXPECT_EQ(checked, 79); // the proportional units, one factor each
}

// The padding is part of each literal and differs between columns, so trimming or evening out the
// headers fails here.
TEST(UnitTable, HeadersKeepTheirLeadingSpaces) {
    EXPECT_STREQ(unitColumns()[0].header, "     长 度");
    EXPECT_STREQ(unitColumns()[3].header, "   体积(容积)");
    EXPECT_STREQ(unitColumns()[4].header, "       力");
    EXPECT_STREQ(unitColumns()[9].header, "   电脑存储容量(KB)");
    EXPECT_STREQ(unitColumns()[10].header, "  度/分/秒(dms)");
}

TEST(ConstantsTable, HoldsEveryRowAsListed) {
    const auto& t = constantsTable();
    EXPECT_STREQ(t[0].name, "    名 称");
    EXPECT_STREQ(t[0].value, "      数 值");
    EXPECT_STREQ(t[0].unit, "     单 位");
    EXPECT_STREQ(t[1].name, " π");
    EXPECT_STREQ(t[3].name, " g");
    // A missing unit is an empty string, not a null pointer, which this comparison would tell
    // apart.
    EXPECT_STREQ(t[3].unit, "");
    EXPECT_STREQ(t[57].value, "10.20");
    EXPECT_STREQ(t[118].name, "泡沫塑料的密度");
    // Rows 74 and 80 carry the same name and value. Dropping one as a duplicate would shift the
    // rows after it, and the check on row 118 would fail.
    EXPECT_STREQ(t[74].name, t[80].name);
    EXPECT_STREQ(t[74].value, t[80].value);
    // Every value cell reads as a number, as a click on it enters it.
    for (size_t r = 1; r < t.size(); ++r)
        EXPECT_TRUE(readNumber(t[r].value)) << r << ": " << t[r].value;
}

// Each limit belongs to the lower bracket, and the deductions make neighbouring brackets meet
// there. A salary of 3600 leaves 2000, taxed 2000 × 0.10 − 25 = 175; one cent more gives 2000.01 ×
// 0.15 − 125 = 175.0015.
TEST(IncomeTax, EveryBracketBoundary) {
    const struct {
        const char* salary;
        const char* base;
        const char* other;
        const char* after;
        const char* tax;
    } cases[] = {
        {"5000", "1600", "", "4615", "385"},
        {"1600", "1600", "", "1600", "0"},
        {"2100", "1600", "", "2075", "25"},
        {"2100.01", "1600", "", "2075.009", "25.001"},
        {"3600", "1600", "", "3425", "175"},
        {"3600.01", "1600", "", "3425.0085", "175.0015"},
        {"6600", "1600", "", "5975", "625"},
        {"21600", "1600", "", "17975", "3625"},
        {"41600", "1600", "", "32975", "8625"},
        {"61600", "1600", "", "46975", "14625"},
        {"81600", "1600", "", "59975", "21625"},
        {"101600", "1600", "", "71975", "29625"},
        {"101601", "1600", "", "71975.55", "29625.45"},
        {"7777.77", "1600", "", "6917.216", "860.554"},
        {"1000", "1600", "", "1000", "0"},
        {"", "", "", "0", "0"},
        {"3000", "1600", "5000", "3000", "0"},
        {"abc", "1600", "x", "0", "0"},
        {"10000", "1600", "400", "8775", "1225"},
        // Beyond a double's range (5e4000 is still an extended number): no amount, so 0.
        {"1e309", "1600", "", "0", "0"},
        {"5e4000", "1600", "", "0", "0"},
        {"-1e309", "1600", "", "0", "0"},
        {"5000", "1e309", "", "4375", "625"},
        {"5000", "1600", "-5e4000", "4615", "385"},
    };
    for (const auto& c : cases) {
        TaxResult r = computeIncomeTax(c.salary, c.base, c.other);
        // Results are compared as text, so the number format is tested along with the amount.
        // Deductions lower the taxable amount only: 10000 less 1600 and 400 is taxed 8000 × 0.20 −
        // 375 = 1225, and 8775 is the whole salary less that tax.
        EXPECT_EQ(r.afterTax, c.after) << c.salary << " " << c.base << " " << c.other;
        EXPECT_EQ(r.tax, c.tax) << c.salary << " " << c.base << " " << c.other;
    }
}

TEST(IncomeTax, PanelStoresTheBaseAndOtherDeductions) {
    Settings s;
    std::vector<std::string> saved;
    // The callback captures the list by reference and the panel keeps a reference to these
    // settings, so the declarations must stay in this order.
    LiveSettings live(s,
                      [&](std::string_view key, const std::string& value) {
                          saved.push_back(std::string(key) + "=" + value);
                          return true;
                      },
                      {});
    TaxPanel panel(live);
    // Nothing has been set yet, so this is the default base held in the settings.
    EXPECT_EQ(panel.base(), "1600");
    panel.setBase("2000");
    panel.setOther("300");
    panel.salary = "5000";
    // The whole list is compared, so each setter must save exactly once, in call order, and
    // assigning the salary must save nothing.
    EXPECT_EQ(saved, (std::vector<std::string>{"Device_gs1600=2000", "Device_gs_0=300"}));
    EXPECT_EQ(panel.compute().tax, "280"); // T = 2700: 2700 × 0.15 − 125
}

} // namespace
} // namespace tessaro
