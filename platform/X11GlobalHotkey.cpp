/*
 * Grabs a modifier and key on the X root window and recognises the events that follow. grab()
 * turns the virtual key into a keysym, finds the keycodes that give it and grabs each with every
 * mix of lock modifiers; isHotkeyPress() compares events with what grab() stored. Grabs go over
 * the xcb connection passed in, while layout groups are read over a separate Xlib connection
 * opened on first need. isKeyboardChange() reports a new mapping or a group other than the one
 * last stored, after which the keycodes may be out of date until grab() runs again.
 */
#include "platform/X11GlobalHotkey.h"

#include "platform/VirtualKeys.h"
#include "platform/XcbReply.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tessaro::x11 {
namespace {

using platform::HotkeyGrab;

constexpr uint8_t kBadAccess = 10;
// The upper half of an event's state holds the pointer buttons and the XKB group, which must not
// keep the hotkey from matching.
constexpr uint16_t kModifierBits = 0xff; // Shift, Lock, Control, Mod1 .. Mod5

// A copy of the server's core keyboard tables. keysyms holds perKeycode entries for each keycode
// from minKeycode up; modifierKeycodes holds perModifier entries for each modifier, in the order
// of the mask bits.
struct Keyboard {
    std::vector<uint8_t> keycodesOf(xcb_keysym_t keysym) const {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < keysyms.size(); ++i)
            if (keysyms[i] == keysym) {
                // With minKeycode 8 and 7 keysyms per keycode, entry 15 belongs to keycode 8 + 2 =
                // 10.
                const auto code = static_cast<uint8_t>(minKeycode + i / perKeycode);
                // One key may list the same keysym at several levels, but must be grabbed only
                // once.
                if (std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
            }
        return out;
    }
    // The modifier mask a key is bound to (Num_Lock is usually Mod2); 0 when none.
    uint16_t maskOf(xcb_keysym_t keysym) const {
        // The row number is the bit number: with 4 keycodes per modifier, entry 17 lies in row 4,
        // giving 1 << 4 = 16, which is Mod2.
        for (uint8_t code : keycodesOf(keysym))
            for (size_t i = 0; i < modifierKeycodes.size(); ++i)
                if (modifierKeycodes[i] == code)
                    return static_cast<uint16_t>(1u << (i / perModifier));
        return 0;
    }

    uint8_t minKeycode = 0;
    size_t perKeycode = 1;
    std::vector<xcb_keysym_t> keysyms;
    size_t perModifier = 1;
    std::vector<uint8_t> modifierKeycodes;
};

bool readKeyboard(xcb_connection_t* c, Keyboard& k) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    k.minKeycode = setup->min_keycode;
    // Both requests go out before either reply is awaited, so the two share one round trip.
    auto mapCookie = xcb_get_keyboard_mapping(
        c, setup->min_keycode, static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1));
    auto modCookie = xcb_get_modifier_mapping(c);
    auto map = reply(c, mapCookie, xcb_get_keyboard_mapping_reply);
    auto mods = reply(c, modCookie, xcb_get_modifier_mapping_reply);
    // The two counts become divisors in Keyboard, so a zero is refused here.
    if (!map || !mods || !map->keysyms_per_keycode || !mods->keycodes_per_modifier) return false;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    k.keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map.get()));
    k.perKeycode = map->keysyms_per_keycode;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mods.get());
    k.modifierKeycodes.assign(codes, codes + xcb_get_modifier_mapping_keycodes_length(mods.get()));
    k.perModifier = mods->keycodes_per_modifier;
    return true;
}

constexpr uint8_t kXkbNewKeyboardNotify = 0, kXkbMapNotify = 1, kXkbStateNotify = 2;
constexpr size_t kStateNotifyGroup = 13; // byte offset of the group in use in XKB's StateNotify

// How a key treats a group number beyond its own groups; whatever is neither clamp nor redirect
// counts as wrap.
platform::GroupOverflow overflowOf(unsigned char groupInfo) {
    switch (XkbOutOfRangeGroupAction(groupInfo)) {
    case XkbClampIntoRange: return platform::GroupOverflow::Clamp;
    case XkbRedirectIntoRange: return platform::GroupOverflow::Redirect;
    default: return platform::GroupOverflow::Wrap;
    }
}

} // namespace

// The connection stays open until the destructor. A failed attempt leaves m_display null, so the
// next call tries again.
bool X11GlobalHotkey::openXkb() const {
    if (m_display) return true;
    if (!m_connection) return false;
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    Display* d = XkbOpenDisplay(nullptr, &event, &error, &major, &minor, &opcode);
    if (!d) return false;
    m_display = d;
    // The server assigns an extension's event code for all clients alike, so the code learnt here
    // also fits events arriving on the xcb connection.
    m_xkbEvents = event;
    return true;
}

