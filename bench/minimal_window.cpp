// The yardstick for start-up time and memory: a frameless 432 × 439 window showing one picture.
#include "desktop/window/FirstPaintReport.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setPixmap(QPixmap(argc > 1 ? argv[1] : ""));
    window.setFixedSize(432, 439);
    tessaro::FirstPaintReport::attachIfAsked(&window);
    window.show();
    return QApplication::exec();
}
