#pragma once
// The LCD's pop-up menu `PopupMenu1`: one table of items, each with its control name as the
// object name; the menu says what was chosen as a typed command.
#include "engine/Settings.h"

#include <QMenu>
#include <array>

namespace tessaro {

// The commands of the menu, with their items' names.
enum class MenuCommand {
    Help,             // N1 "帮助"
    FormulaPanel,     // N9 "* 表达式（公式）计算 *"
    TaxPanel,         // N19 "* 个人所得税计算 *"
    Settings,         // N12 "参数设置"
    SystemCalculator, // N16 "设为系统默认计算器"
    DesktopLauncher,  // N25 "添加到桌面快捷方式"
    Close,            // N2 "关闭计算器"
};

class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent);
    // "数据自动输入其它窗口" with its picture; the four output forms are usable only with it on.
    void showAutoOutput(bool on);
    void showOutputForm(OutputForm form);

signals:
    void commandChosen(MenuCommand command);
    void autoOutputToggled(bool on);
    void outputFormChosen(OutputForm form);

private:
    QAction* m_autoOutput = nullptr;
    struct FormItem {
        OutputForm form;
        QAction* action;
    };
    std::array<FormItem, 4> m_forms{};
};

} // namespace tessaro
