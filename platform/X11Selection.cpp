/*
 * Reads one selection at a time through a state machine that never blocks on the owner. read()
 * queues a conversion request and returns; pump() then feeds replies and events to Impl's
 * handlers, which move the stage on until finish() sets it back to Idle and runs the callback. A
 * plain value goes from Converting through ReadingWhole to the end, while an incremental one
 * alternates between WaitingChunk and ReadingChunk until an empty piece comes. Requests made by
 * the handlers are only queued, so read() and pump() end with a flush.
 */
#include "platform/X11Selection.h"

#include "platform/XcbReply.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <array>
#include <chrono>
#include <cstring>

namespace tessaro::x11 {
namespace {

// The order matches kAtomNames, and the Slot entries stay consecutive because property() adds the
// slot number to Slot0; kSlots is their count.
enum AtomIndex { Clipboard, Utf8String, Incr, Slot0, Slot1, Slot2, Slot3, AtomCount };
constexpr std::array<const char*, AtomCount> kAtomNames = {
    "CLIPBOARD",          "UTF8_STRING",       "INCR", "TESSARO_SELECTION0", "TESSARO_SELECTION1",
    "TESSARO_SELECTION2", "TESSARO_SELECTION3"};
constexpr int kSlots = 4;

// Taken from the steady clock, so setting the system time neither triggers nor delays a stall.
long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Latin-1 (the STRING target) as UTF-8.
std::string latin1ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            // For example 0xe9 becomes 0xc3 0xa9: the top two bits go into the lead byte, the low
            // six into the second.
            out += static_cast<char>(0xc0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3f));
        }
    }
    return out;
}

} // namespace

struct X11SelectionReader::Impl {
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    std::array<xcb_atom_t, AtomCount> atoms{};

    enum class Stage { Idle, Converting, ReadingWhole, WaitingChunk, ReadingChunk };
    Stage stage = Stage::Idle;
    // Each read answers on a property of its own: a late answer to a dropped read is not
    // taken for the next one.
    int slot = 0;
    xcb_atom_t selection = 0;
    xcb_atom_t target = 0;
    // Counted in bytes as the owner sends them; Latin-1 text can grow to twice that when finish()
    // converts it.
    std::size_t limit = 0;
    int stallMs = 0;
    long long lastProgress = 0;
    unsigned pending = 0; // the sequence number of the GetProperty under way
    // An incremental transfer refused half-way: its owner sends the rest, piece by piece, and
    // would wait for each to be taken (answering nobody else meanwhile). Each is thrown away.
    xcb_atom_t draining = XCB_NONE;
    std::string text;
    std::function<void(Result)> done;

    ~Impl() {
        // xcb_connect gives an object even when it fails, so the early returns in open() are
        // cleaned up here too.
        if (c) xcb_disconnect(c);
    }

    xcb_atom_t property() const { return atoms[Slot0 + slot]; }

    void finish(Outcome outcome) {
        // A reply nobody will collect would otherwise stay in XCB's queue once it arrived.
        if (stage == Stage::ReadingWhole || stage == Stage::ReadingChunk)
            xcb_discard_reply(c, pending);
        xcb_delete_property(c, window, property());
        stage = Stage::Idle;
        Result r{outcome, outcome == Outcome::Text ? std::move(text) : std::string()};
        if (r.outcome == Outcome::Text && target == XCB_ATOM_STRING) r.text = latin1ToUtf8(r.text);
        text = {};
        // The callback may call read() again, so by now the stage is Idle and `done` is emptied;
        // clearing it after the call would wipe the new read's callback.
        auto callback = std::move(done);
        done = nullptr;
        if (callback) callback(std::move(r));
    }

    void convert(xcb_atom_t what) {
        target = what;
        xcb_convert_selection(c, window, selection, target, property(), XCB_CURRENT_TIME);
        stage = Stage::Converting;
    }

    // Asks for the property's value, up to one byte past the limit, and deletes it when read
    // whole: the owner of an incremental transfer then sends the next piece.
    void askValue(Stage next) {
        // The length is in 4-byte units and always reaches past the limit: with a limit of 8 it is
        // 3 words, 12 bytes. A 9-byte value then arrives whole and fails onValue's size check, and
        // a 13-byte one shows up as bytes_after.
        const auto words = static_cast<uint32_t>(limit / 4 + 1);
        pending = xcb_get_property(c, 1, window, property(), XCB_GET_PROPERTY_TYPE_ANY, 0, words)
                      .sequence;
        stage = next;
    }

    void onSelectionNotify(const xcb_selection_notify_event_t& e) {
        if (stage != Stage::Converting || e.requestor != window || e.selection != selection ||
            e.target != target)
            return;
        lastProgress = nowMs();
        // No property means a refusal or no owner. The first refusal leads to a second try as
        // STRING, the second ends the read.
        if (e.property == XCB_NONE) {
            // Old programs know only Latin-1 text.
            if (target == atoms[Utf8String]) {
                convert(XCB_ATOM_STRING);
                return;
            }
            finish(Outcome::Nothing);
            return;
        }
        askValue(Stage::ReadingWhole);
    }

    void onPropertyNotify(const xcb_property_notify_event_t& e) {
        // Tested before the stage, since the refused transfer goes on while the reader is idle or
        // busy with another read.
        if (e.window == window && e.atom == draining && e.state == XCB_PROPERTY_NEW_VALUE) {
            xcb_delete_property(c, window, draining);
            // The owner answers the read under way once this transfer is over.
            lastProgress = nowMs();
            return;
        }
        // Deleting the property raises this event too, with another state; only a new value
        // announces a piece.
        if (stage != Stage::WaitingChunk || e.window != window || e.atom != property() ||
            e.state != XCB_PROPERTY_NEW_VALUE)
            return;
        askValue(Stage::ReadingChunk);
    }

