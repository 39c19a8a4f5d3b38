#include "desktop/ShellCommands.h"

#include "desktop/MessageBoxes.h"
#include "platform/DesktopEntries.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdlib>

namespace tessaro {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

std::string program() { return QCoreApplication::applicationFilePath().toStdString(); }

// Where the user's desktop is, as the desktop's own tool says; ~/Desktop without it.
QString desktopFolder() {
    QProcess ask;
    ask.start("xdg-user-dir", {"DESKTOP"});
    if (ask.waitForFinished(3000) && ask.exitStatus() == QProcess::NormalExit &&
        ask.exitCode() == 0) {
        const QString folder = QString::fromLocal8Bit(ask.readAllStandardOutput()).trimmed();
        if (QDir::isAbsolutePath(folder)) return folder;
    }
    return QDir::homePath() + "/Desktop";
}

} // namespace

void makeSystemCalculator(QWidget* owner) {
    if (!askYesNo(owner, u8("提示"), u8("确认替换掉系统自带的简易计算器吗?"))) return;
    const std::vector<std::string> folders = entries::applicationFolders(
        std::getenv("HOME"), std::getenv("XDG_DATA_HOME"), std::getenv("XDG_DATA_DIRS"));
    const auto entry = entries::findCalculatorEntry(folders);
    if (!entry) return;
    if (entries::writeRedirect(*entry, folders.front(), program()) == 0)
        showInformation(owner, u8("提示"), u8("替换成功!"));
    else
        showError(owner, u8("错误！"), u8("替换失败!"));
}

void addDesktopLauncher(QWidget* owner) {
    if (entries::writeLauncher(desktopFolder().toStdString(), program()) != 0)
        showError(owner, u8("错误！"), u8("添加桌面快捷方式失败!"));
}

} // namespace tessaro
