// The X11 side of the platform seams on a real server with a window manager (run by
// xvfb_run.sh under openbox): the walk, typing, the hotkey grab, window states and the tray
// check. Waits have a deadline so a broken server fails the test instead of hanging it.
#include "platform/X11GlobalHotkey.h"
#include "platform/X11WindowBeneath.h"
#include "platform/X11WindowState.h"

// Before Xlib, whose macros (None, Bool) break GoogleTest's names.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace tessaro::x11 {
namespace {

using platform::HotkeyGrab;
using platform::HotkeyModifier;
using platform::WindowId;

// The deadline is for a broken server or window manager; a slow one must still make it.
bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// One client of the display with the helpers the tests need.
struct Client {
    Client() {
        c = xcb_connect(nullptr, nullptr);
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    }
    ~Client() { xcb_disconnect(c); }

    xcb_atom_t atom(const char* name) {
        auto* r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(r);
        return a;
    }

    WindowId window(const std::string& title, bool overrideRedirect = false) {
        const WindowId w = xcb_generate_id(c);
        const uint32_t values[] = {overrideRedirect ? 1u : 0u,
                                   XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, 0, 0, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        const auto length = static_cast<uint32_t>(title.size());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            length, title.data());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"),
                            8, length, title.data());
        const char wmClass[] = "platform-test\0PlatformTest";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof wmClass, wmClass);
        xcb_flush(c);
        return w;
    }

    std::vector<uint32_t> property(WindowId w, const char* name) {
        auto* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
        std::vector<uint32_t> out;
        if (r && r->format == 32) {
            const auto* d = static_cast<const uint32_t*>(xcb_get_property_value(r));
            out.assign(d, d + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return out;
    }

    bool managed(WindowId w) {
        auto list = property(root, "_NET_CLIENT_LIST_STACKING");
        return std::find(list.begin(), list.end(), w) != list.end();
    }

    void mapAndWait(WindowId w) {
        xcb_map_window(c, w);
        xcb_flush(c);
        ASSERT_TRUE(eventually([&] { return managed(w); }));
    }

    WindowId focus() {
        auto* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const WindowId f = r ? r->focus : WindowId{0};
        std::free(r);
        return f;
    }

    // A round trip: every event the server made before it is in our queue after it.
    void sync() { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

    // Every event that has come, once the server has sent them all.
    std::vector<xcb_generic_event_t*> events() {
        sync();
        std::vector<xcb_generic_event_t*> out;
        while (auto* e = xcb_poll_for_event(c))
            out.push_back(e);
        return out;
    }

    // The keysyms (first column) and modifiers of the key presses that have reached `w`,
    // modifier keys left out.
    std::vector<std::pair<uint32_t, uint16_t>> keyPresses(WindowId w) {
        std::vector<std::pair<uint32_t, uint16_t>> keys;
        for (xcb_generic_event_t* e : events()) {
            if ((e->response_type & 0x7f) == XCB_KEY_PRESS) {
                auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
                const uint32_t sym = keysymOf(k->detail);
                if (k->event == w && !(sym >= XK_Shift_L && sym <= XK_Hyper_R))
                    keys.push_back({sym, k->state});
            }
            std::free(e);
        }
        return keys;
    }

    uint32_t keysymOf(uint8_t keycode) {
        auto* r =
            xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, keycode, 1), nullptr);
        const uint32_t sym = r && xcb_get_keyboard_mapping_keysyms_length(r)
                                 ? xcb_get_keyboard_mapping_keysyms(r)[0]
                                 : 0;
        std::free(r);
        return sym;
    }

    xcb_connection_t* c;
    xcb_window_t root;
};

// Presses keys as a user would, through XTest.
struct Keyboard {
    Keyboard() : display(XOpenDisplay(nullptr)) {}
    ~Keyboard() { XCloseDisplay(display); }
    void key(KeySym sym, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down, CurrentTime);
        XSync(display, False);
    }
    void tap(KeySym sym) {
        key(sym, true);
        key(sym, false);
    }
    Display* display;
};

