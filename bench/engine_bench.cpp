// Speed of the engine: one key press through the whole display refresh, the plain number
// format and the base conversions.
#include "engine/Bases.h"
#include "engine/NumberText.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>

namespace {

using tessaro::KeyId;
using tessaro::MouseButton;

void BM_KeyPressThroughRefresh(benchmark::State& state) {
    tessaro::sim::Options options;
    tessaro::sim::Simulator sim(options);
    auto& calc = sim.calculator();
    for (auto _ : state) {
        calc.press(KeyId::k7, MouseButton::Left);
        calc.release(KeyId::k7, MouseButton::Left);
        if (calc.state().entryText.size() >= 14) calc.press(KeyId::c, MouseButton::Left);
        benchmark::DoNotOptimize(calc.screen().lcd.data());
    }
}
BENCHMARK(BM_KeyPressThroughRefresh);

void BM_EqualsWithSeparatorsAndOutput(benchmark::State& state) {
    tessaro::sim::Options options;
    tessaro::sim::parseArguments({"--set", "Device_1000=1", "--set", "Device_AutoCopyTo=1",
                                  "--set", "Device_input_bds=1", "--form", "N5"},
                                 options);
    tessaro::sim::Simulator sim(options);
    for (auto _ : state) {
        for (const char* t : {"k1", "k2", "k3", "kp", "k4", "ksum", "k5", "kdy"}) sim.run(t);
        benchmark::DoNotOptimize(sim.calculator().screen().lcd.data());
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_EqualsWithSeparatorsAndOutput);

void BM_FormatPlain(benchmark::State& state) {
    const long double values[] = {15.0L, 1.0L / 3, 1234567890123456789.0L, -0.125L, 1e-10L};
    size_t i = 0;
    for (auto _ : state) {
        auto s = tessaro::formatPlain(values[i++ % std::size(values)]);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_FormatPlain);

void BM_ReadNumber(benchmark::State& state) {
    for (auto _ : state) {
        auto v = tessaro::readNumber("1234567.891");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_ReadNumber);

void BM_Conversions(benchmark::State& state) {
    for (auto _ : state) {
        auto h = tessaro::decToHex("72057594037927935");
        auto d = tessaro::hexToDec(*h);
        auto b = tessaro::decToBin("16383");
        auto o = tessaro::octToDec("37777777777");
        benchmark::DoNotOptimize(d.data());
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(o);
    }
}
BENCHMARK(BM_Conversions);

} // namespace
