#pragma once
// The tools around the calculator: the formula panel, the income tax panel, the constants
// table and the unit window. Each is made the first time it is asked for, never at start-up;
// this object is the calculator's view of them.
#include "presentation/CalculatorView.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace tessaro {

class CalculatorCore;
class KeyboardFocus;
class LiveSettings;
class FormulaPanelView;
class TaxPanelView;
class ConstantsGrid;
class UnitWindow;

// What the tools need of the calculator window they stand beside.
struct ToolPanelsWindow {
    // Their parent; the unit window opens beside it and follows it.
    QWidget& window;
    KeyboardFocus& focus;
    LiveSettings& live;
    // A tool changed the calculator: its screen shows it.
    std::function<void()> screenChanged;
    // No taskbar button for this window.
    std::function<void(QWidget*)> keepOffTaskbar;
};

class ToolPanels : public QObject, public ToolsView {
    Q_OBJECT
public:
    ToolPanels(ToolPanelsWindow window, CalculatorCore& core);
    ~ToolPanels() override;

    // Null until first used.
    FormulaPanelView* formulaPanel() const { return m_formula; }
    TaxPanelView* taxPanel() const { return m_tax; }
    ConstantsGrid* constantsTable() const { return m_constants; }
    UnitWindow* unitWindow() const { return m_units.get(); }

    // The menu's commands "* 表达式（公式）计算 *" and "* 个人所得税计算 *".
    void openFormulaPanel();
    void openTaxPanel();
    void closeUnitWindow();
    // The calculator was dragged by `step`: the unit window moves along, shown or not.
    void followDrag(QPoint step);

    // The calculator's view of the tools.
    void showConstantsTable() override;
    void hideConstantsTable() override;
    void formulaShown(const std::string& text) override;
    void openUnitWindow() override;
    void unitTableRefilled() override;
    void toggleUnitWindow() override;

private:
    ConstantsGrid* constants();
    // What a screen reader says when the unit window opens, and when a unit becomes the main one.
    QString unitWindowOpened() const;
    QString unitChosen(int column, int row) const;
    UnitWindow* units();

    ToolPanelsWindow m_window;
    CalculatorCore& m_core;
    FormulaPanelView* m_formula = nullptr;
    TaxPanelView* m_tax = nullptr;
    ConstantsGrid* m_constants = nullptr;
    std::unique_ptr<UnitWindow> m_units;
};

} // namespace tessaro
