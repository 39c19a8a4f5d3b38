#include "platform/X11WindowBeneath.h"

#include "platform/X11WindowState.h"
#include "platform/XcbReply.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/res.h>
#include <xcb/xcb.h>
extern "C" {
#include <xdo.h>
}

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace tessaro::x11 {
namespace {

using platform::WindowFacts;
using platform::WindowId;

enum AtomIndex {
    ClientListStacking,
    SupportingWmCheck,
    WmState,
    StateHidden,
    StateAbove,
    NetWmName,
    NetWmPid,
    ClientLeader,
    IcccmState,
    AtomCount
};
constexpr std::array<const char*, AtomCount> kAtomNames = {"_NET_CLIENT_LIST_STACKING",
                                                           "_NET_SUPPORTING_WM_CHECK",
                                                           "_NET_WM_STATE",
                                                           "_NET_WM_STATE_HIDDEN",
                                                           "_NET_WM_STATE_ABOVE",
                                                           "_NET_WM_NAME",
                                                           "_NET_WM_PID",
                                                           "WM_CLIENT_LEADER",
                                                           "WM_STATE"};

// A key is held this long in xdo's sense (press, then release), for key sequences.
constexpr useconds_t kKeySequenceUs = 12000;

xcb_get_property_cookie_t askProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t a,
                                      uint32_t words = 1024) {
    return xcb_get_property(c, 0, w, a, XCB_GET_PROPERTY_TYPE_ANY, 0, words);
}

Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
    return reply(c, cookie, xcb_get_property_reply);
}

std::vector<uint32_t> words(const Reply<xcb_get_property_reply_t>& r) {
    if (!r || r->format != 32) return {};
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    return {data, data + xcb_get_property_value_length(r.get()) / 4};
}

std::string text(const Reply<xcb_get_property_reply_t>& r) {
    if (!r || r->format != 8) return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(r.get()));
    return {data, static_cast<size_t>(xcb_get_property_value_length(r.get()))};
}

// The code point's keysym: Latin-1 keysyms are the code points themselves, the rest of Unicode
// sits at 0x1000000 and up.
uint32_t keysymOf(uint32_t cp) {
    if (cp == '\n' || cp == '\r') return 0xff0d; // Return
    if (cp == '\t') return 0xff09;
    if ((cp >= 0x20 && cp <= 0x7e) || (cp >= 0xa0 && cp <= 0xff)) return cp;
    return 0x1000000 + cp;
}

// Code points of UTF-8 text; a byte that starts no valid sequence is dropped.
std::vector<uint32_t> codePoints(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            ++i;
            continue;
        }
        uint32_t cp = n == 1 ? b : b & (0x7f >> n);
        for (size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += n;
    }
    return out;
}

} // namespace

struct X11WindowBeneath::Impl {
    Display* display = nullptr;
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xdo_t* xdo = nullptr;
    std::array<xcb_atom_t, AtomCount> atoms{};
    bool xwayland = false;

    // The keyboard as the server has it now. Xlib and libxdo keep the map they read first;
    // after a layout switch they type the old layout's keys. Ours is read again whenever an
    // XKB event says the map changed, and before each output.
    XkbDescPtr xkb = nullptr;
    bool mapStale = true;
    int xkbEventBase = 0;

    // Characters the keyboard lacks are typed on spare keycodes (ones with no symbols), each
    // bound to its character until a spare is needed for another: a target that reads its keys
    // late still finds the right character there.
    std::vector<std::pair<KeyCode, KeySym>> bound; // the most recently used last

    ~Impl() {
        if (display) {
            for (const auto& [code, sym] : bound)
                bind(code, NoSymbol);
            XSync(display, False);
        }
        if (xkb) XkbFreeKeyboard(xkb, 0, True);
        if (xdo) xdo_free(xdo);
        if (display) XCloseDisplay(display);
    }

