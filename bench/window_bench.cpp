// A key press through the engine, the refresh and the repaint of the LCD, in the real window.
#include "desktop/MainWindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

tessaro::MainWindow* g_window = nullptr;

void BM_KeyPressToRepaintedLcd(benchmark::State& state) {
    auto& w = *g_window;
    for (auto _ : state) {
        w.pressKey(tessaro::KeyId::k7, tessaro::MouseButton::Left);
        w.releaseKey(tessaro::KeyId::k7, tessaro::MouseButton::Left);
        if (w.calculator().state().entryText.size() >= 14)
            w.pressKey(tessaro::KeyId::c, tessaro::MouseButton::Left);
    }
}
BENCHMARK(BM_KeyPressToRepaintedLcd)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    tessaro::MainWindow window;
    window.show();
    QApplication::processEvents();
    g_window = &window;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
