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
    if (!target) return;
    m_busy = true;
    m_text = text;
    m_options = options;
    m_target = *target;
    m_beneath.activate(m_target);
    if (!options.wholeText) {
        typeFrom(0);
        return;
    }
    later(kPasteStepMs, [this] {
        if (m_ports.setClipboard) m_ports.setClipboard(m_text);
        m_beneath.sendKeys(m_target, "ctrl+v");
        // The paste keys held for one step, then one more step for the target to take it.
        later(2 * kPasteStepMs, [this] {
            pasteKey(m_options.space, "space",
                     [this] { pasteKey(m_options.enter, "Return", [this] { finish(); }); });
        });
    });
}

void OutputSequencer::typeFrom(size_t offset) {
    const size_t length =
        std::min(utf8Length(static_cast<unsigned char>(m_text[offset])), m_text.size() - offset);
    const int ms = length == 1 ? kAsciiKeyMs : kWideKeyMs;
    m_beneath.typeText(m_target, std::string_view(m_text).substr(offset, length), ms);
    const size_t next = offset + length;
    if (next < m_text.size()) {
        later(ms, [this, next] { typeFrom(next); });
        return;
    }
    later(ms, [this] {
        if (m_options.space) m_beneath.sendKeys(m_target, "space");
        if (m_options.enter) m_beneath.sendKeys(m_target, "Return");
        later(kAfterTypingMs, [this] { finish(); });
    });
}

void OutputSequencer::pasteKey(bool wanted, const char* key, std::function<void()> next) {
    if (!wanted) {
        next();
        return;
    }
    m_beneath.sendKeys(m_target, key);
    later(kPasteStepMs, std::move(next));
}

void OutputSequencer::finish() {
    if (m_ports.raiseCalculator) m_ports.raiseCalculator();
    if (m_options.stayOnTop && m_ports.keepAbove) m_ports.keepAbove();
    m_busy = false;
    m_text.clear();
    m_target = 0;
    // An action may start another delivery: the rest wait for that one too.
    while (!m_busy && !m_waiting.empty()) {
        auto action = std::move(m_waiting.front());
        m_waiting.pop_front();
        action();
    }
}

} // namespace tessaro
