#pragma once
// What the engine asks of the world around it. The desktop layer fills these in with Qt and
// X11; the headless driver and the tests fill them in with recorders.
#include <functional>
#include <string>
#include <string_view>

namespace tessaro {

enum class KeyId : int;
struct SettingKey;

// The display refresh: every change of the LCD goes through it. The engine needs one: besides
// the screen, the refresh writes these fields of CalcState, which the keys then read:
// `resultText` (the text as shown, rounded), `pointEntered` (a point was drawn), `negativeShown`
// (a minus was drawn), and it clears `enterSkipped` and `grabInProgress`.
class Display {
public:
    virtual ~Display() = default;
    virtual void qel_play(std::string text) = 0;
};

// Pauses are scheduled, never slept: `after` runs the step once `ms` milliseconds have passed.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual void after(int ms, std::function<void()> step) = 0;
};

enum class Face { Pressed, Released };

struct EnginePorts {
    std::function<void(KeyId, Face)> face;
    // Called only while voice is on; a name without a clip plays nothing.
    std::function<void(std::string_view name)> splay;
    // The engine changed this option in the shared settings: store it.
    std::function<void(const SettingKey& key)> settingChanged;
    std::function<void()> showConstantsTable;
    std::function<void()> hideConstantsTable;
    // A modal error box with the caption "错误！".
    std::function<void(std::string_view text)> errorBox;
    // The formula panel's result box shows a new text.
    std::function<void(const std::string& text)> formulaShown;
    std::function<void()> openUnitWindow;
};

} // namespace tessaro
