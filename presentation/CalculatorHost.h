#pragma once
// The calculator as the window and the headless driver both run it: the engine, the display
// refresh and the unit table (the core), the output to the window beneath, and the rule for
// keys that come while output goes out. Every port is filled here, from one view.
#include "presentation/CalculatorCore.h"
#include "presentation/CalculatorView.h"
#include "presentation/OutputSequencer.h"

#include <functional>
#include <memory>

namespace tessaro {

enum class KeyEdge { Press, Release };

class CalculatorHost {
public:
    CalculatorHost(Settings& settings, const OutputForm& form, Scheduler& scheduler,
                   CalculatorView& view);
    ~CalculatorHost();

    Calculator& calculator() { return m_core->calculator(); }
    CalculatorCore& core() { return *m_core; }

    // The one way every key is pressed and released, from the mouse, the keyboard or a token.
    void press(const KeyPress& key);
    void release(KeyId id, MouseButton button);
    // The hand on the LCD: the selection of the window beneath.
    void grab();
    // Another program changed the clipboard (the answer a grab's Ctrl+C waits for).
    void clipboardChanged();
    // A result is being typed or a grab runs.
    bool busy() const { return m_sequencer && m_sequencer->busy(); }
    // The view's window beneath was replaced: what was under way with the old one is dropped.
    void windowBeneathReplaced();

    // Whether a key's press or release waits until the output or grab under way is over. A
    // press waits while one runs; a release waits while keys wait before it, so that a key
    // pressed before the output began is let go at once, and one whose press waits is let go
    // after it. Keys let out of waiting run as they came, never held again.
    static bool keyWaits(KeyEdge edge, bool busy, int waiting, bool replaying);

private:
    OutputSequencer* sequencer();
    bool waits(KeyEdge edge) const;
    // Runs `key` once the output or grab under way is over, after the keys that wait before it.
    void holdBack(std::function<void()> key);

    Settings& m_settings;
    Scheduler& m_scheduler;
    CalculatorView& m_view;
    EnginePorts m_enginePorts;
    DisplayPorts m_displayPorts;
    OutputPorts m_outputPorts;
    std::unique_ptr<CalculatorCore> m_core;
    std::unique_ptr<OutputSequencer> m_sequencer;
    int m_waiting = 0;
    bool m_replaying = false;
};

} // namespace tessaro
