// Tessaro: the calculator window.
#include "desktop/pictures/Preloader.h"
#include "desktop/window/FirstPaintReport.h"
#include "desktop/window/MainWindow.h"
#include "platform/CommandLine.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Before Qt: --version and --help need no display.
    const tessaro::CommandLine line = tessaro::readCommandLine(
        std::vector<std::string>(argv + 1, argv + argc), "tessaro", TESSARO_VERSION);
    switch (line.action) {
    case tessaro::CommandLine::Action::Run: break;
    case tessaro::CommandLine::Action::Refuse: std::fputs(line.text.c_str(), stderr); return 2;
    default:
        std::fputs(line.text.c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    // Started before the application object: the preloader works while Qt connects to the display.
    auto preloader = std::make_unique<tessaro::Preloader>();
    // X11 it is: typing into and grabbing from other windows needs it. Under Wayland that is
    // XWayland; with no X11 display at all, Wayland itself, and those two features are off.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tessaro");
    QApplication::setApplicationDisplayName("Tessaro");
    QApplication::setApplicationVersion(TESSARO_VERSION);
    QApplication::setDesktopFileName("org.tessaro.Tessaro");
    tessaro::MainWindow window(std::move(preloader));
    tessaro::FirstPaintReport::attachIfAsked(&window);
    window.show();
    return QApplication::exec();
}