pid_t spawn(std::vector<const char*> argv) {
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv.data()), environ);
    return pid;
}

TEST(X11WindowBeneath, WalksPastOurWindowsAndThoseKeptAboveToTheWindowBeneath) {
    auto beneath = X11WindowBeneath::open();
    ASSERT_TRUE(beneath);
    Client client;
    X11WindowStates states(client.c);

    const pid_t term = spawn({"xterm", "-T", "beneath", "-e", "sleep", "60"});
    ASSERT_GT(term, 0);
    WindowId xterm = 0;
    ASSERT_TRUE(eventually([&] {
        for (WindowId w : client.property(client.root, "_NET_CLIENT_LIST_STACKING"))
            if (beneath->facts(w).title == "beneath") xterm = w;
        return xterm != 0;
    }));

    // Mapped in this order, each on top of its layer: the kept-above ones over the xterm.
    const WindowId pinned = client.window("pinned clock");
    const WindowId unitWindow = client.window("Tessaro");
    const WindowId calculator = client.window("Tessaro");
    for (WindowId w : {pinned, unitWindow, calculator}) {
        states.setAbove(w, true); // before mapping: through the property
        client.mapAndWait(w);
    }
    ASSERT_TRUE(eventually([&] {
        auto list = client.property(client.root, "_NET_CLIENT_LIST_STACKING");
        return list.size() >= 4 && std::vector<uint32_t>(list.end() - 4, list.end()) ==
                                       std::vector<uint32_t>{xterm, pinned, unitWindow, calculator};
    }));

    EXPECT_EQ(beneath->find(false), pinned);
    EXPECT_EQ(beneath->find(true), xterm);
    EXPECT_TRUE(beneath->isTerminal(xterm));
    EXPECT_FALSE(beneath->isTerminal(pinned));

    // Out of sight (iconified) is out of the walk.
    xcb_unmap_window(client.c, xterm);
    xcb_flush(client.c);
    ASSERT_TRUE(eventually([&] { return !beneath->facts(xterm).viewable; }));
    EXPECT_EQ(beneath->find(true), std::nullopt);

    kill(term, SIGTERM);
    waitpid(term, nullptr, 0);
}

// Run on a display without a window manager (XVFB_NO_WM=1): the walk goes by the root's children.
TEST(X11WindowBeneathWithoutWindowManager, WalksTheRootsChildrenAndRaisesTheTarget) {
    auto beneath = X11WindowBeneath::open();
    ASSERT_TRUE(beneath);
    Client client;
    ASSERT_TRUE(client.property(client.root, "_NET_SUPPORTING_WM_CHECK").empty());
    const WindowId target = client.window("editor");
    client.window("never mapped");
    const WindowId ours = client.window("Tessaro");
    const WindowId tooltip = client.window("tooltip", true);
    const WindowId top = client.window("Tessaro");
    for (WindowId w : {target, ours, tooltip, top})
        xcb_map_window(client.c, w);
    client.sync();

    // Top down: the top one, a menu-like window, ours and one never mapped are passed over.
    EXPECT_EQ(beneath->find(false), target);
    beneath->activate(target);
    EXPECT_EQ(client.focus(), target);
    // Without a window manager to raise it, the activation does.
    auto tree = xcb_query_tree_reply(client.c, xcb_query_tree(client.c, client.root), nullptr);
    ASSERT_NE(tree, nullptr);
    const xcb_window_t* children = xcb_query_tree_children(tree);
    EXPECT_EQ(children[xcb_query_tree_children_length(tree) - 1], target);
    std::free(tree);
    EXPECT_EQ(beneath->find(false), std::nullopt); // the editor is the top one now
}

