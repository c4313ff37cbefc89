/*
 * Turns the window size, the metrics and the first key shown into rectangles for the pattern bar,
 * the keyboard, the kit and button area beside it and the footer, and finds what lies under a
 * point. Nothing is stored here: rectangles are computed afresh on each call, and the hit tests
 * ask the same methods that give the rectangles, so an item is hit where it is laid out. The bar's
 * items come from rowSlot; the area right of the keyboard starts at keyAreaLeft.
 */
#include "editor/logic/GridLayout.h"

#include "editor/logic/NoteNames.h"

#include <algorithm>
#include <array>

namespace cpn {

namespace {

constexpr int kSlots = 13;
// Slots 0 to 7 are laid out from the left margin, 8 to 12 back from the right edge, so spare width
// collects between slots 7 and 8.
constexpr int kLastLeftSlot = 7;
constexpr int kTransportButtons = 6;

// Both arrays are indexed by slot. The gap lies to the left of its slot and is 0 for slots 0 and
// 8, which open the two groups.
struct BarSlots {
    std::array<float, kSlots> width;
    std::array<float, kSlots> gapBefore;
};

BarSlots nominalSlots(const GridMetrics& m)
{
    const float g = m.gap;
    return {{m.arrowWidth, m.arrowWidth, 34.0f, m.patternNameWidth, m.barButtonWidth, m.barButtonWidth,
             m.barButtonWidth, m.barButtonWidth, m.swingWidth, m.nextFieldWidth, m.maxLengthFieldWidth, m.pillWidth,
             m.pillWidth},
            {0.0f, g, g, g, g, g, g, g, 0.0f, g, g, 3.0f * g, m.pillGap}};
}

// All slots shrink together when the window is narrow, but never below 0.3 of their width.
float barScale(const BarSlots& slots, float room)
{
    float widths = 0.0f;
    float gaps = 0.0f;
    for (int i = 0; i < kSlots; ++i) {
        widths += slots.width[i];
        if (i > 0)
            gaps += slots.gapBefore[i];
    }
    // Only widths shrink, gaps keep their size. With widths of 600, gaps of 80 and a room of 500,
    // the scale is 420 / 600 = 0.7.
    const float k = (room - gaps) / std::max(1.0f, widths);
    return k < 0.3f ? 0.3f : std::min(k, 1.0f);
}

// Counts from the first note up to but not including the second, which gives the number of white
// keys left of the second.
int whiteKeysBetween(int from, int to)
{
    int count = 0;
    for (int n = from; n < to; ++n)
        if (!isBlackKey(n))
            ++count;
    return count;
}

} // namespace

Rect GridLayout::rowSlot(int i) const
{
    if (i < 0 || i >= kSlots)
        return {};
    const GridMetrics& m = metrics;
    const BarSlots slots = nominalSlots(m);
    // The 3 gaps held back from the room stay free between the left and right groups, unless the
    // lower limit of the scale applies.
    const float k = barScale(slots, right - m.margin - 3.0f * m.gap);
    float x = 0.0f;
    if (i <= kLastLeftSlot) {
        x = m.margin;
        for (int j = 0; j < i; ++j)
            x += slots.width[j] * k + slots.gapBefore[j];
        x += slots.gapBefore[i];
    } else {
        x = right;
        // The slot's own width is subtracted to reach its left edge, but not its own gap, which
        // lies further left. Slot 11 therefore subtracts widths 11 and 12 and only the gap before
        // 12.
        for (int j = i; j < kSlots; ++j)
            x -= slots.width[j] * k;
        for (int j = i + 1; j < kSlots; ++j)
            x -= slots.gapBefore[j];
    }
    return {x, barTop, slots.width[i] * k, m.barHeight};
}

Rect GridLayout::patternNoteLabel() const
{
    return rowSlot(2);
}

Rect GridLayout::swingSlider() const
{
    return rowSlot(8);
}

Rect GridLayout::nextButton() const
{
    return rowSlot(9);
}

Rect GridLayout::lengthButton() const
{
    return rowSlot(10);
}

Rect GridLayout::removeLanePill() const
{
    return rowSlot(11);
}

Rect GridLayout::addLanePill() const
{
    return rowSlot(12);
}

float GridLayout::whiteKeyWidth() const
{
    // The width is shared as 11 key widths: 7 for the keyboard, the other 4 for the kit and the
    // buttons beside it.
    return (right - metrics.margin) / 11.0f;
}

Rect GridLayout::keyboard() const
{
    return {metrics.margin, metrics.margin, 7.0f * whiteKeyWidth(), metrics.keyboardHeight};
}

Rect GridLayout::key(int note) const
{
    const int last = firstKey + kKeysShown - 1;
    if (note < firstKey || note > last)
        return {};
    const bool black = isBlackKey(note);
    // A black key straddles the edge between two white ones, so at either end of the range it
    // would stick out of the keyboard and is left out.
    if (black && (note == firstKey || note == last))
        return {};
    const float kw = whiteKeyWidth();
    const float left = metrics.margin + float(whiteKeysBetween(firstKey, note)) * kw;
    // With white keys 40 wide, a black key is 38 wide and starts 16 left of the edge between its
    // neighbours, which puts its middle 3 units right of that edge.
    if (black)
        return {left - (kw - 2.0f) / 2.0f + 3.0f, metrics.margin, kw - 2.0f, 0.55f * metrics.keyboardHeight};
    return {left + 1.5f, metrics.margin, kw - 3.0f, metrics.keyboardHeight};
}

int GridLayout::hitKey(float x, float y) const
{
    if (firstKey >= kNumPatterns)
        return -1;
    // Only notes that name a pattern; black keys lie over white ones and are tried first.
    const int from = std::max(firstKey, 0);
    const int to = std::min(firstKey + kKeysShown - 1, kNumPatterns - 1);
    for (const bool black : {true, false})
        for (int n = from; n <= to; ++n)
            if (isBlackKey(n) == black && key(n).contains(x, y))
                return n;
    return -1;
}

float GridLayout::keyAreaLeft() const
{
    return metrics.margin + 7.0f * whiteKeyWidth() + 3.0f * metrics.gap;
}

float GridLayout::kitNameWidth() const
{
    // Leaves room for three square buttons and a gap before each, so that the save button ends at
    // the right edge.
    return std::max(3.0f, right - keyAreaLeft() - 3.0f * metrics.barHeight - 3.0f * metrics.gap);
}

Rect GridLayout::bottomRowButton(int i) const
{
    const GridMetrics& m = metrics;
    const int index = std::clamp(i, 0, kTransportButtons - 1);
    const float x0 = keyAreaLeft();
    // Six buttons share the width after 7 gaps: 5 between neighbours and 2 more that set Play and
    // Record apart from the pages. A width of 298 with gaps of 4 gives (298 - 28) / 6 = 45.
    const float bw = (std::max(3.0f, right - x0) - 7.0f * m.gap) / float(kTransportButtons);
    const float x = x0 + float(index) * (m.gap + bw) + (index >= kMaxPages ? 2.0f * m.gap : 0.0f);
    return {x, m.margin + m.keyboardHeight - m.barHeight, bw, m.barHeight};
}

Rect GridLayout::pageButton(int i) const
{
    // Clamped to the page buttons, so that no page index can land on Play or Record.
    return bottomRowButton(std::clamp(i, 0, kMaxPages - 1));
}

int GridLayout::hitPageButton(float x, float y) const
{
    const float top = metrics.margin + metrics.keyboardHeight - metrics.barHeight;
    if (y < top || y >= top + metrics.barHeight)
        return -1;
    // Buttons of pages the pattern does not need are not hit.
    for (int i = 0; i < std::min(pages, kMaxPages); ++i)
        if (pageButton(i).contains(x, y))
            return i;
    return -1;
}

float GridLayout::footerTop() const
{
    return height - metrics.margin - metrics.footerHeight;
}

Rect GridLayout::footer() const
{
    return {metrics.margin, footerTop(), std::max(1.0f, right - metrics.margin), metrics.footerHeight};
}

Rect GridLayout::logo() const
{
    const GridMetrics& m = metrics;
    return {m.margin, footerTop() + (m.footerHeight - m.logoHeight) / 2.0f, m.logoWidth, m.logoHeight};
}

Rect GridLayout::byLabel() const
{
    const GridMetrics& m = metrics;
    return {m.margin + m.logoWidth + m.footerGap, footerTop(), m.byWidth, m.footerHeight};
}

Rect GridLayout::qnm() const
{
    const GridMetrics& m = metrics;
    return {m.margin + m.logoWidth + m.footerGap + m.byWidth + m.footerGap,
            footerTop() + (m.footerHeight - m.makerLogoHeight) / 2.0f, m.makerLogoWidth, m.makerLogoHeight};
}

Rect GridLayout::manualButton() const
{
    const GridMetrics& m = metrics;
    return {lastCapsuleRight() - m.manualWidth, footerTop(), m.manualWidth, m.footerHeight};
}

Rect GridLayout::optionsButton() const
{
    const GridMetrics& m = metrics;
    // The options button is a square as high as the footer, placed to the left of the manual
    // button.
    return {lastCapsuleRight() - m.manualWidth - m.footerButtonGap - m.footerHeight, footerTop(), m.footerHeight,
            m.footerHeight};
}

Rect GridLayout::patternItem(PatternItem item) const
{
    const GridMetrics& m = metrics;
    const float x0 = keyAreaLeft();
    const float wk = kitNameWidth();
    const float bh = m.barHeight;
    switch (item) {
    case PatternItem::Previous:
        return rowSlot(0);
    case PatternItem::Next:
        return rowSlot(1);
    case PatternItem::Name:
        return rowSlot(3);
    case PatternItem::Copy:
        return rowSlot(4);
    case PatternItem::Paste:
        return rowSlot(5);
    case PatternItem::Clear:
        return rowSlot(6);
    case PatternItem::Drag:
        return rowSlot(7);
    case PatternItem::KitName:
        return {x0, m.margin, wk, bh};
    case PatternItem::ClearKit:
        return {x0 + wk + m.gap, m.margin, bh, bh};
    case PatternItem::OpenKit:
        return {x0 + wk + bh + 2.0f * m.gap, m.margin, bh, bh};
    case PatternItem::SaveKit:
        return {x0 + wk + 2.0f * bh + 3.0f * m.gap, m.margin, bh, bh};
    case PatternItem::Options:
        return optionsButton();
    case PatternItem::Manual:
        return manualButton();
    case PatternItem::Play:
        return bottomRowButton(4);
    case PatternItem::Record:
        return bottomRowButton(5);
    }
    return {};
}

bool GridLayout::hitPatternItem(float x, float y, PatternItem& itemOut) const
{
    // Where items overlap, the earlier one in the list wins. On a miss itemOut keeps its value.
    for (const PatternItem item : kHitPatternItems) {
        if (patternItem(item).contains(x, y)) {
            itemOut = item;
            return true;
        }
    }
    return false;
}

} // namespace cpn
