#pragma once
// The constants table `gird_cs` over the left of the keypad: physical constants and densities;
// a click on a value, or Enter or Space on it, enters it. It hides itself when the pointer
// leaves it, and keeps its scroll position and selection for the next showing.
#include <QTableView>
#include <functional>

namespace tessaro {

class ConstantsGrid : public QTableView {
    Q_OBJECT
public:
    // `select` is told the cell picked, in the table's rows (1 is the first constant).
    ConstantsGrid(QWidget* window, std::function<void(int column, int row)> select);

protected:
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    // Typed characters belong to the calculator, not to a search of the cells.
    void keyboardSearch(const QString&) override {}

private:
    std::function<void(int, int)> m_select;
};

} // namespace tessaro
