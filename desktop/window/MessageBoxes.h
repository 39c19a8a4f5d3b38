#pragma once
// The program's message boxes: fixed Chinese texts, with buttons in Chinese too.
#include <QString>

class QWidget;

namespace tessaro {

// One OK button.
void showInformation(QWidget* owner, const QString& caption, const QString& text);
void showWarning(QWidget* owner, const QString& caption, const QString& text);
void showError(QWidget* owner, const QString& caption, const QString& text);
// Yes and No; true for Yes.
bool askYesNo(QWidget* owner, const QString& caption, const QString& text);

} // namespace tessaro
