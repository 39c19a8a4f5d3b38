#pragma once
// One step of dragging the calculator: where the window goes, how far the unit window follows,
// and, in compact mode, the snapping to the screen edges. Plain C++, so the rules are tested
// without a display.
namespace tessaro::docking {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(Point, Point) = default;
};

// Docked at the top or bottom edge (vertical) or the left or right edge (horizontal): pointer
// motion along that axis no longer moves the window.
struct Docked {
    bool vertical = false;
    bool horizontal = false;
    friend bool operator==(Docked, Docked) = default;
};

struct DragInput {
    Point window;  // the window's top-left on the screen
    Point motion;  // the pointer inside the pressed control, less where it was pressed there
    Point pointer; // the pointer on the screen
    Point screen;  // width and height of the whole screen
    bool compact = false;
    Docked docked;
};

struct DragResult {
    Point window;
    Point follower; // the unit window's move: the edges do not pull it
    Docked docked;
};

// The compact outline reaches from (20, 25) to (408, 137) of the window.
inline DragResult dragStep(const DragInput& in) {
    DragResult r{in.window, {}, in.docked};
    if (!in.docked.vertical) {
        r.window.y += in.motion.y;
        r.follower.y = in.motion.y;
    }
    if (!in.docked.horizontal) {
        r.window.x += in.motion.x;
        r.follower.x = in.motion.x;
    }
    if (!in.compact) return r;
    const int W = in.screen.x, H = in.screen.y;
    int& T = r.window.y;
    int& L = r.window.x;
    bool& vertical = r.docked.vertical;
    bool& horizontal = r.docked.horizontal;
    // Pulled more than 25 pixels from where it was pressed, the window comes loose; the rules
    // run in this order, each seeing what the one before left.
    if (T <= -10 && !vertical) {
        T = -25;
        vertical = true;
    } else if (vertical && in.motion.y > 25 && in.pointer.y < H - 92) {
        T = 30;
        vertical = false;
    }
    if (T >= H - 135 && !vertical) {
        T = H - 116;
        vertical = true;
    } else if (vertical && -in.motion.y > 25 && in.pointer.y > 92) {
        T = H - 140;
        vertical = false;
    }
    if (L <= 0 && !horizontal) {
        L = -20;
        horizontal = true;
    } else if (horizontal && in.motion.x > 25 && in.pointer.x < W - 388) {
        L = 30;
        horizontal = false;
    }
    if (L >= W - 430 && !horizontal) {
        L = W - 408;
        horizontal = true;
    } else if (horizontal && -in.motion.x > 25 && in.pointer.x > 388) {
        L = W - 440;
        horizontal = false;
    }
    return r;
}

} // namespace tessaro::docking