TEST(X11WindowBeneath, TypesIntoTheFocusedTargetOnly) {
    auto beneath = X11WindowBeneath::open();
    ASSERT_TRUE(beneath);
    Client client;
    Keyboard keyboard;
    const WindowId target = client.window("typing target");
    const WindowId other = client.window("other");
    client.mapAndWait(other);
    client.mapAndWait(target);

    // The window manager acts on the activation later; typing waits until it has, so that a
    // focus change it still had queued cannot come in between.
    auto activated = [&](WindowId w) {
        beneath->activate(w);
        return eventually([&] {
            auto active = client.property(client.root, "_NET_ACTIVE_WINDOW");
            return client.focus() == w && active.size() == 1 && active[0] == w;
        });
    };
    ASSERT_TRUE(activated(target));
    // A Ctrl still held from the key that asked for the output must not turn "1" into Ctrl+1.
    keyboard.key(XK_Control_L, true);
    beneath->typeText(target, "1A", 12);
    beneath->sendKeys(target, "Return");
    keyboard.key(XK_Control_L, false);
    auto keys = client.keyPresses(target);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].first, uint32_t{XK_1});
    EXPECT_EQ(keys[0].second & XCB_MOD_MASK_CONTROL, 0);
    EXPECT_EQ(keys[1].first, uint32_t{XK_a}); // the A key, with Shift
    EXPECT_NE(keys[1].second & XCB_MOD_MASK_SHIFT, 0);
    EXPECT_EQ(keys[2].first, uint32_t{XK_Return});

    // With the focus elsewhere (the user clicked the calculator), nothing is typed at all.
    EXPECT_TRUE(beneath->hasFocus(target));
    ASSERT_TRUE(activated(other));
    EXPECT_FALSE(beneath->hasFocus(target));
    beneath->typeText(target, "9", 12);
    beneath->sendKeys(target, "space");
    ASSERT_TRUE(activated(target));
    beneath->typeText(target, "7", 12);
    // Both windows are ours: one read of the queue sees what reached either.
    std::vector<std::pair<WindowId, uint32_t>> reached;
    for (xcb_generic_event_t* e : client.events()) {
        if ((e->response_type & 0x7f) == XCB_KEY_PRESS) {
            auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
            reached.push_back({k->event, client.keysymOf(k->detail)});
        }
        std::free(e);
    }
    EXPECT_EQ(reached, (std::vector<std::pair<WindowId, uint32_t>>{{target, XK_7}}));
}

// A character the keyboard lacks is typed on a key bound to it; the binding outlasts the next
// character, so a target that reads its keys late still reads the right ones.
TEST(X11WindowBeneath, TypesCharactersTheKeyboardLacksOnKeysThatKeepThem) {
    auto beneath = X11WindowBeneath::open();
    ASSERT_TRUE(beneath);
    Client client;
    const WindowId target = client.window("late reader");
    client.mapAndWait(target);
    beneath->activate(target);
    ASSERT_TRUE(eventually([&] { return client.focus() == target; }));
    beneath->typeText(target, "人民", 12);
    beneath->typeText(target, "人", 12);
    // Read only now, after all of them were typed.
    std::vector<uint32_t> syms;
    for (const auto& [sym, state] : client.keyPresses(target))
        syms.push_back(sym);
    EXPECT_EQ(syms, (std::vector<uint32_t>{0x1004eba, 0x1006c11, 0x1004eba}));
}

