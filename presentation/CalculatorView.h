#pragma once
// What the calculator asks of whatever shows it: the window, or the headless driver. Every
// function is pure, so a view cannot leave one out by accident; one a view has no use for is
// an empty body there, said so beside it. The names are those of the ports they fill.
#include "engine/Ports.h"
#include "platform/WindowBeneath.h"
#include "presentation/OutputSequencer.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

enum class KeyId : int;
struct SettingKey;

// The tools around the calculator: the constants table, the formula panel's result box and
// the unit window.
class ToolsView {
public:
    virtual ~ToolsView() = default;
    virtual void showConstantsTable() = 0;
    virtual void hideConstantsTable() = 0;
    // The formula panel's result box shows a new text.
    virtual void formulaShown(const std::string& text) = 0;
    // The unit key's press: every column back to its first width.
    virtual void openUnitWindow() = 0;
    // The unit table was refilled by a display refresh: an open window shows the new texts.
    virtual void unitTableRefilled() = 0;
    // The unit key's release with the left button: the unit window opens beside the
    // calculator, or closes.
    virtual void toggleUnitWindow() = 0;
};

// The window beneath and the selections.
class OutputView {
public:
    virtual ~OutputView() = default;
    // Made on first use; null when there is none to work with (no X11 display: the view
    // tells the user).
    virtual platform::WindowBeneath* windowBeneath() = 0;
    // A text is handed on to be typed into the window beneath (whether one is there or not).
    virtual void outputRequested(const std::string& text) = 0;
    virtual void setClipboard(const std::string& text) = 0;
    virtual void setHighlight(const std::string& text) = 0;
    virtual void restoreClipboard(const std::optional<std::string>& text) = 0;
    virtual void readSelection(bool highlight, OutputPorts::SelectionDone done) = 0;
    virtual void noWindowBeneath() = 0;
};

class CalculatorView {
public:
    virtual ~CalculatorView() = default;
    virtual void face(KeyId id, Face face) = 0;
    // Called only while voice is on; a name without a clip plays nothing.
    virtual void splay(std::string_view name) = 0;
    // The engine changed this option in the shared settings: store it.
    virtual void settingChanged(const SettingKey& key) = 0;
    // A modal error box with the caption "错误！".
    virtual void errorBox(std::string_view text) = 0;
    // The LCD picture changed (Screen::lcd and the indicators hold what to draw).
    virtual void drawn() = 0;
    // A key or a grab has been handled: everything the screen shows may have changed.
    virtual void screenChanged() = 0;
    // The calculator back in front, with the focus; above the other windows again.
    virtual void raiseCalculator() = 0;
    virtual void keepAbove() = 0;

    virtual ToolsView& toolsView() = 0;
    virtual OutputView& outputView() = 0;
};

} // namespace tessaro
