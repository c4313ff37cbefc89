#pragma once

namespace cpn {

// The keys the editor acts on, mapped from platform key codes by the drawing control.
enum class Key : int {
    Left,
    Right,
    Up,
    Down,
    Enter,
    Plus,
    Minus,
    Backspace,
    Escape,
    BracketLeft,
    BracketRight,
    M,
    S,
    PageUp,
    PageDown,
};

} // namespace cpn