// Toolkits own the highlighted text through a hidden window of their own, and some programs
// (alacritty) through a second connection; another program's highlight is not the window's.
TEST(X11WindowBeneath, TellsWhoseProgramHoldsTheHighlightedText) {
    auto beneath = X11WindowBeneath::open();
    ASSERT_TRUE(beneath);
    Client editor;
    Client secondConnection;
    const WindowId window = editor.window("editor");
    const WindowId hidden = editor.window("selection owner");
    EXPECT_FALSE(beneath->holdsHighlight(window));
    xcb_set_selection_owner(editor.c, hidden, XCB_ATOM_PRIMARY, XCB_CURRENT_TIME);
    editor.sync();
    EXPECT_TRUE(beneath->holdsHighlight(window));
    xcb_set_selection_owner(secondConnection.c, secondConnection.window("clipboard window"),
                            XCB_ATOM_PRIMARY, XCB_CURRENT_TIME);
    secondConnection.sync();
    EXPECT_TRUE(beneath->holdsHighlight(window));
    // xclip, in the foreground, owns it until ended.
    const pid_t xclip = spawn({"xclip", "-quiet", "-selection", "primary", "-i", "/dev/null"});
    ASSERT_GT(xclip, 0);
    EXPECT_TRUE(eventually([&] { return !beneath->holdsHighlight(window); }));
    kill(xclip, SIGTERM);
    waitpid(xclip, nullptr, 0);
}

