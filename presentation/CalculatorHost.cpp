/*
 * Joins the engine, the display refresh and the output sequencer to one view through tables of
 * callbacks, and keeps keys in order around output. A key goes to the engine; a refresh may call
 * findwindows, which passes a text to the sequencer; keys that must wait for it are queued by
 * holdBack and later re-enter press or release. The callbacks capture this host and the view, so
 * both must stay in place while they can be called.
 */
#include "presentation/CalculatorHost.h"

#include "engine/Wording.h"

#include <utility>

// A port left out of the tables below is a port that silently does nothing: refused here.
#pragma GCC diagnostic error "-Wmissing-field-initializers"

namespace tessaro {

CalculatorHost::CalculatorHost(Settings& settings, const OutputForm& form, Scheduler& scheduler,
                               CalculatorView& view)
    : m_settings(settings), m_scheduler(scheduler), m_view(view) {
    // The view's parts are asked for at each call: the window makes them after the host.
    m_enginePorts = EnginePorts{
        .face = [&view](KeyId id, Face f) { view.face(id, f); },
        .splay = [&view](std::string_view name) { view.splay(name); },
        .settingChanged = [&view](const SettingKey& key) { view.settingChanged(key); },
        .showConstantsTable = [&view] { view.toolsView().showConstantsTable(); },
        .hideConstantsTable = [&view] { view.toolsView().hideConstantsTable(); },
        .errorBox = [&view](std::string_view text) { view.errorBox(text); },
        .formulaShown = [&view](const std::string& text) { view.toolsView().formulaShown(text); },
        .openUnitWindow = [&view] { view.toolsView().openUnitWindow(); },
    };
    m_displayPorts = DisplayPorts{
        .setClipboard = [&view](const std::string& text) { view.outputView().setClipboard(text); },
        .findwindows =
            [this, &view](const std::string& text) {
                // The view hears of the text even when sequencer() then finds no window beneath
                // and nothing is typed.
                view.outputView().outputRequested(text);
                if (OutputSequencer* s = sequencer())
                    s->findwindows(text, OutputOptions::from(m_settings));
            },
        .drawn = [&view] { view.drawn(); },
        .geths =
            [this, &view](int column) {
                const CalcState& s = calculator().state();
                // Each column is computed from the result and base the state holds now. The view
                // is told once, after the last column, so it sees a complete table.
                m_core->units().geths(column, s.resultText, s.numberBase);
                if (column == kUnitColumns - 1) view.toolsView().unitTableRefilled();
            },
        .numeralWords = [](const std::string& text) { return numeralWords(text); },
        .amountWords = [](const std::string& text) { return amountWords(text); },
    };
    m_outputPorts = OutputPorts{
        .setClipboard = [&view](const std::string& text) { view.outputView().setClipboard(text); },
        .setHighlight = [&view](const std::string& text) { view.outputView().setHighlight(text); },
        .restoreClipboard =
            [&view](const std::optional<std::string>& text) {
                view.outputView().restoreClipboard(text);
            },
        .raiseCalculator = [&view] { view.raiseCalculator(); },
        .keepAbove = [&view] { view.keepAbove(); },
        .noWindowBeneath = [&view] { view.outputView().noWindowBeneath(); },
        .readSelection =
            [&view](bool highlight, OutputPorts::SelectionDone done) {
                view.outputView().readSelection(highlight, std::move(done));
            },
        // While the copy keys are out, a Ctrl+C that reaches the calculator keeps the memory.
        .copying = [this](bool on) { calculator().state().grabInProgress = on; },
        .grabbed =
            [this, &view](const std::optional<std::string>& text) {
                calculator().grab(text);
                view.screenChanged();
            },
    };
    // Made after the tables are filled, since the engine and the display refresh are handed them
    // here.
    m_core =
        std::make_unique<CalculatorCore>(settings, form, m_enginePorts, m_displayPorts, scheduler);
}

CalculatorHost::~CalculatorHost() = default;

bool CalculatorHost::keyWaits(KeyEdge edge, bool busy, int waiting, bool replaying) {
    if (replaying) return false;
    return edge == KeyEdge::Press ? busy : waiting > 0;
}

bool CalculatorHost::waits(KeyEdge edge) const {
    return keyWaits(edge, busy(), m_waiting, m_replaying);
}

// Needs a sequencer, and waits() ensures one: busy() is false without it, and m_waiting rises
// above 0 only through an earlier call here.
void CalculatorHost::holdBack(std::function<void()> key) {
    ++m_waiting;
    m_sequencer->whenIdle([this, key = std::move(key)] {
        // The count drops before the key runs, so that it covers only the keys still queued behind
        // it.
        --m_waiting;
        // Lets the key pass waits() when it re-enters press or release; otherwise it could be
        // queued again. The former value is put back, so a nested replay does not end the outer
        // one early.
        const bool replaying = std::exchange(m_replaying, true);
        key();
        m_replaying = replaying;
    });
}

void CalculatorHost::press(const KeyPress& key) {
    if (waits(KeyEdge::Press)) return holdBack([this, key] { press(key); });
    calculator().press(key);
    m_view.screenChanged();
}

void CalculatorHost::release(KeyId id, MouseButton button) {
    if (waits(KeyEdge::Release)) return holdBack([this, id, button] { release(id, button); });
    calculator().release(id, button);
    // The window toggles after the engine has handled the release. A release that was held back
    // toggles it only when replayed.
    if (id == KeyId::kdwhs && button == MouseButton::Left) m_view.toolsView().toggleUnitWindow();
    m_view.screenChanged();
}

void CalculatorHost::grab() {
    if (OutputSequencer* s = sequencer()) s->grab(OutputOptions::from(m_settings));
}

void CalculatorHost::clipboardChanged() {
    // Goes by m_sequencer and not sequencer(), so a clipboard change neither creates a sequencer
    // nor asks the view for a window beneath.
    if (m_sequencer) m_sequencer->clipboardChanged();
}

void CalculatorHost::windowBeneathReplaced() {
    m_sequencer.reset();
    // Must be cleared with the sequencer: a count left above 0 would send the next release to
    // holdBack with no sequencer to queue it.
    m_waiting = 0;
}

// Made on first need. While the view returns null nothing is stored, so the next call asks the
// view again.
OutputSequencer* CalculatorHost::sequencer() {
    if (!m_sequencer)
        if (platform::WindowBeneath* beneath = m_view.outputView().windowBeneath())
            m_sequencer = std::make_unique<OutputSequencer>(m_scheduler, *beneath, m_outputPorts);
    return m_sequencer.get();
}

} // namespace tessaro
