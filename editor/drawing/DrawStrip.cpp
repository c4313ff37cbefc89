/*
 * Draws the lane strip row by row, then hands over to drawBar. For a lane that has a shown pattern
 * lane, drawLaneRow packs its context into a Row, whose helpers place an item through the layout
 * and the view and give it its pressed look. Name, speed, direction, mute and solo appear on each
 * such row, while length, note, learn, the icon buttons and the shift meter are added on the
 * cursor's row alone. State is only read here, and later shapes cover earlier ones.
 */
#include "editor/drawing/DrawStyles.h"
#include "editor/drawing/DrawText.h"
#include "editor/drawing/EditorDrawing.h"
#include "editor/drawing/Icons.h"
#include "editor/logic/NoteNames.h"
#include "model/LaneTiming.h"
#include "model/NoteNameConvention.h"
#include "model/ShownPattern.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace iplug::igraphics;

namespace cpn {

namespace {

using draw::colour;
using draw::inset2;

// The context shared by one row's helpers. It holds references and is filled by position, so it
// must not outlive the drawing call, and a member moved or added here has to be matched in
// drawLaneRow.
struct Row {
    IGraphics& g;
    const Editor& editor;
    const GridLayout& layout;
    const SurfaceView& view;
    int lane;
    int pressed; // the button drawn pressed, or -1

    IRECT item(LaneItem i) const { return draw::placed(layout.laneItem(lane, i), view); }
    bool isPressed(LaneItem i) const { return pressed == laneItemButtonId(lane, i); }

    // A field: the item inset by 2, with corners of at most 6.
    void fieldFill(LaneItem i, theme::Rgb c) const
    {
        // An item 24 high leaves a fill 20 high with corners of 6; one 14 high leaves 10 and
        // corners of 5, which makes the ends half circles.
        const IRECT r = inset2(item(i));
        g.FillRoundRect(colour(c), r, std::min(r.H() / 2.0f, 6.0f));
    }

    void pressableField(LaneItem i, const char* text) const
    {
        const bool p = isPressed(i);
        fieldFill(i, draw::pressedOr(theme::kStripField, p));
        drawText(g, draw::style(17.0f, theme::kFieldText), text, draw::pressedShift(item(i), p));
    }

    void toggle(LaneItem i, const char* text, bool lit, theme::Rgb offText, theme::Rgb litFill,
                theme::Rgb litText) const
    {
        const IRECT r = inset2(item(i));
        const bool p = isPressed(i);
        // The pressed look darkens whichever fill is in force, so a held toggle still shows
        // whether it is lit.
        g.FillRoundRect(colour(draw::pressedOr(lit ? litFill : theme::kStripField, p)), r, 3.0f);
        drawText(g, draw::style(13.5f, lit ? litText : offText), text, draw::pressedShift(r, p));
    }

