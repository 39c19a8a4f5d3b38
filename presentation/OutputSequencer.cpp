#include "presentation/OutputSequencer.h"

#include <algorithm>

namespace tessaro {
namespace {

size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1; // ASCII, or a stray byte typed on its own
}

} // namespace

OutputOptions OutputOptions::from(const Settings& s) {
    OutputOptions o;
    o.wholeText = s.Device_output_type == "2";
    o.space = s.Device_input_space;
    o.enter = s.Device_input_enter;
    o.stayOnTop = s.Device_Windows_Top;
    o.skipAbove = s.Device_find_windows;
    o.keepClipboard = s.Device_input_autoclip;
    return o;
}

OutputSequencer::OutputSequencer(Scheduler& scheduler, platform::WindowBeneath& beneath,
                                 OutputPorts& ports)
    : m_scheduler(scheduler), m_beneath(beneath), m_ports(ports),
      m_self(std::make_shared<OutputSequencer*>(this)) {}

void OutputSequencer::later(int ms, std::function<void()> step) {
    m_scheduler.after(ms,
                      [alive = std::weak_ptr<OutputSequencer*>(m_self), step = std::move(step)] {
                          if (alive.lock()) step();
                      });
}

void OutputSequencer::findwindows(const std::string& text, const OutputOptions& options) {
    if (m_busy) {
        whenIdle([this, text, options] { start(text, options); });
        return;
    }
    start(text, options);
}

void OutputSequencer::whenIdle(std::function<void()> action) {
    if (!m_busy) {
        action();
        return;
    }
    m_waiting.push_back(std::move(action));
}

void OutputSequencer::start(const std::string& text, const OutputOptions& options) {
    if (text.empty()) return;
    // No window beneath: typing would reach whatever has the focus, the calculator itself.
    auto target = m_beneath.find(options.skipAbove);
    if (!target) {
        if (m_ports.noWindowBeneath) m_ports.noWindowBeneath();
        return;
    }
    m_busy = true;
    m_text = text;
    m_options = options;
    m_target = *target;
    // A terminal takes Ctrl+V as a character (bash: the next key literally); it pastes with
    // Shift+Insert.
    m_terminal = options.wholeText && m_beneath.isTerminal(m_target);
    m_beneath.activate(m_target);
    if (!options.wholeText) {
        // The window manager hands the focus over in its own time; keys sent at once are lost.
        later(kPasteStepMs, [this] { typeFrom(0); });
        return;
    }
    if (m_terminal) {
        later(kPasteStepMs, [this] {
            // Terminals paste the highlight or the clipboard on Shift+Insert (xterm the one,
            // termit the other): both get the text, and the user's clipboard comes back after,
            // unless the output is wanted there too.
            if (m_options.keepClipboard || !m_ports.readSelection || !m_ports.restoreClipboard) {
                pasteIntoTerminal(std::nullopt, false);
                return;
            }
            m_ports.readSelection(false, [alive = std::weak_ptr<OutputSequencer*>(m_self),
                                          this](std::optional<std::string> saved) {
                if (alive.lock()) pasteIntoTerminal(std::move(saved), true);
            });
        });
        return;
    }
    later(kPasteStepMs, [this] {
        if (m_ports.setClipboard) m_ports.setClipboard(m_text);
        sendKeys("ctrl+v");
        // The paste keys held for one step, then one more step for the target to take it.
        later(2 * kPasteStepMs, [this] {
            pasteKey(m_options.space, "space",
                     [this] { pasteKey(m_options.enter, "Return", [this] { finish(); }); });
        });
    });
}

void OutputSequencer::pasteIntoTerminal(std::optional<std::string> saved, bool restore) {
    if (m_ports.setClipboard) m_ports.setClipboard(m_text);
    if (m_ports.setHighlight) m_ports.setHighlight(m_text);
    sendKeys("shift+Insert");
    later(2 * kPasteStepMs, [this, saved = std::move(saved), restore] {
        pasteKey(m_options.space, "space", [this, saved, restore] {
            pasteKey(m_options.enter, "Return", [this, saved, restore] {
                if (restore) m_ports.restoreClipboard(saved);
                finish();
            });
        });
    });
}