// An empty result means that XKB could not be read, and grab() then falls back to the core tables.
// `group` is written only on success.
std::vector<platform::KeyGroups> X11GlobalHotkey::readKeyGroups(int* group) const {
    std::vector<platform::KeyGroups> out;
    if (!openXkb()) return out;
    auto* d = static_cast<Display*>(m_display);
    XkbStateRec state{};
    if (XkbGetState(d, XkbUseCoreKbd, &state) != Success) return out;
    XkbDescPtr xkb = XkbGetMap(d, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (!xkb) return out;
    // Names are optional: without them the keys are still listed.
    const bool named =
        XkbGetNames(d, XkbKeyNamesMask, xkb) == Success && xkb->names && xkb->names->keys;
    for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code) {
        platform::KeyGroups k;
        k.keycode = static_cast<uint8_t>(code);
        // A name that fills all its bytes has no terminating zero, hence the bounded length.
        if (named)
            k.name.assign(xkb->names->keys[code].name,
                          strnlen(xkb->names->keys[code].name, XkbKeyNameLength));
        const int groups = XkbKeyNumGroups(xkb, code);
        for (int g = 0; g < groups; ++g) {
            std::vector<uint32_t> levels;
            for (int l = 0; l < XkbKeyGroupWidth(xkb, code, g); ++l)
                levels.push_back(static_cast<uint32_t>(XkbKeySymEntry(xkb, code, l, g)));
            k.groups.push_back(std::move(levels));
        }
        const unsigned char info = XkbKeyGroupInfo(xkb, code);
        // A key may have fewer groups than the keyboard's current group number, so the group in
        // effect is settled for each key.
        k.active = platform::resolveGroup(state.group, groups, overflowOf(info),
                                          XkbOutOfRangeGroupNumber(info));
        out.push_back(std::move(k));
    }
    // True frees the whole description, names included.
    XkbFreeKeyboard(xkb, 0, True);
    if (group) *group = state.group;
    return out;
}

int X11GlobalHotkey::virtualKeyOfKey(unsigned keycode) const {
    // X keycodes fit in one byte; the cast below would turn 260 into 4, another key.
    if (keycode > 255) return 0;
    return platform::virtualKeyOfKey(readKeyGroups(), static_cast<uint8_t>(keycode));
}

