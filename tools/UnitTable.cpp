/*
 * Converts the displayed number into the units of one column at a time and keeps the results as
 * text cells. Each column remembers a main unit, the one the displayed number is taken to be in.
 * Selecting a cell may change that unit and then refills the column through the same routine as a
 * refresh. Most columns scale by a ratio of factors, while temperature and degrees have their own
 * formulas.
 */
#include "tools/UnitTable.h"

#include "engine/NumberText.h"

#include <cmath>

namespace tessaro {
namespace {

// Both values are positions in the column list below, so reordering the columns means changing
// them too.
constexpr int kTemperature = 8;
constexpr int kDegrees = 10;

} // namespace

// Built once, on first use. The factors of a column share one reference unit, the row with factor
// 1, which need not come first: storage counts from KB in row 5. The zero factors of the last
// special columns are never used for scaling.
const std::array<UnitColumnDef, kUnitColumns>& unitColumns() {
    // clang-format off
    static const std::array<UnitColumnDef, kUnitColumns> columns = {{
        {"     长 度",
         {{"米", 1.0L}, {"分米", 10.0L}, {"厘米", 100.0L}, {"毫米", 1000.0L}, {"微米", 1000000.0L},
          {"公里", 0.001L}, {"市里", 0.002L}, {"市尺", 3.0L}, {"市寸", 30.0L}, {"市分", 300.0L},
          {"市厘", 3000.0L}, {"英寸", 39.37L}, {"英尺", 3.2808L}, {"码", 1.0936L},
          {"英里", 0.000621388L}, {"海里", 0.000539665L}},
         1},
        {"     重 量",
         {{"克", 1.0L}, {"公斤", 0.001L}, {"吨", 0.000001L}, {"市两", 0.02L}, {"市斤", 0.002L},
          {"市担", 0.00002L}, {"盎司", 0.035274L}, {"格令", 15.384615L}, {"磅", 0.0022045855L},
          {"美(短)吨", 0.0000011023L}, {"英(长)吨", 0.0000009842L}},
         1},
        {"     面 积",
         {{"平方米", 1.0L}, {"平方公里", 0.000001L}, {"平方厘米", 10000.0L}, {"平方毫米", 1000000.0L},
          {"平方市尺", 9.0L}, {"平方英尺", 10.7639L}, {"平方英寸", 1550.0L}, {"公顷", 0.0001L},
          {"公亩", 0.01L}, {"公厘", 1.0L}, {"市亩", 0.0015L}, {"英亩", 0.000247105L}},
         1},
        {"   体积(容积)",
         {{"立方米", 1.0L}, {"立方厘米(立方毫升)", 1000000.0L}, {"立方分米(升)", 1000.0L},
          {"立方尺", 27.0L}, {"立方英寸", 61027.0L}, {"立方英尺", 35.315L}, {"斗", 100.0L},
          {"美加仑", 264.18L}, {"英加仑", 219.974L}, {"英蒲式耳", 27.4967L}},
         1},
        {"       力",
         {{"公斤(力)", 1.0L}, {"磅(力)", 2.205L}, {"达因(克·厘米/秒^2)", 981000.0L},
          {"牛顿(公斤·米/秒^2)", 9.81L}},
         1},
        {"     功 率",
         {{"千瓦", 1.0L}, {"公制马力", 1.3596L}, {"英制马力", 1.341L}, {"公斤·米/秒", 102.0L},
          {"英尺·磅/秒", 737.5627L}, {"千卡/秒", 0.238L}, {"英热单位", 0.947L}},
         1},
        {"     功 能",
         {{"千瓦·小时(度)", 1.0L}, {"马力·小时", 1.36L}, {"公斤·米", 367300.0L},
          {"磅·英尺", 2654000.0L}, {"焦耳(10^7尔格)", 3600000.0L}},
         1},
        {"     压 强",
         {{"公斤/厘米^2", 1.0L}, {"大气压", 0.9678L}, {"水银柱高度(毫米)", 735.56L},
          {"水柱高度(米)", 10.0L}, {"毫巴", 981.0L}, {"磅/英寸^2", 14.223L}},
         1},
        {"     温 度", {{"摄氏温度(℃)", 0.0L}, {"华氏温度(℉)", 0.0L}}, 1},
        {"   电脑存储容量(KB)",
         {{"位(Bit)", 8192.0L}, {"字节(Byte)", 1024.0L}, {"字(Word)", 512.0L}, {"双字(DWord)", 256.0L},
          {"千字节(KB)", 1.0L}, {"兆字节(MB)", 0.0009765625L}, {"千兆字节(GB)", 0.00000095367431640625L},
          {"兆兆字节(TB)", 0.000000000931322574615478515625L}},
         5},
        {"  度/分/秒(dms)", {{"", 0.0L}}, 0},
    }};
    // clang-format on
    return columns;
}

UnitTable::UnitTable() {
    const auto& cols = unitColumns();
    for (size_t c = 0; c < cols.size(); ++c) {
        m_mainRows[c] = cols[c].initialMainRow;
        // Sizes the cells once, since filling a column assigns by index and never resizes. They
        // stay empty until the first decimal fill.
        m_cells[c].assign(cols[c].units.size(), "");
    }
}

void UnitTable::geths(int unitColumn, std::string_view resultText, NumberBase base) {
    if (base != NumberBase::Dec) return;
    if (unitColumn < 0 || unitColumn >= kUnitColumns) return;
    const long double v = readNumberOr0(resultText);
    const auto c = static_cast<size_t>(unitColumn);
    const UnitColumnDef& def = unitColumns()[c];
    std::vector<std::string>& out = m_cells[c];
    auto cell = [](long double x, const char* name) { return formatPlain(x) + " " + name; };

    // The two scales differ by an offset as well as a ratio, so factors cannot serve. With Celsius
    // as main unit 100 gives 100 × 9 / 5 + 32 = 212.
    if (unitColumn == kTemperature) {
        if (m_mainRows[c] == 1) {
            out[0] = cell(v, def.units[0].name);
            out[1] = cell(v * 9 / 5 + 32, def.units[1].name);
        } else if (m_mainRows[c] == 2) {
            out[0] = cell((v - 32) * 5 / 9, def.units[0].name);
            out[1] = cell(v, def.units[1].name);
        }
        return;
    }
    // The fraction is split twice by 60: 12.5125 leaves 30.75 minutes, then 45 seconds, shown as
    // 12°30′45″.
    if (unitColumn == kDegrees) {
        const long double degrees = std::trunc(v);
        const long double minutesFull = (v - degrees) * 60;
        const long double minutes = std::trunc(minutesFull);
        const auto seconds = static_cast<long long>(std::nearbyint((minutesFull - minutes) * 60));
        out[0] = " " + formatPlain(degrees) + "°" + formatPlain(minutes) + "′" +
                 std::to_string(seconds) + "″";
        // This column's main row is 0, so going on would index one before the first unit.
        return;
    }
    // Main rows count from 1. Dividing by the main factor brings the number to the reference unit:
    // 5 with 公里 as main unit gives 5 × 1 / 0.001 = 5000 米.
    const long double mainFactor = def.units[static_cast<size_t>(m_mainRows[c] - 1)].factor;
    for (size_t r = 0; r < def.units.size(); ++r)
        out[r] = cell(v * def.units[r].factor / mainFactor, def.units[r].name);
}

void UnitTable::gridSelectCell(int column, int row, std::string_view resultText, NumberBase base) {
    if (column < 0 || column >= kUnitColumns) return;
    const auto c = static_cast<size_t>(column);
    // A click on the header or below the last unit keeps the main unit, but the column is still
    // refilled.
    if (unitColumns()[c].initialMainRow != 0 && row >= 1 &&
        row <= static_cast<int>(unitColumns()[c].units.size()))
        m_mainRows[c] = row;
    // The displayed number is not converted on a click; it is read anew in the chosen unit.
    // Outside decimal the choice is kept and shows at the next decimal fill.
    geths(column, resultText, base);
}

} // namespace tessaro
