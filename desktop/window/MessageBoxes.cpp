#include "desktop/window/MessageBoxes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace tessaro {
namespace {

// Qt's own texts (确定, 是, 否) come from its Chinese translations, loaded with the first box
// rather than at start-up. Without them installed the buttons stay in English.
void useChineseButtons() {
    static bool tried = false;
    if (tried) return;
    tried = true;
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_zh_CN"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

} // namespace

void showInformation(QWidget* owner, const QString& caption, const QString& text) {
    useChineseButtons();
    QMessageBox::information(owner, caption, text);
}

void showWarning(QWidget* owner, const QString& caption, const QString& text) {
    useChineseButtons();
    QMessageBox::warning(owner, caption, text);
}

void showError(QWidget* owner, const QString& caption, const QString& text) {
    useChineseButtons();
    QMessageBox::critical(owner, caption, text);
}

bool askYesNo(QWidget* owner, const QString& caption, const QString& text) {
    useChineseButtons();
    return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace tessaro
