#pragma once

#include "platform/igraphics/IGraphicsTypes.h"

namespace iplug::igraphics {

class IGraphics;

// A rectangle of the window that draws itself and takes mouse and key events. It has no parameter and
// no action: marking it dirty only asks the next frame to draw it.
class IControl {
public:
    explicit IControl(const IRECT& bounds) : mRECT(bounds), mTargetRECT(bounds) {}
    virtual ~IControl() = default;
    IControl(const IControl&) = delete;
    IControl& operator=(const IControl&) = delete;

    virtual void Draw(IGraphics& g) = 0;

    virtual void OnMouseDown(float, float, const IMouseMod&) {}
    virtual void OnMouseUp(float, float, const IMouseMod&) {}
    virtual void OnMouseDrag(float, float, float, float, const IMouseMod&) {}
    virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod) { OnMouseDown(x, y, mod); }
    virtual void OnMouseWheel(float, float, const IMouseMod&, float) {}
    virtual void OnMouseOver(float, float, const IMouseMod&) {}
    virtual void OnMouseOut() {}
    virtual bool OnKeyDown(float, float, const IKeyPress&) { return false; }
    virtual bool OnKeyUp(float, float, const IKeyPress&) { return false; }
    virtual void OnResize() {}
    virtual void OnAttached() {}
    // Called only when the user confirms the platform text field opened for this control.
    virtual void OnTextEntryCompletion(const char*, int) {}

    // The dirty mark; the kit asks this once per frame and draws the window when any control answers true.
    virtual bool IsDirty() { return mDirty; }
    // Controls carry no action, so there is nothing to trigger.
    void SetDirty(bool /*triggerAction*/ = true) { mDirty = true; }

    const IRECT& GetRECT() const { return mRECT; }
    void SetRECT(const IRECT& bounds) { mRECT = bounds; }
    const IRECT& GetTargetRECT() const { return mTargetRECT; }
    void SetTargetRECT(const IRECT& bounds) { mTargetRECT = bounds; }
    void SetTargetAndDrawRECTs(const IRECT& bounds) { mRECT = mTargetRECT = bounds; }

    // The maximum number of characters the next platform text field for this control takes.
    void SetTextEntryLength(int length) { mTextEntryLength = length; }
    int GetTextEntryLength() const { return mTextEntryLength; }

    bool GetIgnoreMouse() const { return mIgnoreMouse; }
    void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }

    // The graphics context the control is attached to; null before attachment.
    IGraphics* GetUI() const { return mGraphics; }

private:
    friend class IGraphics;

    IRECT mRECT;
    IRECT mTargetRECT;
    IGraphics* mGraphics = nullptr;
    bool mDirty = true;
    bool mIgnoreMouse = false;
    int mTextEntryLength = 256;
};

} // namespace iplug::igraphics
