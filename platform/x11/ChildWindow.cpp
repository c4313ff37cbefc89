/*
 * Puts a child window into a host's window over an X connection of its own. open() checks the
 * parent and the visual, creates the window and builds the State that the other methods work on.
 * dispatch() drains the connection, offers each event to the drag and the selections first and
 * hands the rest on translated. On the way it records the latest server time, which clipboard
 * offers, file drags and the return of the focus then use.
 */
#include "platform/x11/ChildWindow.h"

#include "platform/x11/Atoms.h"
#include "platform/x11/EventTranslation.h"
#include "platform/x11/FileUri.h"
#include "platform/x11/InProcessClipboard.h"
#include "platform/x11/KeyboardFocus.h"
#include "platform/x11/SelectionRequest.h"
#include "platform/x11/SelectionServer.h"
#include "platform/x11/XErrorTrap.h"
#include "platform/x11/XdndSource.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <bit>

namespace cpn::x11 {

namespace {

// StructureNotifyMask brings the ConfigureNotify that becomes a Resized event. Property changes
// have no case in translateEvent, so they get no further than the drag and selection handlers.
constexpr long kEventMask = ExposureMask | StructureNotifyMask | PointerMotionMask | ButtonPressMask
                            | ButtonReleaseMask | KeyPressMask | KeyReleaseMask | EnterWindowMask
                            | LeaveWindowMask | FocusChangeMask | PropertyChangeMask;

// With these masks a 0xRRGGBB word is a pixel value as it stands, so present() and the background
// need no conversion.
bool isTrueColour(const Visual* visual)
{
    return visual->c_class == TrueColor && visual->red_mask == 0xff0000 && visual->green_mask == 0xff00
           && visual->blue_mask == 0xff;
}

} // namespace

// Members are built in this order and destroyed in reverse: the atoms must exist before the
// selections and the drag that receive them, and the drag goes before the selections it was given.
struct ChildWindow::State {
    State(Display* display, Window window, unsigned long parent, const Options& options)
        : display(display), window(window), parent(parent), atoms(display), background(options.background),
          gc(XCreateGC(display, window, 0, nullptr)), selections(display, window, atoms),
          drag(display, window, atoms, selections)
    {
        translation.width = options.width;
        translation.height = options.height;
        // present() fills the uncovered strips with this foreground.
        XSetForeground(display, gc, options.background);
    }

