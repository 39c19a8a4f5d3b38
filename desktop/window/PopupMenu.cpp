#include "desktop/window/PopupMenu.h"

#include "desktop/pictures/PictureDensity.h"

#include <QActionGroup>
#include <string_view>

namespace tessaro {
namespace {

enum class Kind { Command, Separator, Toggle, Form };

struct Item {
    const char* name;
    const char* caption;
    Kind kind;
    OutputForm form = OutputForm::N8;
};

const Item kItems[] = {
    {"N1", "帮助", Kind::Command},
    {"N3", "数据自动输入其它窗口", Kind::Toggle},
    {"N6", "-", Kind::Separator},
    {"N8", "阿拉伯数字形式", Kind::Form, OutputForm::N8},
    {"N15", "中文大写形式", Kind::Form, OutputForm::N15},
    {"N4", "人民币中文大写形式", Kind::Form, OutputForm::N4},
    {"N5", "人民币阿拉伯数字形式", Kind::Form, OutputForm::N5},
    {"N7", "-", Kind::Separator},
    {"N9", "* 表达式（公式）计算 *", Kind::Command},
    {"N19", "* 个人所得税计算 *", Kind::Command},
    {"N10", "-", Kind::Separator},
    {"N12", "参数设置", Kind::Command},
    {"N16", "设为系统默认计算器", Kind::Command},
    {"N25", "添加到桌面快捷方式", Kind::Command},
    {"N11", "-", Kind::Separator},
    {"N2", "关闭计算器", Kind::Command},
};

} // namespace

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {
    setObjectName("PopupMenu1");
    auto* forms = new QActionGroup(this);
    for (const Item& item : kItems) {
        QAction* a = item.kind == Kind::Separator ? addSeparator()
                                                  : addAction(QString::fromUtf8(item.caption));
        a->setObjectName(item.name);
        switch (item.kind) {
        case Kind::Toggle:
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, &PopupMenu::autoOutputToggled);
            break;
        case Kind::Form:
            a->setCheckable(true);
            forms->addAction(a);
            connect(a, &QAction::triggered, this,
                    [this, f = item.form] { emit outputFormChosen(f); });
            break;
        case Kind::Command:
        case Kind::Separator: break;
        }
    }
}

QAction* PopupMenu::item(const char* name) const {
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void PopupMenu::showAutoOutput(bool on) {
    QAction* n3 = item("N3");
    n3->setChecked(on);
    n3->setIcon(densityIcon(on ? "menu-checked" : "menu-unchecked"));
    for (const Item& i : kItems)
        if (i.kind == Kind::Form) item(i.name)->setEnabled(on);
}

void PopupMenu::showOutputForm(OutputForm form) {
    const QIcon check = densityIcon("menu-check");
    for (const Item& i : kItems) {
        if (i.kind != Kind::Form) continue;
        QAction* a = item(i.name);
        a->setChecked(i.form == form);
        a->setIcon(i.form == form ? check : QIcon());
    }
}

} // namespace tessaro