void OutputSequencer::typeFrom(size_t offset) {
    const size_t length =
        std::min(utf8Length(static_cast<unsigned char>(m_text[offset])), m_text.size() - offset);
    const int ms = length == 1 ? kAsciiKeyMs : kWideKeyMs;
    refocus();
    m_beneath.typeText(m_target, std::string_view(m_text).substr(offset, length), ms);
    const size_t next = offset + length;
    if (next < m_text.size()) {
        later(ms, [this, next] { typeFrom(next); });
        return;
    }
    later(ms, [this] {
        if (m_options.space) sendKeys("space");
        if (m_options.enter) sendKeys("Return");
        later(kAfterTypingMs, [this] { finish(); });
    });
}

// A click on the calculator (the next key, pressed while the text goes out) takes the focus
// from the target: it gets it back, or the rest of the text would be lost.
void OutputSequencer::refocus() {
    if (!m_beneath.hasFocus(m_target)) m_beneath.activate(m_target);
}

void OutputSequencer::sendKeys(const char* keys) {
    refocus();
    m_beneath.sendKeys(m_target, keys);
}

void OutputSequencer::pasteKey(bool wanted, const char* key, std::function<void()> next) {
    if (!wanted) {
        next();
        return;
    }
    sendKeys(key);
    later(kPasteStepMs, std::move(next));
}

void OutputSequencer::grab(const OutputOptions& options) {
    if (m_busy) {
        whenIdle([this, options] { startGrab(options); });
        return;
    }
    startGrab(options);
}

void OutputSequencer::startGrab(const OutputOptions& options) {
    auto target = m_beneath.find(options.skipAbove);
    if (!target) {
        if (m_ports.noWindowBeneath) m_ports.noWindowBeneath();
        return;
    }
    m_busy = true;
    m_options = options;
    m_target = *target;
    // Ctrl+C in a terminal interrupts the program running there.
    if (m_beneath.isTerminal(m_target)) {
        grabHighlight();
        return;
    }
    // Ctrl+C first: the highlighted text can be an older selection than the one shown (Qt
    // editors do not take it over on Ctrl+A).
    m_beneath.activate(m_target);
    if (m_ports.copying) m_ports.copying(true);
    const unsigned copy = ++m_copies;
    m_copyWaiting = copy;
    m_beneath.sendKeys(m_target, "ctrl+c");
    // A target that copies nothing (no selection) or is too slow leaves the clipboard as it
    // was: its old text is not taken for the selection.
    later(kCopyWaitMs, [this, copy] {
        if (m_copyWaiting != copy) return;
        m_copyWaiting = 0;
        if (m_ports.copying) m_ports.copying(false);
        grabHighlight();
    });
}

void OutputSequencer::clipboardChanged() {
    if (m_copyWaiting == 0) return;
    m_copyWaiting = 0;
    if (m_ports.copying) m_ports.copying(false);
    read(false);
}

void OutputSequencer::grabHighlight() {
    if (m_ports.readSelection && m_beneath.holdsHighlight(m_target)) {
        read(true);
        return;
    }
    endGrab(std::nullopt);
}

void OutputSequencer::read(bool highlight) {
    if (!m_ports.readSelection) {
        endGrab(std::nullopt);
        return;
    }
    m_ports.readSelection(highlight, [alive = std::weak_ptr<OutputSequencer*>(m_self),
                                      this](std::optional<std::string> text) {
        if (alive.lock()) endGrab(std::move(text));
    });
}

void OutputSequencer::endGrab(std::optional<std::string> text) {
    finish([this, &text] {
        if (m_ports.grabbed) m_ports.grabbed(text);
    });
}

void OutputSequencer::finish(const std::function<void()>& last) {
    if (m_ports.raiseCalculator) m_ports.raiseCalculator();
    if (m_options.stayOnTop && m_ports.keepAbove) m_ports.keepAbove();
    m_busy = false;
    m_text.clear();
    m_target = 0;
    m_terminal = false;
    if (last) last();
    // An action may start another delivery: the rest wait for that one too.
    while (!m_busy && !m_waiting.empty()) {
        auto action = std::move(m_waiting.front());
        m_waiting.pop_front();
        action();
    }
}

} // namespace tessaro
