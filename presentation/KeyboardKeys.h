#pragma once
// Which calculator key a key of the keyboard presses, by its virtual-key code: the keyboard map
// without Qt, so the window and the tests share it.
#include "engine/KeyTable.h"
#include "engine/Settings.h"

#include <optional>

namespace tessaro {

struct MappedKey {
    KeyId key;
    MouseButton button;
};

// A key pressed with Ctrl alone: the memory key it works, if any.
std::optional<KeyId> ctrlMemoryKey(int vk);
// Any other key: the calculator key it presses. The letters A to F count in hexadecimal only.
std::optional<MappedKey> plainKey(int vk, bool hexadecimal);

// The global hotkey's key as a virtual-key code: a stored text that is no number gives 49 (the
// key 1).
int hotkeyKeyCode(const Settings& settings);

} // namespace tessaro
