#pragma once
// The tools around the calculator: the formula panel, the income tax panel, the constants
// table and the unit window. Each is made the first time it is asked for, never at start-up;
// this object wires them to the engine's ports and to the window.
#include <QObject>
#include <QPoint>
#include <QString>
#include <memory>

namespace tessaro {

class MainWindow;
class CalculatorCore;
struct EnginePorts;
struct DisplayPorts;
class FormulaPanelView;
class TaxPanelView;
class ConstantsGrid;
class UnitWindow;
enum class KeyId : int;
enum class MouseButton;

class ToolPanels : public QObject {
    Q_OBJECT
public:
    ToolPanels(MainWindow& window, CalculatorCore& core, EnginePorts& engine,
               DisplayPorts& display);
    ~ToolPanels() override;

    // Null until first used.
    FormulaPanelView* formulaPanel() const { return m_formula; }
    TaxPanelView* taxPanel() const { return m_tax; }
    ConstantsGrid* constantsTable() const { return m_constants; }
    UnitWindow* unitWindow() const { return m_units.get(); }

    // The menu's commands "* 表达式（公式）计算 *" and "* 个人所得税计算 *".
    void openFormulaPanel();
    void openTaxPanel();
    // The unit key's release opens the unit window beside the calculator, or closes it.
    void keyReleased(KeyId id, MouseButton button);
    void closeUnitWindow();
    // The calculator was dragged by `step`: the unit window moves along, shown or not.
    void followDrag(QPoint step);

private:
    ConstantsGrid* constants();
    // What a screen reader says when the unit window opens, and when a unit becomes the main one.
    QString unitWindowOpened() const;
    QString unitChosen(int column, int row) const;
    UnitWindow* units();

    MainWindow& m_window;
    CalculatorCore& m_core;
    FormulaPanelView* m_formula = nullptr;
    TaxPanelView* m_tax = nullptr;
    ConstantsGrid* m_constants = nullptr;
    std::unique_ptr<UnitWindow> m_units;
};

} // namespace tessaro
