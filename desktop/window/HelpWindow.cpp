/*
 * Builds a read-only, always-on-top window holding the manual, filled once in the constructor and
 * hidden rather than destroyed by Esc.
 */
#include "desktop/window/HelpWindow.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStringList>

namespace tessaro {
namespace {

const char* const kManual[] = {
    "Tessaro V2.15",
    "",
    "一台会说话的桌面计算器：四则运算与存储、十六/十/八/二进制与位运算、",
    "三角与双曲函数、表达式计算、人民币大写、常用单位换算、物理常数和个人所得税。",
    "",
    "小技巧：",
    "在显示屏上按鼠标右键打开菜单；拖动计算器外壳或显示屏可以移动窗口。",
    "许多按键的右键功能印在按键上方（反函数、开方、常数表、一次位移）。",
    "",
    "键盘操作说明：",
    "\"1，2，3，4，5，6，7，8，9，0\"为相应数字按钮。",
    "\"+，-，. ，*，/\"为相应运算按钮。",
    "Ctrl+\"+、-、*、/\"为存储加、减、乘、除。",
    "Ctrl+\"C\"为存储清除。",
    "Ctrl+\"R或回车\"为存储显示。",
    "Ctrl+\"S\"为存储。",
    "\"[ ,]\"为左、右位移操作。",
    "\"←\"为退格键。",
    "\"F1\"为软件帮助！",
    "\"PageDown\"为归零。",
    "\"End\"为清除。",
    "\"Enter\"为\"=\"号按钮。",
    "\"Esc\"为关闭计算器。",
};

} // namespace

// Has no parent, so whoever creates it owns it; the memo is its child and goes with it. No layout
// is set, so the size given to the window and to the memo must be changed together.
HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName("Form1");
    setWindowTitle("Tessaro");
    setGeometry(279, 132, 696, 568);
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName("Memo1");
    memo->setReadOnly(true);
    // Named as the menu item that opens it.
    memo->setAccessibleName(QString::fromUtf8("帮助"));
    memo->setGeometry(0, 0, 696, 568);
    memo->setStyleSheet("QPlainTextEdit { background: rgb(255,255,225); font-size: 16px; }");
    QStringList lines;
    for (const char* line : kManual)
        lines << QString::fromUtf8(line);
    memo->setPlainText(lines.join('\n'));
}

void HelpWindow::keyPressEvent(QKeyEvent* e) {
    // Hiding keeps the text for the next showing, and the Hide event makes KeyboardFocus schedule
    // the keys' return.
    if (e->key() == Qt::Key_Escape) return hide();
    QWidget::keyPressEvent(e);
}

} // namespace tessaro
