#include "editor/surface/GridControl.h"

#include "editor/drawing/Theme.h"

using namespace iplug::igraphics;

namespace {

constexpr int kNoParameter = -1;
constexpr float kFieldHalfHeight = 10.625f;
constexpr int kOptionEntryLength = 4;

// The entry's field takes the colours of the item it covers.
IText fieldStyle(EAlign align, cpn::theme::Rgb background)
{
    const IColor text = cpn::theme::toColour(cpn::theme::kText);
    return IText(17.0f, text, "Arial", align, EVAlign::Middle, 0.0f, cpn::theme::toColour(background), text);
}

// The field is 21.25 units high about the item's vertical middle.
IRECT fieldAround(const IRECT& item, float left)
{
    const float m = item.MH();
    return {left, m - kFieldHalfHeight, item.R, m + kFieldHalfHeight};
}

} // namespace

void GridControl::openNameEntry()
{
    IGraphics* g = GetUI();
    const int target = mEditor.nameEntry;
    if (!g || target < 0)
        return;
    const bool pattern = target == cpn::kPatternNameEntry;
    const cpn::GridLayout layout = mEditor.layout(GetRECT().W(), GetRECT().H());
    const IRECT item = place(pattern ? layout.patternItem(cpn::PatternItem::Name)
                                     : layout.laneItem(target, cpn::LaneItem::Name));
    IRECT field = fieldAround(item, item.L + (pattern ? 6.0f : 8.0f));
    if (!pattern)
        field = field.GetVShifted(2.0f);
    const cpn::theme::Rgb background = pattern   ? cpn::theme::kStripField
        : target == mEditor.cursorLane ? cpn::theme::kCursorRow
                                       : cpn::theme::kRow;
    SetTextEntryLength(int(pattern ? cpn::kMaxPatternNameBytes : cpn::kMaxLaneNameBytes));
    mNameEntry = target;
    mOptionEntry = -1; // a name is never read as an option value
    g->CreateTextEntry(*this, fieldStyle(EAlign::Near, background), field, mEditor.nameText.c_str(), kNoParameter);
    SetDirty(false);
}

void GridControl::openOptionEntry(int index)
{
    IGraphics* g = GetUI();
    if (!g || mNameEntry != -1)
        return;
    const IRECT item = place(mEditor.optionEntryRect(index, GetRECT().W(), GetRECT().H()));
    SetTextEntryLength(kOptionEntryLength);
    mOptionEntry = index;
    g->CreateTextEntry(*this, fieldStyle(EAlign::Center, cpn::theme::kStripField), fieldAround(item, item.L),
                       mEditor.optionText(index).c_str(), kNoParameter);
    SetDirty(false);
}

void GridControl::openRequestedName()
{
    if (mEditor.nameEntry >= 0 && mNameEntry == -1)
        openNameEntry();
}

void GridControl::openRequestedOption()
{
    const int index = mEditor.takeOptionEntryRequest();
    if (index >= 0)
        openOptionEntry(index);
}

// An open option entry is served first.
void GridControl::OnTextEntryCompletion(const char* text, int)
{
    const std::string typed = text ? text : "";
    if (mOptionEntry >= 0) {
        const int index = mOptionEntry;
        mOptionEntry = -1;
        mEditor.finishOptionEntry(index, typed);
    } else if (mNameEntry >= 0) {
        const int target = mNameEntry;
        mNameEntry = -1;
        mEditor.finishName(target, typed);
    }
    SetDirty(false);
}

// A field the platform ended without confirming. The editor's name entry is cancelled only while it still
// names that field's target: a press that ended it may have opened the options panel or started learning,
// which an Escape would undo.
void GridControl::endStaleEntries()
{
    IGraphics* g = GetUI();
    const bool fieldOpen = g && g->GetControlInTextEntry() == this;
    if (mNameEntry >= 0 && !fieldOpen) {
        const int target = mNameEntry;
        mNameEntry = -1;
        if (mEditor.nameEntry == target)
            mEditor.keyDown(cpn::Key::Escape, false, false);
        SetDirty(false);
    }
    if (mOptionEntry >= 0 && !fieldOpen) {
        mOptionEntry = -1;
        SetDirty(false);
    }
}
