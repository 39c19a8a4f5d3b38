// Tessaro: the calculator window.
#include "desktop/FirstPaintReport.h"
#include "desktop/MainWindow.h"
#include "desktop/Preloader.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Started before the application object: the preloader works while Qt connects to the display.
    auto preloader = std::make_unique<tessaro::Preloader>();
    // X11 it is: typing into and grabbing from other windows needs it. Under Wayland that is
    // XWayland; with no X11 display at all, Wayland itself, and those two features are off.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tessaro");
    QApplication::setApplicationDisplayName("Tessaro");
    tessaro::MainWindow window(std::move(preloader));
    tessaro::FirstPaintReport::attachIfAsked(&window);
    window.show();
    return QApplication::exec();
}
