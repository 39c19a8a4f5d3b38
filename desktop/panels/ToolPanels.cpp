/*
 * Makes each tool on first request, registers it with the keyboard focus object once, and from
 * then on only shows, hides or updates it. The three panels are children of the calculator window,
 * while the unit window has no parent and is owned here. Picks in the constants and unit grids
 * come back through callbacks that change the core first and refresh the display afterwards. Calls
 * that merely pass news to a tool do nothing while that tool does not exist.
 */
#include "desktop/panels/ToolPanels.h"

#include "desktop/panels/ConstantsGrid.h"
#include "desktop/panels/FormulaPanelView.h"
#include "desktop/panels/TaxPanelView.h"
#include "desktop/panels/UnitWindow.h"
#include "desktop/window/Accessibility.h"
#include "desktop/window/KeyboardFocus.h"
#include "presentation/CalculatorCore.h"
#include "tools/ConstantsTable.h"
#include "tools/UnitTable.h"

#include <QStringList>

#include <utility>

namespace tessaro {
namespace {

// Where the unit window opens, and where it stands when first made, from the calculator's
// top left corner.
constexpr int kUnitWindowLeft = 422;
constexpr QPoint kUnitWindowMade{20, 20};

} // namespace

// The base class is initialised first, so the parent is read from the parameter before it is moved
// into m_window.
ToolPanels::ToolPanels(ToolPanelsWindow window, CalculatorCore& core)
    : QObject(&window.window), m_window(std::move(window)), m_core(core) {}

// Defined here because destroying the unique_ptr needs the full UnitWindow type, which the header
// only declares.
ToolPanels::~ToolPanels() = default;

void ToolPanels::openFormulaPanel() {
    if (!m_formula) {
        m_formula = new FormulaPanelView(&m_window.window, m_core.calculator());
        connect(m_formula, &FormulaPanelView::calculated, this,
                [this] { m_window.screenChanged(); });
        // Done in the creation branch, so opening the panel again does not register it a second
        // time.
        m_window.focus.addPanel(m_formula, m_formula->firstBox(), KeyboardFocus::Map::Off);
    }
    m_formula->open();
    m_window.focus.panelOpened(m_formula);
}

void ToolPanels::openTaxPanel() {
    if (!m_tax) {
        m_tax = new TaxPanelView(&m_window.window, m_window.live);
        m_window.focus.addPanel(m_tax, m_tax->firstBox(), KeyboardFocus::Map::Off);
    }
    m_tax->open();
    m_window.focus.panelOpened(m_tax);
}

ConstantsGrid* ToolPanels::constants() {
    if (!m_constants) {
        m_constants = new ConstantsGrid(&m_window.window, [this](int column, int row) {
            gird_csSelectCell(m_core.calculator(), column, row);
            m_window.screenChanged();
        });
        m_window.focus.addPanel(m_constants, m_constants, KeyboardFocus::Map::On);
    }
    return m_constants;
}

UnitWindow* ToolPanels::units() {
    if (!m_units) {
        // The callbacks below capture this by reference; it names the core's calculator, not a
        // local object, so they stay valid after the function returns.
        Calculator& calc = m_core.calculator();
        m_units = std::make_unique<UnitWindow>(
            m_core.units(), [&calc] { return calc.state().numberBase == NumberBase::Dec; },
            [this, &calc](int column, int row) {
                // The order matters: the table takes the new main unit first, then the grid is
                // repainted, and unitChosen reads the main row that results.
                m_core.units().gridSelectCell(column, row, calc.state().resultText,
                                              calc.state().numberBase);
                m_units->refilled();
                announce(&m_window.window, unitChosen(column, row));
            });
        m_units->move(m_window.window.pos() + kUnitWindowMade);
        m_window.focus.addView(m_units.get(), m_units->grid());
    }
    return m_units.get();
}

void ToolPanels::showConstantsTable() {
    ConstantsGrid* table = constants();
    table->show();
    table->raise();
    m_window.focus.panelOpened(table);
}

void ToolPanels::hideConstantsTable() {
    if (m_constants) m_constants->hide();
}

void ToolPanels::formulaShown(const std::string& text) {
    if (m_formula) m_formula->showStep(text);
}

// Only puts the column widths back; showing the window is left to toggleUnitWindow.
void ToolPanels::openUnitWindow() {
    if (m_units) m_units->resetColumnWidths();
}

void ToolPanels::unitTableRefilled() {
    if (m_units) m_units->refilled();
}

void ToolPanels::toggleUnitWindow() {
    UnitWindow* w = units();
    if (w->isVisible()) {
        w->hide();
        announce(&m_window.window, QString::fromUtf8("单位换算表已关闭"));
        return;
    }
    m_window.window.raise();
    // Only x is set again, y keeps its offset from creation and later drags. With the calculator
    // at (100, 50) the window is made at (120, 70) and opens at (522, 70).
    w->move(m_window.window.x() + kUnitWindowLeft, w->y());
    w->show();
    m_window.keepOffTaskbar(w);
    announce(&m_window.window, unitWindowOpened());
}

QString ToolPanels::unitWindowOpened() const {
    QStringList first;
    // Names the first unit of every column and skips columns without texts.
    for (int c = 0; c < kUnitColumns; ++c)
        if (const auto& cells = m_core.units().cells(c); !cells.empty())
            first << QString::fromStdString(cells.front()).trimmed();
    return QString::fromUtf8("单位换算表，F6 进入：") + first.join(QString::fromUtf8("，"));
}

QString ToolPanels::unitChosen(int column, int row) const {
    const auto& cells = m_core.units().cells(column);
    // Rows count from 1 and the texts from 0. Row 0 wraps to a huge index, which the size check
    // below turns into an empty message, as it does a row past the column's last unit.
    const auto r = static_cast<size_t>(row - 1);
    if (m_core.units().mainRow(column) != row || r >= cells.size()) return {};
    return QString::fromUtf8("主单位：") + QString::fromStdString(cells[r]).trimmed();
}

void ToolPanels::closeUnitWindow() {
    if (m_units) m_units->hide();
}

void ToolPanels::followDrag(QPoint step) {
    // Moving by the step rather than to a fixed place keeps the distance to the calculator, also
    // while hidden.
    if (m_units) m_units->move(m_units->pos() + step);
}

} // namespace tessaro
