#pragma once
// For the X11 sources only: xcb replies that free themselves. A reply is always read with an
// error pointer, so an error never waits in the event queue, where the handler of an Xlib
// connection (by default: end the program) would meet it.
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace tessaro::x11 {

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// Null when the request failed.
template <typename T, typename Cookie>
Reply<T> reply(xcb_connection_t* c, Cookie cookie,
               T* (*read)(xcb_connection_t*, Cookie, xcb_generic_error_t**)) {
    xcb_generic_error_t* error = nullptr;
    Reply<T> r(read(c, cookie, &error));
    std::free(error);
    return r;
}

} // namespace tessaro::x11