TEST(X11GlobalHotkey, GrabsEveryLockCombinationAndTellsATakenKey) {
    Client ours;
    Client another;
    Keyboard keyboard;
    X11GlobalHotkey hotkey(ours.c);
    const auto f5 = static_cast<uint8_t>(XKeysymToKeycode(keyboard.display, XK_F5));
    auto grabbedByAnother = [&](uint16_t mods) {
        auto* error = xcb_request_check(
            another.c, xcb_grab_key_checked(another.c, 0, another.root, mods, f5,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        const bool ok = error == nullptr;
        std::free(error);
        return ok;
    };

    ASSERT_TRUE(grabbedByAnother(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_2));
    EXPECT_EQ(hotkey.grab(HotkeyModifier::Ctrl, 116), HotkeyGrab::TakenByAnotherProgram);
    // Nothing of ours stays behind: the other program can take the plain combination too.
    ours.sync();
    EXPECT_TRUE(grabbedByAnother(XCB_MOD_MASK_CONTROL));
    xcb_ungrab_key(another.c, f5, another.root, XCB_MOD_MASK_ANY);
    xcb_flush(another.c);

    ASSERT_EQ(hotkey.grab(HotkeyModifier::Ctrl, 116), HotkeyGrab::Grabbed);
    for (int locks :
         {0, int{XCB_MOD_MASK_LOCK}, int{XCB_MOD_MASK_2}, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2})
        EXPECT_FALSE(grabbedByAnother(static_cast<uint16_t>(XCB_MOD_MASK_CONTROL | locks)))
            << locks;
    EXPECT_TRUE(grabbedByAnother(XCB_MOD_MASK_1)); // Alt+F5 is not ours
    xcb_ungrab_key(another.c, f5, another.root, XCB_MOD_MASK_ANY);
    xcb_flush(another.c);

    // Presses and releases reach us; only the presses of Ctrl+F5 are the hotkey, with Num Lock
    // off or on.
    auto hotkeyPresses = [&] {
        int seen = 0;
        for (xcb_generic_event_t* e : ours.events()) {
            seen += hotkey.isHotkeyPress(e);
            std::free(e);
        }
        return seen;
    };
    auto press = [&](KeySym modifier) {
        if (modifier) keyboard.key(modifier, true);
        keyboard.tap(XK_F5);
        if (modifier) keyboard.key(modifier, false);
    };
    press(XK_Control_L);
    EXPECT_EQ(hotkeyPresses(), 1);
    keyboard.tap(XK_Num_Lock);
    press(XK_Control_L);
    press(XK_Control_L);
    EXPECT_EQ(hotkeyPresses(), 2);
    keyboard.tap(XK_Num_Lock);
    press(0);
    press(XK_Alt_L);
    EXPECT_EQ(hotkeyPresses(), 0);

    hotkey.release();
    ours.sync();
    EXPECT_TRUE(grabbedByAnother(XCB_MOD_MASK_CONTROL));
    EXPECT_EQ(hotkey.grab(HotkeyModifier::Alt, 7), HotkeyGrab::UnknownKey);
}

// With two layouts a key is grabbed in both: Ctrl+Y may hold only the key that gives Y in the
// group in use, or it takes the other layout's Ctrl+Z. A new group moves the grab; grabbing
// again with nothing changed keeps it.
TEST(X11GlobalHotkey, HoldsOnlyTheKeyOfTheGroupInUse) {
    ASSERT_EQ(std::system("setxkbmap -layout us,de"), 0);
    Client ours;
    Client another;
    Keyboard keyboard;
    X11GlobalHotkey hotkey(ours.c);
    // By their places (evdev key codes): Y of a US keyboard gives Z in German, and the other
    // way round.
    const uint8_t keyY = 29, keyZ = 52;
    auto othersCanTake = [&](uint8_t key) {
        auto* error = xcb_request_check(
            another.c, xcb_grab_key_checked(another.c, 0, another.root, XCB_MOD_MASK_CONTROL, key,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        const bool ok = error == nullptr;
        std::free(error);
        xcb_ungrab_key(another.c, key, another.root, XCB_MOD_MASK_ANY);
        xcb_flush(another.c);
        return ok;
    };
    struct Case {
        int group;
        uint8_t ours, theirs;
    } cases[] = {{0, keyY, keyZ}, {1, keyZ, keyY}, {1, keyZ, keyY}, {0, keyY, keyZ}};
    for (const Case& c : cases) {
        XkbLockGroup(keyboard.display, XkbUseCoreKbd, static_cast<unsigned>(c.group));
        XSync(keyboard.display, False);
        ASSERT_EQ(hotkey.grab(HotkeyModifier::Ctrl, 0x59), HotkeyGrab::Grabbed) << c.group;
        ours.sync();
        EXPECT_FALSE(othersCanTake(c.ours)) << "group " << c.group;
        EXPECT_TRUE(othersCanTake(c.theirs)) << "group " << c.group;
    }
    hotkey.release();
    XkbLockGroup(keyboard.display, XkbUseCoreKbd, 0);
    XSync(keyboard.display, False);
    ASSERT_EQ(std::system("setxkbmap -layout us"), 0);
}

TEST(X11WindowStates, KeepsOneStateEntryAndFindsTheTray) {
    Client client;
    X11WindowStates states(client.c);
    const xcb_atom_t above = client.atom("_NET_WM_STATE_ABOVE");
    const xcb_atom_t skip = client.atom("_NET_WM_STATE_SKIP_TASKBAR");
    auto count = [&](WindowId w, xcb_atom_t a) {
        auto list = client.property(w, "_NET_WM_STATE");
        return std::count(list.begin(), list.end(), a);
    };

    const WindowId w = client.window("states");
    states.setAbove(w, true);
    states.setAbove(w, true);
    states.setSkipTaskbar(w, true);
    EXPECT_EQ(count(w, above), 1);
    EXPECT_EQ(count(w, skip), 1);
    states.setAbove(w, false);
    EXPECT_EQ(count(w, above), 0);
    states.setAbove(w, true);

    client.mapAndWait(w);
    for (int i = 0; i < 3; ++i)
        states.setAbove(w, true);
    // The window manager answers the messages; our own writes would have added entries.
    EXPECT_TRUE(eventually([&] { return count(w, above) == 1; }));
    EXPECT_EQ(count(w, above), 1);
    states.setAbove(w, false);
    EXPECT_TRUE(eventually([&] { return count(w, above) == 0; }));

    // openbox has no notification area; a client that owns the selection is one.
    X11NotificationArea tray(client.c, 0);
    EXPECT_FALSE(tray.available());
    Client host;
    const WindowId owner = host.window("tray host");
    xcb_set_selection_owner(host.c, owner, host.atom("_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
    xcb_flush(host.c);
    EXPECT_TRUE(eventually([&] { return tray.available(); }));
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

} // namespace
} // namespace tessaro::x11

int main(int argc, char** argv) {
    // As Qt does in the program: an Xlib error (a window gone meanwhile) must not end it.
    XSetErrorHandler(tessaro::x11::ignoreErrors);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
