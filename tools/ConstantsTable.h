#pragma once
// The table of physical constants and densities behind the right button of the π key.
#include <array>
#include <string_view>

namespace tessaro {

class Calculator;

struct ConstantRow {
    const char* name;
    const char* value;
    const char* unit;
};

inline constexpr int kConstantRows = 119; // the header and 118 entries

const std::array<ConstantRow, kConstantRows>& constantsTable();

// A click on a cell: a value cell becomes the number being entered and is shown; other cells
// do nothing.
void gird_csSelectCell(Calculator& calc, int column, int row);

} // namespace tessaro
