#include "platform/X11WindowState.h"

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace tessaro::x11 {
namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply) return XCB_ATOM_NONE;
    xcb_atom_t a = reply->atom;
    std::free(reply);
    return a;
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window) {
    auto reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!reply) return XCB_WINDOW_NONE;
    xcb_window_t root = reply->root;
    std::free(reply);
    return root;
}

} // namespace

void setWindowState(void* connection, uint32_t window, const char* stateAtom, bool on) {
    auto* c = static_cast<xcb_connection_t*>(connection);
    if (!c || !window) return;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = atom(c, "_NET_WM_STATE");
    ev.data.data32[0] = on ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
    ev.data.data32[1] = atom(c, stateAtom);
    ev.data.data32[3] = 1; // a normal application
    xcb_send_event(c, 0, rootOf(c, window),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    // Before the window is mapped the state goes into the property itself.
    xcb_atom_t state = atom(c, "_NET_WM_STATE");
    xcb_atom_t value = atom(c, stateAtom);
    if (on) {
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1, &value);
    }
    xcb_flush(c);
}

bool hasWindowState(void* connection, uint32_t window, const char* stateAtom) {
    auto* c = static_cast<xcb_connection_t*>(connection);
    if (!c || !window) return false;
    xcb_atom_t wanted = atom(c, stateAtom);
    auto reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr);
    if (!reply) return false;
    auto* atoms = static_cast<xcb_atom_t*>(xcb_get_property_value(reply));
    const int n = xcb_get_property_value_length(reply) / 4;
    bool found = false;
    for (int i = 0; i < n; ++i) found = found || atoms[i] == wanted;
    std::free(reply);
    return found;
}

} // namespace tessaro::x11
