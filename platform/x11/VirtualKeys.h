#pragma once

#include <string>

namespace cpn::x11 {

// The Windows-style virtual-key code that the kit reports for an X key symbol, or 0 when there is none.
// Letters count alike in either case; a keypad symbol gives its keypad code.
int virtualKeyOf(unsigned long keysym);

// The UTF-8 text a key symbol types, in any layout; empty for keys that type nothing (arrows,
// function keys, modifiers, control characters).
std::string textOfKeysym(unsigned long keysym);

} // namespace cpn::x11
