#pragma once
// The LCD's pop-up menu `PopupMenu1`: one table of items; the window connects their commands.
#include "engine/Settings.h"

#include <QMenu>

namespace tessaro {

class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent);
    // The item of that control name ("N1" ...); null for an unknown name.
    QAction* item(const char* name) const;
    // "数据自动输入其它窗口" with its picture; the four output forms are usable only with it on.
    void showAutoOutput(bool on);
    void showOutputForm(OutputForm form);

signals:
    void autoOutputToggled(bool on);
    void outputFormChosen(OutputForm form);
};

} // namespace tessaro
