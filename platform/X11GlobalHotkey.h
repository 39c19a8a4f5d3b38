#pragma once
// The global hotkey on X11: key grabs on the root window, on the connection whose events the
// desktop reads (Qt's), one grab per lock-key combination.
#include "platform/GlobalHotkey.h"
#include "platform/KeyGroups.h"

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
    // makes it TakenByAnotherProgram, and nothing stays grabbed. Only the keys that give the
    // key's character in the layout group in use are grabbed: another group of the same keys
    // is another program's shortcut.
    platform::HotkeyGrab grab(platform::HotkeyModifier modifier, int virtualKey) override;
    void release() override;
    bool isHotkeyPress(const void* nativeEvent) const override;
    // The core MappingNotify, and XKB's new keyboard, new map or change of the group in use
    // (what setxkbmap and layout switching send; Qt's connection listens to them).
    bool isKeyboardChange(const void* nativeEvent) const override;
    int virtualKeyOfKey(unsigned keycode) const override;

    // The keyboard's keys by XKB group, the group in use resolved (and told in `group`); empty
    // without XKB.
    std::vector<platform::KeyGroups> readKeyGroups(int* group = nullptr) const;

private:
    bool openXkb() const;

    void* m_connection;
    // A connection of its own for XKB's map and state (Xlib's XKB calls), opened at the first
    // grab; the events still arrive on Qt's connection.
    mutable void* m_display = nullptr;
    mutable int m_xkbEvents = -1; // XKB's first event code, -1 until known
    int m_group = -1;             // the group in use when grabbed
    uint32_t m_root = 0;
    std::vector<std::pair<uint8_t, uint16_t>> m_grabs; // key code, modifier mask
    std::vector<uint8_t> m_keycodes;
    uint16_t m_modifier = 0;
    uint16_t m_locks = 0;
};

} // namespace tessaro::x11