    Display* display;
    Window window;
    unsigned long parent;
    Atoms atoms;
    uint32_t background;
    GC gc;
    SelectionServer selections;
    XdndSource drag;
    TranslationState translation;
    // Stays CurrentTime until the first event that carries a time stamp.
    Time lastTime = CurrentTime;
};

std::unique_ptr<ChildWindow> ChildWindow::open(const Options& options)
{
    if (options.parent == 0 || options.width <= 0 || options.height <= 0)
        return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    Window window = None;
    {
        XErrorTrap trap(display);
        XWindowAttributes parentAttributes;
        const bool parentExists = XGetWindowAttributes(display, options.parent, &parentAttributes) && !trap.failedSoFar();
        if (parentExists && isTrueColour(visual) && DefaultDepth(display, screen) >= 24) {
            XSetWindowAttributes attributes{};
            attributes.background_pixel = options.background;
            // The parent may have another depth or visual than the screen's default. Border and
            // colormap would then be inherited from it and the server would answer BadMatch, so
            // both are set here.
            attributes.border_pixel = 0;
            attributes.colormap = DefaultColormap(display, screen);
            attributes.event_mask = kEventMask;
            window = XCreateWindow(display, options.parent, 0, 0, unsigned(options.width), unsigned(options.height), 0,
                                   DefaultDepth(display, screen), InputOutput, visual,
                                   CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
            // XCreateWindow returns an id even when the server refuses the window, so only the
            // trap can tell that creation failed.
            if (trap.failedSoFar())
                window = None;
        }
    }
    if (window == None) {
        XCloseDisplay(display);
        return nullptr;
    }
    // Key repeat without a release between the presses, as other toolkits report it.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    // Version 0, mapped: a host's socket that speaks XEMBED adopts the window as it is.
    const long embedInfo[2] = {0, 1};
    auto state = std::make_unique<State>(display, window, options.parent, options);
    // Xlib reads format 32 data as an array of long, even where long has 64 bits, so embedInfo
    // must keep that type; the 2 counts elements, not bytes.
    XChangeProperty(display, window, state->atoms.xembedInfo, state->atoms.xembedInfo, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(embedInfo), 2);
    XStoreName(display, window, "Clatterpine");
    XMapWindow(display, window);
    XFlush(display);
    InProcessClipboard::addWindow(window);
    return std::unique_ptr<ChildWindow>(new ChildWindow(std::move(state)));
}

ChildWindow::ChildWindow(std::unique_ptr<State> state) : state(std::move(state)) {}

ChildWindow::~ChildWindow()
{
    // Copied out because state is gone before the last two calls need them.
    Display* display = state->display;
    const Window window = state->window;
    {
        XErrorTrap trap(display);
        InProcessClipboard::removeWindow(window);
        // Must come before the window is destroyed, as it acts only while the window still has the
        // focus.
        giveFocusBack(display, window, state->parent, state->lastTime);
        XFreeGC(display, state->gc);
        state.reset(); // the drag and the selections let go while the window still exists
        XDestroyWindow(display, window);
    }
    // Outside the block, so that the trap ends while the display is still open.
    XCloseDisplay(display);
}

unsigned long ChildWindow::id() const
{
    return state->window;
}

unsigned long ChildWindow::parent() const
{
    return state->parent;
}

int ChildWindow::fileDescriptor() const
{
    return ConnectionNumber(state->display);
}

int ChildWindow::width() const
{
    // The size is the one last set by open(), resize() or a ConfigureNotify; no request goes to
    // the server.
    return state->translation.width;
}

int ChildWindow::height() const
{
    return state->translation.height;
}

// The callback must not destroy this window: the loop reads the state again after it returns.
void ChildWindow::dispatch(const std::function<void(const WindowEvent&)>& onEvent)
{
    XErrorTrap trap(state->display);
    while (XPending(state->display)) {
        XEvent event;
        XNextEvent(state->display, &event);
        // Another instance in this process may be the new owner; the shared text is then still the
        // clipboard's. This check comes before the handlers below, which may consume the event.
        if (event.type == SelectionClear && event.xselectionclear.selection == state->atoms.clipboard
            && !InProcessClipboard::isOurs(XGetSelectionOwner(state->display, state->atoms.clipboard)))
            InProcessClipboard::shared().current = false;
        if (state->drag.handle(event) || state->selections.handle(event))
            continue;
        WindowEvent translated;
        if (event.xany.window != state->window || !translateEvent(event, state->translation, translated))
            continue;
        // Exposures, resizes and focus changes carry no time, and must not overwrite the last real
        // one.
        if (translated.time != 0)
            state->lastTime = translated.time;
        // Wheel steps have a kind of their own, so scrolling does not take the focus.
        if (translated.kind == EventKind::ButtonDown || translated.kind == EventKind::ButtonUp)
            takeFocus(state->display, state->window, translated.time);
        onEvent(translated);
    }
}

void ChildWindow::present(const uint32_t* pixels, int frameWidth, int frameHeight, int strideBytes)
{
    XErrorTrap trap(state->display);
    Display* display = state->display;
    const int screen = DefaultScreen(display);
    // The image only wraps the caller's pixels without a copy. The cast drops const for Xlib's
    // signature; XPutImage just reads them.
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), unsigned(DefaultDepth(display, screen)),
                                 ZPixmap, 0, reinterpret_cast<char*>(const_cast<uint32_t*>(pixels)),
                                 unsigned(frameWidth), unsigned(frameHeight), 32, strideBytes);
    if (!image)
        return;
    // The pixels are 32-bit words in this machine's order; Xlib swaps them when the server's differs.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(display, state->window, state->gc, image, 0, 0, 0, 0, unsigned(frameWidth), unsigned(frameHeight));
    // XDestroyImage would otherwise free the pixels.
    image->data = nullptr; // the pixels are the caller's
    XDestroyImage(image);
    const int windowWidth = width();
    const int windowHeight = height();
    // The right strip has the full height and the bottom one only the frame's width, so they do
    // not overlap. An 800x600 window with a 780x590 frame gets 20x600 at x 780 and 780x10 at y
    // 590.
    if (windowWidth > frameWidth)
        XFillRectangle(display, state->window, state->gc, frameWidth, 0, unsigned(windowWidth - frameWidth),
                       unsigned(windowHeight));
    if (windowHeight > frameHeight)
        XFillRectangle(display, state->window, state->gc, 0, frameHeight, unsigned(frameWidth),
                       unsigned(windowHeight - frameHeight));
    XFlush(display);
}

