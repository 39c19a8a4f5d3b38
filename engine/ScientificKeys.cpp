// The one-operand function keys, π and the angle unit.
#include "engine/Calculator.h"
#include "engine/NumberText.h"

#include <cmath>
#include <numbers>

namespace tessaro {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
// Written out because formatPlain() would stop at 15 decimals; the calculation uses kPi.
constexpr const char* kPiText = "3.1415926535897932384626433832795";
constexpr long double kRadiansToDegrees = 57.295779513082320877L;
constexpr long double kDegreesToRadians = 0.017453292519943295769L;
constexpr long double kPowerLimit = 99999999999999.0L;
constexpr long double kTiny = 1e-16L; // hyperbolic arguments this small count as zero

// What a key does when its argument is outside its guard.
enum class Outside { None, Nothing, Error, ClipOnly };

// Which side of fn is an angle and so follows the degree setting: the argument of a direct
// function or the result of an inverse one. The hyperbolic rows are treated the same way.
enum class Convert { None, Argument, Result };

// One row per key and mouse button. The guard receives the value before any angle conversion, fn
// the value after it. A result that is not finite is fn's way of reporting an error.
struct Function {
    KeyId key;
    MouseButton button;
    Convert convert;
    Outside outside;
    bool (*guard)(long double x);
    long double (*fn)(long double a);
};

bool nonZero(long double x) { return x != 0; }
bool unitRange(long double x) { return x >= -1 && x <= 1; }
bool openUnitRange(long double x) { return x > -1 && x < 1; }
bool belowPowerLimit(long double x) { return x < kPowerLimit; }
bool always(long double) { return true; }

// Returned where a function has no value. Both this and infinite() fail the isfinite() test in
// functionKey() and end in errorPath().
long double nan() { return std::numeric_limits<long double>::quiet_NaN(); }
long double infinite() { return std::numeric_limits<long double>::infinity(); }
bool tiny(long double a) { return std::fabs(a) <= kTiny; }
// True close to 1 and close to -1, the two poles of the inverse hyperbolic tangent and cotangent.
bool nearUnit(long double x) { return std::fabs(std::fabs(x) - 1) <= kTiny; }

// The exact 0 also serves the reciprocal keys: for an argument of 1e-17, 1 / sinhT() is infinite
// and becomes an error instead of a result near 1e17. tanhT() does the same for the cotangent.
long double sinhT(long double a) { return tiny(a) ? 0 : std::sinh(a); }
long double coshT(long double a) { return tiny(a) ? 1 : std::cosh(a); }
long double tanhT(long double a) { return tiny(a) ? 0 : std::tanh(a); }

// The inverse hyperbolic functions are the logarithm formulas ln(x + √(x² + 1)) and so on;
// the library forms give the same values without the cancellation that turns large negative
// arguments into ln(0).
const Function kFunctions[] = {
    {KeyId::ksin, MouseButton::Left, Convert::Argument, Outside::None, always,
     [](long double a) { return std::sin(a); }},
    {KeyId::ksin, MouseButton::Right, Convert::Result, Outside::Error, unitRange,
     [](long double x) { return std::asin(x); }},
    {KeyId::kcos, MouseButton::Left, Convert::Argument, Outside::None, always,
     [](long double a) { return std::cos(a); }},
    {KeyId::kcos, MouseButton::Right, Convert::Result, Outside::Error, unitRange,
     [](long double x) { return std::acos(x); }},
    {KeyId::ktan, MouseButton::Left, Convert::Argument, Outside::None, always,
     [](long double a) { return std::tan(a); }},
    {KeyId::ktan, MouseButton::Right, Convert::Result, Outside::None, always,
     [](long double x) { return std::atan(x); }},
    {KeyId::kcot, MouseButton::Left, Convert::Argument, Outside::Nothing, nonZero,
     [](long double a) { return 1 / std::tan(a); }},
    {KeyId::kcot, MouseButton::Right, Convert::Result, Outside::Nothing, nonZero,
     [](long double x) { return tiny(x) ? kPi / 2 : std::atan(1 / x); }},
    {KeyId::ksec, MouseButton::Left, Convert::Argument, Outside::None, always,
     [](long double a) { return 1 / std::cos(a); }},
    {KeyId::ksec, MouseButton::Right, Convert::Result, Outside::Nothing, nonZero,
     [](long double x) { return tiny(x) ? infinite() : std::acos(1 / x); }},
    {KeyId::kcsc, MouseButton::Left, Convert::Argument, Outside::Nothing, nonZero,
     [](long double a) { return 1 / std::sin(a); }},
    {KeyId::kcsc, MouseButton::Right, Convert::Result, Outside::Nothing, nonZero,
     [](long double x) { return tiny(x) ? infinite() : std::asin(1 / x); }},
    {KeyId::ksinh, MouseButton::Left, Convert::Argument, Outside::None, always, sinhT},
    {KeyId::ksinh, MouseButton::Right, Convert::Result, Outside::None, always,
     [](long double x) { return std::asinh(x); }},
    {KeyId::kcosh, MouseButton::Left, Convert::Argument, Outside::None, always, coshT},
    {KeyId::kcosh, MouseButton::Right, Convert::Result, Outside::None, always,
     [](long double x) { return x < 1 ? nan() : std::acosh(x); }},
    {KeyId::ktanh, MouseButton::Left, Convert::Argument, Outside::None, always, tanhT},
    {KeyId::ktanh, MouseButton::Right, Convert::Result, Outside::Nothing, openUnitRange,
     [](long double x) { return nearUnit(x) ? infinite() : std::atanh(x); }},
    {KeyId::kcoth, MouseButton::Left, Convert::Argument, Outside::Nothing, nonZero,
     [](long double a) { return 1 / tanhT(a); }},
    {KeyId::kcoth, MouseButton::Right, Convert::Result, Outside::Nothing, nonZero,
     [](long double x) {
         // The poles are tested first, then the gap between them, where no real value exists.
         // Outside it the reciprocal lies within atanh's domain: 2 gives atanh(0.5), about 0.549.
         return nearUnit(x) ? infinite() : std::fabs(x) < 1 ? nan() : std::atanh(1 / x);
     }},
    {KeyId::ksech, MouseButton::Left, Convert::Argument, Outside::None, always,
     [](long double a) { return 1 / coshT(a); }},
    {KeyId::ksech, MouseButton::Right, Convert::Result, Outside::Nothing, nonZero,
     [](long double x) {
         // Real values exist only for 0 < x <= 1, where 1 / x is at least 1 as acosh needs: 0.5
         // gives acosh(2), about 1.317.
         return tiny(x) ? infinite() : (x < 0 || x > 1) ? nan() : std::acosh(1 / x);
     }},
    {KeyId::kcsch, MouseButton::Left, Convert::Argument, Outside::Nothing, nonZero,
     [](long double a) { return 1 / sinhT(a); }},
    {KeyId::kcsch, MouseButton::Right, Convert::Result, Outside::Nothing, nonZero,
     [](long double x) { return std::asinh(1 / x); }}, // finite however small x is
    {KeyId::kpf, MouseButton::Left, Convert::None, Outside::ClipOnly, belowPowerLimit,
     [](long double x) { return x * x; }},
    {KeyId::kpf, MouseButton::Right, Convert::None, Outside::None, always,
     [](long double x) { return std::sqrt(x); }},
    {KeyId::klf, MouseButton::Left, Convert::None, Outside::ClipOnly, belowPowerLimit,
     [](long double x) { return x * x * x; }},
    {KeyId::klf, MouseButton::Right, Convert::None, Outside::None, always,
     [](long double x) {
         // The logarithm needs a positive number, so the root is taken of the magnitude and the
         // sign put back: -8 gives exp(log(8) / 3), about 2, and then -2. Zero bypasses the
         // logarithm.
         long double m = std::fabs(x);
         long double r = m == 0 ? 0 : std::exp(std::log(m) / 3);
         return x < 0 ? 0 - r : r;
     }},
    {KeyId::klog, MouseButton::Left, Convert::None, Outside::None, always,
     [](long double x) { return std::log10(x); }},
    {KeyId::kds, MouseButton::Left, Convert::None, Outside::None, always,
     [](long double x) { return 1 / x; }},
    {KeyId::kjc, MouseButton::Left, Convert::None, Outside::None, always,
     [](long double x) {
         // A fraction is rounded to a whole number first, in the default rounding mode with halves
         // going to even: 2.5 counts as 2 and gives 2, 3.5 counts as 4 and gives 24.
         long double n = std::nearbyint(x);
         // From 1755 on the product leaves the extended range.
         if (n > 1754) return infinite();
         // For 0 and 1 the loop does not run, and this is the result.
         long double r = 1;
         for (long double k = 2; k <= n; ++k)
             r *= k;
         return r;
     }},
};

} // namespace

