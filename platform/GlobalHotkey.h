#pragma once
// A global hotkey: Ctrl or Alt plus one key, held for the program whatever window has the focus.
// No Qt and no X11 here; X11GlobalHotkey and FakeGlobalHotkey implement it.
namespace tessaro::platform {

enum class HotkeyModifier { Ctrl, Alt };

enum class HotkeyGrab {
    Grabbed,
    TakenByAnotherProgram,
    UnknownKey, // no key of the keyboard gives it
    Failed,     // no display, or the server refused for another reason
};

class GlobalHotkey {
public:
    virtual ~GlobalHotkey() = default;

    // Lets go of the previous hotkey, then holds modifier + the key of a Windows virtual-key
    // code (the settings file's vocabulary), whichever lock keys are on.
    virtual HotkeyGrab grab(HotkeyModifier modifier, int virtualKey) = 0;
    virtual void release() = 0;
    // Whether a native event, as the desktop's native event filter receives it, is a press of
    // the hotkey (on X11 an xcb_generic_event_t*).
    virtual bool isHotkeyPress(const void* nativeEvent) const = 0;
    // Whether a native event says the keyboard's layout changed: the key needs a new grab.
    virtual bool isKeyboardChange(const void* /*nativeEvent*/) const { return false; }
    // The virtual-key code of a key (its native key code) when its keysym names none, as a
    // letter of another script: the key's Latin letter. 0 when unknown.
    virtual int virtualKeyOfKey(unsigned /*keycode*/) const { return 0; }
};

} // namespace tessaro::platform
