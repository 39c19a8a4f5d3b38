// The host's rule for keys that come while a result is typed into the window beneath: which
// wait, and when each runs, on a clock that moves only when told.
#include "presentation/CalculatorHost.h"
#include "platform/Fakes.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tessaro {
namespace {

struct RuleCase {
    KeyEdge edge;
    bool busy;
    int waiting;
    bool replaying;
    bool waits;
};

TEST(CalculatorHostKeyRule, decidesWhichKeysWait) {
    using enum KeyEdge;
    const RuleCase cases[] = {
        // Nothing under way: every key runs.
        {Press, false, 0, false, false},
        {Release, false, 0, false, false},
        // A press waits for the output under way.
        {Press, true, 0, false, true},
        {Press, true, 2, false, true},
        // A release waits only behind keys that wait: a key held down when the output began
        // is let go at once, one whose press waits is let go after it.
        {Release, true, 0, false, false},
        {Release, true, 1, false, true},
        // Keys let out of waiting are not held again, even when they start another output.
        {Press, true, 1, true, false},
        {Release, true, 1, true, false},
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(CalculatorHost::keyWaits(c.edge, c.busy, c.waiting, c.replaying), c.waits)
            << (c.edge == Press ? "press" : "release") << " busy=" << c.busy
            << " waiting=" << c.waiting << " replaying=" << c.replaying;
}

// A view that notes the keys' faces and the unit window, with the clock's time.
class NotingView : public CalculatorView, public ToolsView, public OutputView {
public:
    explicit NotingView(sim::VirtualClock& clock) : m_clock(clock) {
        beneath.clock = [this] { return m_clock.now(); };
        beneath.stack = {{1, {true, false, true, false, "Tessaro"}},
                         {2, {true, false, false, false, "notes.txt - Mousepad"}}};
    }

    void face(KeyId id, Face f) override {
        note(std::string(keyDef(id).name) + (f == Face::Pressed ? ":down" : ":up"));
    }
    void splay(std::string_view) override {}
    void settingChanged(const SettingKey&) override {}
    void errorBox(std::string_view) override {}
    void drawn() override {}
    void screenChanged() override {}
    void raiseCalculator() override {}
    void keepAbove() override {}
    ToolsView& toolsView() override { return *this; }
    OutputView& outputView() override { return *this; }

    void showConstantsTable() override {}
    void hideConstantsTable() override {}
    void formulaShown(const std::string&) override {}
    void openUnitWindow() override {}
    void unitTableRefilled() override {}
    void toggleUnitWindow() override { note("unit window"); }

    platform::WindowBeneath* windowBeneath() override { return &beneath; }
    void outputRequested(const std::string& text) override { note("output " + text); }
    void setClipboard(const std::string&) override {}
    void setHighlight(const std::string&) override {}
    void restoreClipboard(const std::optional<std::string>&) override {}
    void readSelection(bool, OutputPorts::SelectionDone done) override { done(std::nullopt); }
    void noWindowBeneath() override {}

    platform::FakeWindowBeneath beneath;
    std::vector<std::string> notes;

private:
    void note(const std::string& what) {
        notes.push_back(std::to_string(m_clock.now()) + " " + what);
    }
    sim::VirtualClock& m_clock;
};

struct HoldCase {
    const char* name;
    // "+k1" presses k1, "-k1" releases it, "k1" does both, "400" lets 400 ms pass.
    std::string events;
    std::vector<std::string> notes; // after 1+1 and the Equals's press, its output under way
};

// With the results typed (no voice, no Enter): "2" goes out from 0 to 362 ms, and as long
// again for the next Equals.
TEST(CalculatorHostKeyRule, keysWaitForTheOutputAndRunInOrder) {
    const HoldCase cases[] = {
        {"a key pressed and let go while the result is typed runs after it",
         "-kdy k7 1000",
         {"0 kdy:up", "362 k7:down", "362 k7:up"}},
        {"the Equals held down while its result is typed is let go at once",
         "-kdy 1000",
         {"0 kdy:up"}},
        {"a key pressed before the output and let go after the next press waits behind it",
         "k7 -kdy 1000",
         {"362 k7:down", "362 k7:up", "362 kdy:up"}},
        {"a key held back that starts another output makes the keys after it wait for that one",
         "-kdy kdy k5 1000",
         {"0 kdy:up", "362 kdy:down", "362 output 2", "724 kdy:up", "724 k5:down", "724 k5:up"}},
        {"a key pressed after the waiting keys have run is not held",
         "-kdy k7 400 k8",
         {"0 kdy:up", "362 k7:down", "362 k7:up", "400 k8:down", "400 k8:up"}},
        {"the unit key's release opens the unit window, after the output too",
         "-kdy kdwhs 1000",
         {"0 kdy:up", "362 kdwhs:down", "362 kdwhs:up", "362 unit window"}},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.Device_AutoCopyTo = "1";
        settings.Device_sound = false;
        OutputForm form = OutputForm::AsShown;
        sim::VirtualClock clock;
        NotingView view(clock);
        CalculatorHost host(settings, form, clock, view);
        auto key = [&host](const std::string& name, bool press, bool release) {
            const KeyId id = *keyByName(name);
            if (press) host.press(KeyPress{id, MouseButton::Left});
            if (release) host.release(id, MouseButton::Left);
        };
        for (const char* k : {"k1", "kadd", "k1"})
            key(k, true, true);
        key("kdy", true, false);
        ASSERT_TRUE(host.busy());
        view.notes.clear();

        std::istringstream events(c.events);
        for (std::string e; events >> e;) {
            if (std::isdigit(static_cast<unsigned char>(e[0])))
                clock.advance(std::stoll(e));
            else if (e[0] == '+' || e[0] == '-')
                key(e.substr(1), e[0] == '+', e[0] == '-');
            else
                key(e, true, true);
        }
        EXPECT_EQ(view.notes, c.notes);
        EXPECT_FALSE(host.busy());
    }
}

} // namespace
} // namespace tessaro
