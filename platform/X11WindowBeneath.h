#pragma once
// The window beneath on X11: the EWMH stacking list (or the root's children and the clients
// in their frames) for the walk, _NET_ACTIVE_WINDOW and the input focus to activate, XTest keys
// chosen from the XKB map as it is now to type. It keeps a display connection of its own,
// apart from Qt's.
#include "platform/WindowBeneath.h"

#include <memory>

namespace tessaro::x11 {

class X11WindowBeneath : public platform::WindowBeneath {
public:
    // Null when the display cannot be opened (`displayName` null: $DISPLAY).
    static std::unique_ptr<X11WindowBeneath> open(const char* displayName = nullptr);
    ~X11WindowBeneath() override;

    std::optional<platform::WindowId> find(bool skipAbove) override;
    void activate(platform::WindowId window) override;
    bool hasFocus(platform::WindowId window) override;
    void typeText(platform::WindowId window, std::string_view utf8, int msPerKey) override;
    void sendKeys(platform::WindowId window, std::string_view sequence) override;
    bool isTerminal(platform::WindowId window) override;
    bool holdsHighlight(platform::WindowId window) override;
    bool partOfTheDesktopHidden() override;

    // The connection's socket: call readEvents() when it is readable, so a layout switch is
    // taken in at once.
    int eventFd() const;
    void readEvents();

    // What the walk reads of one window; for tests.
    platform::WindowFacts facts(platform::WindowId window);

    struct Impl;

private:
    explicit X11WindowBeneath(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace tessaro::x11
