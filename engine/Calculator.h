#pragma once
// The calculator engine: the key handlers, `enter` and the Equals read-out, all on one
// `CalcState`. Every press arrives through `press`, whatever produced it (mouse, keyboard, tests).
#include "engine/CalcState.h"
#include "engine/EvalStep.h"
#include "engine/KeyTable.h"
#include "engine/Ports.h"
#include "engine/Settings.h"

#include <optional>
#include <string>

namespace tessaro {

// The formula panel's boxes and its working formula.
struct FormulaPanel {
    std::string input_gs;
    std::string out_gs;
    std::string formulaText;
    bool setp_gs = false; // single step
};

inline constexpr const char* kGrabFailed = "错误! 抓取的数据或公式无效!!!";
inline constexpr const char* kBracketError = "输入的表达式中括号有问题！请仔细检查！";
inline constexpr const char* kStepLimitError = "输入的表达式无效或含有无效字符！请仔细检查！";
inline constexpr const char* kInvalidFormulaError =
    "输入的表达式无效或含有无效字符！请按格式输入！";

struct KeyPress {
    KeyId id;
    MouseButton button;
    int x = 0; // pointer position inside the control (the base switch reads it)
    int y = 0;
};

class Calculator {
public:
    Calculator(Settings& settings, EnginePorts& ports, Scheduler& scheduler);

    void setDisplay(Display* display) { m_display = display; }

    CalcState& state() { return m_state; }
    const CalcState& state() const { return m_state; }
    Screen& screen() { return m_screen; }
    const Screen& screen() const { return m_screen; }
    const Settings& settings() const { return m_settings; }

    // The values the window starts with, then its first show: "0." on the LCD and the
    // welcome line on the tape line.
    void start(const std::string& welcomeLine);

    void press(const KeyPress& p);
    void press(KeyId id, MouseButton b = MouseButton::Left) { press(KeyPress{id, b}); }
    void release(KeyId id, MouseButton b = MouseButton::Left);

    // Carries out the pending operation if it is complete.
    void enter();

    // The formula panel: its boxes change, and "计 算" (or Enter in its input box).
    FormulaPanel& formulaPanel() { return m_formula; }
    void formulaInputChanged(const std::string& text);
    void formulaOutputChanged(const std::string& text);
    void formulaStepToggled(bool singleStep);
    void formulaCalculate();

    // A number picked from a table becomes the number being entered and is shown. A text that
    // is not a number changes nothing.
    void enterValue(std::string_view text);

    // Evaluates a grabbed selection; no text means the clipboard could not be read.
    void grab(const std::optional<std::string>& selection);

    // The key actions, named in the key table.
    void digitKey(const KeyPress& p);
    void hexDigitKey(const KeyPress& p);
    void pointKey(const KeyPress& p);
    void signKey(const KeyPress& p);
    void backspaceKey(const KeyPress& p);
    void clearEntryKey(const KeyPress& p);
    void clearKey(const KeyPress& p);
    void arithmeticKey(const KeyPress& p);
    void bitwiseKey(const KeyPress& p);
    void powerKey(const KeyPress& p);
    void shiftKey(const KeyPress& p);
    void equalsKey(const KeyPress& p);
    void memoryKey(const KeyPress& p);
    void memoryClearKey(const KeyPress& p);
    void memoryRecallKey(const KeyPress& p);
    void baseSwitch(const KeyPress& p);
    void notKey(const KeyPress& p);
    void intKey(const KeyPress& p);
    void voiceKey(const KeyPress& p);
    void piKey(const KeyPress& p);
    void unitKey(const KeyPress& p);
    void functionKey(const KeyPress& p);
    void angleKey(const KeyPress& p);

private:
    // The engine's own options (voice, angle unit): changed here, stored by the port.
    void changeSetting(bool Settings::*member, bool value);
    void qel_play(std::string text);
    void speak(std::string_view name);
    void newCalculationStep();
    void errorPath();
    void takeOverEntry(); // an operator key moves the entry into the held operand
    void clearOperatorFlags();
    void showIdleTape();
    void syncPointFlag();
    long double entryValue() const;
    void divisionByZeroReset();
    bool scientificResult(long double& r);
    void readOutStep(unsigned generation, size_t index, size_t length);
    void tidyTapeAfterEquals();
    EvalContext evalContext();

    Settings& m_settings;
    EnginePorts& m_ports;
    Scheduler& m_scheduler;
    Display* m_display = nullptr;
    CalcState m_state;
    Screen m_screen;
    FormulaPanel m_formula;
    GrowingFormula m_tapeFormula; // the tape line of scientific mode, read on from key to key
    unsigned m_readOutGeneration = 0;
};

} // namespace tessaro
