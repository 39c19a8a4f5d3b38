#pragma once
// The pop-up menu's two commands that tie the calculator into a freedesktop desktop: the
// system's calculator entry redirected to this program ("设为系统默认计算器"), and a launcher on
// the desktop ("添加到桌面快捷方式").
class QWidget;

namespace tessaro {

void makeSystemCalculator(QWidget* owner);
void addDesktopLauncher(QWidget* owner);

} // namespace tessaro