    void bind(KeyCode code, KeySym sym) {
        KeySym syms[2] = {sym, sym}; // the same without and with Shift
        XChangeKeyboardMapping(display, code, 2, syms, 1);
    }

    // XKB events wait in this connection's queue until read here.
    void readEvents() {
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == xkbEventBase) mapStale = true;
        }
    }

    KeySym symAt(KeyCode code, unsigned mods) const {
        unsigned used = 0;
        KeySym sym = NoSymbol;
        if (!XkbTranslateKeyCode(xkb, code, mods, &used, &sym)) return NoSymbol;
        return sym;
    }

    // Reads the map again. Spares bound before that still carry their character only if the
    // new map kept them; the others are forgotten, and ones left without symbols are free.
    void reloadMap() {
        mapStale = false;
        if (xkb) XkbFreeKeyboard(xkb, 0, True);
        xkb = XkbGetMap(display, XkbAllClientInfoMask, XkbUseCoreKbd);
        if (!xkb) return;
        std::erase_if(bound, [this](const auto& b) {
            return XkbKeyNumGroups(xkb, b.first) != 1 || symAt(b.first, 0) != b.second ||
                   symAt(b.first, ShiftMask) != b.second;
        });
        // libxdo's map for the keys it presses (Ctrl+V and the like) goes stale the same way.
        if (xdo) xdo_free(xdo);
        xdo = xdo_new_with_opened_display(display, nullptr, 0);
        if (xdo) xdo->quiet = 1;
    }

    void refreshIfChanged() {
        readEvents();
        if (mapStale || !xkb) reloadMap();
    }

    std::vector<KeyCode> freeSpares() const {
        std::vector<KeyCode> out;
        for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code)
            if (XkbKeyNumSyms(xkb, code) == 0 ||
                std::all_of(XkbKeySymsPtr(xkb, code),
                            XkbKeySymsPtr(xkb, code) + XkbKeyNumSyms(xkb, code),
                            [](KeySym s) { return s == NoSymbol; }))
                out.push_back(static_cast<KeyCode>(code));
        return out;
    }

    // The spare keycode that carries `sym`, bound now if no spare carries it yet; 0: none left.
    KeyCode spareFor(KeySym sym) {
        auto it = std::find_if(bound.begin(), bound.end(),
                               [sym](const auto& b) { return b.second == sym; });
        if (it != bound.end()) {
            std::rotate(it, it + 1, bound.end());
            return bound.back().first;
        }
        const std::vector<KeyCode> spares = freeSpares();
        KeyCode code = 0;
        if (!spares.empty()) {
            code = spares.front();
        } else if (!bound.empty()) {
            code = bound.front().first;
            bound.erase(bound.begin());
        } else {
            return 0;
        }
        bind(code, sym);
        XSync(display, False);
        bound.emplace_back(code, sym);
        // Our own change, read back so the check before the press sees it.
        reloadMap();
        readEvents();
        mapStale = false;
        return code;
    }

    KeyCode keycodeOf(KeySym sym) const {
        for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code)
            if (symAt(static_cast<KeyCode>(code), 0) == sym) return static_cast<KeyCode>(code);
        return 0;
    }

    // The key and Shift state that give `sym` in the group and lock state the keyboard is in
    // now; none when the layout lacks it on its first two levels.
    std::optional<std::pair<KeyCode, bool>> keyFor(KeySym sym, unsigned stateMods) const {
        for (const bool shift : {false, true})
            for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code)
                if (symAt(static_cast<KeyCode>(code), stateMods | (shift ? ShiftMask : 0)) == sym)
                    return std::pair{static_cast<KeyCode>(code), shift};
        return std::nullopt;
    }

    void press(KeyCode code, bool down) { XTestFakeKeyEvent(display, code, down, CurrentTime); }

    // One character: on a key of the current layout when it has it (with Shift when needed),
    // on a spare otherwise; checked against the map just before it is pressed.
    // Pressed and let go at once: the pace between keys is the caller's.
    void typeCharacter(uint32_t cp) {
        refreshIfChanged();
        if (!xkb) return;
        const KeySym sym = keysymOf(cp);
        XkbStateRec state{};
        XkbGetState(display, XkbUseCoreKbd, &state);
        // The group and the locks (Caps Lock, Num Lock) decide what a key gives.
        const unsigned stateMods =
            static_cast<unsigned>(state.locked_mods & ~ShiftMask) | (state.group << 13);
        auto key = keyFor(sym, stateMods);
        if (!key) {
            const KeyCode spare = spareFor(sym);
            if (spare == 0 || symAt(spare, stateMods) != sym) return;
            key = std::pair{spare, false};
        }
        const KeyCode shiftKey = key->second ? keycodeOf(XK_Shift_L) : 0;
        if (key->second && shiftKey == 0) return;
        if (shiftKey) press(shiftKey, true);
        press(key->first, true);
        press(key->first, false);
        if (shiftKey) press(shiftKey, false);
        // In the server before the call returns, as libxdo did: the next request (a focus
        // check) and whoever reads the target next see the key.
        XSync(display, False);
    }

    void internAtoms() {
        std::array<xcb_intern_atom_cookie_t, AtomCount> cookies;
        for (size_t i = 0; i < AtomCount; ++i)
            cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])),
                                         kAtomNames[i]);
        for (size_t i = 0; i < AtomCount; ++i)
            if (auto r = reply(c, cookies[i], xcb_intern_atom_reply)) atoms[i] = r->atom;
    }

    // A window manager that keeps its check window alive speaks EWMH; a stale property left by
    // one that has gone does not count.
    bool ewmh() {
        auto check = words(property(c, askProperty(c, root, atoms[SupportingWmCheck], 1)));
        if (check.size() != 1) return false;
        auto self = words(property(c, askProperty(c, check[0], atoms[SupportingWmCheck], 1)));
        return self.size() == 1 && self[0] == check[0];
    }

    std::vector<WindowId> topFirst(bool withWindowManager) {
        std::vector<WindowId> ids;
        if (withWindowManager)
            ids = words(property(c, askProperty(c, root, atoms[ClientListStacking], 65536)));
        if (ids.empty()) {
            auto tree = reply(c, xcb_query_tree(c, root), xcb_query_tree_reply);
            if (!tree) return {};
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            ids.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
        std::reverse(ids.begin(), ids.end()); // both lists run bottom to top
        return ids;
    }

    WindowFacts facts(WindowId w) {
        // Four questions, one round trip.
        auto attrCookie = xcb_get_window_attributes(c, w);
        auto stateCookie = askProperty(c, w, atoms[WmState]);
        auto netNameCookie = askProperty(c, w, atoms[NetWmName]);
        auto nameCookie = askProperty(c, w, XCB_ATOM_WM_NAME);
        WindowFacts f;
        if (auto a = reply(c, attrCookie, xcb_get_window_attributes_reply)) {
            f.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
            f.overrideRedirect = a->override_redirect != 0;
        }
        for (uint32_t s : words(property(c, stateCookie))) {
            f.hidden = f.hidden || s == atoms[StateHidden];
            f.above = f.above || s == atoms[StateAbove];
        }
        f.title = text(property(c, netNameCookie));
        std::string plainName = text(property(c, nameCookie));
        if (f.title.empty()) f.title = std::move(plainName);
        return f;
    }

    // Keys go through XTest to whatever has the focus; when that is not the target (the user
    // clicked the calculator, the target went away) they would press the calculator's keys.
    bool focusWithin(WindowId w) {
        auto focus = reply(c, xcb_get_input_focus(c), xcb_get_input_focus_reply);
        if (!focus) return false;
        for (xcb_window_t f = focus->focus; f != XCB_NONE && f != XCB_INPUT_FOCUS_POINTER_ROOT;) {
            if (f == w) return true;
            if (f == root) return false;
            auto tree = reply(c, xcb_query_tree(c, f), xcb_query_tree_reply);
            if (!tree) return false;
            f = tree->parent;
        }
        return false;
    }

    // The client window a reparenting window manager's frame holds (the one with WM_STATE);
    // the window itself when it is a client or holds none.
    WindowId clientOf(WindowId w, int depth = 0) {
        auto state = property(c, askProperty(c, w, atoms[IcccmState], 1));
        if (state && state->type != XCB_NONE) return w;
        if (depth == 3) return 0;
        auto tree = reply(c, xcb_query_tree(c, w), xcb_query_tree_reply);
        if (!tree) return 0;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i)
            if (WindowId found = clientOf(children[i], depth + 1)) return found;
        return 0;
    }

    // The process behind a window: the server knows it for local clients (X-Resource), and
    // that holds for every connection of a program, hidden selection windows included;
    // _NET_WM_PID otherwise. 0: not known.
    int pidOf(WindowId w) {
        xcb_res_client_id_spec_t spec{w, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        if (auto r =
                reply(c, xcb_res_query_client_ids(c, 1, &spec), xcb_res_query_client_ids_reply)) {
            for (auto it = xcb_res_query_client_ids_ids_iterator(r.get()); it.rem;
                 xcb_res_client_id_value_next(&it))
                if (xcb_res_client_id_value_value_length(it.data) == 1)
                    return static_cast<int>(*xcb_res_client_id_value_value(it.data));
        }
        auto pid = words(property(c, askProperty(c, w, atoms[NetWmPid], 1)));
        return pid.size() == 1 ? static_cast<int>(pid[0]) : 0;
    }

    WindowId leaderOf(WindowId w) {
        auto leader = words(property(c, askProperty(c, w, atoms[ClientLeader], 1)));
        return leader.size() == 1 ? leader[0] : 0;
    }

    // The user may still hold Ctrl or Shift from the key that asked for the output. Caps Lock
    // stays as the user set it.
    void releaseModifiers() {
        charcodemap_t* keys = nullptr;
        int count = 0;
        xdo_get_active_modifiers(xdo, &keys, &count);
        if (count > 0)
            xdo_send_keysequence_window_list_do(xdo, CURRENTWINDOW, keys, count, False, nullptr, 0);
        std::free(keys);
    }
};

