#include "platform/X11WindowBeneath.h"

#include "platform/X11WindowState.h"
#include "platform/XcbReply.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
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
    AtomCount
};
constexpr std::array<const char*, AtomCount> kAtomNames = {
    "_NET_CLIENT_LIST_STACKING", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",      "_NET_WM_STATE_ABOVE",      "_NET_WM_NAME"};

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

// Spelled as xdo's key sequences take it ("0x4eba").
std::string keysymName(uint32_t cp) {
    const uint32_t keysym = keysymOf(cp);
    char name[16];
    std::snprintf(name, sizeof name, "0x%x", keysym);
    return name;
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

    // Characters the keyboard lacks are typed on spare keycodes (ones with no symbols), each
    // bound to its character until a spare is needed for another: a target that reads its keys
    // late still finds the right character there. xdo's own way binds one keycode anew for each
    // key, and a toolkit that lags behind then reads the next character or none.
    std::vector<KeyCode> spares;
    bool sparesFound = false;
    std::vector<std::pair<KeyCode, KeySym>> bound; // the most recently used last

    ~Impl() {
        if (display) {
            for (const auto& [code, sym] : bound)
                bind(code, NoSymbol);
            XSync(display, False);
        }
        if (xdo) xdo_free(xdo);
        if (display) XCloseDisplay(display);
    }

    void bind(KeyCode code, KeySym sym) {
        KeySym syms[2] = {sym, sym}; // the same without and with Shift
        XChangeKeyboardMapping(display, code, 2, syms, 1);
    }

    void findSpares() {
        sparesFound = true;
        int low = 0, high = 0, perCode = 0;
        XDisplayKeycodes(display, &low, &high);
        KeySym* map =
            XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perCode);
        if (!map) return;
        for (int code = low; code <= high; ++code) {
            const KeySym* syms = map + (code - low) * perCode;
            if (std::all_of(syms, syms + perCode, [](KeySym s) { return s == NoSymbol; }))
                spares.push_back(static_cast<KeyCode>(code));
        }
        XFree(map);
        // xdo binds the last spare for itself when it must: leave it to it.
        if (!spares.empty()) spares.pop_back();
    }

    // The spare keycode that carries `sym`, bound now if no spare carries it yet; 0: none left.
    KeyCode spareFor(KeySym sym) {
        auto it = std::find_if(bound.begin(), bound.end(),
                               [sym](const auto& b) { return b.second == sym; });
        if (it != bound.end()) {
            std::rotate(it, it + 1, bound.end());
            return bound.back().first;
        }
        if (!sparesFound) findSpares();
        KeyCode code = 0;
        if (bound.size() < spares.size()) {
            code = spares[bound.size()];
        } else if (!bound.empty()) {
            code = bound.front().first;
            bound.erase(bound.begin());
        } else {
            return 0;
        }
        bind(code, sym);
        XSync(display, False);
        bound.emplace_back(code, sym);
        return code;
    }

    // One character: on its own key when the keyboard has it (xdo adds Shift and the like), on
    // a spare otherwise.
    // Pressed and let go at once: the pace between keys is the caller's.
    void typeCharacter(uint32_t cp) {
        const KeySym sym = keysymOf(cp);
        const bool onSpare = std::any_of(bound.begin(), bound.end(),
                                         [sym](const auto& b) { return b.second == sym; });
        const KeyCode code = !onSpare && XKeysymToKeycode(display, sym) ? 0 : spareFor(sym);
        if (code == 0) {
            xdo_send_keysequence_window(xdo, CURRENTWINDOW, keysymName(cp).c_str(), 0);
            return;
        }
        charcodemap_t key{};
        key.code = code;
        key.symbol = sym;
        xdo_send_keysequence_window_list_do(xdo, CURRENTWINDOW, &key, 1, True, nullptr, 0);
        xdo_send_keysequence_window_list_do(xdo, CURRENTWINDOW, &key, 1, False, nullptr, 0);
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
    impl->xdo = xdo_new_with_opened_display(impl->display, displayName, 0);
    if (!impl->xdo) return nullptr;
    impl->xdo->quiet = 1;
    impl->internAtoms();
    return std::unique_ptr<X11WindowBeneath>(new X11WindowBeneath(std::move(impl)));
}

std::optional<WindowId> X11WindowBeneath::find(bool skipAbove) {
    return platform::pickBeneath(
        m_impl->topFirst(m_impl->ewmh()), [this](WindowId w) { return m_impl->facts(w); },
        skipAbove);
}

platform::WindowFacts X11WindowBeneath::facts(WindowId window) { return m_impl->facts(window); }

void X11WindowBeneath::activate(WindowId window) {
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
    m_impl->releaseModifiers();
    const auto us = static_cast<useconds_t>(std::max(msPerKey, 0)) * 1000;
    // Key by key as keysyms rather than xdo's text typing, which reads the text through the C
    // locale and drops every Chinese character when that is not UTF-8.
    bool first = true;
    for (uint32_t cp : codePoints(utf8)) {
        if (!first) usleep(us);
        first = false;
        m_impl->typeCharacter(cp);
    }
}

void X11WindowBeneath::sendKeys(WindowId window, std::string_view sequence) {
    if (!m_impl->focusWithin(window)) return;
    m_impl->releaseModifiers();
    xdo_send_keysequence_window(m_impl->xdo, CURRENTWINDOW, std::string(sequence).c_str(),
                                kKeySequenceUs);
}

bool X11WindowBeneath::isTerminal(WindowId window) {
    xcb_connection_t* c = m_impl->c;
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
    // every window a program makes carries its connection's resource base.
    const uint32_t mask = xcb_get_setup(c)->resource_id_mask;
    return (owner->owner & ~mask) == (window & ~mask);
}

} // namespace tessaro::x11
