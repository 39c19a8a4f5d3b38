/*
 * Builds the pop-up menu from one constant table and turns each triggered action into a typed
 * signal. The constructor keeps the toggle and the form actions, which the two show methods update
 * afterwards. A click lets Qt change the check mark and emits a signal; the icons follow only when
 * a show method is called.
 */
#include "desktop/window/PopupMenu.h"

#include "desktop/pictures/PictureDensity.h"

#include <QActionGroup>

namespace tessaro {
namespace {

enum class Kind { Command, Separator, Toggle, Form };

// Form rows write {} for the command, which yields the first enumerator, Help; only the Command
// case reads that field, so the value has no effect there.
struct Item {
    const char* name;
    const char* caption;
    Kind kind;
    MenuCommand command = MenuCommand::Help;
    OutputForm form = OutputForm::AsShown;
};

const Item kItems[] = {
    {"N1", "帮助", Kind::Command, MenuCommand::Help},
    {"N3", "数据自动输入其它窗口", Kind::Toggle},
    {"N6", "-", Kind::Separator},
    {"N8", "阿拉伯数字形式", Kind::Form, {}, OutputForm::AsShown},
    {"N15", "中文大写形式", Kind::Form, {}, OutputForm::ChineseNumerals},
    {"N4", "人民币中文大写形式", Kind::Form, {}, OutputForm::RmbInWords},
    {"N5", "人民币阿拉伯数字形式", Kind::Form, {}, OutputForm::RmbInDigits},
    {"N7", "-", Kind::Separator},
    {"N9", "* 表达式（公式）计算 *", Kind::Command, MenuCommand::FormulaPanel},
    {"N19", "* 个人所得税计算 *", Kind::Command, MenuCommand::TaxPanel},
    {"N10", "-", Kind::Separator},
    {"N12", "参数设置", Kind::Command, MenuCommand::Settings},
    {"N16", "设为系统默认计算器", Kind::Command, MenuCommand::SystemCalculator},
    {"N25", "添加到桌面快捷方式", Kind::Command, MenuCommand::DesktopLauncher},
    {"N11", "-", Kind::Separator},
    {"N2", "关闭计算器", Kind::Command, MenuCommand::Close},
};

} // namespace

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {
    setObjectName("PopupMenu1");
    auto* forms = new QActionGroup(this);
    size_t formCount = 0;
    for (const Item& item : kItems) {
        QAction* a = item.kind == Kind::Separator ? addSeparator()
                                                  : addAction(QString::fromUtf8(item.caption));
        a->setObjectName(item.name);
        switch (item.kind) {
        case Kind::Command:
            connect(a, &QAction::triggered, this,
                    [this, c = item.command] { emit commandChosen(c); });
            break;
        case Kind::Toggle:
            a->setCheckable(true);
            m_autoOutput = a;
            // setChecked does not emit triggered, so showAutoOutput cannot set off this signal
            // again.
            connect(a, &QAction::triggered, this, &PopupMenu::autoOutputToggled);
            break;
        case Kind::Form:
            a->setCheckable(true);
            forms->addAction(a);
            // The number of Form rows must equal the size of m_forms: one more makes at() throw,
            // one fewer leaves a null action that the show methods would dereference.
            m_forms.at(formCount++) = {item.form, a};
            connect(a, &QAction::triggered, this,
                    [this, f = item.form] { emit outputFormChosen(f); });
            break;
        case Kind::Separator: break;
        }
    }
}

void PopupMenu::showAutoOutput(bool on) {
    m_autoOutput->setChecked(on);
    m_autoOutput->setIcon(densityIcon(on ? "menu-checked" : "menu-unchecked"));
    // Disabling leaves check and icon alone, so the chosen form stays marked.
    for (const FormItem& f : m_forms)
        f.action->setEnabled(on);
}

void PopupMenu::showOutputForm(OutputForm form) {
    const QIcon check = densityIcon("menu-check");
    for (const FormItem& f : m_forms) {
        f.action->setChecked(f.form == form);
        // The action group makes only the check marks exclusive, so the other forms' icons are
        // cleared here.
        f.action->setIcon(f.form == form ? check : QIcon());
    }
}

} // namespace tessaro
