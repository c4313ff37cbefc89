#pragma once

#include <cstdint>
#include <string>

namespace cpn::x11 {

enum class EventKind {
    Exposed,     // the area x, y, width, height must be drawn again
    Resized,     // the window is now width × height (also when the host's socket resized it)
    PointerMove,
    ButtonDown,
    ButtonUp,
    Wheel,
    KeyDown,
    KeyUp,
    PointerEnter,
    PointerLeave,
    FocusGained,
    FocusLost,
};

enum class Button { NoButton, Left, Middle, Right };

// Modifier keys and the buttons held when the event happened.
struct EventMods {
    bool shift = false;
    bool control = false; // the command flag of the editor's keys
    bool alt = false;
    bool left = false;
    bool middle = false;
    bool right = false;
};

struct KeyInfo {
    int virtualKey = 0; // Windows-style virtual-key code, 0 for a key without one
    std::string text;   // UTF-8 text the key types, empty for keys that type nothing
    // The X key event's own fields, so that a key the editor does not take can go on to the parent.
    unsigned keycode = 0;
    unsigned state = 0;
    bool synthetic = false; // sent by another client (a host's socket forwarding its keys), not typed here
};

// One X event in the window's own terms; coordinates are the window's, in pixels.
struct WindowEvent {
    EventKind kind = EventKind::Exposed;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Button button = Button::NoButton;
    float wheelX = 0; // wheel steps: right and up are positive
    float wheelY = 0;
    EventMods mods;
    KeyInfo key;
    unsigned long time = 0; // the server's time stamp in milliseconds
};

} // namespace cpn::x11
