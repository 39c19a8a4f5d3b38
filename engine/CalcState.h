#pragma once
// The calculator's one working state, and what the main window shows of it besides the LCD
// glyphs: the tape line and the indicators.
#include "engine/Bases.h"

#include <string>

namespace tessaro {

// Codes of the two-operand operation that waits for its second operand.
enum class PendingOp : int {
    None = 0,
    Add = 1,
    Sub = 2,
    Mul = 3,
    Div = 4,
    Power = 5,
    Root = 6,
    Mod = 7,
    Or = 8,
    And = 9,
    Xor = 10,
    Shl = 11,
    Shr = 12,
};

inline constexpr const char* kTapePrefix = "输入:";
inline constexpr const char* kErrorPattern = "......";
inline constexpr const char* kDivByZeroMessage = "错误!除数不能为零.";
inline constexpr const char* kDefaultWelcome = "欢迎使用Tessaro V2.15版";

struct CalcState {
    std::string entryText = "0";
    std::string operandText;
    std::string resultText;
    PendingOp pendingOp = PendingOp::None;
    bool startNewEntry = false;
    bool pointEntered = false;
    bool negativeShown = false;
    bool voiceOn = true;
    long double currentValue = 0;
    long double memoryValue = 0;
    NumberBase numberBase = NumberBase::Dec;
    NumberBase entryBase = NumberBase::Dec;
    bool angleUnit = true; // degrees
    std::string tapeText;
    std::string tapeOperandText;
    std::string tapeIdleText = kDefaultWelcome;
    bool equalsInProgress = false;
    bool enterSkipped = false;
    bool grabInProgress = false;
};

struct Indicators {
    bool sound_on = false;
    bool mem_on = false;
    bool error_on = false;
    bool angle_jd = false;
    bool angle_hd = false;
    bool add_on = false;
    bool sub_on = false;
    bool sum_on = false;
    bool div_on = false;

    void hideOperators() { add_on = sub_on = sum_on = div_on = false; }
    bool operator==(const Indicators&) const = default;
};

// What the window shows: the tape line `show_gs`, the characters drawn on the LCD (left to
// right, at most 14), the LCD's tool tip, the indicators and the base switch position.
struct Screen {
    std::string show_gs;
    std::string lcd;
    std::string hint;
    Indicators indicators;
    NumberBase switchPicture = NumberBase::Dec;
};

} // namespace tessaro
