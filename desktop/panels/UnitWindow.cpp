/*
 * Shows the unit table in a wide grid inside a narrow, frameless window that scrolls sideways. The
 * model reads its texts from the UnitTable at each request and keeps no copy, so after the table
 * is rewritten a call to refilled is enough to repaint. The delegate draws every cell and asks
 * each time whether the calculator counts in decimal. A press or a picking key goes from the grid
 * to the select callback, whose owner changes the table and then calls refilled. The table must
 * outlive the window.
 */
#include "desktop/panels/UnitWindow.h"

#include "desktop/panels/PanelLook.h"
#include "tools/UnitTable.h"

#include <QAbstractTableModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

namespace tessaro {
namespace {

// A section holds its cell and the grid line after it: 11 columns fill the grid's 1650 pixels,
// and 17 rows of 20 pixels with their lines its 357.
constexpr int kColumnWidth = 150;
constexpr int kRowSection = 21;
constexpr QSize kGridSize{1650, 357};
constexpr QPoint kGridAt{13, 23};
const QColor kCircle{255, 100, 0};

class UnitModel : public QAbstractTableModel {
public:
    UnitModel(const UnitTable& table, QObject* parent)
        : QAbstractTableModel(parent), m_table(table) {}
    int rowCount(const QModelIndex& = {}) const override { return kUnitRows; }
    int columnCount(const QModelIndex& = {}) const override { return kUnitColumns; }
    // Columns may hold fewer units than the grid has rows; the cells past a column's end are shown
    // empty.
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const auto& cells = m_table.cells(i.column());
        const auto row = static_cast<size_t>(i.row());
        return row < cells.size() ? QString::fromStdString(cells[row]) : QString();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
        return QString::fromUtf8(unitColumns()[static_cast<size_t>(section)].header);
    }
    // Announces changed data instead of resetting the model, so the current cell and the column
    // widths survive a refill.
    void refilled() { emit dataChanged(index(0, 0), index(kUnitRows - 1, kUnitColumns - 1)); }
    // The table counts main rows from 1 and the model from 0: main row 3 is model row 2.
    bool isMainUnit(const QModelIndex& i) const {
        return m_table.mainRow(i.column()) == i.row() + 1;
    }

private:
    const UnitTable& m_table;
};

// Every cell drawn by hand: the cell colour, the main unit's circle in decimal, purple text.
class UnitCellDelegate : public QStyledItemDelegate {
public:
    UnitCellDelegate(const UnitModel& model, std::function<bool()> decimal, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model), m_decimal(std::move(decimal)) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& i) const override {
        p->save();
        p->fillRect(option.rect, kInfoBk);
        if (m_decimal() && m_model.isMainUnit(i)) {
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(QPen(kCircle, 1));
            // Filled in the cell's own colour, so the circle has to be drawn before the text or it
            // would cover it.
            p->setBrush(kInfoBk);
            // The pen is 1 wide and centred on the outline, so an inset of 1.5 leaves one clear
            // pixel between the circle and the cell's edge.
            p->drawEllipse(QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5));
        }
        p->setPen(kPurple);
        p->drawText(option.rect.adjusted(4, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                    i.data().toString());
        // The cell the keyboard is on (F6), framed as the calculator's focused controls are.
        if (option.state & QStyle::State_HasFocus) {
            p->setPen(QPen(QColor(255, 170, 40), 2, Qt::DotLine));
            p->setBrush(Qt::NoBrush);
            // Half of the 2 pixel pen falls on each side of the rectangle; the inset of 1 keeps
            // the whole frame inside the cell, so repainting the cell removes it completely.
            p->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        }
        p->restore();
    }

private:
    const UnitModel& m_model;
    std::function<bool()> m_decimal;
};

// The grid: a click on a unit, or Enter or Space on the unit the keyboard moved to, picks it.
class UnitGrid : public QTableView {
public:
    UnitGrid(QWidget* parent, std::function<void(const QModelIndex&)> pick)
        : QTableView(parent), m_pick(std::move(pick)) {
        // Uses pressed, so the unit is picked when the button goes down, not when it is released.
        connect(this, &QAbstractItemView::pressed, this,
                [this](const QModelIndex& i) { m_pick(i); });
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const bool picks =
            e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
        // Arrows and other keys keep the table's usual movement, as do the picking keys while
        // there is no current cell. A key that picks is not passed on to the base class.
        if (!picks || !currentIndex().isValid()) return QTableView::keyPressEvent(e);
        m_pick(currentIndex());
    }
    // Empty on purpose: the inherited version would move the current cell to one whose text starts
    // with the typed characters.
    void keyboardSearch(const QString&) override {}
    // A screen reader hears the cell the keys are in, after it heard the table take them.
    void focusInEvent(QFocusEvent* e) override {
        QTableView::focusInEvent(e);
        // A zero timer runs once control is back in the event loop, after the focus change has
        // been handled. Focus may have moved on by then, hence the second check; passing the same
        // cell twice repeats the notice without moving anything.
        QTimer::singleShot(0, this, [this] {
            if (hasFocus()) currentChanged(currentIndex(), currentIndex());
        });
    }

private:
    std::function<void(const QModelIndex&)> m_pick;
};

