#pragma once

#include "platform/igraphics/DesktopServices.h"
#include "platform/igraphics/IBitmap.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/ICornerResizerControl.h"
#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IGraphicsTypes.h"
#include "platform/igraphics/PathCommand.h"
#include "platform/igraphics/TextEntryField.h"
#include "platform/wdl/wdlstring.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics {

// A window's graphics context: its controls, size and scale, the frame tick, event routing, the platform
// text field and the desktop services, and the drawing operations that a back end implements. All
// coordinates are unscaled units; a back end maps them by draw scale times screen scale.
class IGraphics {
public:
    using KeyHandlerFunc = std::function<bool(const IKeyPress& key, bool isUp)>;
    using IFileDialogCompletionHandlerFunc = std::function<void(const WDL_String& fileName, const WDL_String& path)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A second press this soon and this near the first on the same control is a double click.
    static constexpr double kDoubleClickSeconds = 0.4;
    static constexpr float kDoubleClickDistance = 4.0f;

    IGraphics(IGEditorDelegate& delegate, int width, int height, int fps, float scale);
    virtual ~IGraphics();
    IGraphics(const IGraphics&) = delete;
    IGraphics& operator=(const IGraphics&) = delete;

    IGEditorDelegate& GetDelegate() const { return mDelegate; }

    // Size and scale.
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    int FPS() const { return mFPS; }
    // The window's zoom.
    float GetDrawScale() const { return mDrawScale; }
    // Device pixels per scaled unit (the screen's backing factor).
    float GetScreenScale() const { return mScreenScale; }
    void SetScreenScale(float scale);
    void SetScaleConstraints(float lo, float hi);
    float GetMinScale() const { return mMinScale; }
    float GetMaxScale() const { return mMaxScale; }
    // New unscaled size and draw scale (clamped to the scale limits); every control is told, the corner
    // resizer moves to the new corner, and the delegate learns the window's new scaled size.
    void Resize(int width, int height, float scale, bool needsPlatformResize = true);

    // Controls, owned by the context. Control 0 is the background panel when there is one.
    IControl* AttachControl(IControl* control);
    void AttachPanelBackground(const IColor& colour);
    // One corner resizer per window: a second one is deleted.
    void AttachCornerResizer(ICornerResizerControl* control, EUIResizerMode mode, bool layoutOnResize = false);
    ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
    int NControls() const { return int(mControls.size()); }
    IControl* GetControl(int index) const;
    void SetAllControlsDirty();
    // Called with every key that no control took.
    void SetKeyHandlerFunc(KeyHandlerFunc handler) { mKeyHandler = std::move(handler); }
    void EnableMouseOver(bool enable) { mMouseOverEnabled = enable; }

    // The frame timer's tick: asks every control once whether it is dirty and, when any is (or the text
    // field changed), draws the whole frame. Returns whether it drew.
    bool OnFrameTick();
    // Draws the whole frame now and clears every dirty mark.
    void DrawFrame();

    // The last drawn frame as a window shows it: premultiplied ARGB32 device pixels in rows of `stride`
    // bytes. A back end without pixels gives null.
    struct FramePixels {
        const std::uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int stride = 0;
    };
    virtual FramePixels GetFramePixels() const { return {}; }