// Applies the row for this key and button to the current value, in decimal only. The steps are
// guard, conversion to radians, function, conversion back, finite test; the state is written only
// after the last of them.
void Calculator::functionKey(const KeyPress& p) {
    CalcState& s = m_state;
    if (s.numberBase != NumberBase::Dec) return;
    const Function* f = nullptr;
    for (const auto& candidate : kFunctions)
        if (candidate.key == p.id && candidate.button == p.button) f = &candidate;
    if (!f) return;
    const long double x = s.currentValue;
    // Outside::Nothing ends here silently. Rows with Outside::None have the guard that accepts
    // everything, so they never get here.
    if (!f->guard(x)) {
        if (f->outside == Outside::Error)
            errorPath();
        else if (f->outside == Outside::ClipOnly)
            speak("se");
        return;
    }
    const bool degrees = s.angleUnit;
    // With degrees on, the sine of 30 is taken of about 0.5236 and gives 0.5; the inverse sine of
    // 0.5 gives about 0.5236, which the next line turns back into 30.
    long double r = f->fn(f->convert == Convert::Argument && degrees ? x * kPi / 180 : x);
    if (f->convert == Convert::Result && degrees) r = r * 180 / kPi;
    // Catches what the guards let through, such as the root of -1, the logarithm of 0 or 1 / 0.
    // currentValue and entryText have not been overwritten yet.
    if (!std::isfinite(r)) {
        errorPath();
        return;
    }
    s.currentValue = r;
    s.entryText = formatPlain(r);
    qel_play(s.entryText);
    syncPointFlag();
}

