#pragma once

namespace cpn {

// Modifiers of a mouse event; Command, Control and Alt are not passed.
struct Mods {
    bool shift = false;
    bool doubleClick = false; // the second press of a double click
    bool right = false;       // the right button
};

} // namespace cpn
