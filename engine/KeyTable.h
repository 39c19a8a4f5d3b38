#pragma once
// Every control of the calculator that reacts to the mouse, as data: the name (also the Qt
// object name and the token of the headless driver), the tool tip, the buttons it answers, its
// rectangle on the skin and the press action.
#include "engine/Bases.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

class Calculator;
struct KeyPress;

// clang-format off
enum class KeyId : int {
    k0, k1, k2, k3, k4, k5, k6, k7, k8, k9,
    ka, kb, kc, kd, ke, kf,
    kp, kzf, tg, ce, c,
    kadd, ksub, ksum, kdiv, kmod, kor, kand, kxor, kycf, k_shl, k_shr, kdy,
    madd, msub, msum, mdiv, mc, mr, ms,
    Image5, knot, kint,
    pi, ksin, kcos, ktan, kcot, ksec, kcsc, ksinh, kcosh, ktanh, kcoth, ksech, kcsch,
    kpf, klf, klog, kds, kjc, jd_hd, kdwhs, voice,
    Count
};
// clang-format on

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

enum Buttons : unsigned { LeftOnly = 1, LeftAndRight = 3 };

struct KeyRect {
    int x, y, w, h;
};

// Which presses show the pressed face.
enum class FaceRule { Always, NotOnRight, Never };

struct KeyDef {
    KeyId id;
    const char* name;
    const char* label; // the legend printed on the key (UTF-8)
    const char* hint;  // "" when the control has none
    Buttons buttons;
    KeyRect rect;
    void (Calculator::*action)(const KeyPress&);
    FaceRule faces;
};

const KeyDef& keyDef(KeyId id);
std::optional<KeyId> keyByName(std::string_view name);
size_t keyCount(); // keys are numbered 0 .. keyCount() - 1 in KeyId order
// A point inside the base switch that turns it to `base`.
struct KeyPoint {
    int x, y;
};
KeyPoint baseSwitchPoint(NumberBase base);
// What a person calls the key: the first line of its hint, else its legend in words.
std::string spokenName(const KeyDef& key);
inline bool answers(const KeyDef& k, MouseButton b) {
    return (k.buttons & (1u << static_cast<unsigned>(b))) != 0;
}

} // namespace tessaro
