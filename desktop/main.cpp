// Tessaro: the calculator window.
#include "desktop/FirstPaintReport.h"
#include "desktop/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tessaro");
    QApplication::setApplicationDisplayName("Tessaro");
    QApplication::setWindowIcon(QIcon(":/res/icons/tessaro-256.png"));
    tessaro::MainWindow window;
    tessaro::FirstPaintReport::attachIfAsked(&window);
    window.show();
    return QApplication::exec();
}
