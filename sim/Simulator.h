#pragma once
// The headless calculator: the window's host with a view that records what it is asked, a
// stand-in editor beneath and a virtual clock. `tessaro-sim` and the behaviour tests drive it
// with the same tokens.
#include "platform/Fakes.h"
#include "presentation/CalculatorHost.h"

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

class Simulator : private CalculatorView, private ToolsView, private OutputView {
public:
    explicit Simulator(const Options& options);

    // Runs one token; returns an error message for a token it does not know.
    std::optional<std::string> run(std::string_view token);
    // The state as one JSON line; the event lists start afresh afterwards.
    std::string stateLine();

    // Runs the formula panel's calculation on `formula`; returns the texts its result box
    // showed, step by step.
    std::vector<std::string> evaluate(const std::string& formula, bool singleStep);

    Calculator& calculator() { return m_host->calculator(); }
    VirtualClock& clock() { return m_clock; }

private:
    // The view.
    void face(KeyId id, Face face) override;
    void splay(std::string_view name) override;
    void settingChanged(const SettingKey& key) override;
    void errorBox(std::string_view text) override { m_errors.emplace_back(text); }
    void drawn() override {}         // the state line reads the screen
    void screenChanged() override {} // likewise
    void raiseCalculator() override { m_beneath.focus = kCalculatorWindow; }
    void keepAbove() override {} // the stacking is not followed
    ToolsView& toolsView() override { return *this; }
    OutputView& outputView() override { return *this; }

    void showConstantsTable() override { m_constantsShown = true; }
    void hideConstantsTable() override { m_constantsShown = false; }
    void formulaShown(const std::string& text) override { m_formulaSteps.push_back(text); }
    // No unit window: the `units` field reads the table itself.
    void openUnitWindow() override {}
    void unitTableRefilled() override {}
    void toggleUnitWindow() override {}

    platform::WindowBeneath* windowBeneath() override { return &m_beneath; }
    void outputRequested(const std::string& text) override { m_output.push_back(text); }
    void setClipboard(const std::string& text) override { m_clipboard = text; }
    void setHighlight(const std::string&) override {} // only for a terminal; the editor is none
    void restoreClipboard(const std::optional<std::string>& text) override { m_clipboard = text; }
    void readSelection(bool highlight, OutputPorts::SelectionDone done) override;
    void noWindowBeneath() override {} // the editor is always there

    // The editor's answer to the grab's Ctrl+C: its selection on the clipboard.
    void editorCopies();

    static constexpr platform::WindowId kCalculatorWindow = 1;
    static constexpr platform::WindowId kEditorWindow = 2;

    Settings m_settings;
    OutputForm m_form;
    bool m_manualClock;
    bool m_showUnits;
    VirtualClock m_clock;
    // Results are typed into a stand-in editor beneath the calculator, and grabbed from it.
    platform::FakeWindowBeneath m_beneath;
    // What is selected in the editor.
    std::string m_selection;
    std::unique_ptr<CalculatorHost> m_host;
    Calculator* m_calc = nullptr;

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
