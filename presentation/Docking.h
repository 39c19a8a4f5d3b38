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

// One edge: the window snaps to it once `reached`, and comes loose when pulled more than 25
// pixels away from it (measured from the press) with the pointer where `pointerAway` says.
inline void edgeRule(int& position, bool& docked, bool reached, int snapTo, int pull,
                     bool pointerAway, int looseAt) {
    if (reached && !docked) {
        position = snapTo;
        docked = true;
    } else if (docked && pull > 25 && pointerAway) {
        position = looseAt;
        docked = false;
    }
}

// The compact outline reaches from (20, 25) to (408, 137) of the window: docked at the top or
// left edge it touches the screen's edge, at the bottom it reaches 21 pixels below it.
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
    // In this order, each rule seeing what the one before it left.
    edgeRule(T, r.docked.vertical, T <= -10, -25, in.motion.y, in.pointer.y < H - 92, 30);
    edgeRule(T, r.docked.vertical, T >= H - 135, H - 116, -in.motion.y, in.pointer.y > 92, H - 140);
    edgeRule(L, r.docked.horizontal, L <= 0, -20, in.motion.x, in.pointer.x < W - 388, 30);
    edgeRule(L, r.docked.horizontal, L >= W - 430, W - 408, -in.motion.x, in.pointer.x > 388,
             W - 440);
    return r;
}

} // namespace tessaro::docking
