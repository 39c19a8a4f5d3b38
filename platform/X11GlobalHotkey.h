#pragma once
// The global hotkey on X11: key grabs on the root window, on the connection whose events the
// desktop reads (Qt's), one grab per lock-key combination.
#include "platform/GlobalHotkey.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tessaro::x11 {

class X11GlobalHotkey : public platform::GlobalHotkey {
public:
    // `xcbConnection` is an xcb_connection_t*; without one every grab fails.
    explicit X11GlobalHotkey(void* xcbConnection);
    ~X11GlobalHotkey() override;
    X11GlobalHotkey(const X11GlobalHotkey&) = delete;
    X11GlobalHotkey& operator=(const X11GlobalHotkey&) = delete;

    // Grabs the key with Caps Lock, Num Lock and Scroll Lock in every combination, so the
    // hotkey works whichever of them is on. Another client's grab of any combination (BadAccess)
    // makes it TakenByAnotherProgram, and nothing stays grabbed. A new keyboard layout
    // (MappingNotify) needs a new grab.
    platform::HotkeyGrab grab(platform::HotkeyModifier modifier, int virtualKey) override;
    void release() override;
    bool isHotkeyPress(const void* nativeEvent) const override;
    bool isKeyboardChange(const void* nativeEvent) const override;

private:
    void* m_connection;
    uint32_t m_root = 0;
    std::vector<std::pair<uint8_t, uint16_t>> m_grabs; // key code, modifier mask
    std::vector<uint8_t> m_keycodes;
    uint16_t m_modifier = 0;
    uint16_t m_locks = 0;
};

} // namespace tessaro::x11
