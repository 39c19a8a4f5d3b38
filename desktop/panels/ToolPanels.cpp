#include "desktop/panels/ToolPanels.h"

#include "desktop/panels/ConstantsGrid.h"
#include "desktop/panels/FormulaPanelView.h"
#include "desktop/panels/TaxPanelView.h"
#include "desktop/panels/UnitWindow.h"
#include "desktop/window/Accessibility.h"
#include "desktop/window/KeyboardFocus.h"
#include "desktop/window/MainWindow.h"
#include "tools/ConstantsTable.h"
#include "tools/UnitTable.h"

#include <QStringList>

namespace tessaro {
namespace {

// Where the unit window opens, and where it stands when first made, from the calculator's
// top left corner.
constexpr int kUnitWindowLeft = 422;
constexpr QPoint kUnitWindowMade{20, 20};

} // namespace

ToolPanels::ToolPanels(MainWindow& window, CalculatorCore& core, EnginePorts& engine,
                       DisplayPorts& display)
    : QObject(&window), m_window(window), m_core(core) {
    engine.showConstantsTable = [this] {
        ConstantsGrid* table = constants();
        table->show();
        table->raise();
        m_window.keyboardFocus().panelOpened(table);
    };
    engine.hideConstantsTable = [this] {
        if (m_constants) m_constants->hide();
    };
    engine.formulaShown = [this](const std::string& text) {
        if (m_formula) m_formula->showStep(text);
    };
    // The unit key's press: every column back to its first width.
    engine.openUnitWindow = [this] {
        if (m_units) m_units->resetColumnWidths();
    };
    // The table is refilled on every display refresh; an open window shows the new texts.
    display.geths = [this, fill = std::move(display.geths)](int column) {
        if (fill) fill(column);
        if (column == kUnitColumns - 1 && m_units) m_units->refilled();
    };
}

ToolPanels::~ToolPanels() = default;

void ToolPanels::openFormulaPanel() {
    if (!m_formula) {
        m_formula = new FormulaPanelView(&m_window, m_core.calculator());
        connect(m_formula, &FormulaPanelView::calculated, &m_window, &MainWindow::syncScreen);
        m_window.keyboardFocus().addPanel(m_formula, m_formula->findChild<QWidget*>("input_gs"),
                                          KeyboardFocus::Map::Off);
    }
    m_formula->open();
    m_window.keyboardFocus().panelOpened(m_formula);
}

void ToolPanels::openTaxPanel() {
    if (!m_tax) {
        m_tax = new TaxPanelView(&m_window, m_window.liveSettings());
        m_window.keyboardFocus().addPanel(m_tax, m_tax->findChild<QWidget*>("LabeledEdit1"),
                                          KeyboardFocus::Map::Off);
    }
    m_tax->open();
    m_window.keyboardFocus().panelOpened(m_tax);
}

ConstantsGrid* ToolPanels::constants() {
    if (!m_constants) {
        m_constants = new ConstantsGrid(&m_window, [this](int column, int row) {
            gird_csSelectCell(m_core.calculator(), column, row);
            m_window.syncScreen();
        });
        m_window.keyboardFocus().addPanel(m_constants, m_constants, KeyboardFocus::Map::On);
    }
    return m_constants;
}

UnitWindow* ToolPanels::units() {
    if (!m_units) {
        Calculator& calc = m_core.calculator();
        m_units = std::make_unique<UnitWindow>(
            m_core.units(), [&calc] { return calc.state().numberBase == NumberBase::Dec; },
            [this, &calc](int column, int row) {
                m_core.units().gridSelectCell(column, row, calc.state().resultText,
                                              calc.state().numberBase);
                m_units->refilled();
                announce(&m_window, unitChosen(column, row));
            });
        m_units->move(m_window.pos() + kUnitWindowMade);
        m_window.keyboardFocus().addView(m_units.get(), m_units->grid());
    }
    return m_units.get();
}

void ToolPanels::keyReleased(KeyId id, MouseButton button) {
    if (id != KeyId::kdwhs || button != MouseButton::Left) return;
    UnitWindow* w = units();
    if (w->isVisible()) {
        w->hide();
        announce(&m_window, QString::fromUtf8("单位换算表已关闭"));
        return;
    }
    m_window.raise();
    w->move(m_window.x() + kUnitWindowLeft, w->y());
    w->show();
    m_window.keepOffTaskbar(w);
    announce(&m_window, unitWindowOpened());
}

QString ToolPanels::unitWindowOpened() const {
    QStringList first;
    for (int c = 0; c < kUnitColumns; ++c)
        if (const auto& cells = m_core.units().cells(c); !cells.empty())
            first << QString::fromStdString(cells.front()).trimmed();
    return QString::fromUtf8("单位换算表，F6 进入：") + first.join(QString::fromUtf8("，"));
}

QString ToolPanels::unitChosen(int column, int row) const {
    const auto& cells = m_core.units().cells(column);
    const auto r = static_cast<size_t>(row - 1);
    if (m_core.units().mainRow(column) != row || r >= cells.size()) return {};
    return QString::fromUtf8("主单位：") + QString::fromStdString(cells[r]).trimmed();
}

void ToolPanels::closeUnitWindow() {
    if (m_units) m_units->hide();
}

void ToolPanels::followDrag(QPoint step) {
    if (m_units) m_units->move(m_units->pos() + step);
}

} // namespace tessaro
