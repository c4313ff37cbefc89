/*
 * Ties a graphics context to a child window on the host's run loop. Window events come in through
 * one callback, are turned into units and passed to the context as mouse and key calls; a timed
 * callback polls the desktop services, ticks the context and shows the frame if the tick asks for
 * it. Both callbacks need the hosted window, while the services, owned by the context, hold only a
 * pointer to it that the destructor clears.
 */
#include "platform/igraphics/linux/EmbeddedWindow.h"

#include "platform/igraphics/IPanelControl.h"
#include "platform/igraphics/linux/LinuxDesktopServices.h"


namespace iplug::igraphics {

using cpn::x11::EventKind;
using cpn::x11::WindowEvent;

namespace {

uint32_t rgbOf(const IColor& colour)
{
    // Alpha is dropped. Each channel must lie in 0 to 255 to stay within its own byte: 16, 32, 48
    // gives 0x102030.
    return uint32_t(colour.R) << 16 | uint32_t(colour.G) << 8 | uint32_t(colour.B);
}

// What shows where no frame covers the window: the background panel's colour.
uint32_t backgroundOf(const IGraphics& graphics)
{
    // A first control that is missing or of another type gives black.
    const auto* panel = dynamic_cast<const IPanelControl*>(graphics.GetControl(0));
    return panel ? rgbOf(panel->GetColour()) : 0;
}

IMouseMod mouseModOf(const cpn::x11::EventMods& mods)
{
    return IMouseMod(mods.left, mods.right, mods.shift, mods.control, mods.alt);
}

IKeyPress keyPressOf(const WindowEvent& event)
{
    return IKeyPress(event.key.text.c_str(), event.key.virtualKey, event.mods.shift, event.mods.control,
                     event.mods.alt);
}

bool buttonHeld(const cpn::x11::EventMods& mods)
{
    // The middle button does not count, so moving with it held is a plain hover.
    return mods.left || mods.right;
}

} // namespace

EmbeddedWindow::EmbeddedWindow(IGraphics& graphics) : mGraphics(graphics) {}

std::unique_ptr<EmbeddedWindow> EmbeddedWindow::Open(IGraphics& graphics, Steinberg::Linux::IRunLoop& loop,
                                                     unsigned long parent)
{
    std::unique_ptr<EmbeddedWindow> embedded(new EmbeddedWindow(graphics));
    EmbeddedWindow* self = embedded.get();
    const cpn::x11::ChildWindow::Options options{parent, PixelWidth(graphics), PixelHeight(graphics),
                                                 backgroundOf(graphics)};
    // Whole milliseconds, rounded down: 60 frames a second gives 16. A rate of zero or less falls
    // back to 33.
    const unsigned frameMs = graphics.FPS() > 0 ? unsigned(1000 / graphics.FPS()) : 33;
    // The callbacks keep the raw pointer, which stays good when the unique_ptr is returned because
    // the object itself does not move.
    embedded->mHosted = cpn::x11::HostedWindow::open(
        loop, options, frameMs, {[self](const WindowEvent& event) { self->OnEvent(event); }, [self] { self->OnFrame(); }});
    if (!embedded->mHosted)
        return nullptr;
    auto services = std::make_unique<LinuxDesktopServices>(&embedded->GetChildWindow());
    embedded->mServices = services.get();
    // Done only once the window is open, so a failed opening leaves the context's services as they
    // were.
    graphics.SetDesktopServices(std::move(services));
    graphics.SetAllControlsDirty();
    return embedded;
}

EmbeddedWindow::~EmbeddedWindow()
{
    // Runs before mHosted is destroyed, so the services, which the context goes on owning, let go
    // of the window while it still exists.
    if (mServices)
        mServices->SetWindow(nullptr);
}

int EmbeddedWindow::PixelWidth(const IGraphics& graphics)
{
    // Fractions are cut off: 401 units at a zoom of 1.5 give 601 pixels.
    return int(float(graphics.Width()) * graphics.GetDrawScale());
}

int EmbeddedWindow::PixelHeight(const IGraphics& graphics)
{
    return int(float(graphics.Height()) * graphics.GetDrawScale());
}

// A rescaled context starts from a blank frame, so the frame is drawn before it is shown.
void EmbeddedWindow::Resize(int width, int height)
{
    GetChildWindow().resize(width, height);
    mGraphics.DrawFrame();
    Present();
}

float EmbeddedWindow::Units(int pixels) const
{
    // The way back from window pixels to units: 300 pixels at a draw scale of 1.5 and a screen
    // scale of 1 are 200 units.
    return float(pixels) / (mGraphics.GetDrawScale() * mGraphics.GetScreenScale());
}

bool EmbeddedWindow::RouteKey(const IKeyPress& key, bool isUp)
{
    float x = 0.0f;
    float y = 0.0f;
    // These keys carry no position, so the context's own mouse location stands in. An untaken key
    // is only reported to the caller, not passed to the parent window.
    mGraphics.GetMouseLocation(x, y);
    return isUp ? mGraphics.OnKeyUp(x, y, key) : mGraphics.OnKeyDown(x, y, key);
}

void EmbeddedWindow::OnEvent(const WindowEvent& event)
{
    const float x = Units(event.x);
    const float y = Units(event.y);
    const IMouseMod mod = mouseModOf(event.mods);
    switch (event.kind) {
    case EventKind::Exposed:
    // Shows the existing frame again without drawing.
    case EventKind::Resized: Present(); break;
    case EventKind::PointerMove:
        if (buttonHeld(event.mods))
            mGraphics.OnMouseDrag(x, y, mod);
        else
            mGraphics.OnMouseOver(x, y, mod);
        break;
    case EventKind::ButtonDown:
        if (event.button != cpn::x11::Button::Middle)
            mGraphics.OnMouseDown(x, y, mod);
        break;
    case EventKind::ButtonUp:
        if (event.button != cpn::x11::Button::Middle)
            mGraphics.OnMouseUp(x, y, mod);
        break;
    case EventKind::Wheel:
        if (event.wheelY != 0.0f)
            mGraphics.OnMouseWheel(x, y, mod, event.wheelY);
        break;
    case EventKind::KeyDown:
    case EventKind::KeyUp: {
        const bool up = event.kind == EventKind::KeyUp;
        const IKeyPress key = keyPressOf(event);
        const bool taken = up ? mGraphics.OnKeyUp(x, y, key) : mGraphics.OnKeyDown(x, y, key);
        if (!taken)
            GetChildWindow().passKeyToParent(event);
        break;
    }
    case EventKind::PointerLeave: mGraphics.OnMouseOut(); break;
    case EventKind::PointerEnter:
    case EventKind::FocusGained:
    case EventKind::FocusLost: break;
    }
}

void EmbeddedWindow::OnFrame()
{
    if (mServices)
        mServices->Poll();
    // A tick that reports nothing new leaves the window's pixels alone.
    if (mGraphics.OnFrameTick())
        Present();
}

void EmbeddedWindow::Present()
{
    const IGraphics::FramePixels frame = mGraphics.GetFramePixels();
    if (frame.pixels)
        GetChildWindow().present(frame.pixels, frame.width, frame.height, frame.stride);
}

} // namespace iplug::igraphics