X11WindowBeneath::X11WindowBeneath(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
X11WindowBeneath::~X11WindowBeneath() = default;

std::unique_ptr<X11WindowBeneath> X11WindowBeneath::open(const char* displayName) {
    auto impl = std::make_unique<Impl>();
    impl->display = XOpenDisplay(displayName);
    if (!impl->display) return nullptr;
    impl->c = XGetXCBConnection(impl->display);
    impl->root = static_cast<xcb_window_t>(DefaultRootWindow(impl->display));
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(impl->display, &opcode, &impl->xkbEventBase, &error, &major, &minor))
        return nullptr;
    const unsigned long changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(impl->display, XkbUseCoreKbd, changes, changes);
    impl->reloadMap();
    if (!impl->xdo) return nullptr;
    impl->internAtoms();
    // XWayland names itself through an extension of its own.
    auto xwayland =
        reply(impl->c, xcb_query_extension(impl->c, 8, "XWAYLAND"), xcb_query_extension_reply);
    impl->xwayland = xwayland && xwayland->present;
    return std::unique_ptr<X11WindowBeneath>(new X11WindowBeneath(std::move(impl)));
}

std::optional<WindowId> X11WindowBeneath::find(bool skipAbove) {
    if (m_impl->ewmh())
        return platform::pickBeneath(
            m_impl->topFirst(true), [this](WindowId w) { return m_impl->facts(w); }, skipAbove);
    // Without the stacking list: the root's children, which are frames under a window manager
    // that reparents (twm); the walk reads the client inside each.
    std::vector<WindowId> clients;
    for (WindowId w : m_impl->topFirst(false)) {
        WindowId client = m_impl->clientOf(w);
        clients.push_back(client ? client : w);
    }
    return platform::pickBeneath(
        clients, [this](WindowId w) { return m_impl->facts(w); }, skipAbove);
}

