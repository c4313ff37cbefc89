#pragma once

#include "tests/editor/EngineHarness.h"

#include "editor/logic/GridMetrics.h"
#include "editor/surface/GridControl.h"
#include "editor/surface/KeyTaken.h"
#include "editor/surface/ZoomCorner.h"
#include "platform/igraphics/MakeGraphics.h"
#include "tests/igraphics/KitPrinters.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace cpn::test {

// The plug-in's editor window on the off-screen kit, built as the plug-in's make-graphics and layout
// functions build it, with the key function that the plug-in installs. The kit and the control share one
// clock that only the test moves.
struct EditorWindow {
    using IRECT = iplug::igraphics::IRECT;
    using IKeyPress = iplug::igraphics::IKeyPress;
    using IMouseMod = iplug::igraphics::IMouseMod;
    using Clock = std::chrono::steady_clock;

    EngineHarness app;
    iplug::igraphics::IGEditorDelegate delegate;
    std::unique_ptr<iplug::igraphics::IGraphics> g;
    GridControl* grid = nullptr;
    Clock::time_point now{std::chrono::seconds(1000)};
    std::vector<std::string> host; // what reached the host: "down 77", "up 77"

    EditorWindow()
    {
        gKeyTaken.fill(false); // process-wide: every test starts without marks
        open();
    }

    void open()
    {
        const int height = windowHeight(app.ed.metrics, app.doc.project.visibleLanes);
        g = iplug::igraphics::MakeGraphics(delegate, 985, height, 30, app.ed.zoom);
        g->SetScaleConstraints(0.75f, 2.0f);
        g->EnableMouseOver(true);
        g->SetClock([this] { return now; });
        app.ed.optionsOpen = false;
        g->LoadFont("Arial", "Arial", iplug::igraphics::ETextStyle::Normal);
        g->LoadFont("Arial Bold", "Arial", iplug::igraphics::ETextStyle::Bold);
        g->AttachPanelBackground(iplug::igraphics::IColor(255, 21, 23, 28));
        const IRECT bounds(0.0f, 0.0f, float(g->Width()), float(g->Height()));
        grid = new GridControl(bounds, app.ed, *app.engine);
        grid->setClock([this] { return now; });
        g->AttachControl(grid);
        g->AttachCornerResizer(new ZoomCorner(bounds), iplug::igraphics::EUIResizerMode::Scale, false);
        g->SetKeyHandlerFunc([this](const IKeyPress& key, bool isUp) {
            if (isUp)
                return GridControl::takeKeyUp(key);
            if (!GridControl::handleKey(app.ed, key))
                return false;
            grid->SetDirty(false);
            return true;
        });
    }

    // The window closes: the context goes with its controls, and an open text field ends unconfirmed.
    void close()
    {
        g.reset();
        grid = nullptr;
    }
    const iplug::igraphics::TextEntryField* field() const { return g->GetTextEntry(); }

    float width() const { return float(g->Width()); }
    float height() const { return float(g->Height()); }
    GridLayout layout() const { return app.ed.layout(width(), height()); }

    void wait(double seconds) { now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)); }
    // One tick of the window's frame timer, seconds after the previous one; true when the window was drawn.
    bool tick(double seconds = 1.0 / 30.0)
    {
        wait(seconds);
        return g->OnFrameTick();
    }

    static float midX(const Rect& r) { return r.x + r.width / 2.0f; }
    static float midY(const Rect& r) { return r.y + r.height / 2.0f; }

    void press(float x, float y, const IMouseMod& mod = IMouseMod(true)) { g->OnMouseDown(x, y, mod); }
    void release(float x, float y, const IMouseMod& mod = IMouseMod(true)) { g->OnMouseUp(x, y, mod); }
    void click(float x, float y, const IMouseMod& mod = IMouseMod(true))
    {
        press(x, y, mod);
        release(x, y, mod);
    }
    void click(const Rect& r, const IMouseMod& mod = IMouseMod(true)) { click(midX(r), midY(r), mod); }
    // Two presses at once: the kit reports the second as a double click.
    void doubleClick(const Rect& r)
    {
        click(r);
        click(r);
    }
    void drag(float x, float y) { g->OnMouseDrag(x, y, IMouseMod(true)); }
    void wheel(const Rect& r, float delta = 1.0f) { g->OnMouseWheel(midX(r), midY(r), IMouseMod(), delta); }
    // A lane's name field, opened as a user does: a press makes the lane the cursor lane, whose row then
    // grows, and a double click on its name opens the field.
    void openLaneName(int lane)
    {
        click(layout().laneItem(lane, LaneItem::Name));
        wait(1.0);
        doubleClick(layout().laneItem(lane, LaneItem::Name));
    }
    void hover(float x, float y) { g->OnMouseOver(x, y, IMouseMod()); }
    void hover(const Rect& r) { hover(midX(r), midY(r)); }

    // A key as the host delivers it to the window, with the pointer at (x, y); what the window does not take
    // reaches the host.
    void keyDown(const IKeyPress& key, float x = 100.0f, float y = 100.0f)
    {
        if (!g->OnKeyDown(x, y, key))
            host.push_back("down " + std::to_string(key.VK));
    }
    void keyUp(const IKeyPress& key, float x = 100.0f, float y = 100.0f)
    {
        if (!g->OnKeyUp(x, y, key))
            host.push_back("up " + std::to_string(key.VK));
    }
    void stroke(const IKeyPress& key, float x = 100.0f, float y = 100.0f)
    {
        keyDown(key, x, y);
        keyUp(key, x, y);
    }
    // Printable ASCII typed one key at a time, then Return.
    void type(const std::string& text)
    {
        for (const char c : text) {
            const char one[2] = {c, 0};
            stroke(IKeyPress(one, 0));
        }
    }
    void backspace(int times)
    {
        for (int i = 0; i < times; ++i)
            stroke(IKeyPress("\b", 8));
    }
    void confirm() { stroke(IKeyPress("\r", 13)); }
    void escape() { stroke(IKeyPress("\x1b", 27)); }
};

} // namespace cpn::test
