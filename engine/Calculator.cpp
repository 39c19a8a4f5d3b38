/*
 * Sends key presses to their actions, carries out the pending two-operand calculation and reads
 * results aloud. The keys share CalcState: enter() takes operandText, entryText and pendingOp and
 * leaves its result in operandText, ready for the next operation. equalsKey wraps enter(), then
 * hands the tape tidying and the spoken digits to the scheduler, where a generation number stops
 * outdated steps. The ports are optional callbacks, tested before each call.
 */
#include "engine/Calculator.h"

#include "engine/Arithmetic.h"
#include "engine/NumberText.h"

namespace tessaro {

Calculator::Calculator(Settings& settings, EnginePorts& ports, Scheduler& scheduler)
    : m_settings(settings), m_ports(ports), m_scheduler(scheduler) {
    m_state.voiceOn = m_settings.Device_sound;
    m_state.angleUnit = m_settings.Device_angle;
    m_screen.indicators.sound_on = m_state.voiceOn;
    m_screen.indicators.angle_jd = m_state.angleUnit;
    m_screen.indicators.angle_hd = !m_state.angleUnit;
}

// The display has to be attached before this call, because qel_play drops the text without one.
void Calculator::start(const std::string& welcomeLine) {
    qel_play("0.");
    m_state.tapeIdleText = welcomeLine;
    m_screen.show_gs = welcomeLine;
    m_state.tapeText.clear();
    m_state.tapeOperandText.clear();
}

void Calculator::press(const KeyPress& p) {
    const KeyDef& k = keyDef(p.id);
    // A button the key does not answer to changes neither its picture nor the state.
    if (!answers(k, p.button)) return;
    // With NotOnRight a right press still runs the action, only without the pressed picture.
    const bool face = k.faces == FaceRule::Always ||
                      (k.faces == FaceRule::NotOnRight && p.button != MouseButton::Right);
    if (face && m_ports.face) m_ports.face(p.id, Face::Pressed);
    (this->*k.action)(p);
}

void Calculator::release(KeyId id, MouseButton b) {
    const KeyDef& k = keyDef(id);
    if (k.faces == FaceRule::Never) return;
    // The unit key finishes its work on the left button's release only.
    if (id == KeyId::kdwhs && b != MouseButton::Left) return;
    if (m_ports.face) m_ports.face(id, Face::Released);
}

void Calculator::qel_play(std::string text) {
    if (m_display) m_display->qel_play(std::move(text));
}

void Calculator::speak(std::string_view name) {
    // The voice is tested at each call, so switching it off silences a read-out already under way.
    if (m_state.voiceOn && m_ports.splay) m_ports.splay(name);
}

// equalsKey sets startNewEntry; the first step of the next calculation uses it up here and drops
// the old result from operandText.
void Calculator::newCalculationStep() {
    if (m_state.startNewEntry) {
        m_state.startNewEntry = false;
        m_state.operandText.clear();
    }
}

// A text that cannot be converted or read counts as 0, which callers cannot tell from an entered
// zero.
long double Calculator::entryValue() const {
    auto dec = toDecimal(m_state.numberBase, m_state.entryText);
    return dec ? readNumberOr0(*dec) : 0.0L;
}

// Call this after replacing entryText as a whole, so that the flag agrees with the new text.
void Calculator::syncPointFlag() {
    m_state.pointEntered = m_state.entryText.find('.') != std::string::npos;
}

void Calculator::showIdleTape() {
    m_state.tapeText.clear();
    m_screen.show_gs = m_state.tapeIdleText;
}

void Calculator::clearOperatorFlags() {
    m_state.startNewEntry = false;
    m_state.pointEntered = false;
    m_state.negativeShown = false;
}

void Calculator::takeOverEntry() {
    // After enter() the entry is empty and operandText holds the result; keeping it lets a
    // calculation continue from there.
    if (!m_state.entryText.empty()) m_state.operandText = m_state.entryText;
    m_state.entryText.clear();
}

// With both operands cleared, a following enter() finds nothing to compute and is skipped. The
// pattern also tells baseSwitch that no number is on display.
void Calculator::errorPath() {
    speak("se");
    qel_play(kErrorPattern);
    m_state.currentValue = 0;
    m_state.entryText.clear();
    m_state.operandText.clear();
}

// Called back from the formula evaluation, while enter() is still running; enter() then goes on
// with the value evaluate returns. The message left on the tape line is how equalsKey learns of
// the division.
void Calculator::divisionByZeroReset() {
    m_state.currentValue = 0;
    qel_play("0.");
    m_state.entryText = "0";
    m_state.operandText = "0";
    m_state.tapeText.clear();
    m_state.tapeOperandText.clear();
    m_screen.show_gs = kDivByZeroMessage;
    m_state.pointEntered = false;
    m_state.negativeShown = false;
    speak("se");
}

EvalContext Calculator::evalContext() {
    EvalContext ctx;
    ctx.degrees = m_state.angleUnit;
    ctx.onDivisionByZero = [this] { divisionByZeroReset(); };
    ctx.showErrorBox = [this] {
        if (m_ports.errorBox) m_ports.errorBox(kInvalidFormulaError);
    };
    return ctx;
}

// Scientific calculation mode: the tape line is evaluated with operator precedence.
// Returns false when the tape line holds no formula.
bool Calculator::scientificResult(long double& r) {
    // Works on a copy, so the visible tape keeps its prefix: "输入:2+3*4 " is evaluated as "2+3*4".
    std::string f = m_screen.show_gs;
    const std::string prefix = kTapePrefix;
    size_t at = f.find(prefix);
    if (at == std::string::npos) return false;
    f.erase(0, at + prefix.size());
    if (size_t sp = f.find(' '); sp != std::string::npos) f.erase(sp, 1);
    r = readNumberOr0(m_tapeFormula.evaluate(f, evalContext()));
    return true;
}

// Computes in decimal and shows the result in the current base: in hexadecimal "1A" + "6" becomes
// 26 + 6 = 32 and is shown as "20". pendingOp is left set for the caller to clear.
void Calculator::enter() {
    m_screen.indicators.hideOperators();
    CalcState& s = m_state;
    if (s.operandText.empty() || s.entryText.empty() || s.pendingOp == PendingOp::None) {
        // Tells equalsKey that nothing was computed, so that it shows the existing number again.
        s.enterSkipped = true;
        return;
    }
    auto a = toDecimal(s.numberBase, s.operandText);
    auto b = toDecimal(s.numberBase, s.entryText);
    std::optional<long double> r;
    // Relies on Add to Div being consecutive codes, 1 to 4; the other operations go through
    // computeOperation in this mode too.
    bool scientific = m_settings.Device_Science_calc && s.pendingOp >= PendingOp::Add &&
                      s.pendingOp <= PendingOp::Div;
    if (scientific) {
        long double v = 0;
        // Without a formula on the tape line there is nothing to compute; the operands stay
        // in their own base.
        if (!a || !b || !scientificResult(v)) return;
        r = v;
    } else if (a && b) {
        auto av = readNumber(*a);
        auto bv = readNumber(*b);
        if (av && bv) r = computeOperation(s.pendingOp, *av, *bv);
    }
    std::optional<std::string> shown;
    if (r) shown = fromDecimal(s.numberBase, formatPlain(*r));
    // Covers unreadable operands, a failed operation and, outside decimal, a result beyond the
    // signed 64-bit range.
    if (!shown) {
        errorPath();
        return;
    }
    s.negativeShown = *r < 0;
    s.operandText = *shown;
    s.entryText.clear();
    // Keeps the unrounded value: 7 / 2 in hexadecimal shows "3" while currentValue is 3.5.
    s.currentValue = *r;
    qel_play(s.operandText);
    s.pointEntered = false;
}

void Calculator::equalsKey(const KeyPress&) {
    CalcState& s = m_state;
    s.equalsInProgress = true;
    enter();
    if (s.enterSkipped) {
        if (!s.entryText.empty())
            qel_play(s.entryText);
        else if (!s.operandText.empty())
            qel_play(s.operandText);
    }
    s.enterSkipped = false;
    s.equalsInProgress = false;
    // Cleared only after enter(), which needs the operation.
    s.pendingOp = PendingOp::None;
    s.tapeText.clear();
    s.startNewEntry = true;
    // Leaving here keeps the message on the tape line, which the delayed tidying would otherwise
    // rewrite.
    if (m_screen.show_gs == kDivByZeroMessage) return;
    if (!s.voiceOn) return;
    speak("=");
    // Steps scheduled by an earlier equals still hold the old number and stop when they run.
    unsigned generation = ++m_readOutGeneration;
    m_scheduler.after(420, [this, generation] {
        if (generation != m_readOutGeneration) return;
        tidyTapeAfterEquals();
        // Voice and base are tested again, since keys may have changed them during the 420 ms.
        // Hexadecimal results are not read out.
        if (m_state.voiceOn && m_state.numberBase != NumberBase::Hex && !m_state.resultText.empty())
            readOutStep(generation, 0, m_state.resultText.size());
    });
}

// Drops one trailing space and one trailing operator: "输入:2+3+ " is shown as "输入:2+3 ". tapeText
// then restarts from the result, here "输入:5".
void Calculator::tidyTapeAfterEquals() {
    std::string d = m_screen.show_gs;
    if (!d.empty() && d.back() == ' ') d.pop_back();
    if (!d.empty() && std::string_view("*+-/").find(d.back()) != std::string_view::npos)
        d.pop_back();
    m_state.tapeText = d;
    m_state.tapeOperandText.clear();
    m_screen.show_gs = m_state.tapeText + " ";
    m_state.tapeText = std::string(kTapePrefix) + m_state.resultText;
}

// The read-out takes its length once and each character from the current result, so a key
// pressed meanwhile changes what is still to come.
void Calculator::readOutStep(unsigned generation, size_t index, size_t length) {
    if (generation != m_readOutGeneration) return;
    const std::string& r = m_state.resultText;
    // The current result may be shorter than the length taken at the start; such positions stay
    // silent. Three characters are due about 420, 700 and 980 ms after equals.
    if (index < r.size()) speak(std::string_view(r).substr(index, 1));
    if (index + 1 < length)
        m_scheduler.after(
            280, [this, generation, index, length] { readOutStep(generation, index + 1, length); });
}

void Calculator::voiceKey(const KeyPress&) {
    bool on = !m_screen.indicators.sound_on;
    m_screen.indicators.sound_on = on;
    m_state.voiceOn = on;
    changeSetting(&Settings::Device_sound, on);
}

void Calculator::changeSetting(bool Settings::*member, bool value) {
    // Stored before the callback runs, so a listener that looks up the setting finds the new
    // value.
    m_settings.*member = value;
    if (m_ports.settingChanged) m_ports.settingChanged(settingKey(member));
}

void Calculator::unitKey(const KeyPress&) {
    if (m_ports.openUnitWindow) m_ports.openUnitWindow();
}

} // namespace tessaro
