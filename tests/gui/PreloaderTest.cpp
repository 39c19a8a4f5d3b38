// The preloader runs as the program runs it: started before the application object, so its
// worker touches Qt before Qt knows which thread is the main one.
#include "desktop/pictures/Preloader.h"

#include <QApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace {

int failures = 0;
bool wrongThreadWarned = false;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok) ++failures;
}

// A step that should return: one still running after a generous deadline is a hang, reported
// as a failure at once (the stuck thread cannot be joined, so the test ends there).
void returns(const char* what, const std::function<void()>& step) {
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 300 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done) return;
        std::printf("FAIL: %s (still waiting after 30 s)\n", what);
        std::fflush(stdout);
        std::_Exit(1);
    });
    step();
    done = true;
    watchdog.join();
    check(true, what);
}

} // namespace

int main(int argc, char** argv) {
    using tessaro::Preloader;
    auto preloader = std::make_unique<Preloader>();
    // Waiting here makes sure the worker has read the resources before the application exists.
    tessaro::StartupPictures pictures = preloader->takePictures();

    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt says so when it took another thread for the main one (windows then never get painted).
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.contains("main() thread")) wrongThreadWarned = true;
    });
    QApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    check(!wrongThreadWarned, "Qt takes the thread that runs main() for its main thread");

    check(pictures.released.size() == QSize(432, 439), "the released skin is decoded");
    bool glyphsOk = pictures.glyphs.size() == 19;
    for (const QImage& g : pictures.glyphs)
        glyphsOk = glyphsOk && g.size() == QSize(21, 48);
    check(glyphsOk, "all 19 glyphs are decoded at 21 x 48");
    bool indicatorsOk = true;
    for (const QImage& i : pictures.indicators)
        indicatorsOk = indicatorsOk && !i.isNull();
    check(indicatorsOk, "every indicator is decoded");
    check(pictures.outline.contains(QPoint(200, 300)) && !pictures.outline.contains(QPoint(0, 0)),
          "the outline holds the keypad and leaves the corner out");

    // The window shows its text only when told the fonts are ready: a call that never came
    // would leave the tape line empty.
    std::thread::id readyIn;
    preloader->warmFont(QFont(QStringLiteral("WenQuanYi Zen Hei")), QString::fromUtf8("欢迎使用"),
                        &app, [&] { readyIn = std::this_thread::get_id(); });
    returns("the fonts are reported ready", [&] {
        while (readyIn == std::thread::id())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    });
    check(readyIn == std::this_thread::get_id(), "the fonts are reported in the main thread");
    returns("waiting for the fonts twice returns", [&] {
        preloader->waitForFonts();
        preloader->waitForFonts();
    });
    returns("a preloader never asked for fonts ends", [] { Preloader neverAsked; });
    return failures == 0 ? 0 : 1;
}