int X11WindowBeneath::eventFd() const { return ConnectionNumber(m_impl->display); }

void X11WindowBeneath::readEvents() { m_impl->refreshIfChanged(); }

bool X11WindowBeneath::partOfTheDesktopHidden() { return m_impl->xwayland; }

platform::WindowFacts X11WindowBeneath::facts(WindowId window) { return m_impl->facts(window); }

void X11WindowBeneath::activate(WindowId window) {
    // Before each output: the layout may have changed while nothing was typed.
    m_impl->readEvents();
    m_impl->reloadMap();
    xcb_connection_t* c = m_impl->c;
    if (m_impl->ewmh()) {
        requestActivation(c, window);
    } else {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }
    // The window manager acts on its own time; the keys typed next must find the focus set.
    // Checked, so a window that has just gone costs an error reply and nothing else.
    std::free(xcb_request_check(
        c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME)));
}

bool X11WindowBeneath::hasFocus(WindowId window) { return m_impl->focusWithin(window); }

void X11WindowBeneath::typeText(WindowId window, std::string_view utf8, int msPerKey) {
    if (!m_impl->focusWithin(window)) return;
    m_impl->refreshIfChanged();
    m_impl->releaseModifiers();
    const auto us = static_cast<useconds_t>(std::max(msPerKey, 0)) * 1000;
    // Key by key as keysyms rather than xdo's text typing, which reads the text through the C
    // locale (dropping every Chinese character when that is not UTF-8) and the map it read first.
    bool first = true;
    for (uint32_t cp : codePoints(utf8)) {
        if (!first) usleep(us);
        first = false;
        m_impl->typeCharacter(cp);
    }
}

