/*
 * Carries out two desktop commands, with questions and results shown in boxes owned by the
 * caller's widget. The entries functions do the file work, and a return of 0 counts as success.
 * The calculator entry that is found decides whether the first command redirects it or restores
 * it.
 */
#include "desktop/integration/ShellCommands.h"

#include "desktop/window/MessageBoxes.h"
#include "platform/DesktopEntries.h"
#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdlib>

namespace tessaro {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

std::string program() {
    return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

} // namespace

void makeSystemCalculator(QWidget* owner) {
    const std::string userFolder =
        entries::userApplicationsFolder(homeFolder(), std::getenv("XDG_DATA_HOME"));
    // Either variable may be unset; getenv then hands on a null pointer.
    const std::vector<std::string> folders =
        entries::applicationFolders(userFolder, std::getenv("XDG_DATA_DIRS"));
    const auto entry = entries::findCalculatorEntry(folders, program());
    // The same command again takes the redirection back.
    if (entry && entry->ours) {
        if (!askYesNo(owner, u8("提示"), u8("确认恢复系统自带的简易计算器吗?"))) return;
        if (entries::restoreRedirect(entry->path) == 0)
            showInformation(owner, u8("提示"), u8("恢复成功!"));
        else
            showError(owner, u8("错误！"), u8("恢复失败!"));
        return;
    }
    if (!askYesNo(owner, u8("提示"), u8("确认替换掉系统自带的简易计算器吗?"))) return;
    if (!entry) return;
    if (entries::writeRedirect(entry->path, userFolder, program()) == 0)
        showInformation(owner, u8("提示"), u8("替换成功!"));
    else
        showError(owner, u8("错误！"), u8("替换失败!"));
}

void addDesktopLauncher(QWidget* owner) {
    // Only a failure is reported; a launcher that was written brings up no message.
    if (entries::writeLauncher(desktopFolder(), program()) != 0)
        showError(owner, u8("错误！"), u8("添加桌面快捷方式失败!"));
}

} // namespace tessaro