QLabel* label(QWidget* parent, const char* name, const char* text, QRect at, const QColor& colour,
              int pixels) {
    auto* l = new QLabel(u8(text), parent);
    l->setObjectName(name);
    l->setFont(songti(pixels));
    setTextColour(l, colour);
    // The substitute font may be larger than the one the layout was drawn for: the text is
    // never cut.
    at.setSize(at.size().expandedTo(l->sizeHint()));
    l->setGeometry(at);
    return l;
}

} // namespace

UnitWindow::UnitWindow(const UnitTable& table, std::function<bool()> decimal,
                       std::function<void(int, int)> select)
    // A click on it never takes the keyboard from the calculator: the window manager is told
    // the window takes no input.
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName("Form2");
    setWindowTitle("Tessaro");
    setAccessibleName(u8("单位换算表"));
    setFixedSize(400, 398);
    // Showing the window leaves the active window as it is, so typing goes on in the calculator.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(songti(11));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("Form2Scroll");
    // Taken after setFixedSize, so the scroll area covers the full 400 by 398.
    scroll->setGeometry(rect());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->horizontalScrollBar()->setStyleSheet(
        "QScrollBar:horizontal { height: 18px; background: rgb(166,202,240); border: none; }"
        "QScrollBar::handle:horizontal { background: rgb(112,156,210); min-width: 40px;"
        " margin: 3px 18px; }"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal {"
        " width: 18px; background: rgb(140,182,230); border: none; }");
    auto* content = new QWidget;
    content->setObjectName("Form2Client");
    // The 18 is the scroll bar's height from the style sheet above. The content is 13 + 1650 =
    // 1663 wide and 398 - 18 = 380 high, exactly where the grid ends (23 + 357), so no vertical
    // scrolling is needed.
    content->setFixedSize(kGridAt.x() + kGridSize.width(), height() - 18);
    setBackground(content, kMoneyGreen);

    const char* title = "常用单位(度量衡)换算表";
    // The title is made twice, grey and then yellow one pixel up and to the left. The later
    // sibling lies on top, which leaves the grey one as its shadow.
    label(content, "Label1", title, {18, 4, 176, 16}, QColor(128, 128, 128), 16);
    QLabel* light = label(content, "Label4", title, {17, 3, 176, 16}, Qt::yellow, 16);
    light->setAttribute(Qt::WA_TranslucentBackground);
    label(content, "Label2", "注1:黄色圈代表主单位(屏幕数据)", {218, 8, 180, 12}, kMaroon, 12);
    label(content, "Label3", "注2:数值中带\"E\"为科学计数法", {427, 8, 162, 12}, kMaroon, 12);

    auto* model = new UnitModel(table, this);
    m_model = model;
    m_grid = new UnitGrid(content, [select = std::move(select)](const QModelIndex& i) {
        // The callback counts rows from 1, the model from 0.
        select(i.column(), i.row() + 1);
    });
    m_grid->setObjectName("grid");
    m_grid->setAccessibleName(u8(title));
    m_grid->setGeometry(QRect(kGridAt, kGridSize));
    m_grid->setFont(songti(12));
    m_grid->setModel(model);
    m_grid->setItemDelegate(new UnitCellDelegate(*model, std::move(decimal), m_grid));
    auto* header = new FlatHeader(m_grid, kInfoBk, kPurple, 4);
    m_grid->setHorizontalHeader(header);
    header->setFixedHeight(kRowSection);
    // Dragging a header changes only the visual order; the model's column numbers stay, so a pick
    // still names the right category.
    header->setSectionsMovable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMinimumSectionSize(8);
    header->setDefaultSectionSize(kColumnWidth);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setMinimumSectionSize(kRowSection);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowSection);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The grid has no scroll bars of its own: the area around it moves the title, notes and grid
    // together.
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setFrameShape(QFrame::NoFrame);
    // Nothing gets selected, but there is still a current cell, which the picking keys and the
    // focus frame rely on.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Reached from the calculator's keyboard only (F6), never by a click nor by its showing.
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setWordWrap(false);
    m_grid->viewport()->setCursor(Qt::PointingHandCursor);
    m_grid->setToolTip(u8("在单位上点击鼠标,就可将该单位设置成为主单位.\n"
                          "如果数值太长显示不完整,可将光标置于第一行栏间,即可调整栏间距."));
    // The scroll area takes ownership of the content, which was made without a parent.
    scroll->setWidget(content);
}

// The cast holds because the constructor is the only place that sets m_model, and it stores a
// UnitModel.
void UnitWindow::refilled() { static_cast<UnitModel*>(m_model)->refilled(); }

// Sections are addressed by logical column, so widths are restored while an order changed by
// dragging stays.
void UnitWindow::resetColumnWidths() {
    for (int c = 0; c < kUnitColumns; ++c)
        m_grid->horizontalHeader()->resizeSection(c, kColumnWidth);
}

} // namespace tessaro