void X11WindowBeneath::sendKeys(WindowId window, std::string_view sequence) {
    if (!m_impl->focusWithin(window)) return;
    m_impl->refreshIfChanged();
    m_impl->releaseModifiers();
    xdo_send_keysequence_window(m_impl->xdo, CURRENTWINDOW, std::string(sequence).c_str(),
                                kKeySequenceUs);
}

bool X11WindowBeneath::isTerminal(WindowId window) {
    xcb_connection_t* c = m_impl->c;
    if (platform::runsTerminal(m_impl->pidOf(window)).value_or(false)) return true;
    // Also when the process is seen but shows no pseudo-terminal: a known terminal may have
    // one that cannot be seen from here.
    std::string wmClass = text(property(c, askProperty(c, window, XCB_ATOM_WM_CLASS)));
    // Instance and class name, each ended by a NUL.
    const size_t split = wmClass.find('\0');
    const std::string instance = wmClass.substr(0, split);
    std::string className = split == std::string::npos ? "" : wmClass.substr(split + 1);
    if (!className.empty() && className.back() == '\0') className.pop_back();
    return platform::isTerminalClass(instance, className);
}

bool X11WindowBeneath::holdsHighlight(WindowId window) {
    xcb_connection_t* c = m_impl->c;
    auto owner =
        reply(c, xcb_get_selection_owner(c, XCB_ATOM_PRIMARY), xcb_get_selection_owner_reply);
    if (!owner || owner->owner == XCB_NONE) return false;
    // Toolkits own the selection through a hidden window of their own, not the top-level one;
    // every window a connection makes carries its resource base.
    const uint32_t mask = xcb_get_setup(c)->resource_id_mask;
    if ((owner->owner & ~mask) == (window & ~mask)) return true;
    // Some programs own it from a second connection: the same process, or the same leader.
    const int pid = m_impl->pidOf(window);
    if (pid > 0 && m_impl->pidOf(owner->owner) == pid) return true;
    const WindowId leader = m_impl->leaderOf(window);
    return leader != 0 && m_impl->leaderOf(owner->owner) == leader;
}

} // namespace tessaro::x11
