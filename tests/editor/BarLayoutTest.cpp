/*
 * Checks the geometry of the editor's bars in numbers: the button row, the keyboard with the kit
 * and transport controls beside it, the footer and the options panel. A test builds a GridLayout
 * for a window, asks it for rectangles and compares them with literals or with sums of margins,
 * gaps and key widths. The hit tests take points from those rectangles and feed them back, which
 * ties the place of a control to the area that answers for it. Tests share no state, so each can
 * run alone.
 */
#include "editor/logic/GridLayout.h"

#include "LayoutFixtures.h"

#include <gtest/gtest.h>

namespace cpn {
namespace {

using test::referenceLayout;

TEST(BarLayout, SlotsOfTheReferenceWindow)
{
    const GridLayout l = referenceLayout();
    // Slots 0 to 7 run from the left margin with gaps of 4; slots 8 to 12 are packed against the
    // right edge with gaps of 4, 4, 12 and 6. The space between the two groups takes up what is
    // left: slot 7 ends at 403 + 29 = 432 and slot 8 starts at 535, so 103 here.
    const float xs[] = {6, 39, 72, 110, 304, 337, 370, 403, 535, 649, 737, 873, 929};
    const float widths[] = {29, 29, 34, 190, 29, 29, 29, 29, 110, 84, 124, 50, 50};
    for (int i = 0; i < 13; ++i) {
        const Rect s = l.rowSlot(i);
        EXPECT_FLOAT_EQ(s.x, xs[i]) << i;
        EXPECT_FLOAT_EQ(s.width, widths[i]) << i;
        EXPECT_FLOAT_EQ(s.y, 76.0f);
        EXPECT_FLOAT_EQ(s.height, 25.0f);
    }
    EXPECT_FLOAT_EQ(l.rowSlot(12).x + l.rowSlot(12).width, l.right);
    // An index past the last slot gives an empty rectangle; it is not clamped as in
    // bottomRowButton.
    EXPECT_EQ(l.rowSlot(13), Rect{});
    EXPECT_EQ(l.patternNoteLabel(), l.rowSlot(2));
    EXPECT_EQ(l.swingSlider(), l.rowSlot(8));
    EXPECT_EQ(l.nextButton(), l.rowSlot(9));
    EXPECT_EQ(l.lengthButton(), l.rowSlot(10));
    EXPECT_EQ(l.removeLanePill(), l.rowSlot(11));
    EXPECT_EQ(l.addLanePill(), l.rowSlot(12));
}

TEST(BarLayout, SlotsShrinkTogetherDownToThreeTenths)
{
    // 816 is the sum of the thirteen widths and 54 the sum of the gaps inside the two groups. The
    // room for the slots is the right edge less the margin 6, at least 12 between the groups, and
    // 54. Width 894 leaves 888 - 6 - 12 - 54 = 816, the narrowest window at full scale. Width 700
    // leaves 622, a scale of about 0.762. Width 300 leaves 222, about 0.272, and the floor of 0.3
    // takes over.
    struct Case {
        float width;
        float scale;
    } cases[] = {{985, 1.0f}, {1185, 1.0f}, {894, 1.0f}, {700, (694.0f - 6 - 12 - 54) / 816.0f}, {300, 0.3f}};
    for (const Case& c : cases) {
        const GridLayout l(c.width, 494.0f, 6, 16, GridMetrics{}, 0, 0, 1, 60);
        EXPECT_NEAR(l.rowSlot(3).width, 190.0f * c.scale, 1e-3f) << c.width;
        // Only the widths scale; the margin of 6 and the gap of 4 stay as they are.
        EXPECT_NEAR(l.rowSlot(1).x, 6.0f + 29.0f * c.scale + 4.0f, 1e-3f) << c.width;
        EXPECT_NEAR(l.rowSlot(11).x, l.right - 100.0f * c.scale - 6.0f, 1e-3f) << c.width;
    }
}

TEST(BarLayout, KeyboardKitRowAndTransportRow)
{
    const GridLayout l = referenceLayout();
    // The span from 6 to 979 is divided by 11, though an octave has 7 white keys: the other 4 key
    // widths, less a gap of 12, hold the kit row and the buttons.
    const float kw = 973.0f / 11.0f;
    EXPECT_FLOAT_EQ(l.whiteKeyWidth(), kw);
    EXPECT_FLOAT_EQ(l.keyboard().x + l.keyboard().width, 6.0f + 7.0f * kw);
    const float x0 = 6.0f + 7.0f * kw + 12.0f;
    const Rect name = l.patternItem(PatternItem::KitName);
    EXPECT_FLOAT_EQ(name.x, x0);
    // 75 + 12 is room for three buttons of 25 and three gaps of 4, which agrees with the pitch of
    // 29 between the kit buttons below.
    EXPECT_FLOAT_EQ(name.width, 979.0f - x0 - 75.0f - 12.0f);
    const Rect save = l.patternItem(PatternItem::SaveKit);
    EXPECT_FLOAT_EQ(save.x + save.width, l.right);
    EXPECT_FLOAT_EQ(l.patternItem(PatternItem::OpenKit).x, save.x - 29.0f);
    EXPECT_FLOAT_EQ(l.patternItem(PatternItem::ClearKit).x, save.x - 58.0f);

    // 28 is five gaps of 4 plus the extra 8 before button 4, which sets Play and Record apart from
    // the page buttons. Six widths and 28 fill the space from x0 to the right edge.
    const float bw = (979.0f - x0 - 28.0f) / 6.0f;
    for (int i = 0; i < 6; ++i) {
        const Rect b = l.bottomRowButton(i);
        EXPECT_FLOAT_EQ(b.x, x0 + float(i) * (4.0f + bw) + (i >= 4 ? 8.0f : 0.0f)) << i;
        EXPECT_FLOAT_EQ(b.y, 45.0f);
        EXPECT_FLOAT_EQ(b.width, bw);
    }
    EXPECT_FLOAT_EQ(l.bottomRowButton(5).x + bw, l.right);
    // These two accessors clamp: a page index stops at button 3 and so cannot land on Play.
    EXPECT_EQ(l.bottomRowButton(9), l.bottomRowButton(5));
    EXPECT_EQ(l.pageButton(7), l.bottomRowButton(3));
    EXPECT_EQ(l.patternItem(PatternItem::Play), l.bottomRowButton(4));
    EXPECT_EQ(l.patternItem(PatternItem::Record), l.bottomRowButton(5));
}

TEST(BarLayout, KeysOfTheWindow)
{
    const float kw = 973.0f / 11.0f;
    const GridLayout c = referenceLayout(0, 60);
    for (int n = 60; n < 72; ++n)
        EXPECT_GT(c.key(n).width, 0.0f) << n;
    EXPECT_EQ(c.key(59), Rect{});
    EXPECT_EQ(c.key(72), Rect{});
    const Rect e = c.key(64);
    // Note 64 is the third white key, after 60 and 62, hence two key widths; it is inset by 1.5 on
    // both sides.
    EXPECT_FLOAT_EQ(e.x, 6.0f + 2.0f * kw + 1.5f);
    EXPECT_FLOAT_EQ(e.width, kw - 3.0f);
    EXPECT_FLOAT_EQ(e.height, 64.0f);
    const Rect ds = c.key(63);
    // A black key sits over the border between its white neighbours, here 6 + 2 * kw between 62
    // and 64: back by half its own width, then 3 to the right.
    EXPECT_FLOAT_EQ(ds.x, 6.0f + 2.0f * kw - (kw - 2.0f) / 2.0f + 3.0f);
    EXPECT_FLOAT_EQ(ds.width, kw - 2.0f);
    EXPECT_FLOAT_EQ(ds.height, 0.55f * 64.0f);

    const GridLayout sharpFirst = referenceLayout(0, 61); // 61 to 72: the first note is black
    // A black key at either end of the window has a white neighbour on one side only and gets no
    // rectangle.
    EXPECT_EQ(sharpFirst.key(61), Rect{});
    EXPECT_GT(sharpFirst.key(72).width, 0.0f);
    const GridLayout sharpLast = referenceLayout(0, 62); // 62 to 73: the last note is black
    EXPECT_EQ(sharpLast.key(73), Rect{});
    EXPECT_GT(sharpLast.key(63).width, 0.0f);
}

TEST(BarLayout, HitKeyPrefersBlackKeys)
{
    const GridLayout l = referenceLayout(0, 60);
    const Rect d = l.key(62);
    const Rect cs = l.key(61);
    // The point must lie in both keys, or the answer 61 would say nothing about priority.
    ASSERT_TRUE(cs.contains(d.x + 1.0f, d.y + 1.0f));
    EXPECT_EQ(l.hitKey(d.x + 1.0f, d.y + 1.0f), 61);
    EXPECT_EQ(l.hitKey(d.x + 1.0f, d.y + d.height - 1.0f), 62);
    EXPECT_EQ(l.hitKey(d.x + 1.0f, d.y + d.height + 1.0f), -1);
    EXPECT_EQ(referenceLayout(0, 128).hitKey(d.x + 1.0f, d.y + d.height - 1.0f), -1);

    // Only notes that name a pattern answer, even when the window runs past 127.
    const GridLayout top = referenceLayout(0, 120);
    EXPECT_EQ(top.hitKey(test::centreX(top.key(128)), 69.0f), -1);
    EXPECT_EQ(top.hitKey(test::centreX(top.key(127)), 69.0f), 127);
}

TEST(BarLayout, PageButtonsAnswerOnlyBelowThePageCount)
{
    const GridLayout one = referenceLayout();
    EXPECT_EQ(one.hitPageButton(test::centreX(one.pageButton(0)), 57.0f), 0);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(one.hitPageButton(test::centreX(one.pageButton(i)), 57.0f), -1) << i;
    const GridLayout three(985.0f, 494.0f, 6, 16, GridMetrics{}, 0, 0, 3, 60);
    EXPECT_EQ(three.hitPageButton(test::centreX(three.pageButton(2)), 57.0f), 2);
    EXPECT_EQ(three.hitPageButton(test::centreX(three.pageButton(3)), 57.0f), -1);
    // The row covers y from 45 up to, but not including, 70.
    EXPECT_EQ(three.hitPageButton(test::centreX(three.pageButton(0)), 44.9f), -1);
    EXPECT_EQ(three.hitPageButton(test::centreX(three.pageButton(0)), 70.0f), -1);
    EXPECT_EQ(three.hitPageButton(test::centreX(three.bottomRowButton(4)), 57.0f), -1);
}

TEST(BarLayout, Footer)
{
    const GridLayout l = referenceLayout();
    const float lastRight = 946.0f - 0.104f * 43.125f / 2.0f;
    EXPECT_EQ(l.footer(), (Rect{6, 464, 973, 24}));
    // The logo is 12 high and centred in the footer's 24: 464 + 6 = 470.
    EXPECT_EQ(l.logo(), (Rect{6, 470, 151.2f, 12}));
    EXPECT_EQ(l.byLabel(), (Rect{6 + 151.2f + 6, 464, 16.8f, 24}));
    EXPECT_NEAR(l.qnm().x, 6 + 151.2f + 6 + 16.8f + 6, 1e-4f);
    EXPECT_NEAR(l.qnm().y, 469.4f, 1e-4f);
    EXPECT_NEAR(l.manualButton().x, lastRight - 24.0f, 1e-3f);
    EXPECT_NEAR(l.optionsButton().x, lastRight - 56.0f, 1e-3f);
    EXPECT_EQ(l.patternItem(PatternItem::Manual), l.manualButton());
    EXPECT_EQ(l.patternItem(PatternItem::Options), l.optionsButton());
}

TEST(BarLayout, PatternItemsAndTheirHitTest)
{
    const GridLayout l = referenceLayout();
    const std::pair<PatternItem, int> slots[] = {{PatternItem::Previous, 0}, {PatternItem::Next, 1},
                                                 {PatternItem::Name, 3},     {PatternItem::Copy, 4},
                                                 {PatternItem::Paste, 5},    {PatternItem::Clear, 6},
                                                 {PatternItem::Drag, 7}};
    for (const auto& [item, slot] : slots)
        EXPECT_EQ(l.patternItem(item), l.rowSlot(slot)) << slot;
    EXPECT_EQ(l.patternItem(PatternItem(kPatternItemCount)), Rect{});

    // The kit name only shows the name.
    const Rect kitName = l.patternItem(PatternItem::KitName);
    // Starts as something other than Drag, so the last check passes only if the hit wrote the
    // item.
    PatternItem item = PatternItem::Previous;
    EXPECT_FALSE(l.hitPatternItem(test::centreX(kitName), test::centreY(kitName), item));
    EXPECT_FALSE(l.hitPatternItem(test::centreX(l.rowSlot(2)), 88.0f, item));
    ASSERT_TRUE(l.hitPatternItem(test::centreX(l.rowSlot(7)), 88.0f, item));
    EXPECT_EQ(item, PatternItem::Drag);
}

TEST(OptionsPanelLayout, SixRowsAndSevenInReaper)
{
    GridLayout l = referenceLayout();
    // Centred in the window: (985 - 516) / 2 = 234.5 and (494 - 282) / 2 = 106. A seventh row adds
    // 37 to the height, which moves the top up by half of that, to 87.5.
    EXPECT_EQ(l.optionsPanel(), (Rect{234.5f, 106, 516, 282}));
    EXPECT_EQ(l.optionsClose(), (Rect{720.5f, 112, 24, 24}));
    EXPECT_EQ(l.optionsField(7), Rect{});
    EXPECT_EQ(l.optionsLabel(7), Rect{});
    l.reaperAttached = true;
    EXPECT_EQ(l.optionsPanel(), (Rect{234.5f, 87.5f, 516, 319}));
    EXPECT_EQ(l.optionsField(7), (Rect{234.5f + 140, 87.5f + 56 + 6 * 37, 64, 25}));
}

TEST(OptionsPanelLayout, FieldsAndLabels)
{
    const GridLayout l = referenceLayout();
    const float px = 234.5f;
    const float py = 106.0f;
    // Rows start 56 below the panel's top and are 37 apart. The ids do not follow the rows: 4, 5
    // and 6 come first, then 0, then 1 and 2 side by side under one label, then 3. Ids 8 to 10
    // form the right column, and unknown ids get empty rectangles.
    struct Case {
        int id;
        Rect field;
        Rect label;
    } cases[] = {
        {4, {px + 140, py + 56, 154, 25}, {px + 16, py + 56, 116, 25}},
        {5, {px + 140, py + 93, 154, 25}, {px + 16, py + 93, 116, 25}},
        {6, {px + 140, py + 130, 154, 25}, {px + 16, py + 130, 116, 25}},
        {0, {px + 140, py + 167, 64, 25}, {px + 16, py + 167, 116, 25}},
        {1, {px + 140, py + 204, 64, 25}, {px + 16, py + 204, 116, 25}},
        {2, {px + 224, py + 204, 64, 25}, {px + 16, py + 204, 116, 25}},
        {3, {px + 140, py + 241, 64, 25}, {px + 16, py + 241, 116, 25}},
        {8, {px + 428, py + 56, 72, 25}, {px + 326, py + 56, 94, 25}},
        {9, {px + 428, py + 93, 72, 25}, {px + 326, py + 93, 94, 25}},
        {10, {px + 428, py + 130, 72, 25}, {px + 326, py + 130, 94, 25}},
        {11, {}, {}},
        {-1, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(l.optionsField(c.id), c.field) << c.id;
        EXPECT_EQ(l.optionsLabel(c.id), c.label) << c.id;
    }
}

TEST(OptionsPanelLayout, PanelNeverExceedsTheWindow)
{
    const GridLayout l(300.0f, 200.0f, 6, 16, GridMetrics{}, 0, 0, 1, 60);
    // Centring 516 in 300 would start at -108; the size is cut to the window first, so the origin
    // is 0.
    EXPECT_EQ(l.optionsPanel(), (Rect{0, 0, 300, 200}));
}

} // namespace
} // namespace cpn
