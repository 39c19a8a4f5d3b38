#pragma once
#include <cstdint>

namespace tessaro::platform {

// A top-level window of the desktop (an X window id on X11); 0 is none.
using WindowId = std::uint32_t;

} // namespace tessaro::platform
