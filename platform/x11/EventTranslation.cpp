/*
 * Turns raw X events into the window's own events. translateEvent() clears the result, picks a
 * helper by event type and returns whether there is anything to report. After false the result may
 * be half filled and must not be used. The only memory between events is the size in
 * TranslationState, which ChildWindow also writes when it resizes itself.
 */
#include "platform/x11/EventTranslation.h"

#include "platform/x11/VirtualKeys.h"

#include <X11/Xutil.h>

namespace cpn::x11 {

namespace {

// X reports the state as it was just before the event, so a button's own press is not in it yet.
EventMods modsOf(unsigned state)
{
    EventMods mods;
    mods.shift = state & ShiftMask;
    mods.control = state & ControlMask;
    mods.alt = state & Mod1Mask;
    mods.left = state & Button1Mask;
    mods.middle = state & Button2Mask;
    mods.right = state & Button3Mask;
    return mods;
}

Button buttonOf(unsigned xButton)
{
    switch (xButton) {
    case Button1: return Button::Left;
    case Button2: return Button::Middle;
    case Button3: return Button::Right;
    default: return Button::NoButton;
    }
}

// Corrects that for the button that changed: a left press arrives with Button1Mask clear and
// leaves here with mods.left true, and its release the other way round.
void holdButton(EventMods& mods, Button button, bool held)
{
    if (button == Button::Left)
        mods.left = held;
    else if (button == Button::Middle)
        mods.middle = held;
    else if (button == Button::Right)
        mods.right = held;
}

// Buttons 4 to 7 are the wheel: up, down, left, right.
bool wheelStep(unsigned xButton, WindowEvent& out)
{
    // One notch is one unit, positive for up and for right.
    switch (xButton) {
    case 4: out.wheelY = 1; return true;
    case 5: out.wheelY = -1; return true;
    case 6: out.wheelX = -1; return true;
    case 7: out.wheelX = 1; return true;
    default: return false;
    }
}

bool translateButton(const XButtonEvent& event, WindowEvent& out)
{
    out.x = event.x;
    out.y = event.y;
    out.time = event.time;
    out.mods = modsOf(event.state);
    if (event.button >= 4 && event.button <= 7) {
        out.kind = EventKind::Wheel;
        // Each notch arrives as a press and a release; counting both would scroll twice.
        return event.type == ButtonPress && wheelStep(event.button, out);
    }
    out.button = buttonOf(event.button);
    // Buttons from 8 up, such as back and forward, are not reported.
    if (out.button == Button::NoButton)
        return false;
    const bool down = event.type == ButtonPress;
    out.kind = down ? EventKind::ButtonDown : EventKind::ButtonUp;
    // The state is the one before the event: show the button as it is after it.
    holdButton(out.mods, out.button, down);
    return true;
}

bool translateKey(const XKeyEvent& event, WindowEvent& out)
{
    // The Xlib lookups take a pointer to a non-const event.
    XKeyEvent copy = event;
    KeySym typed = NoSymbol;
    char ignored[8];
    XLookupString(&copy, ignored, sizeof ignored, &typed, nullptr);
    // The key's own symbol without shift names the key; on the keypad the typed one does, as it
    // follows Num Lock.
    const KeySym plain = XLookupKeysym(&copy, 0);
    out.kind = event.type == KeyPress ? EventKind::KeyDown : EventKind::KeyUp;
    out.x = event.x;
    out.y = event.y;
    out.time = event.time;
    out.mods = modsOf(event.state);
    // Shift+A gives the key of "a" but the text of "A". On the keypad with Num Lock on, typed is
    // KP_1 while plain is KP_End, so typed decides there.
    out.key.virtualKey = virtualKeyOf(IsKeypadKey(typed) ? typed : plain);
    out.key.text = textOfKeysym(typed);
    // Kept raw so that passKeyToParent() can rebuild the X event. The synthetic mark below keeps
    // it from sending on a key that came through XSendEvent.
    out.key.keycode = event.keycode;
    out.key.state = event.state;
    out.key.synthetic = event.send_event;
    return true;
}

bool translateCrossing(const XCrossingEvent& event, WindowEvent& out)
{
    out.kind = event.type == EnterNotify ? EventKind::PointerEnter : EventKind::PointerLeave;
    out.x = event.x;
    out.y = event.y;
    out.time = event.time;
    out.mods = modsOf(event.state);
    // NotifyInferior means that the pointer only passed between this window and a child of its
    // own, so it has not really entered or left.
    return event.detail != NotifyInferior;
}

bool translateConfigure(const XConfigureEvent& event, TranslationState& state, WindowEvent& out)
{
    // A move alone also sends ConfigureNotify, and so does a resize whose size is already
    // recorded.
    if (event.width == state.width && event.height == state.height)
        return false;
    state.width = event.width;
    state.height = event.height;
    out.kind = EventKind::Resized;
    out.width = event.width;
    out.height = event.height;
    return true;
}

} // namespace

bool translateEvent(const XEvent& event, TranslationState& state, WindowEvent& out)
{
    // Clears what an earlier event left, so kinds that set no time or modifiers do not carry old
    // ones.
    out = {};
    switch (event.type) {
    case Expose:
        out.kind = EventKind::Exposed;
        out.x = event.xexpose.x;
        out.y = event.xexpose.y;
        out.width = event.xexpose.width;
        out.height = event.xexpose.height;
        return true;
    case ConfigureNotify:
        return translateConfigure(event.xconfigure, state, out);
    case MotionNotify:
        out.kind = EventKind::PointerMove;
        out.x = event.xmotion.x;
        out.y = event.xmotion.y;
        out.time = event.xmotion.time;
        out.mods = modsOf(event.xmotion.state);
        return true;
    case ButtonPress:
    case ButtonRelease:
        return translateButton(event.xbutton, out);
    case KeyPress:
    case KeyRelease:
        return translateKey(event.xkey, out);
    case EnterNotify:
    case LeaveNotify:
        return translateCrossing(event.xcrossing, out);
    case FocusIn:
    case FocusOut:
        out.kind = event.type == FocusIn ? EventKind::FocusGained : EventKind::FocusLost;
        // With NotifyPointer the event comes only from where the pointer is; the window itself
        // neither gained nor lost the focus.
        return event.xfocus.detail != NotifyPointer;
    default:
        return false;
    }
}

} // namespace cpn::x11
