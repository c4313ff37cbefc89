/*
 * Paints the bar of pattern, transport and kit controls. drawBar packs the context, layout, view
 * and pressed button id into a Bar, whose helpers place a control and give it its pressed look.
 * The pattern controls need a shown pattern and are left out without one; the transport and kit
 * controls are painted either way.
 */
#include "editor/drawing/DrawStyles.h"
#include "editor/drawing/DrawText.h"
#include "editor/drawing/EditorDrawing.h"
#include "editor/drawing/Icons.h"
#include "editor/logic/NoteNames.h"
#include "model/LaneTiming.h"
#include "model/NoteNameConvention.h"
#include "model/ShownPattern.h"

#include <cmath>
#include <string>

using namespace iplug::igraphics;

namespace cpn {

namespace {

using draw::colour;


// Holds references, so it must not outlive the drawBar call that builds it. The pressed id is read
// once, which keeps all the controls of one paint in agreement.
struct Bar {
    IGraphics& g;
    const GridLayout& layout;
    const SurfaceView& view;
    int pressed;

    IRECT slot(int i) const { return draw::placed(layout.rowSlot(i), view); }
    IRECT item(PatternItem i) const { return draw::placed(layout.patternItem(i), view); }

    // A filled slot with its label, pressed when its id is.
    void labelled(const IRECT& r, theme::Rgb fill, int id, const IText& style, const std::string& text) const
    {
        const bool p = pressed == id;
        g.FillRect(colour(draw::pressedOr(fill, p)), r);
        drawText(g, style, text.c_str(), draw::pressedShift(r, p));
    }

    void iconButton(PatternItem i, icons::Icon icon, theme::Rgb fill = theme::kButton,
                    theme::Rgb ink = theme::kText) const
    {
        draw::iconButton(g, item(i), icon, pressed == patternItemButtonId(i), fill, ink);
    }
};

// A master above 0 is a fixed length and is shown as it stands; otherwise the length is worked out
// from the visible lanes and marked "auto".
std::string maxLengthText(const Pattern& pattern, int visibleLanes)
{
    if (pattern.master > 0)
        return "Max Len " + std::to_string(pattern.master);
    // Quarter notes times four gives sixteenths: a length of 4.0 reads 16. Rounding keeps 3.9999
    // at 16, where a plain cast would give 15.
    const long sixteenths = std::lround(4.0 * patternLengthPpq(pattern, visibleLanes));
    return "Max Len auto " + std::to_string(sixteenths);
}

void drawPatternControls(const Bar& bar, const Editor& editor, const Pattern& pattern, int shown)
{
    const Project& project = editor.document.project;
    const IRECT swing = bar.slot(8);
    bar.g.FillRect(colour(theme::kButton), swing);
    // The meter covers swing percent of the slot, so 25 on a slot 80 wide fills 20. It stays
    // inside the slot for values up to 100, and the text is drawn after it to remain readable.
    if (project.swing > 0)
        bar.g.FillRect(colour(theme::kMeterBar),
                       IRECT(swing.L, swing.T, swing.L + swing.W() * float(project.swing) / 100.0f, swing.B));
    drawText(bar.g, draw::label(), ("Swing " + std::to_string(project.swing) + "%").c_str(), swing);

    // Playing dims the two lane labels, but their fill and pressed look do not change.
    const IText pill = editor.playing ? draw::dimLabel() : draw::label();
    bar.labelled(bar.slot(11), theme::kButton, kRemoveLaneButton, pill, "- lane");
    bar.labelled(bar.slot(12), theme::kButton, kAddLaneButton, pill, "+ lane");
    // Pattern 0 is a valid successor, so "none" is kept for negative values.
    const std::string next = pattern.next >= 0 ? noteName(pattern.next, noteNamesC3()) : "none";
    bar.labelled(bar.slot(9), theme::kStripField, kNextPatternButton, draw::label(), "Next " + next);
    bar.labelled(bar.slot(10), theme::kStripField, kMaxLengthButton, draw::label(),
                 maxLengthText(pattern, project.visibleLanes));

    const theme::Rgb chevron = editor.playing ? theme::kDim : theme::kText;
    bar.iconButton(PatternItem::Previous, icons::Icon::ChevronLeft, theme::kButton, chevron);
    bar.iconButton(PatternItem::Next, icons::Icon::ChevronRight, theme::kButton, chevron);
    drawText(bar.g, draw::boldLabel(), noteName(shown, noteNamesC3()).c_str(), bar.slot(2));

    const IRECT name = bar.item(PatternItem::Name);
    bar.g.FillRect(colour(theme::kStripField), name);
    // During name entry the typed text replaces the stored name, with "|" as its caret, so an
    // empty entry still shows the caret.
    const std::string text = editor.nameEntry == kPatternNameEntry ? editor.nameText + "|" : pattern.name;
    drawText(bar.g, draw::nameStyle(), text.c_str(), IRECT(name.L + 6.0f, name.T, name.R - 1.0f, name.B));

    bar.iconButton(PatternItem::Copy, icons::Icon::Copy);
    bar.iconButton(PatternItem::Paste, icons::Icon::Paste);
    bar.iconButton(PatternItem::Clear, icons::Icon::Trash);
}

} // namespace

void drawBar(IGraphics& g, const Editor& editor, const GridLayout& layout, const SurfaceView& view)
{
    const Bar bar{g, layout, view, editor.shownPressedButton()};
    const Project& project = editor.document.project;
    if (const Pattern* pattern = shownPatternOf(project))
        drawPatternControls(bar, editor, *pattern, project.shownPattern);

    // The lit look follows playRequested, while the dimming in drawPatternControls follows
    // playing; the two flags can differ.
    bar.iconButton(PatternItem::Play, icons::Icon::Play, editor.playRequested ? theme::kPlayLit : theme::kButton,
                   editor.playRequested ? theme::kLightInk : theme::kText);
    bar.iconButton(PatternItem::Record, icons::Icon::Record, editor.recordArmed ? theme::kRecordLit : theme::kButton,
                   editor.recordArmed ? theme::kLightInk : theme::kText);
    bar.iconButton(PatternItem::Drag, icons::Icon::Hand);

    const char* kit = editor.kitName.empty() ? "No kit file" : editor.kitName.c_str();
    drawText(g, draw::style(17.0f, theme::kDim, EAlign::Far), kit, bar.item(PatternItem::KitName));
    bar.iconButton(PatternItem::ClearKit, icons::Icon::Trash);
    bar.iconButton(PatternItem::OpenKit, icons::Icon::Folder);
    bar.iconButton(PatternItem::SaveKit, icons::Icon::Disk);
}

} // namespace cpn
