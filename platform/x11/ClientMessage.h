#pragma once

#include <X11/Xlib.h>

#include <array>

namespace cpn::x11 {

// A 32-bit client message from `from` to `to`, the first of its five longs naming the sender, as the
// drag-and-drop protocol's messages all do.
XClientMessageEvent clientMessage(Window from, Window to, Atom type, const std::array<long, 4>& rest);

} // namespace cpn::x11
