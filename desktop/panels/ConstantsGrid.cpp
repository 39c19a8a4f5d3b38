#include "desktop/panels/ConstantsGrid.h"

#include "desktop/panels/PanelLook.h"
#include "tools/ConstantsTable.h"

#include <QAbstractTableModel>
#include <QKeyEvent>
#include <QStringList>
#include <QTimer>

namespace tessaro {
namespace {

constexpr int kRowHeight = 14;
constexpr int kWidths[] = {180, 118, 94};

// The table's texts as they are: row 0 is the header, the names form a fixed column.
class ConstantsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& = {}) const override { return kConstantRows - 1; }
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant data(const QModelIndex& i, int role) const override {
        // A screen reader reads a value with what it is and its unit.
        if (role == Qt::AccessibleTextRole && i.column() == 1)
            return QStringList{cell(i.row() + 1, 0), cell(i.row() + 1, 1), cell(i.row() + 1, 2)}
                .join(' ')
                .simplified();
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
        return cell(i.row() + 1, i.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
        return cell(0, section);
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        return i.column() == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

private:
    static QString cell(int row, int column) {
        const ConstantRow& r = constantsTable()[static_cast<size_t>(row)];
        return QString::fromUtf8(column == 0 ? r.name : column == 1 ? r.value : r.unit);
    }
};

} // namespace

ConstantsGrid::ConstantsGrid(QWidget* window, std::function<void(int, int)> select)
    : QTableView(window), m_select(std::move(select)) {
    setObjectName("gird_cs");
    setAccessibleName(u8("常用常数表"));
    setGeometry(4, 114, 415, 227);
    setFont(songti(12));
    setModel(new ConstantsModel(this));
    setHorizontalHeader(new FlatHeader(this, kInfoBk, kPurple, 0));
    horizontalHeader()->setFixedHeight(kRowHeight + 1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < 3; ++c)
        setColumnWidth(c, kWidths[c]);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // It takes the keys when it opens (a panel of the keyboard's focus rule), never by a click.
    setFocusPolicy(Qt::TabFocus);
    QPalette p = palette();
    p.setColor(QPalette::Base, kInfoBk);
    p.setColor(QPalette::Text, kPurple);
    setPalette(p);

    connect(this, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& i) { m_select(i.column(), i.row() + 1); });
}

void ConstantsGrid::keyPressEvent(QKeyEvent* e) {
    const bool picks =
        e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
    if (!picks || !currentIndex().isValid()) return QTableView::keyPressEvent(e);
    m_select(currentIndex().column(), currentIndex().row() + 1);
}

// A screen reader hears the cell the keys are in, after it heard the table take them.
void ConstantsGrid::focusInEvent(QFocusEvent* e) {
    // The first value is the place to start.
    if (!currentIndex().isValid()) setCurrentIndex(model()->index(0, 1));
    QTableView::focusInEvent(e);
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) currentChanged(currentIndex(), currentIndex());
    });
}

void ConstantsGrid::leaveEvent(QEvent* e) {
    QTableView::leaveEvent(e);
    hide();
}

} // namespace tessaro
