#pragma once
// `findwindows`: delivers an output text to the window beneath, step by step on the Scheduler.
// Nothing sleeps: between two steps the window paints and takes input; input that should not
// cut into the delivery waits with `whenIdle` and runs once it is over.
#include "engine/Ports.h"
#include "engine/Settings.h"
#include "platform/WindowBeneath.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace tessaro {

struct OutputOptions {
    bool wholeText = false; // paste through the clipboard instead of typing each character
    bool space = false;     // a space after the text
    bool enter = false;     // an Enter after the text (after the space, with both)
    bool stayOnTop = false; // the calculator is kept above again afterwards
    bool skipAbove = false; // the walk passes over windows kept above

    static OutputOptions from(const Settings& settings);
};

struct OutputPorts {
    std::function<void(const std::string&)> setClipboard;
    // The calculator back in front, with the focus.
    std::function<void()> raiseCalculator;
    // The calculator above the other windows again (called only with stay-on-top on).
    std::function<void()> keepAbove;
};

class OutputSequencer {
public:
    // The pace of typed keys: toolkits drop characters that need a remapped key (Chinese)
    // when they come faster than this.
    static constexpr int kAsciiKeyMs = 12;
    static constexpr int kWideKeyMs = 30;
    // After the last typed key, before the calculator comes back.
    static constexpr int kAfterTypingMs = 300;
    // Each step of whole-text mode.
    static constexpr int kPasteStepMs = 50;

    OutputSequencer(Scheduler& scheduler, platform::WindowBeneath& beneath, OutputPorts& ports);

    // Starts delivering `text` (an empty one, or one with no window beneath, does nothing).
    // Asked for while a delivery runs, it starts when that one is over.
    void findwindows(const std::string& text, const OutputOptions& options);

    bool busy() const { return m_busy; }
    // Runs `action` now when idle, otherwise once the delivery is over, in the order asked.
    void whenIdle(std::function<void()> action);

private:
    void start(const std::string& text, const OutputOptions& options);
    void typeFrom(size_t offset);
    // Sends `key` when wanted and goes on a paste step later; otherwise goes on at once.
    void pasteKey(bool wanted, const char* key, std::function<void()> next);
    void finish();
    void later(int ms, std::function<void()> step);

    Scheduler& m_scheduler;
    platform::WindowBeneath& m_beneath;
    OutputPorts& m_ports;
    // Steps still scheduled when the sequencer goes away find this expired and do nothing.
    std::shared_ptr<OutputSequencer*> m_self;

    bool m_busy = false;
    std::deque<std::function<void()>> m_waiting;
    // The delivery under way.
    std::string m_text;
    OutputOptions m_options;
    platform::WindowId m_target = 0;
};

} // namespace tessaro
