// Speed of the engine: one key press through the whole display refresh, the plain number
// format and the base conversions.
#include "engine/Bases.h"
#include "engine/EvalStep.h"
#include "engine/FormulaText.h"
#include "engine/NumberText.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>

namespace {

using tessaro::KeyId;
using tessaro::MouseButton;

// One simulator serves every iteration, so the entry typed so far carries over from one pass to
// the next and its construction is not timed.
void BM_KeyPressThroughRefresh(benchmark::State& state) {
    tessaro::sim::Options options;
    tessaro::sim::Simulator sim(options);
    auto& calc = sim.calculator();
    for (auto _ : state) {
        calc.press(KeyId::k7, MouseButton::Left);
        calc.release(KeyId::k7, MouseButton::Left);
        // The entry gains a digit with each pass, so it is cleared once it holds 14 characters;
        // the passes then work on entries of bounded length. The clearing press is timed along
        // with the others.
        if (calc.state().entryText.size() >= 14) calc.press(KeyId::c, MouseButton::Left);
        benchmark::DoNotOptimize(calc.screen().lcd.data());
    }
}
BENCHMARK(BM_KeyPressThroughRefresh);

void BM_EqualsWithSeparatorsAndOutput(benchmark::State& state) {
    tessaro::sim::Options options;
    // The settings must be in the options before the simulator is built from them.
    tessaro::sim::parseArguments({"--set", "Device_1000=1", "--set", "Device_AutoCopyTo=1", "--set",
                                  "Device_input_bds=1", "--form", "N5"},
                                 options);
    tessaro::sim::Simulator sim(options);
    for (auto _ : state) {
        for (const char* t : {"k1", "k2", "k3", "kp", "k4", "ksum", "k5", "kdy"})
            sim.run(t);
        benchmark::DoNotOptimize(sim.calculator().screen().lcd.data());
    }
    // An item is one key: the 8 is the length of the token list above and has to change with it,
    // or the reported rate is wrong.
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_EqualsWithSeparatorsAndOutput);

void BM_FormatPlain(benchmark::State& state) {
    // Five shapes of number: a whole one, an endless fraction, nineteen digits, a negative and a
    // very small one.
    const long double values[] = {15.0L, 1.0L / 3, 1234567890123456789.0L, -0.125L, 1e-10L};
    size_t i = 0;
    for (auto _ : state) {
        // The index runs 0, 1, 2, 3, 4, 0 and so on, so the reported time is an average over the
        // five shapes.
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
        // The inputs are long runs of set bits: 72057594037927935 is 2^56 - 1, fourteen F digits
        // in hexadecimal, 16383 is 2^14 - 1, fourteen binary ones, and octal 37777777777 is 2^32 -
        // 1. One iteration is all four conversions together.
        auto h = tessaro::decToHex("72057594037927935");
        // This takes the result of the first conversion, so that one must have succeeded before h
        // is dereferenced.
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

namespace {

// A spreadsheet column as a selection: numbers of about six characters, one a line.
std::string column(int count) {
    std::string s;
    // The whole part stays between 1000 and 90999 and the decimals are not padded: i = 12 gives
    // 95028 % 90000 = 5028, hence "6028.12", while i = 5 ends in ".5". With 100000 lines i * 7919
    // stays below 800 million, which an int holds.
    for (int i = 0; i < count; ++i)
        s += std::to_string(1000 + (i * 7919) % 90000) + "." + std::to_string(i % 100) + "\r\n";
    return s;
}

// Grabs the same selection again and again on one simulator, so each grab after the first starts
// from the state the previous one left.
void grabEveryIteration(benchmark::State& state, const std::string& selection) {
    tessaro::sim::Options options;
    tessaro::sim::Simulator sim(options);
    for (auto _ : state) {
        sim.calculator().grab(selection);
        benchmark::DoNotOptimize(sim.calculator().state().resultText.data());
    }
}

void BM_GrabColumn(benchmark::State& state) {
    // Built once, ahead of the loop, so making the text is not part of the time.
    const std::string selection = column(static_cast<int>(state.range(0)));
    grabEveryIteration(state, selection);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(selection.size()));
    state.counters["bytes"] = static_cast<double>(selection.size());
}
BENCHMARK(BM_GrabColumn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same selection by plain stepping, to show what the fast path saves.
void BM_GrabColumnByStepping(benchmark::State& state) {
    // The formula is collected before the loop, so only the stepping evaluation is timed.
    const std::string formula =
        tessaro::collectFormula(column(static_cast<int>(state.range(0))), '+');
    for (auto _ : state) {
        auto r = tessaro::evaluateByStepping(formula, {});
        benchmark::DoNotOptimize(r.data());
    }
}
// The size 10000 is shared with BM_GrabColumn; that is the pair to compare.
BENCHMARK(BM_GrabColumnByStepping)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A selection of N bracketed terms, "(1)+(2)*(3)-…", grabbed whole.
std::string bracketedTerms(int count) {
    std::string s;
    const char ops[] = {'+', '*', '+', '-'};
    for (int i = 0; i < count; ++i) {
        // The first operator is taken at i = 1, so the text starts (1)*(2)+(3)-(4)+(5).
        if (i > 0) s += ops[i % 4];
        // The digit cycles through 1 to 9, so each term is three characters and N terms make 4N -
        // 1.
        s += "(" + std::to_string(1 + i % 9) + ")";
    }
    return s;
}

void BM_GrabBracketedTerms(benchmark::State& state) {
    grabEveryIteration(state, bracketedTerms(static_cast<int>(state.range(0))));
    // Hands N to the library, which fits the times of the four sizes to a straight line for the oN
    // complexity asked for below.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GrabBracketedTerms)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Equals in scientific calculation mode evaluates the tape line: a tape of N terms.
void BM_ScientificEqualsLongTape(benchmark::State& state) {
    std::string tape;
    for (int i = 0; i < state.range(0); ++i) {
        // Every third operator is a multiplication: the tape begins 1.0+2.1+3.2*4.3+5.4.
        if (i > 0) tape += i % 3 == 0 ? '*' : '+';
        tape += std::to_string(1 + i % 97) + "." + std::to_string(i % 10);
    }
    for (auto _ : state) {
        auto r = tessaro::evaluateFormula(tape, {});
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["bytes"] = static_cast<double>(tape.size());
}
BENCHMARK(BM_ScientificEqualsLongTape)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Keying a formula of N terms in scientific mode: every operator key evaluates the tape so far.
void BM_ScientificKeying(benchmark::State& state) {
    tessaro::sim::Options options;
    tessaro::sim::parseArguments({"--set", "Device_Science_calc=1", "--set", "Device_sound=0"},
                                 options);
    const int terms = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A new simulator for each iteration, so the tape starts empty each time; its construction
        // is part of the measured time.
        tessaro::sim::Simulator sim(options);
        auto& calc = sim.calculator();
        for (int i = 0; i < terms; ++i) {
            // Relies on the nine digit keys k1 to k9 standing next to each other in KeyId, as i %
            // 9 is added to k1.
            calc.press(static_cast<KeyId>(static_cast<int>(KeyId::k1) + i % 9), MouseButton::Left);
            calc.press(i % 3 == 0 ? KeyId::ksum : KeyId::kadd, MouseButton::Left);
        }
        // A last operand, so that the formula does not end in an operator when kdy is pressed.
        calc.press(KeyId::k7, MouseButton::Left);
        calc.press(KeyId::kdy, MouseButton::Left);
        benchmark::DoNotOptimize(calc.state().resultText.data());
    }
}
BENCHMARK(BM_ScientificKeying)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