void ChildWindow::resize(int newWidth, int newHeight)
{
    if (newWidth <= 0 || newHeight <= 0)
        return;
    XErrorTrap trap(state->display);
    XResizeWindow(state->display, state->window, unsigned(newWidth), unsigned(newHeight));
    // Recorded at once, so the ConfigureNotify that confirms this size finds nothing changed and
    // the caller gets no Resized event for its own resize.
    state->translation.width = newWidth;
    state->translation.height = newHeight;
    XFlush(state->display);
}

void ChildWindow::passKeyToParent(const WindowEvent& keyEvent)
{
    // A key that another client sent us (a host's socket forwards keys so) goes back to nobody: sent to
    // the parent it could come straight back, and again.
    if ((keyEvent.kind != EventKind::KeyDown && keyEvent.kind != EventKind::KeyUp) || keyEvent.key.synthetic)
        return;
    XErrorTrap trap(state->display);
    XEvent event{};
    XKeyEvent& key = event.xkey;
    key.type = keyEvent.kind == EventKind::KeyDown ? KeyPress : KeyRelease;
    key.display = state->display;
    key.window = state->parent;
    key.root = DefaultRootWindow(state->display);
    key.subwindow = None;
    key.time = keyEvent.time;
    key.x = keyEvent.x;
    key.y = keyEvent.y;
    key.state = keyEvent.key.state;
    key.keycode = keyEvent.key.keycode;
    key.same_screen = True;
    // It travels up from the parent to the first window that takes keys, as a real key would have.
    XSendEvent(state->display, state->parent, True, key.type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(state->display);
}

void ChildWindow::setClipboardText(const std::string& text)
{
    XErrorTrap trap(state->display);
    InProcessClipboard& shared = InProcessClipboard::shared();
    // The shared copy serves pastes within this process; the offer below serves other programs and
    // uses the last event's time as the time of the claim.
    shared.text = text;
    shared.current = true;
    state->selections.offer(state->atoms.clipboard, {state->atoms.utf8String, state->atoms.textPlainUtf8}, text,
                            state->lastTime);
}

std::string ChildWindow::clipboardText(size_t maxBytes)
{
    XErrorTrap trap(state->display);
    const InProcessClipboard& shared = InProcessClipboard::shared();
    const Window owner = XGetSelectionOwner(state->display, state->atoms.clipboard);
    // Nobody owns the selection, as after the owning window closed: the text still counts unless
    // another program took the clipboard in between.
    if (owner == None)
        return shared.current ? shared.text : std::string();
    // Our own text comes back whole; maxBytes limits only what another program sends.
    if (InProcessClipboard::isOurs(owner))
        return shared.text;
    const SelectionAsk ask{state->atoms.clipboard, state->atoms.utf8String, maxBytes, kClipboardWait};
    // Blocks this thread for up to the 500 ms of kClipboardWait; a refusal or a timeout gives
    // empty text.
    return requestSelection(state->display, state->window, state->atoms, ask).value_or(std::string());
}

bool ChildWindow::beginFileDrag(const std::string& path)
{
    const std::string uri = fileUriOf(path);
    if (uri.empty())
        return false;
    XErrorTrap trap(state->display);
    return state->drag.begin(uri + "\r\n", state->lastTime);
}

bool ChildWindow::dragging() const
{
    return state->drag.active();
}

} // namespace cpn::x11
