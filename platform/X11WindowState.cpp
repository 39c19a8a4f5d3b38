/*
 * Changes EWMH window states, activates and focuses windows, and looks for a tray host, all over
 * an xcb connection that the caller owns and passes as void*. Activation and state changes go as
 * client messages to the root window, and nothing here waits to see whether they were honoured.
 * For a mapped window the message alone does the work; an unmapped one also gets its _NET_WM_STATE
 * property written. What is sent ends in a flush, since xcb otherwise keeps requests in its
 * buffer.
 */
#include "platform/X11WindowState.h"

#include "platform/XcbReply.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace tessaro::x11 {
namespace {

// Interns with only_if_exists 0, so the server creates a missing atom and XCB_ATOM_NONE is left to
// mean that the request failed.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto r = reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name),
                   xcb_intern_atom_reply);
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The first screen's root, taken from the setup data received at connect, so it costs no round
// trip.
xcb_window_t rootOf(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// An unviewable window, mapped under an unmapped parent, counts as mapped. A failed reply counts
// as unmapped.
bool isMapped(xcb_connection_t* c, uint32_t window) {
    auto attributes =
        reply(c, xcb_get_window_attributes(c, window), xcb_get_window_attributes_reply);
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

// Reads at most 64 atoms, as the length is given in 32-bit units. A missing property comes back
// with format 0 and so gives an empty list, as a failed request does.
std::vector<xcb_atom_t> currentStates(xcb_connection_t* c, uint32_t window, xcb_atom_t property) {
    auto r = reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 64),
                   xcb_get_property_reply);
    if (!r || r->format != 32) return {};
    const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    // The value length is in bytes: 12 bytes make 3 atoms. They are copied out before the reply
    // frees itself.
    return {data, data + xcb_get_property_value_length(r.get()) / 4};
}

} // namespace

void requestActivation(void* connection, uint32_t window) {
    auto* c = static_cast<xcb_connection_t*>(connection);
    if (!c || !window) return;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = atom(c, "_NET_ACTIVE_WINDOW");
    ev.data.data32[0] = 2; // source: a pager, which focus-stealing prevention lets through
    ev.data.data32[1] = XCB_CURRENT_TIME;
    // The event names the target window but is sent to the root, because that is where a window
    // manager selects substructure redirection.
    xcb_send_event(c, 0, rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

void setInputFocus(void* connection, uint32_t window) {
    auto* c = static_cast<xcb_connection_t*>(connection);
    if (!c || !window) return;
    // Focus falls back to the parent if the window stops being viewable. XCB_CURRENT_TIME stands
    // for the server's own clock, so the request is not dropped as older than the last focus
    // change.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(c);
}

void setWindowStates(void* connection, uint32_t window, const char* first, const char* second,
                     bool on) {
    auto* c = static_cast<xcb_connection_t*>(connection);
    if (!c || !window) return;
    // All names asked for at once: one round trip to the server.
    const char* names[] = {"_NET_WM_STATE", first, second};
    // Only slots with a name are filled. The loop that collects the replies skips the same slots,
    // so an unset cookie is never read.
    xcb_intern_atom_cookie_t cookies[3];
    for (int i = 0; i < 3; ++i)
        if (names[i])
            cookies[i] =
                xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[3] = {XCB_ATOM_NONE, XCB_ATOM_NONE, XCB_ATOM_NONE};
    for (int i = 0; i < 3; ++i) {
        if (!names[i]) continue;
        if (auto* reply = xcb_intern_atom_reply(c, cookies[i], nullptr)) {
            atoms[i] = reply->atom;
            std::free(reply);
        }
    }
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = atoms[0];
    ev.data.data32[0] = on ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
    ev.data.data32[1] = atoms[1];
    // With a single state this slot stays XCB_ATOM_NONE, which is 0 and means that there is no
    // second property to change.
    ev.data.data32[2] = atoms[2];
    ev.data.data32[3] = 1; // a normal application
    xcb_send_event(c, 0, rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    // A window that is not mapped yet carries its states in the property itself: the window
    // manager reads it when the window appears. Once mapped, the property is the window
    // manager's to keep.
    if (!isMapped(c, window)) {
        std::vector<xcb_atom_t> states = currentStates(c, window, atoms[0]);
        for (int i = 1; i < 3; ++i) {
            if (atoms[i] == XCB_ATOM_NONE) continue;
            // Removing before adding keeps a state from being listed twice: {A, B} with A set
            // becomes {B, A}, with A cleared {B}.
            states.erase(std::remove(states.begin(), states.end(), atoms[i]), states.end());
            if (on) states.push_back(atoms[i]);
        }
        // The list is replaced whole, which is why the present states were read first: without
        // them, setting one state would lose the others.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atoms[0], XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(states.size()), states.data());
    }
    xcb_flush(c);
}

X11WindowStates::X11WindowStates(void* xcbConnection) : m_connection(xcbConnection) {}

void X11WindowStates::setAbove(platform::WindowId window, bool on) {
    setWindowState(m_connection, window, "_NET_WM_STATE_ABOVE", on);
}

void X11WindowStates::setSkipTaskbar(platform::WindowId window, bool on) {
    setWindowState(m_connection, window, "_NET_WM_STATE_SKIP_TASKBAR", on);
}

// Sends the three atom requests before waiting for the first reply, so the waits overlap. Unlike
// setWindowStates it neither checks the mapping nor sends a message, so it is only for a window
// that has not been shown.
void X11WindowStates::setBeforeFirstShow(platform::WindowId window, bool above, bool skipTaskbar) {
    auto* c = static_cast<xcb_connection_t*>(m_connection);
    if (!c || !window) return;
    const char* names[] = {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR"};
    xcb_intern_atom_cookie_t cookies[3];
    for (int i = 0; i < 3; ++i)
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[3] = {XCB_ATOM_NONE, XCB_ATOM_NONE, XCB_ATOM_NONE};
    for (int i = 0; i < 3; ++i) {
        if (auto* reply = xcb_intern_atom_reply(c, cookies[i], nullptr)) {
            atoms[i] = reply->atom;
            std::free(reply);
        }
    }
    // Not mapped yet and never shown: the property holds nothing of ours to merge with, and the
    // window manager reads it when the window appears.
    std::vector<xcb_atom_t> states;
    if (above) states.push_back(atoms[1]);
    if (skipTaskbar) states.push_back(atoms[2]);
    if (states.empty() || atoms[0] == XCB_ATOM_NONE) return;
    // Appending creates the property if it is missing and keeps entries that are already in it.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, atoms[0], XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(c);
}

X11NotificationArea::X11NotificationArea(void* xcbConnection, int screen)
    : m_connection(xcbConnection), m_screen(screen) {}

// Asks the server afresh at each call, so a tray host that starts or quits later is noticed.
// Screen 0 gives the name _NET_SYSTEM_TRAY_S0.
bool X11NotificationArea::available() const {
    auto* c = static_cast<xcb_connection_t*>(m_connection);
    if (!c) return false;
    // A tray host owns the selection of its screen as long as it runs.
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(m_screen);
    const xcb_atom_t selection = atom(c, name.c_str());
    if (selection == XCB_ATOM_NONE) return false;
    auto owner = reply(c, xcb_get_selection_owner(c, selection), xcb_get_selection_owner_reply);
    return owner && owner->owner != XCB_NONE;
}

} // namespace tessaro::x11
