/*
 * Plays the desktop's part in memory. The window fake answers from its scripted stack and logs
 * activations, typing and keys in order in calls, which described turns into lines to compare. The
 * hotkey fake keeps at most one key held and refuses those listed as taken.
 */
#include "platform/Fakes.h"

#include "platform/VirtualKeys.h"

#include <algorithm>

namespace tessaro::platform {

std::string FakeCall::describe() const {
    std::string line = std::to_string(at) + " ";
    switch (kind) {
    case Kind::Activate: return line + "activate " + std::to_string(window);
    case Kind::Type:
        return line + "type " + std::to_string(window) + " '" + text + "' " +
               std::to_string(msPerKey) + "ms";
    case Kind::Keys: return line + "keys " + std::to_string(window) + " " + text;
    }
    return line;
}

// The pointer leads into stack and is good until stack changes. Null when no window has the id.
const FakeWindow* FakeWindowBeneath::byId(WindowId id) const {
    auto it =
        std::find_if(stack.begin(), stack.end(), [id](const FakeWindow& w) { return w.id == id; });
    return it == stack.end() ? nullptr : &*it;
}

void FakeWindowBeneath::record(FakeCall::Kind kind, WindowId window, std::string_view text,
                               int msPerKey) {
    calls.push_back(FakeCall{kind, clock ? clock() : 0, window, std::string(text), msPerKey});
}

std::optional<WindowId> FakeWindowBeneath::find(bool skipAbove) {
    std::vector<WindowId> ids;
    for (const FakeWindow& w : stack)
        ids.push_back(w.id);
    // byId needs no null check here, since the ids were just taken from stack.
    return pickBeneath(
        ids, [this](WindowId id) { return byId(id)->facts; }, skipAbove);
}

void FakeWindowBeneath::activate(WindowId window) {
    // Takes effect at once, so hasFocus is true straight after, even for an id not in stack.
    focus = window;
    record(FakeCall::Kind::Activate, window, "", 0);
}

void FakeWindowBeneath::typeText(WindowId window, std::string_view utf8, int msPerKey) {
    record(FakeCall::Kind::Type, window, utf8, msPerKey);
}

void FakeWindowBeneath::sendKeys(WindowId window, std::string_view sequence) {
    record(FakeCall::Kind::Keys, window, sequence, 0);
    // Called after recording, so calls made by the callback are logged behind the keys that caused
    // them.
    if (keysAnswered) keysAnswered(window, sequence);
}

bool FakeWindowBeneath::isTerminal(WindowId window) {
    const FakeWindow* w = byId(window);
    return w && w->terminal;
}

std::vector<std::string> FakeWindowBeneath::described() const {
    std::vector<std::string> lines;
    for (const FakeCall& c : calls)
        lines.push_back(c.describe());
    return lines;
}

HotkeyGrab FakeGlobalHotkey::grab(HotkeyModifier modifier, int virtualKey) {
    // Comes before the checks: a refused grab leaves nothing held.
    release();
    if (!keysymForVirtualKey(virtualKey)) return HotkeyGrab::UnknownKey;
    const Key key{modifier, virtualKey};
    if (std::find(takenByOthers.begin(), takenByOthers.end(), key) != takenByOthers.end())
        return HotkeyGrab::TakenByAnotherProgram;
    held = key;
    return HotkeyGrab::Grabbed;
}

void FakeGlobalHotkey::release() {
    // releases counts keys really let go; a first grab adds nothing, a second successful one adds
    // 1.
    if (!held) return;
    held.reset();
    ++releases;
}

bool FakeGlobalHotkey::isHotkeyPress(const void* nativeEvent) const {
    const auto* e = static_cast<const FakeHotkeyEvent*>(nativeEvent);
    return e && held && held->first == e->modifier && held->second == e->virtualKey;
}

} // namespace tessaro::platform
