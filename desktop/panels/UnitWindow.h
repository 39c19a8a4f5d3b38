#pragma once
// The unit window `Form2`: a borderless window beside the calculator that shows the unit table,
// the display's number in every unit of eleven categories. It follows the calculator's drags;
// a click on a unit makes it the main unit of its category, marked by a circle.
#include <QWidget>
#include <functional>

class QTableView;
class QAbstractTableModel;

namespace tessaro {

class UnitTable;

class UnitWindow : public QWidget {
    Q_OBJECT
public:
    // `decimal` tells whether the calculator counts in decimal (only then are main units
    // circled); `select` is told the cell clicked, in the table's rows (1 is the first unit).
    UnitWindow(const UnitTable& table, std::function<bool()> decimal,
               std::function<void(int column, int row)> select);

    // The table's texts have been written again.
    void refilled();
    void resetColumnWidths();
    QTableView* grid() const { return m_grid; }

private:
    QTableView* m_grid;
    QAbstractTableModel* m_model;
};

} // namespace tessaro
