#pragma once
// `findwindows`: delivers an output text to the window beneath, step by step on the Scheduler;
// `grab` takes that window's selection. Nothing sleeps: between two steps the window paints and
// takes input; input that should not cut into a delivery or a grab waits with `whenIdle` and
// runs once it is over.
#include "engine/Ports.h"
#include "engine/Settings.h"
#include "platform/WindowBeneath.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tessaro {

struct OutputOptions {
    bool wholeText = false;     // paste through the clipboard instead of typing each character
    bool space = false;         // a space after the text
    bool enter = false;         // an Enter after the text (after the space, with both)
    bool stayOnTop = false;     // the calculator is kept above again afterwards
    bool skipAbove = false;     // the walk passes over windows kept above
    bool keepClipboard = false; // the output text is wanted on the clipboard

    static OutputOptions from(const Settings& settings);
};

struct OutputPorts {
    std::function<void(const std::string&)> setClipboard;
    // The highlighted text (X11's PRIMARY selection) set to this text: what a terminal pastes
    // with Shift+Insert.
    std::function<void(const std::string&)> setHighlight;
    // The clipboard given back its earlier text; none: emptied, as it was.
    std::function<void(const std::optional<std::string>&)> restoreClipboard;
    // The calculator back in front, with the focus.
    std::function<void()> raiseCalculator;
    // The calculator above the other windows again (called only with stay-on-top on).
    std::function<void()> keepAbove;

    // The walk found no window beneath.
    std::function<void()> noWindowBeneath;

    // The grab's side. Reads the highlighted text (`highlight`) or the clipboard's, without
    // waiting for it: `done` gets it later, or none when it cannot be read (no owner, no text,
    // too long, an owner that stopped answering).
    using SelectionDone = std::function<void(std::optional<std::string>)>;
    std::function<void(bool highlight, SelectionDone done)> readSelection;
    // On while the copy keys are out: a Ctrl+C that reaches the calculator keeps the memory.
    std::function<void(bool on)> copying;
    // What was grabbed; none when nothing could be taken.
    std::function<void(const std::optional<std::string>& text)> grabbed;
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
    // How long the grab waits for the target to answer Ctrl+C by changing the clipboard.
    static constexpr int kCopyWaitMs = 1000;
    // The longest selection a grab takes, in bytes: twice the 64 KiB the grab was made for, so
    // a column of 10,000 numbers fits. A longer one is refused as a whole (the error line),
    // never summed in part; whoever reads the selection holds to it.
    static constexpr std::size_t kGrabLimit = 128 * 1024;

    OutputSequencer(Scheduler& scheduler, platform::WindowBeneath& beneath, OutputPorts& ports);

    // Starts delivering `text` (an empty one, or one with no window beneath, does nothing).
    // Asked for while a delivery runs, it starts when that one is over.
    void findwindows(const std::string& text, const OutputOptions& options);

    // Takes the selection of the window beneath as the user sees it: what Ctrl+C puts on the
    // clipboard, or the highlighted text of the window's program when Ctrl+C brings nothing or
    // the window is a terminal (never Ctrl+C there). Asked for while a delivery runs, it
    // starts when that one is over; with no window beneath nothing happens.
    void grab(const OutputOptions& options);
    // Another program changed the clipboard: the answer a grab waits for.
    void clipboardChanged();

    bool busy() const { return m_busy; }
    // Runs `action` now when idle, otherwise once the delivery is over, in the order asked.
    void whenIdle(std::function<void()> action);

private:
    void start(const std::string& text, const OutputOptions& options);
    void typeFrom(size_t offset);
    void refocus();
    void sendKeys(const char* keys);
    // Sends `key` when wanted and goes on a paste step later; otherwise goes on at once.
    void pasteKey(bool wanted, const char* key, std::function<void()> next);
    void pasteIntoTerminal(std::optional<std::string> saved, bool restore);
    void startGrab(const OutputOptions& options);
    // The highlighted text, when the target's program holds it.
    void grabHighlight();
    void read(bool highlight);
    void endGrab(std::optional<std::string> text);
    // The calculator back in front; then `last`, then the input that waited.
    void finish(const std::function<void()>& last = {});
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
    bool m_terminal = false;
    // A grab's Ctrl+C is out: the number of that copy, 0 when none waits for the clipboard.
    unsigned m_copyWaiting = 0;
    unsigned m_copies = 0;
};

} // namespace tessaro
