#pragma once
// Reads an X11 selection (PRIMARY or CLIPBOARD) as UTF-8 text without ever waiting on its
// owner: the caller pumps the connection when its socket is readable and now and then while
// a read is under way. Large transfers (INCR) included; a read that makes no progress for
// `stallMs` ends, and so does one that passes `limit` bytes. Own connection, no Qt.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace tessaro::x11 {

class X11SelectionReader {
public:
    enum class Outcome {
        Text,     // the whole selection, `text`
        Nothing,  // no owner, or no text in it
        TooLarge, // longer than the limit: nothing of it is kept
        Stalled,  // the owner stopped answering
    };
    struct Result {
        Outcome outcome = Outcome::Nothing;
        std::string text;
    };

    // Null when the display cannot be opened (`displayName` null: $DISPLAY).
    static std::unique_ptr<X11SelectionReader> open(const char* displayName = nullptr);
    ~X11SelectionReader();

    // The connection's socket: call pump() when it is readable.
    int fd() const;
    // Starts reading; `done` is called once, from pump(). A read still under way is dropped
    // (its `done` is not called).
    void read(bool highlight, std::size_t limit, int stallMs, std::function<void(Result)> done);
    // Handles what the server sent and the deadline; call it when fd() is readable and every
    // so often while busy().
    void pump();
    bool busy() const;

    struct Impl;

private:
    explicit X11SelectionReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace tessaro::x11
