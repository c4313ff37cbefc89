/*
 * Paints the visible pattern keys as a piano keyboard, with the note name and any pattern name on
 * each. drawKeyboard picks the keys and their order, drawKey paints one, and lookOf chooses its
 * colours. A key's number is also its index in project.patterns, so the loop's bounds protect the
 * lookup in drawKey.
 */
#include "editor/drawing/DrawStyles.h"
#include "editor/drawing/DrawText.h"
#include "editor/drawing/EditorDrawing.h"
#include "editor/logic/NoteNames.h"
#include "model/NoteNameConvention.h"

using namespace iplug::igraphics;

namespace cpn {

namespace {

using draw::colour;

struct KeyLook {
    theme::Rgb fill;
    theme::Rgb text;
};

// The shown pattern wins over both other properties; a key outside the capture range otherwise
// gets the muted look of its colour.
KeyLook lookOf(bool black, bool shown, bool outside)
{
    if (shown)
        return {theme::kShownKey, theme::kBlack};
    if (black)
        return outside ? KeyLook{theme::kBlackKeyOutside, theme::kBlackKeyOutsideText}
                       : KeyLook{theme::kBlack, theme::kWhite};
    return {outside ? theme::kWhiteKeyOutside : theme::kWhiteKey, theme::kBlack};
}

void drawKey(IGraphics& g, const Project& project, const IRECT& r, int n)
{
    const bool black = isBlackKey(n);
    const bool shown = n == project.shownPattern;
    const KeyLook look = lookOf(black, shown, n < project.captureFrom || n > project.captureTo);
    const float radius = black ? 8.0f : 10.0f;
    // Zero for the two top corners leaves them square, so only the lower end is rounded.
    g.FillRoundRect(colour(look.fill), r, 0.0f, 0.0f, radius, radius);
    if (black && !shown)
        g.DrawRoundRect(colour(theme::kBlackKeyOutline), r, 0.0f, 0.0f, radius, radius, 1.0f);
    const float o = black ? 0.0f : 1.0f;
    drawText(g, draw::style(12.0f, look.text, EAlign::Center, "Arial Bold", EVAlign::Bottom),
             noteName(n, noteNamesC3()).c_str(), IRECT(r.L + 2.0f, r.T + 2.0f + o, r.R - 2.0f, r.B - 15.0f + o));
    const std::string& name = project.patterns[size_t(n)].name;
    if (name.empty())
        return;
    // The clip keeps a long pattern name from running over the neighbouring keys, and must be
    // lifted again before the next key.
    g.PathClipRegion(IRECT(r.L + 2.0f, r.T + 2.0f, r.R - 2.0f, r.B - 2.0f));
    drawText(g, draw::style(11.0f, look.text, EAlign::Center, "Arial", EVAlign::Bottom), name.c_str(),
             IRECT(r.L + 2.0f, r.T + 2.0f, r.R - 2.0f, r.B - 4.0f + o));
    g.PathClipRegion();
}

} // namespace

void drawKeyboard(IGraphics& g, const Editor& editor, const GridLayout& layout, const SurfaceView& view)
{
    const Project& project = editor.document.project;
    g.FillRect(colour(theme::kBlack), draw::placed(layout.keyboard(), view).GetPadded(2.0f));
    const int f = layout.firstKey;
    // White keys are painted in the first pass and black ones in the second, so that black keys
    // lie on top where they overlap.
    for (const bool black : {false, true})
        for (int n = f; n <= f + kKeysShown - 1 && n < kNumPatterns && n < int(project.patterns.size()); ++n) {
            if (n < 0 || isBlackKey(n) != black)
                continue;
            const Rect key = layout.key(n);
            if (key == Rect{} || !(key.width > 0.0f))
                continue;
            drawKey(g, project, draw::placed(key, view), n);
        }
}

} // namespace cpn