    void onValue(xcb_get_property_reply_t* r) {
        lastProgress = nowMs();
        if (!r) {
            finish(Outcome::Nothing);
            return;
        }
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(r));
        if (stage == Stage::ReadingWhole && r->type == atoms[Incr]) {
            // The value was deleted as it was read: that starts the transfer.
            stage = Stage::WaitingChunk;
            return;
        }
        if (r->bytes_after > 0 || text.size() + length > limit) {
            // Set before finish(), whose callback may start a read and move property() to the next
            // slot. A value refused in ReadingWhole has no further pieces to drain.
            if (stage == Stage::ReadingChunk) draining = property();
            finish(Outcome::TooLarge);
            return;
        }
        // An empty value passes whatever its format, as it may be the end of an incremental
        // transfer.
        if (r->format != 8 && length > 0) {
            finish(Outcome::Nothing);
            return;
        }
        text.append(static_cast<const char*>(xcb_get_property_value(r)), length);
        // Pieces of 5, 3 and 0 bytes wait again after the first two and finish with 8 bytes on the
        // third.
        if (stage == Stage::ReadingChunk && length > 0) {
            stage = Stage::WaitingChunk;
            return;
        }
        finish(text.empty() ? Outcome::Nothing : Outcome::Text);
    }
};

X11SelectionReader::X11SelectionReader(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
X11SelectionReader::~X11SelectionReader() = default;

std::unique_ptr<X11SelectionReader> X11SelectionReader::open(const char* displayName) {
    auto impl = std::make_unique<Impl>();
    int screenNumber = 0;
    impl->c = xcb_connect(displayName, &screenNumber);
    if (xcb_connection_has_error(impl->c)) return nullptr;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(impl->c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) return nullptr;
    impl->window = xcb_generate_id(impl->c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Never mapped: it only holds the properties and receives their change events.
    xcb_create_window(impl->c, XCB_COPY_FROM_PARENT, impl->window, it.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies;
    // All the requests go out before the first reply is awaited, which saves a round trip per
    // atom.
    for (size_t i = 0; i < AtomCount; ++i)
        cookies[i] = xcb_intern_atom(impl->c, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])),
                                     kAtomNames[i]);
    for (size_t i = 0; i < AtomCount; ++i) {
        auto r = reply(impl->c, cookies[i], xcb_intern_atom_reply);
        if (!r) return nullptr;
        impl->atoms[i] = r->atom;
    }
    return std::unique_ptr<X11SelectionReader>(new X11SelectionReader(std::move(impl)));
}

int X11SelectionReader::fd() const { return xcb_get_file_descriptor(m_impl->c); }

bool X11SelectionReader::busy() const { return m_impl->stage != Impl::Stage::Idle; }

void X11SelectionReader::read(bool highlight, std::size_t limit, int stallMs,
                              std::function<void(Result)> done) {
    Impl& d = *m_impl;
    if (busy()) {
        // Cleared first, so finish() tidies up the dropped read without calling back.
        d.done = nullptr;
        d.finish(Outcome::Nothing);
    }
    d.slot = (d.slot + 1) % kSlots;
    // This slot now belongs to the new read; still marked as draining, its pieces would be deleted
    // unread.
    if (d.draining == d.property()) d.draining = XCB_NONE;
    d.selection = highlight ? static_cast<xcb_atom_t>(XCB_ATOM_PRIMARY) : d.atoms[Clipboard];
    d.limit = limit;
    d.stallMs = stallMs;
    d.text.clear();
    d.done = std::move(done);
    d.lastProgress = nowMs();
    // Removes what a late answer to an earlier read may have left in this slot.
    xcb_delete_property(d.c, d.window, d.property());
    d.convert(d.atoms[Utf8String]);
    xcb_flush(d.c);
}

void X11SelectionReader::pump() {
    Impl& d = *m_impl;
    if (xcb_connection_has_error(d.c)) {
        if (busy()) d.finish(Outcome::Nothing);
        return;
    }
    for (;;) {
        // Replies first: an event queued behind one is handled with the reply's stage done.
        if (d.stage == Impl::Stage::ReadingWhole || d.stage == Impl::Stage::ReadingChunk) {
            void* r = nullptr;
            xcb_generic_error_t* error = nullptr;
            // True also when the request failed; the value is then null and onValue() ends the
            // read with Nothing.
            if (xcb_poll_for_reply(d.c, d.pending, &r, &error)) {
                std::free(error);
                Reply<xcb_get_property_reply_t> value(static_cast<xcb_get_property_reply_t*>(r));
                d.onValue(value.get());
                continue;
            }
        }
        Reply<xcb_generic_event_t> event(xcb_poll_for_event(d.c));
        if (!event) break;
        // The top bit marks events sent by another client, as a selection's owner does:
        // SelectionNotify, 31, arrives as 159.
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_NOTIFY:
            d.onSelectionNotify(*reinterpret_cast<xcb_selection_notify_event_t*>(event.get()));
            break;
        case XCB_PROPERTY_NOTIFY:
            d.onPropertyNotify(*reinterpret_cast<xcb_property_notify_event_t*>(event.get()));
            break;
        default: break;
        }
    }
    // Checked after the queue is empty, so data that had already arrived counts as progress even
    // when pump() is called late.
    if (busy() && nowMs() - d.lastProgress > d.stallMs) d.finish(Outcome::Stalled);
    xcb_flush(d.c);
}

} // namespace tessaro::x11
