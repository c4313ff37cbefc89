/*
 * Passes the window's mouse events to the editor, relative to the control's corner, and draws the
 * editor from a view built anew for each draw. The press and release handlers let the editor act
 * first and then open the text field it asked for, if any. IsDirty doubles as the frame tick: it
 * advances the synchronisation with the engine, ends abandoned text entries and notices when the
 * tooltip comes or goes.
 */
#include "editor/surface/GridControl.h"

#include "editor/drawing/EditorDrawing.h"

#include <algorithm>

using namespace iplug::igraphics;

// The editor is held by reference, so it must outlive this control.
GridControl::GridControl(const IRECT& bounds, cpn::Editor& editor, cpn::Engine& engine)
    : IControl(bounds), mEditor(editor), mSync(editor, engine, kMinLitSeconds, kMaxLitSeconds),
      mClock([] { return std::chrono::steady_clock::now(); })
{
    mSync.discardRecorded(); // notes recorded while no window was open do not reach the project
}

GridControl::~GridControl() = default;

void GridControl::setClock(Clock clock)
{
    mClock = std::move(clock);
}

cpn::Mods GridControl::modsOf(const IMouseMod& mod, bool doubleClick) const
{
    cpn::Mods mods;
    mods.shift = mod.S;
    mods.right = mod.R;
    mods.doubleClick = doubleClick;
    return mods;
}

IRECT GridControl::place(const cpn::Rect& r) const
{
    const IRECT& b = GetRECT();
    return {r.x + b.L, r.y + b.T, r.x + b.L + r.width, r.y + b.T + r.height};
}

void GridControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
    // Clearing the hint takes the tooltip away at once; it returns only after a later hover finds
    // a hint and the delay has run again.
    mHint.clear();
    const IRECT& b = GetRECT();
    mEditor.mouseDown(x - b.L, y - b.T, b.W(), b.H(), modsOf(mod, false));
    openRequestedName();
    SetDirty(false);
}

void GridControl::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
    const IRECT& b = GetRECT();
    mEditor.mouseDown(x - b.L, y - b.T, b.W(), b.H(), modsOf(mod, true));
    openRequestedName();
    openRequestedOption();
    SetDirty(false);
}

void GridControl::OnMouseUp(float, float, const IMouseMod&)
{
    mEditor.mouseUp();
    // A request for an option's text field is taken up at the release or at a double click, not at
    // a plain press, which may still become a drag.
    openRequestedOption();
    SetDirty(false);
}

void GridControl::OnMouseDrag(float x, float y, float, float, const IMouseMod& mod)
{
    const IRECT& b = GetRECT();
    mMouseX = x - b.L;
    mMouseY = y - b.T;
    mEditor.mouseDrag(mMouseX, mMouseY, b.W(), b.H(), modsOf(mod, false));
    // A drag out of the window took the pointer from the kit, so the release will never come here: the
    // gesture ends now.
    if (IGraphics* g = GetUI(); g && g->GetCapturedControl() != this)
        mEditor.mouseUp();
    SetDirty(false);
}

void GridControl::OnMouseWheel(float x, float y, const IMouseMod&, float d)
{
    const IRECT& b = GetRECT();
    if (mEditor.mouseWheel(x - b.L, y - b.T, b.W(), b.H(), d))
        SetDirty(false);
}

// Moving within one target keeps the tooltip's delay running; another hint restarts it.
void GridControl::OnMouseOver(float x, float y, const IMouseMod&)
{
    const IRECT& b = GetRECT();
    std::string hint = mEditor.hintAt(x - b.L, y - b.T, b.W(), b.H());
    if (hint != mHint)
        mHoverStart = mClock();
    mHint = std::move(hint);
    mMouseWindowX = x;
    mMouseWindowY = y;
    mMouseOver = true;
    mMouseX = x - b.L;
    mMouseY = y - b.T;
    SetDirty(false);
}

void GridControl::OnMouseOut()
{
    mHint.clear();
    mMouseOver = false;
    SetDirty(false);
}

// The window's draw scale in whole per cent becomes the editor's zoom, within 75 to 200 per cent.
void GridControl::OnResize()
{
    IGraphics* g = GetUI();
    if (!g)
        return;
    SetTargetAndDrawRECTs(IRECT(0.0f, 0.0f, float(g->Width()), float(g->Height())));
    // Adding 0.5 before the cut rounds to the nearest per cent: a scale of 1.256 gives 126 and so
    // a zoom of 1.26.
    const int n = int(g->GetDrawScale() * 100.0f + 0.5f);
    mEditor.zoom = float(std::clamp(n, 75, 200)) / 100.0f;
}

void GridControl::OnAttached() {}

// The whole editor, over the panel background the window already holds.
void GridControl::Draw(IGraphics& g)
{
    cpn::drawEditor(g, mEditor, surfaceView(), mLogos);
}

cpn::SurfaceView GridControl::surfaceView() const
{
    const IRECT& b = GetRECT();
    cpn::SurfaceView v;
    v.left = b.L;
    v.top = b.T;
    v.width = b.W();
    v.height = b.H();
    for (int i = 0; i < cpn::kNumLanes; ++i) {
        v.playStep[size_t(i)] = mSync.playingStep(i);
        v.lit[size_t(i)] = mSync.hitLit(i);
    }
    v.mouseOver = mMouseOver;
    v.mouseX = mMouseX;
    v.mouseY = mMouseY;
    v.mouseWindowX = mMouseWindowX;
    v.mouseWindowY = mMouseWindowY;
    v.tipShown = tipShown();
    v.hint = mHint;
    return v;
}

bool GridControl::IsDirty()
{
    const auto now = mClock();
    // A default time point means that no frame has run yet, so the first one counts as 0 seconds
    // instead of the clock's whole reading.
    const double dt
        = mLastFrame == std::chrono::steady_clock::time_point{} ? 0.0 : std::chrono::duration<double>(now - mLastFrame).count();
    mLastFrame = now;
    if (mSync.frame(dt))
        SetDirty(false);
    // Comes before the tooltip test, which reads the editor's name entry: ending a stale entry can
    // change that.
    endStaleEntries();
    const bool visible = tipShown();
    // The delay runs out without any mouse event, so the tooltip's state is compared on each frame
    // and a repaint is asked for only when it flips.
    if (visible != mTipShown) {
        mTipShown = visible;
        SetDirty(false);
    }
    return IControl::IsDirty();
}

// Needs a hint, hints switched on, no name being entered, and 0.6 seconds since the hover that
// last changed the hint.
bool GridControl::tipShown() const
{
    return !mHint.empty() && mEditor.settings.hints && mEditor.nameEntry == -1
        && mClock() - mHoverStart >= kTipDelay;
}
