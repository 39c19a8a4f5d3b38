#include "desktop/UnitWindow.h"

namespace tessaro {

UnitWindow::UnitWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName("Form2");
    setWindowTitle("Tessaro");
    resize(400, 398);
}

} // namespace tessaro
