#pragma once
// The headless calculator: the engine and the display refresh with recording ports and a
// virtual clock. `tessaro-sim` and the behaviour tests drive it with the same tokens.
#include "platform/Fakes.h"
#include "presentation/CalculatorCore.h"
#include "presentation/OutputSequencer.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::sim {

// Scheduled steps run on a virtual clock that only moves when told to.
class VirtualClock : public Scheduler {
public:
    void after(int ms, std::function<void()> step) override;
    void advance(long long ms); // runs every step that falls due, in time order
    void drain();               // runs everything still pending
    long long now() const { return m_now; }

private:
    long long m_now = 0;
    long long m_seq = 0;
    std::map<std::pair<long long, long long>, std::function<void()>> m_pending;
};

struct Options {
    Settings settings;
    OutputForm form = OutputForm::AsShown;
    bool trace = false;
    bool manualClock = false;        // without it, every token waits until the read-out is done
    std::optional<std::string> eval; // a formula for the formula panel
    bool singleStep = false;
    bool units = false;             // add the unit table to every state line
    std::optional<std::string> tax; // SALARY,BASE,OTHER: compute the income tax and stop
    std::vector<std::string> tokens;
};

// Parses the command line; returns an error message on a bad argument.
std::optional<std::string> parseArguments(const std::vector<std::string>& args, Options& out);

class Simulator {
public:
    explicit Simulator(const Options& options);

    // Runs one token; returns an error message for a token it does not know.
    std::optional<std::string> run(std::string_view token);
    // The state as one JSON line; the event lists start afresh afterwards.
    std::string stateLine();

    // Runs the formula panel's calculation on `formula`; returns the texts its result box
    // showed, step by step.
    std::vector<std::string> evaluate(const std::string& formula, bool singleStep);

    Calculator& calculator() { return m_core->calculator(); }
    VirtualClock& clock() { return m_clock; }

private:
    Settings m_settings;
    OutputForm m_form;
    bool m_manualClock;
    bool m_showUnits;
    VirtualClock m_clock;
    EnginePorts m_enginePorts;
    DisplayPorts m_displayPorts;
    std::unique_ptr<CalculatorCore> m_core;
    Calculator* m_calc = nullptr;
    // Results are typed into a stand-in editor beneath the calculator.
    platform::FakeWindowBeneath m_beneath;
    OutputPorts m_outputPorts;
    std::unique_ptr<OutputSequencer> m_sequencer;

    std::vector<std::string> m_voice;
    std::vector<std::string> m_output;
    std::vector<std::string> m_faces;
    std::vector<std::string> m_saved;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_formulaSteps;
    bool m_constantsShown = false;
    std::optional<std::string> m_clipboard;
};

// Runs a whole command line as `tessaro-sim` does; returns the exit status.
int runMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err);

} // namespace tessaro::sim
