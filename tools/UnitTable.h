#pragma once
// The unit conversion table: eleven categories side by side, every cell the number on the
// display expressed in its own unit. It follows the display on every refresh.
#include "engine/Bases.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

inline constexpr int kUnitColumns = 11;
inline constexpr int kUnitRows = 16; // rows below the header in the tallest column

struct UnitDef {
    const char* name;
    long double factor; // units of this row in one unit of the column's reference unit
};

struct UnitColumnDef {
    const char* header;
    std::vector<UnitDef> units;
    int initialMainRow; // 1-based; 0 for the column without a main unit
};

const std::array<UnitColumnDef, kUnitColumns>& unitColumns();

class UnitTable {
public:
    UnitTable();

    // Fills one column from the text the display last showed; untouched outside decimal.
    void geths(int unitColumn, std::string_view resultText, NumberBase base);
    // A click on a cell: a unit row of a column with a main unit becomes its main unit, then
    // the column is filled again.
    void gridSelectCell(int column, int row, std::string_view resultText, NumberBase base);

    int mainRow(int column) const { return m_mainRows[static_cast<size_t>(column)]; }
    // Rows 1..n of a column, as last written.
    const std::vector<std::string>& cells(int column) const {
        return m_cells[static_cast<size_t>(column)];
    }

private:
    std::array<int, kUnitColumns> m_mainRows{};
    std::array<std::vector<std::string>, kUnitColumns> m_cells;
};

} // namespace tessaro