    void iconButton(LaneItem i, icons::Icon icon) const { draw::iconButton(g, inset2(item(i)), icon, isPressed(i)); }
};

void drawLengthField(const Row& row, const PatternLane& pl)
{
    row.fieldFill(LaneItem::Length, theme::kStripField);
    const IRECT r = inset2(row.item(LaneItem::Length));
    // The icon takes a square as wide as the field is high, 4 in from the left, and the number is
    // right-aligned in the rest: an inset field of 60 by 20 leaves it 60 - 4 - 20 - 6 = 30.
    const IRECT square(r.L + 4.0f, r.T, r.L + 4.0f + r.H(), r.B);
    icons::draw(row.g, icons::Icon::Span, square, colour(theme::kDim), colour(theme::kStripField));
    drawText(row.g, draw::style(17.0f, theme::kText, EAlign::Far), std::to_string(pl.length).c_str(),
             IRECT(square.R, r.T, r.R - 6.0f, r.B));
}

void drawNoteAndLearn(const Row& row, const Lane& kitLane)
{
    const Editor& ed = row.editor;
    const bool learning = ed.learnLane == row.lane;
    const bool pressedNote = row.isPressed(LaneItem::Note);
    // The flash colour needs both this lane to be the learning one and the flash to be in its on
    // phase; pressing then darkens whichever fill was chosen.
    const theme::Rgb noteFill = learning && ed.learnFlashOn() ? theme::kLearnFlash : theme::kStripField;
    row.fieldFill(LaneItem::Note, draw::pressedOr(noteFill, pressedNote));
    const std::string note = "Out " + noteName(kitLane.note, noteNamesC3());
    drawText(row.g, draw::label(), note.c_str(), draw::pressedShift(inset2(row.item(LaneItem::Note)), pressedNote));

    const bool pressedLearn = row.isPressed(LaneItem::Learn);
    row.fieldFill(LaneItem::Learn, draw::pressedOr(theme::kStripField, pressedLearn));
    const IRECT learn = draw::pressedShift(inset2(row.item(LaneItem::Learn)), pressedLearn);
    if (learning)
        drawText(row.g, draw::style(12.5f, theme::kText), "Listening\xE2\x80\xA6", learn);
    else
        drawText(row.g, draw::label(), "Learn", learn);
}

// The lane's timing shift as a bar from the centre line, at least one device pixel tall.
void drawShiftMeter(const Row& row, const Lane& kitLane)
{
    const IRECT r = row.item(LaneItem::Shift);
    row.g.FillRect(colour(theme::kStripField), r);
    const float s = float(kitLane.shiftMs);
    const float m = (r.T + r.B) / 2.0f;
    // A positive shift goes up, as y grows downwards. In an item 40 high, half of kMaxShiftMs puts
    // y at 10 above the centre, and the full value reaches the top edge.
    const float y = m - (r.B - r.T) / 2.0f * (s / float(kMaxShiftMs));
    // Device pixels per drawing unit, kept above zero because snap divides by it. At p = 2, snap
    // turns 10.3 into round(20.6) / 2 = 10.5, so the bar's edges fall on whole pixels.
    const float p = std::max(0.01f, row.g.GetDrawScale() * row.g.GetScreenScale());
    auto snap = [p](float v) { return std::round(v * p) / p; };
    const float top = snap(std::min(m, y));
    float bottom = snap(std::max(m, y));
    // A shift of 0 gives equal edges; the bar then grows downwards by one device pixel, 0.5 units
    // at p = 2, so the centre line stays visible.
    if (bottom - top < 1.0f / p)
        bottom = top + 1.0f / p;
    row.g.FillRect(colour(theme::kMeterBar), IRECT(r.L, top, r.R, bottom));
    char text[32];
    // From the stored double: as a float, 2.35 would read +2.3.
    std::snprintf(text, sizeof text, "Shift %+.1f", kitLane.shiftMs);
    // The text is turned by 90 degrees to run along the bar, and comes last so that the bar does
    // not hide it.
    drawText(row.g, draw::style(11.0f, theme::kText, EAlign::Center, "Arial", EVAlign::Middle, 90.0f), text, r);
}

void drawCursorControls(const Row& row, const PatternLane& pl, const Lane& kitLane)
{
    drawLengthField(row, pl);
    drawNoteAndLearn(row, kitLane);
    row.iconButton(LaneItem::Random, icons::Icon::Dice);
    row.iconButton(LaneItem::Copy, icons::Icon::Copy);
    row.iconButton(LaneItem::Paste, icons::Icon::Paste);
    row.iconButton(LaneItem::Clear, icons::Icon::Trash);
    drawShiftMeter(row, kitLane);
}

} // namespace

void drawLaneRow(IGraphics& g, const Editor& editor, const GridLayout& layout, const SurfaceView& view, int lane)
{
    const Project& project = editor.document.project;
    const PatternLane* pl = shownLane(project, lane);
    // The check comes before anything is painted or the kit lane is indexed, so a lane without a
    // shown pattern lane leaves its row untouched.
    if (!pl)
        return;
    const Lane& kitLane = project.lanes[size_t(lane)];
    const Row row{g, editor, layout, view, lane, editor.shownPressedButton()};
    const bool cursor = lane == editor.cursorLane;

    const IRECT head = draw::placed(layout.headTag(lane), view);
    g.FillRect(colour(cursor ? theme::kCursorRow : theme::kRow), head);
    g.FillRect(colour(theme::laneColour(lane)), IRECT(head.L, head.T, head.L + 4.0f, head.B));

    const IRECT nameItem = row.item(LaneItem::Name);
    // While this lane's name is being edited, the typed text stands in for the stored name, with a
    // bar at its end as the caret.
    const std::string name = editor.nameEntry == lane ? editor.nameText + "|" : kitLane.name;
    drawText(g, draw::nameStyle(), name.c_str(), IRECT(head.L + 8.0f, nameItem.T, nameItem.R, nameItem.B));
    // A 6 by 6 mark, 4 in from the name item's right edge. Drawn after the name, it covers the end
    // of a long one.
    if (view.hitLit(lane)) {
        const float mid = nameItem.MH();
        g.FillRect(colour(theme::kLitMark), IRECT(nameItem.R - 10.0f, mid - 3.0f, nameItem.R - 4.0f, mid + 3.0f));
    }

    // The enum value is the index into the label table, capped at the last entry used: 7 for speed
    // and 2 for direction.
    row.pressableField(LaneItem::Speed, theme::kLabelSpeed[std::min<int>(int(pl->speed), 7)]);
    row.pressableField(LaneItem::Direction, theme::kLabelDirection[std::min<int>(int(pl->direction), 2)]);
    // Bit `lane` of the mask holds the state: a mask of 8 lights the toggle of lane 3, as (8 >> 3)
    // & 1 is 1.
    row.toggle(LaneItem::Mute, "M", (project.muted >> lane) & 1u, theme::kMuteText, theme::kMuteLit, theme::kLightInk);
    row.toggle(LaneItem::Solo, "S", (project.soloed >> lane) & 1u, theme::kSoloText, theme::kSoloLit, theme::kDarkInk);
    if (cursor)
        drawCursorControls(row, *pl, kitLane);
}

void drawStrip(IGraphics& g, const Editor& editor, const GridLayout& layout, const SurfaceView& view)
{
    for (int i = 0; i < layout.lanes; ++i)
        drawLaneRow(g, editor, layout, view, i);
    drawBar(g, editor, layout, view);
}

} // namespace cpn
