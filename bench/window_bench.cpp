// The real window, offscreen: a key press through the engine, the refresh and the repaint of
// the LCD; each tool's first opening on a fresh window (made, shown and painted); a refill of
// the unit table with its window open (the eleven columns written, the window told, the grid
// repainted).
#include "desktop/panels/ToolPanels.h"
#include "desktop/panels/UnitWindow.h"
#include "desktop/window/MainWindow.h"
#include "tools/UnitTable.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Set by main before the benchmarks run; it points at a window on main's stack.
tessaro::MainWindow* g_window = nullptr;

void BM_KeyPressToRepaintedLcd(benchmark::State& state) {
    auto& w = *g_window;
    for (auto _ : state) {
        w.pressKey(tessaro::KeyId::k7, tessaro::MouseButton::Left);
        w.releaseKey(tessaro::KeyId::k7, tessaro::MouseButton::Left);
        // Keeps the entry from growing from one iteration to the next, as the window is shared by
        // all of them.
        if (w.calculator().state().entryText.size() >= 14)
            w.pressKey(tessaro::KeyId::c, tessaro::MouseButton::Left);
    }
}
BENCHMARK(BM_KeyPressToRepaintedLcd)->Unit(benchmark::kMicrosecond);

using tessaro::KeyId;
using tessaro::MainWindow;
using tessaro::MouseButton;

// Handling one event can post another, such as a paint that starts a zero timer, so a single pass
// may leave work behind.
void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Each iteration opens the tool on a window that has never shown it.
template <class Open> void firstOpening(benchmark::State& state, Open open) {
    // Only the opening and the events it causes are timed. The window's own first paint is settled
    // while the clock is stopped, and so is its destruction, or both would be charged to the tool.
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<MainWindow>();
        window->show();
        settle();
        state.ResumeTiming();
        open(*window);
        settle();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void BM_FirstOpeningFormulaPanel(benchmark::State& state) {
    firstOpening(state, [](MainWindow& w) { w.tools().openFormulaPanel(); });
}
void BM_FirstOpeningTaxPanel(benchmark::State& state) {
    firstOpening(state, [](MainWindow& w) { w.tools().openTaxPanel(); });
}
void BM_FirstOpeningConstantsTable(benchmark::State& state) {
    firstOpening(state, [](MainWindow& w) { w.pressKey(KeyId::pi, MouseButton::Right); });
}
void BM_FirstOpeningUnitWindow(benchmark::State& state) {
    firstOpening(state, [](MainWindow& w) {
        w.pressKey(KeyId::kdwhs, MouseButton::Left);
        w.releaseKey(KeyId::kdwhs, MouseButton::Left);
    });
}
// The count is fixed because paused time does not count: left to itself the library would repeat
// until the timed part alone was long enough, building a whole window each time.
BENCHMARK(BM_FirstOpeningFormulaPanel)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstOpeningTaxPanel)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstOpeningConstantsTable)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstOpeningUnitWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_UnitTableRefillWithWindowOpen(benchmark::State& state) {
    // Declared before the window that is given it, so it is destroyed after it.
    tessaro::UnitTable table;
    tessaro::UnitWindow window(
        table, [] { return true; }, [](int, int) {});
    window.show();
    settle();
    const char* const texts[] = {"1234.5678", "0.000321"};
    size_t n = 0;
    for (auto _ : state) {
        // Two texts in turn, so each refill writes something other than what the cells already
        // hold.
        const char* text = texts[n++ % 2];
        for (int c = 0; c < tessaro::kUnitColumns; ++c)
            table.geths(c, text, tessaro::NumberBase::Dec);
        window.refilled();
        // repaint draws at once; update would only queue a paint, and no event loop runs here to
        // deliver it.
        window.grid()->viewport()->repaint();
    }
}
BENCHMARK(BM_UnitTableRefillWithWindowOpen)->Unit(benchmark::kMicrosecond);

} // namespace

// Both variables are set before QApplication is made, since Qt picks its platform there. The
// temporary directory stands in for the user's configuration and is deleted when main returns.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    tessaro::MainWindow window;
    window.show();
    QApplication::processEvents();
    g_window = &window;
    // Comes after QApplication, which has by then taken its own arguments out of argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