// The constants table is shown or hidden in any number base; only entering π needs decimal. The
// ports are tested first because calling an empty std::function throws.
void Calculator::piKey(const KeyPress& p) {
    if (p.button == MouseButton::Right) {
        if (m_ports.showConstantsTable) m_ports.showConstantsTable();
        return;
    }
    if (m_ports.hideConstantsTable) m_ports.hideConstantsTable();
    CalcState& s = m_state;
    if (s.numberBase != NumberBase::Dec) return;
    s.entryText = kPiText;
    s.currentValue = kPi;
    qel_play(s.entryText);
    // Must follow qel_play(), because the display refresh writes negativeShown itself.
    s.negativeShown = false;
    newCalculationStep();
}

// Switches between degrees and radians and converts the shown value, so that it still means the
// same angle. In other number bases neither the unit nor the value changes.
void Calculator::angleKey(const KeyPress&) {
    CalcState& s = m_state;
    m_formula.formulaText = m_formula.input_gs;
    if (s.numberBase == NumberBase::Dec) {
        s.angleUnit = !s.angleUnit;
        m_screen.indicators.angle_jd = s.angleUnit;
        m_screen.indicators.angle_hd = !s.angleUnit;
        // angleUnit is already the new unit here, so true means the value was in radians: 180
        // degrees become about 3.14159, and a second press brings back 180.
        s.currentValue *= s.angleUnit ? kRadiansToDegrees : kDegreesToRadians;
        s.entryText = formatPlain(s.currentValue);
        qel_play(s.entryText);
        s.negativeShown = false;
        newCalculationStep();
        syncPointFlag();
    }
    // Outside the condition, so it also runs in the other bases, with the unit unchanged.
    changeSetting(&Settings::Device_angle, s.angleUnit);
}

} // namespace tessaro