X11GlobalHotkey::X11GlobalHotkey(void* xcbConnection) : m_connection(xcbConnection) {
    if (auto* c = static_cast<xcb_connection_t*>(m_connection))
        m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// release() still sends requests over the xcb connection when grabs are held, so that connection
// must outlive this object. It is not closed here.
X11GlobalHotkey::~X11GlobalHotkey() {
    release();
    if (m_display) XCloseDisplay(static_cast<Display*>(m_display));
}

// Ends with every wanted combination held or with none: each failing path goes through release(),
// which also drops the grabs of an earlier call.
HotkeyGrab X11GlobalHotkey::grab(platform::HotkeyModifier modifier, int virtualKey) {
    const uint32_t keysym = platform::keysymForVirtualKey(virtualKey);
    auto* c = static_cast<xcb_connection_t*>(m_connection);
    Keyboard keyboard;
    if (!keysym || !c || !readKeyboard(c, keyboard)) {
        release();
        return keysym ? HotkeyGrab::Failed : HotkeyGrab::UnknownKey;
    }
    // Whatever comes of it, this group is seen: a failed grab is not tried again at every
    // modifier press.
    const std::vector<platform::KeyGroups> groups = readKeyGroups(&m_group);
    // Without XKB, every key that gives the keysym in any group.
    std::vector<uint8_t> keycodes =
        groups.empty() ? keyboard.keycodesOf(keysym) : platform::keycodesFor(groups, keysym);
    if (keycodes.empty()) {
        release();
        return HotkeyGrab::UnknownKey;
    }

    uint16_t base = XCB_MOD_MASK_CONTROL;
    if (modifier == platform::HotkeyModifier::Alt) {
        // Alt is looked up in the server's modifier table, since it need not be on Mod1; Mod1 is
        // only the fallback.
        base = keyboard.maskOf(XK_Alt_L);
        if (!base) base = XCB_MOD_MASK_1;
    }
    // Lock keys bound to no modifier, or to the hotkey's own, add no combination.
    std::vector<uint16_t> locks;
    // X matches a grab against the exact modifier state, so a plain Ctrl grab would not fire while
    // Num Lock is on. Each lock is therefore covered both on and off.
    for (uint16_t lock : {uint16_t(XCB_MOD_MASK_LOCK), keyboard.maskOf(XK_Num_Lock),
                          keyboard.maskOf(XK_Scroll_Lock)})
        if (lock && lock != base && std::find(locks.begin(), locks.end(), lock) == locks.end())
            locks.push_back(lock);
    std::vector<std::pair<uint8_t, uint16_t>> wanted;
    for (uint8_t code : keycodes)
        for (unsigned subset = 0; subset < (1u << locks.size()); ++subset) {
            // Each bit of subset switches one lock on. For Ctrl (4) with Caps Lock (2) and Num
            // Lock on Mod2 (16) the masks are 4, 6, 20 and 22.
            uint16_t mask = base;
            for (size_t i = 0; i < locks.size(); ++i)
                if (subset & (1u << i)) mask = static_cast<uint16_t>(mask | locks[i]);
            wanted.push_back({code, mask});
        }

    // Grabs held already stay held: a layout change that leaves the key where it was never
    // opens a moment in which the hotkey goes to the window with the focus.
    auto holds = [](const auto& list, const auto& grab) {
        return std::find(list.begin(), list.end(), grab) != list.end();
    };
    for (auto grab : m_grabs)
        if (!holds(wanted, grab)) xcb_ungrab_key(c, grab.first, m_root, grab.second);
    // The new ones asked at once, then their answers read: one round trip.
    std::vector<std::pair<std::pair<uint8_t, uint16_t>, xcb_void_cookie_t>> asked;
    for (auto grab : wanted)
        if (!holds(m_grabs, grab))
            asked.push_back({grab, xcb_grab_key_checked(c, 0, m_root, grab.second, grab.first,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
    std::vector<std::pair<uint8_t, uint16_t>> held;
    for (auto grab : m_grabs)
        if (holds(wanted, grab)) held.push_back(grab);
    // Replaced only now, because the loops above compare against the old list.
    m_grabs = std::move(held);
    xcb_flush(c);
    bool taken = false, failed = false;
    for (auto& [grab, cookie] : asked) {
        // Null means the grab succeeded. Successes enter m_grabs at once, so that release() can
        // undo them if another one fails.
        xcb_generic_error_t* error = xcb_request_check(c, cookie);
        if (!error)
            m_grabs.push_back(grab);
        else if (error->error_code == kBadAccess)
            taken = true;
        else
            failed = true;
        std::free(error);
    }
    // One refused combination gives up all of them; otherwise the hotkey would work or not
    // depending on the lock keys.
    if (taken || failed) {
        release();
        return taken ? HotkeyGrab::TakenByAnotherProgram : HotkeyGrab::Failed;
    }
    m_keycodes = std::move(keycodes);
    m_modifier = base;
    m_locks = 0;
    for (uint16_t lock : locks)
        m_locks = static_cast<uint16_t>(m_locks | lock);
    return HotkeyGrab::Grabbed;
}

// Emptying m_keycodes also makes isHotkeyPress() answer false until the next successful grab.
// m_group is kept, so group changes are still noticed.
void X11GlobalHotkey::release() {
    auto* c = static_cast<xcb_connection_t*>(m_connection);
    if (c && !m_grabs.empty()) {
        for (auto [code, mask] : m_grabs)
            xcb_ungrab_key(c, code, m_root, mask);
        xcb_flush(c);
    }
    m_grabs.clear();
    m_keycodes.clear();
    m_modifier = 0;
}

bool X11GlobalHotkey::isHotkeyPress(const void* nativeEvent) const {
    const auto* e = static_cast<const xcb_generic_event_t*>(nativeEvent);
    // The top bit of response_type only marks events sent by a client, so it is masked off before
    // comparing.
    if (!e || m_keycodes.empty() || (e->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(e);
    // With Ctrl grabbed and locks 2 and 16, a state of 0x114 (button 1, Num Lock, Ctrl) is cut to
    // 0x14 and then to 4, which matches. An extra Shift would remain and not match.
    const uint16_t held = static_cast<uint16_t>(press->state & kModifierBits & ~m_locks);
    return held == m_modifier &&
           std::find(m_keycodes.begin(), m_keycodes.end(), press->detail) != m_keycodes.end();
}

bool X11GlobalHotkey::isKeyboardChange(const void* nativeEvent) const {
    const auto* e = static_cast<const xcb_generic_event_t*>(nativeEvent);
    if (!e) return false;
    const int type = e->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) return true;
    // All XKB events share one event code; the second byte tells them apart.
    if (m_xkbEvents < 0 || type != m_xkbEvents) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(e);
    switch (bytes[1]) {
    case kXkbNewKeyboardNotify:
    case kXkbMapNotify: return true;
    // Every modifier press sends one: only a new group counts.
    case kXkbStateNotify: return bytes[kStateNotifyGroup] != m_group;
    default: return false;
    }
}

} // namespace tessaro::x11
