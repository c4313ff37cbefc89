/*
 * Holds a window's controls and turns its events and frame ticks into calls on them, leaving the
 * pixels to a derived back end. An event records the pointer, finds a control by hit test and
 * hands it the event; handlers leave dirty marks, and the next OnFrameTick redraws the whole frame
 * if it finds one. An open text field comes before the controls for presses inside it and for
 * keys, and is drawn on top of them. Path calls gather commands in mPath until PathStroke passes
 * them on. On a change of size or scale the back end is told first, then the controls.
 */
#include "platform/igraphics/IGraphics.h"

#include "platform/igraphics/HeadlessDesktopServices.h"
#include "platform/igraphics/IPanelControl.h"
#include "platform/igraphics/PngDecode.h"
#include "platform/igraphics/Utf8.h"

#include <algorithm>
#include <cmath>

namespace iplug::igraphics {

// The headless services are there from the start and SetDesktopServices ignores null, so code that
// uses mServices needs no null check.
IGraphics::IGraphics(IGEditorDelegate& delegate, int width, int height, int fps, float scale)
    : mDelegate(delegate), mWidth(width), mHeight(height), mFPS(fps), mDrawScale(scale),
      mClock([] { return std::chrono::steady_clock::now(); }),
      mServices(std::make_unique<HeadlessDesktopServices>())
{
}

// Controls go before the services and the field they may still reach while being destroyed.
IGraphics::~IGraphics()
{
    // With the field reset first, a control that asks for it while being destroyed finds null.
    mTextEntry.reset();
    mCornerResizer.reset();
    mControls.clear();
}

void IGraphics::SetScreenScale(float scale)
{
    if (scale <= 0.0f || scale == mScreenScale)
        return;
    mScreenScale = scale;
    OnScaleChanged();
    SetAllControlsDirty();
}

void IGraphics::SetScaleConstraints(float lo, float hi)
{
    // Accepts the limits in either order, because std::clamp in Resize requires the lower one
    // first. The current draw scale is not adjusted until the next Resize.
    mMinScale = std::min(lo, hi);
    mMaxScale = std::max(lo, hi);
}

void IGraphics::Resize(int width, int height, float scale, bool needsPlatformResize)
{
    // Clamping precedes the comparison, so a drag past the limit ends here quietly: with limits
    // 0.5 to 2 and the scale already at 2, a request for 3 becomes 2 and nobody is notified.
    scale = std::clamp(scale, mMinScale, mMaxScale);
    if (width == mWidth && height == mHeight && scale == mDrawScale)
        return;
    mWidth = width;
    mHeight = height;
    mDrawScale = scale;
    // The new values and the back end's surface are in place before OnResize runs, so a control
    // that asks for the size or measures text there gets current answers.
    OnScaleChanged();
    for (auto& control : mControls)
        control->OnResize();
    if (mCornerResizer)
        mCornerResizer->OnResize();
    SetAllControlsDirty();
    // The conversion to int drops the fraction: 333 units at scale 1.5 are reported as 499.
    mDelegate.EditorResizeFromUI(int(float(width) * scale), int(float(height) * scale), needsPlatformResize);
}

void IGraphics::Adopt(IControl& control)
{
    // Set before the callbacks, since both may use GetUI().
    control.mGraphics = this;
    control.OnResize();
    control.OnAttached();
    control.SetDirty(false);
}

IControl* IGraphics::AttachControl(IControl* control)
{
    // The vector owns the control from here on; the returned pointer stays good when the vector
    // grows, because only the unique_ptrs move. Later controls are drawn over earlier ones.
    mControls.emplace_back(control);
    Adopt(*control);
    return control;
}

void IGraphics::AttachPanelBackground(const IColor& colour)
{
    auto* panel = new IPanelControl(IRECT(0.0f, 0.0f, float(mWidth), float(mHeight)), colour);
    // Goes in front so that it is drawn beneath the others and hit last; the index of each control
    // already attached rises by one.
    mControls.emplace(mControls.begin(), panel);
    Adopt(*panel);
}

void IGraphics::AttachCornerResizer(ICornerResizerControl* control, EUIResizerMode, bool)
{
    // Owned at once, so the early return deletes a surplus resizer and the caller's pointer to it
    // is then dead. The resizer stays out of mControls, which is why NControls does not count it
    // and the loops over controls handle it separately.
    std::unique_ptr<ICornerResizerControl> owned(control);
    if (mCornerResizer)
        return;
    mCornerResizer = std::move(owned);
    Adopt(*mCornerResizer);
}

IControl* IGraphics::GetControl(int index) const
{
    return index >= 0 && index < NControls() ? mControls[std::size_t(index)].get() : nullptr;
}

void IGraphics::SetAllControlsDirty()
{
    for (auto& control : mControls)
        control->SetDirty(false);
    if (mCornerResizer)
        mCornerResizer->SetDirty(false);
    // Forces the frame even where a control overrides IsDirty and disregards the mark.
    mFrameDirty = true;
}

bool IGraphics::OnFrameTick()
{
    bool dirty = mFrameDirty;
    // IsDirty stands to the left of the || so that a control is still asked after another has
    // answered true; an override may advance its animation there.
    for (auto& control : mControls)
        dirty = control->IsDirty() || dirty;
    if (mCornerResizer)
        dirty = mCornerResizer->IsDirty() || dirty;
    if (dirty)
        DrawFrame();
    return dirty;
}

void IGraphics::DrawFrame()
{
    BeginFrame();
    for (auto& control : mControls) {
        // Lifts whatever clip the previous control left behind.
        PathClipRegion();
        control->Draw(*this);
        // Cleared after Draw, so a mark that a control sets on itself while drawing does not
        // survive; to keep animating it must answer true from IsDirty.
        control->mDirty = false;
    }
    if (mCornerResizer) {
        PathClipRegion();
        mCornerResizer->Draw(*this);
        mCornerResizer->mDirty = false;
    }
    PathClipRegion();
    DrawTextEntry();
    EndFrame();
    mFrameDirty = false;
}

IControl* IGraphics::ControlAt(float x, float y) const
{
    // The resizer wins over whatever lies beneath it. The others are searched from last to first,
    // so the one drawn on top is found, and a control that ignores the mouse lets the search go on
    // below it. The target rectangle decides, which may differ from the drawn one.
    if (mCornerResizer && mCornerResizer->GetTargetRECT().Contains(x, y))
        return mCornerResizer.get();
    for (auto it = mControls.rbegin(); it != mControls.rend(); ++it)
        if (!(*it)->GetIgnoreMouse() && (*it)->GetTargetRECT().Contains(x, y))
            return it->get();
    return nullptr;
}

void IGraphics::NoteMouse(float x, float y)
{
    mMouseX = x;
    mMouseY = y;
}

void IGraphics::GetMouseLocation(float& x, float& y) const
{
    x = mMouseX;
    y = mMouseY;
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod)
{
    NoteMouse(x, y);
    // A press inside the field goes to no control; one outside confirms the text and then carries
    // on as an ordinary press.
    if (mTextEntry) {
        if (mTextEntry->bounds().Contains(x, y)) {
            mTextEntry->click(x);
            mFrameDirty = true;
            return;
        }
        EndTextEntry(true); // what the user typed is kept when the press lands elsewhere
    }
    IControl* control = ControlAt(x, y);
    // Captured before the handler runs, so the handler can let go again with ReleaseMouseCapture.
    // A press on empty space clears the capture.
    mCaptured = control;
    if (!control)
        return;
    const auto now = mClock();
    // Distance is tested on each axis by itself. A press at (100, 100) followed 0.3 s later by one
    // at (103, 98) on the same control is a double click; the limits themselves still count.
    const double sinceLast = std::chrono::duration<double>(now - mLastPressTime).count();
    const bool doubleClick = control == mLastPressed && sinceLast <= kDoubleClickSeconds
        && std::abs(x - mLastPressX) <= kDoubleClickDistance && std::abs(y - mLastPressY) <= kDoubleClickDistance;
    // A double click ends the sequence, so a third press starts a new one.
    mLastPressed = doubleClick ? nullptr : control;
    mLastPressTime = now;
    mLastPressX = x;
    mLastPressY = y;
    if (doubleClick)
        control->OnMouseDblClick(x, y, mod);
    else
        control->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod)
{
    NoteMouse(x, y);
    IControl* control = mCaptured;
    // The release goes to the pressed control wherever the pointer is now, and the capture has
    // already ended when its handler runs.
    mCaptured = nullptr;
    if (control)
        control->OnMouseUp(x, y, mod);
}

void IGraphics::OnMouseDrag(float x, float y, const IMouseMod& mod)
{
    // Taken before NoteMouse overwrites the old position: moving from (10, 10) to (13, 9) gives 3
    // and -1.
    const float dX = x - mMouseX;
    const float dY = y - mMouseY;
    NoteMouse(x, y);
    if (mCaptured)
        mCaptured->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::OnMouseOver(float x, float y, const IMouseMod& mod)
{
    NoteMouse(x, y);
    if (!mMouseOverEnabled)
        return;
    IControl* control = ControlAt(x, y);
    // The old control hears that the pointer left before the new one hears that it came. Moves
    // within one control repeat OnMouseOver without OnMouseOut.
    if (mHovered && mHovered != control)
        mHovered->OnMouseOut();
    mHovered = control;
    if (control)
        control->OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseOut()
{
    if (mHovered)
        mHovered->OnMouseOut();
    mHovered = nullptr;
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta)
{
    NoteMouse(x, y);
    if (IControl* control = ControlAt(x, y))
        control->OnMouseWheel(x, y, mod, delta);
}

bool IGraphics::OnKeyDown(float x, float y, const IKeyPress& key)
{
    if (mTextEntry) {
        // Whatever the result, the key counts as taken, so typing does not set off the key
        // handler's shortcuts.
        switch (mTextEntry->key(key, *mServices)) {
        case TextEntryField::KeyResult::Confirm: EndTextEntry(true); break;
        case TextEntryField::KeyResult::Cancel: EndTextEntry(false); break;
        case TextEntryField::KeyResult::Edited: mFrameDirty = true; break;
        }
        return true;
    }
    IControl* control = ControlAt(x, y);
    if (control && control->OnKeyDown(x, y, key))
        return true;
    return mKeyHandler && mKeyHandler(key, false);
}

bool IGraphics::OnKeyUp(float x, float y, const IKeyPress& key)
{
    // The key that closes the field has its release delivered normally, as the field is gone by
    // then.
    if (mTextEntry)
        return true;
    IControl* control = ControlAt(x, y);
    if (control && control->OnKeyUp(x, y, key))
        return true;
    return mKeyHandler && mKeyHandler(key, true);
}

void IGraphics::CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* str,
                                int valIdx)
{
    if (mTextEntry)
        return;
    // Copied because the measuring function lives as long as the field, while text is the caller's
    // reference.
    IText measureStyle = text;
    mTextEntry = std::make_unique<TextEntryField>(
        control, text, bounds, str, valIdx, control.GetTextEntryLength(), [this, measureStyle](const std::string& s) {
            IRECT box;
            return MeasureText(measureStyle, s.c_str(), box);
        });
    mFrameDirty = true;
}

IControl* IGraphics::GetControlInTextEntry() const
{
    return mTextEntry ? &mTextEntry->control() : nullptr;
}

void IGraphics::EndTextEntry(bool confirm)
{
    // Moved out before the callback, so the control can open a new field from
    // OnTextEntryCompletion, while the local pointer keeps the text alive until it returns.
    std::unique_ptr<TextEntryField> field = std::move(mTextEntry);
    mFrameDirty = true;
    if (confirm)
        field->control().OnTextEntryCompletion(field->text().c_str(), field->valueIndex());
}

void IGraphics::DrawTextEntry()
{
    if (!mTextEntry)
        return;
    const TextEntryField& field = *mTextEntry;
    const IText& style = field.style();
    const IRECT& r = field.bounds();
    FillRect(style.mTextEntryBGColor, r);
    const float left = field.textLeft();
    // If r.MH() is 30 and the size 14, the line runs from 23 to 37; selection and caret share this
    // span.
    const float lineTop = r.MH() - 0.5f * style.mSize;
    if (field.selectionStart() < field.selectionEnd()) {
        IColor selection = style.mTextEntryFGColor;
        // Three tenths of the text colour's alpha, 76 for 255, laid down before the text so the
        // letters stay readable.
        selection.A = selection.A * 3 / 10;
        FillRect(selection, IRECT(left + field.widthOf(field.selectionStart()), lineTop,
                                  left + field.widthOf(field.selectionEnd()), lineTop + style.mSize));
    }
    IText shown = style;
    shown.mFGColor = style.mTextEntryFGColor;
    shown.mVAlign = EVAlign::Middle;
    shown.mAngle = 0.0f;
    DoDrawText(shown, field.text().c_str(), r);
    const float caret = left + field.widthOf(field.cursor());
    FillRect(style.mTextEntryFGColor, IRECT(caret, lineTop, caret + 1.0f, lineTop + style.mSize));
}

void IGraphics::SetDesktopServices(std::unique_ptr<DesktopServices> services)
{
    if (services)
        mServices = std::move(services);
}

bool IGraphics::SetTextInClipboard(const char* text)
{
    return mServices->setClipboardText(text ? text : "");
}

bool IGraphics::GetTextFromClipboard(WDL_String& text)
{
    std::string found;
    const bool ok = mServices->getClipboardText(found);
    // Also set on failure, when text receives whatever the service left in found.
    text.Set(found.c_str());
    return ok;
}

namespace {

std::string folderOf(const std::string& path)
{
    // "/music/take.wav" gives "/music"; a name without a slash, or a file directly under the root,
    // gives the empty string.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

void IGraphics::PromptForFile(WDL_String& fileName, WDL_String& path, EFileAction action, const char* ext,
                              IFileDialogCompletionHandlerFunc completionHandler)
{
    // An answer given before the chooser returns is the modal one; a later one reaches only the handler.
    auto modalAnswer = std::make_shared<std::string>();
    // Both values are shared with the answer function, which may outlive this call and so must not
    // refer to its locals or to fileName and path.
    auto waiting = std::make_shared<bool>(true);
    mServices->chooseFile({action, fileName.Get(), path.Get(), ext ? ext : ""},
                          [modalAnswer, waiting, completionHandler](const std::string& chosen) {
                              if (*waiting)
                                  *modalAnswer = chosen;
                              // When the answer comes before chooseFile returns, this runs before
                              // fileName and path are updated, so a handler should rely on its
                              // arguments.
                              if (completionHandler)
                                  completionHandler(WDL_String(chosen.c_str()), WDL_String(folderOf(chosen).c_str()));
                          });
    *waiting = false;
    fileName.Set(modalAnswer->c_str());
    // After a cancel fileName is empty but path keeps the starting folder.
    if (!modalAnswer->empty())
        path.Set(folderOf(*modalAnswer).c_str());
}

bool IGraphics::OpenURL(const char* url, const char*, const char*, const char*)
{
    return url && mServices->openUrl(url);
}

bool IGraphics::InitiateExternalFileDragDrop(const char* path, const IRECT& iconBounds)
{
    return path && *path && mServices->dragFile(path, iconBounds);
}

IBitmap IGraphics::LoadBitmap(const char* name, const void* data, int dataSize, int, bool, int targetScale)
{
    // The name alone is the key: a hit returns the first bitmap stored under it without looking at
    // data or targetScale.
    const std::string key = name ? name : "";
    if (auto found = mBitmaps.find(key); found != mBitmaps.end())
        return found->second;
    if (dataSize <= 0)
        return {};
    auto image = decodePng(data, std::size_t(dataSize));
    if (!image)
        return {};
    // Size in units, not pixels: a 200 by 101 image with targetScale 2 reports 100 by 50, while
    // the handle keeps all its pixels.
    const int scale = std::max(1, targetScale);
    const int width = image->width() / scale;
    const int height = image->height() / scale;
    IBitmap bitmap(std::move(image), width, height);
    mBitmaps.emplace(key, bitmap);
    return bitmap;
}

void IGraphics::FillRoundRect(const IColor& colour, const IRECT& bounds, float cornerRadius)
{
    FillRoundRect(colour, bounds, cornerRadius, cornerRadius, cornerRadius, cornerRadius);
}

void IGraphics::DrawRoundRect(const IColor& colour, const IRECT& bounds, float cornerRadius,
                              float thickness)
{
    DrawRoundRect(colour, bounds, cornerRadius, cornerRadius, cornerRadius, cornerRadius, thickness);
}

void IGraphics::PathMoveTo(float x, float y)
{
    // The values not given are zero, so a back end can compare commands whole.
    mPath.push_back({PathCommand::Kind::MoveTo, {x, y}});
}

void IGraphics::PathLineTo(float x, float y)
{
    mPath.push_back({PathCommand::Kind::LineTo, {x, y}});
}

void IGraphics::PathCubicBezierTo(float c1x, float c1y, float c2x, float c2y, float x2, float y2)
{
    mPath.push_back({PathCommand::Kind::CubicTo, {c1x, c1y, c2x, c2y, x2, y2}});
}

void IGraphics::PathArc(float cx, float cy, float r, float a1, float a2, EWinding winding)
{
    mPath.push_back({PathCommand::Kind::Arc, {cx, cy, r, a1, a2}, winding});
}

void IGraphics::PathClose()
{
    mPath.push_back({PathCommand::Kind::Close});
}

void IGraphics::PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options)
{
    // Of the pattern, the plain colour is what gets drawn. Clearing keeps the vector's storage for
    // the next path.
    StrokePath(mPath, pattern.mColor, thickness, options);
    mPath.clear();
}

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds)
{
    DoDrawText(text, str, bounds);
}

void IGraphics::DoDrawText(const IText& text, const char* str, const IRECT& bounds)
{
    // Turned away here so that RenderText need not test for null or empty input; the text field's
    // contents pass through here too.
    if (!str || !*str)
        return;
    RenderText(text, validUtf8(str), bounds);
}

} // namespace iplug::igraphics