    // Events from the window, in unscaled units.
    void OnMouseDown(float x, float y, const IMouseMod& mod);
    void OnMouseUp(float x, float y, const IMouseMod& mod);
    void OnMouseDrag(float x, float y, const IMouseMod& mod);
    // The pointer moved with no button held.
    void OnMouseOver(float x, float y, const IMouseMod& mod);
    // The pointer left the window.
    void OnMouseOut();
    void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta);
    // Keys go to the control under the pointer, then to the key function; while the text field is open
    // it takes every key, down and up.
    bool OnKeyDown(float x, float y, const IKeyPress& key);
    bool OnKeyUp(float x, float y, const IKeyPress& key);
    void ReleaseMouseCapture() { mCaptured = nullptr; }
    IControl* GetCapturedControl() const { return mCaptured; }
    // The last pointer position any event reported.
    void GetMouseLocation(float& x, float& y) const;
    void SetClock(Clock clock) { mClock = std::move(clock); }

    // The platform text field: one at a time, over bounds, in the style's entry colours, taking at most
    // the control's text-entry length in characters.
    void CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* str = "",
                         int valIdx = 0);
    // The control whose text field is open; null once the field has ended.
    IControl* GetControlInTextEntry() const;
    const TextEntryField* GetTextEntry() const { return mTextEntry.get(); }

    // Desktop services.
    void SetDesktopServices(std::unique_ptr<DesktopServices> services);
    DesktopServices& GetDesktopServices() const { return *mServices; }
    bool SetTextInClipboard(const char* text);
    bool GetTextFromClipboard(WDL_String& text);
    // fileName proposes a name and becomes the chosen file's full path, empty when cancelled; path gives the
    // starting folder and becomes the chosen file's folder. The handler gets the same two. A desktop that
    // answers only after returning leaves fileName empty and reaches only the handler.
    void PromptForFile(WDL_String& fileName, WDL_String& path, EFileAction action = EFileAction::Open,
                       const char* ext = "", IFileDialogCompletionHandlerFunc completionHandler = nullptr);
    bool OpenURL(const char* url, const char* msgWindowTitle = nullptr, const char* confirmMsg = nullptr,
                 const char* errMsgOnFailure = nullptr);
    bool InitiateExternalFileDragDrop(const char* path, const IRECT& iconBounds);

    // Fonts and bitmaps.
    virtual bool LoadFont(const char* fontID, const char* fontName, ETextStyle style) = 0;
    // Decodes a PNG from memory, cached by name; a failure returns an invalid bitmap and caches nothing.
    IBitmap LoadBitmap(const char* name, const void* data, int dataSize, int nStates = 1,
                       bool framesAreHorizontal = false, int targetScale = 1);

    // Filled and outlined shapes. Four corner radii go clockwise from the top left: top left, top right,
    // bottom right, bottom left; each is limited to half the shorter side.
    virtual void FillRect(const IColor& colour, const IRECT& bounds) = 0;
    void FillRoundRect(const IColor& colour, const IRECT& bounds, float cornerRadius = 5.0f);
    virtual void FillRoundRect(const IColor& colour, const IRECT& bounds, float cRTL, float cRTR, float cRBR,
                               float cRBL) = 0;
    void DrawRoundRect(const IColor& colour, const IRECT& bounds, float cornerRadius = 5.0f, float thickness = 1.0f);
    virtual void DrawRoundRect(const IColor& colour, const IRECT& bounds, float cRTL, float cRTR, float cRBR,
                               float cRBL, float thickness = 1.0f) = 0;
    // Butt caps.
    virtual void DrawLine(const IColor& colour, float x1, float y1, float x2, float y2, float thickness = 1.0f) = 0;
    virtual void DrawCircle(const IColor& colour, float cx, float cy, float r, float thickness = 1.0f) = 0;
    virtual void FillCircle(const IColor& colour, float cx, float cy, float r) = 0;
    virtual void FillTriangle(const IColor& colour, float x1, float y1, float x2, float y2, float x3, float y3) = 0;
    // The whole bitmap stretched into bounds.
    virtual void DrawFittedBitmap(const IBitmap& bitmap, const IRECT& bounds) = 0;

    // The path; arcs take degrees with 0 at twelve o'clock, growing clockwise. Stroking clears it.
    void PathClear() { mPath.clear(); }
    void PathMoveTo(float x, float y);
    void PathLineTo(float x, float y);
    void PathCubicBezierTo(float c1x, float c1y, float c2x, float c2y, float x2, float y2);
    void PathArc(float cx, float cy, float r, float a1, float a2, EWinding winding = EWinding::CW);
    void PathClose();
    void PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options = IStrokeOptions());
    const std::vector<PathCommand>& GetPath() const { return mPath; }
    // Replaces the clip with bounds; the empty rectangle removes the clip.
    virtual void PathClipRegion(const IRECT& bounds = IRECT()) = 0;

    // Text. MeasureText returns the advance width and sets bounds to the text's box as it would be drawn
    // in bounds: that wide and one line high (the style's size), also for empty text.
    virtual float MeasureText(const IText& text, const char* str, IRECT& bounds) const = 0;
    void DrawText(const IText& text, const char* str, const IRECT& bounds);
    // Empty text draws nothing; invalid UTF-8 is drawn replaced.
    void DoDrawText(const IText& text, const char* str, const IRECT& bounds);

protected:
    // Starts a frame: clear pixels and no clip.
    virtual void BeginFrame() = 0;
    // Every control of the frame has drawn.
    virtual void EndFrame() {}
    // The draw scale or screen scale or size changed.
    virtual void OnScaleChanged() {}
    virtual void StrokePath(const std::vector<PathCommand>& path, const IColor& colour, float thickness,
                            const IStrokeOptions& options) = 0;
    virtual void RenderText(const IText& text, const std::string& utf8, const IRECT& bounds) = 0;

private:
    IControl* ControlAt(float x, float y) const;
    void Adopt(IControl& control);
    void EndTextEntry(bool confirm);
    void DrawTextEntry();
    void NoteMouse(float x, float y);

    IGEditorDelegate& mDelegate;
    int mWidth;
    int mHeight;
    int mFPS;
    float mDrawScale;
    float mScreenScale = 1.0f;
    float mMinScale = 0.1f;
    float mMaxScale = 10.0f;

    std::vector<std::unique_ptr<IControl>> mControls;
    std::unique_ptr<ICornerResizerControl> mCornerResizer;
    KeyHandlerFunc mKeyHandler;
    bool mMouseOverEnabled = false;
    bool mFrameDirty = true;

    IControl* mCaptured = nullptr;
    IControl* mHovered = nullptr;
    float mMouseX = 0.0f;
    float mMouseY = 0.0f;
    Clock mClock;
    IControl* mLastPressed = nullptr;
    std::chrono::steady_clock::time_point mLastPressTime{};
    float mLastPressX = 0.0f;
    float mLastPressY = 0.0f;

    std::unique_ptr<TextEntryField> mTextEntry;
    std::unique_ptr<DesktopServices> mServices;
    std::map<std::string, IBitmap> mBitmaps;
    std::vector<PathCommand> mPath;
};

} // namespace iplug::igraphics
