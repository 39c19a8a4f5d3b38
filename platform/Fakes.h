#pragma once
// Stand-ins for the platform seams: they record what the program asked of the desktop and
// answer as a test or tessaro-sim scripts them.
#include "platform/GlobalHotkey.h"
#include "platform/WindowBeneath.h"
#include "platform/WindowStates.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaro::platform {

struct FakeWindow {
    WindowId id = 0;
    WindowFacts facts;
    bool terminal = false;
};

struct FakeCall {
    enum class Kind { Activate, Type, Keys };
    Kind kind;
    long long at; // the fake's clock when the call came
    WindowId window;
    std::string text; // typed text or key sequence
    int msPerKey = 0;

    // "12 type 7 '5' 30ms", "0 activate 7", "40 keys 7 Return": one line to compare in tests.
    std::string describe() const;
};

class FakeWindowBeneath : public WindowBeneath {
public:
    std::vector<FakeWindow> stack;    // top first, as the walk sees it
    std::function<long long()> clock; // stamps the calls; without it they are at 0
    std::vector<FakeCall> calls;
    WindowId highlightIn = 0; // the window whose program holds the highlighted text
    WindowId focus = 0;       // the last one activated, unless a test moves it
    // The program of a window answering keys sent to it (an editor copying on Ctrl+C).
    std::function<void(WindowId, std::string_view)> keysAnswered;

    std::optional<WindowId> find(bool skipAbove) override;
    void activate(WindowId window) override;
    bool hasFocus(WindowId window) override { return window == focus; }
    void typeText(WindowId window, std::string_view utf8, int msPerKey) override;
    void sendKeys(WindowId window, std::string_view sequence) override;
    bool isTerminal(WindowId window) override;
    bool holdsHighlight(WindowId window) override { return window != 0 && window == highlightIn; }

    std::vector<std::string> described() const;

private:
    const FakeWindow* byId(WindowId id) const;
    void record(FakeCall::Kind kind, WindowId window, std::string_view text, int msPerKey);
};

// The press a native event stands for, when the fake hotkey is asked about one.
struct FakeHotkeyEvent {
    HotkeyModifier modifier;
    int virtualKey;
};

class FakeGlobalHotkey : public GlobalHotkey {
public:
    using Key = std::pair<HotkeyModifier, int>;
    std::vector<Key> takenByOthers;
    std::optional<Key> held;
    int releases = 0;

    HotkeyGrab grab(HotkeyModifier modifier, int virtualKey) override;
    void release() override;
    // `nativeEvent` points at a FakeHotkeyEvent.
    bool isHotkeyPress(const void* nativeEvent) const override;
};

class FakeWindowStates : public WindowStates {
public:
    struct States {
        bool above = false;
        bool skipTaskbar = false;
    };
    std::map<WindowId, States> states;

    void setAbove(WindowId window, bool on) override { states[window].above = on; }
    void setSkipTaskbar(WindowId window, bool on) override { states[window].skipTaskbar = on; }
};

class FakeNotificationArea : public NotificationArea {
public:
    bool present = true;
    bool available() const override { return present; }
};

} // namespace tessaro::platform
