/*
 * Checks the bars that show a step's repeats, their opacity, and how far down a fitted knob
 * reaches. ribbonOf() turns a box, its number of columns and a step into a body with one bar per
 * repeat, up to a fixed maximum. The knob tests stand alone and need no step.
 */
#include "editor/logic/Ribbon.h"

#include "editor/logic/KnobGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace cpn {
namespace {

Step makeStep(int velocity, int repeats, int rampStart, int rampEnd, int probability = 100)
{
    Step s;
    s.on = 1;
    s.velocity = uint8_t(velocity);
    s.repeats = uint8_t(repeats);
    s.rampStart = uint8_t(rampStart);
    s.rampEnd = uint8_t(rampEnd);
    s.probability = uint8_t(probability);
    return s;
}

TEST(Ribbon, BarsFollowTheRampOfTheRepeats)
{
    // At a height of 127 one velocity level is one unit, and the bars stand on 50 + 127 = 177. Two
    // columns share the 80, so the inset comes from a column of 40: 2.08 on each side.
    const Rect box{100, 50, 80, 127};
    // A ramp value of 128 stands for the step's own velocity and lower ones are levels themselves:
    // 100 down to 20 over four bars falls by 26.67 each. A single repeat ignores the ramp. Nine
    // repeats still spread it over nine, 127 / 8 = 15.875 apart, though eight bars are drawn, so
    // the last is 111 and not 127.
    struct Case {
        Step step;
        std::vector<int> levels;
    } cases[] = {
        {makeStep(100, 4, 128, 20), {100, 73, 47, 20}},
        {makeStep(90, 1, 10, 20), {90}},
        {makeStep(90, 0, 10, 20), {90}},
        {makeStep(64, 2, 0, 128), {0, 64}},
        {makeStep(50, 3, 1, 2), {1, 2, 2}}, // 1.5 rounds away from zero
        {makeStep(127, 9, 0, 128), {0, 16, 32, 48, 64, 79, 95, 111}},
    };
    for (const Case& c : cases) {
        const RibbonGeometry r = ribbonOf(box, 2, c.step, RibbonMetrics{});
        // This has to be an ASSERT, because the loop below indexes the levels by the bar count.
        ASSERT_EQ(r.count, int(c.levels.size()));
        const float inset = 0.104f * 40.0f / 2.0f;
        EXPECT_FLOAT_EQ(r.body.x, 100.0f + inset);
        EXPECT_FLOAT_EQ(r.body.width, 80.0f - 2.0f * inset);
        const float barWidth = r.body.width / float(r.count);
        for (int k = 0; k < RibbonGeometry::kMaxBars; ++k) {
            if (k >= r.count) {
                EXPECT_EQ(r.bars[k], Rect{});
                EXPECT_EQ(r.separators[k], 0.0f);
                continue;
            }
            const float h = float(c.levels[k]);
            EXPECT_FLOAT_EQ(r.bars[k].height, h) << k;
            EXPECT_FLOAT_EQ(r.bars[k].y, 177.0f - h) << k;
            EXPECT_FLOAT_EQ(r.bars[k].x, r.body.x + float(k) * barWidth) << k;
            EXPECT_FLOAT_EQ(r.separators[k], r.bars[k].x) << k;
        }
    }
}

TEST(Ribbon, OpacityFollowsTheProbability)
{
    // Opacity runs from 0.3 to 1 as 0.3 + 0.7 * probability / 100, and a probability above 100
    // counts as 100.
    const std::pair<int, float> cases[] = {{0, 0.3f}, {50, 0.65f}, {100, 1.0f}, {150, 1.0f}};
    for (const auto& [probability, opacity] : cases) {
        const RibbonGeometry r = ribbonOf({0, 0, 40, 20}, 1, makeStep(100, 1, 128, 128, probability), {});
        EXPECT_FLOAT_EQ(r.opacity, opacity) << probability;
    }
}

TEST(KnobGeometry, BottomOfAFittedKnob)
{
    // The tighter side decides: a width of 40 allows 37.33, a height of 40 allows 38. For 43.125
    // by 42 it is the height, 40 * 0.33 + 0.625 = 13.825.
    struct Case {
        float width, height, bottom;
    } cases[] = {
        {40, 40, 37.333333f * 0.33f + 0.625f},
        {40, 100, 37.333333f * 0.33f + 0.625f},
        {100, 40, 38.0f * 0.33f + 0.625f},
        {43.125f, 42, 13.825f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(knob::bottom(c.width, c.height), c.bottom, 1e-4f) << c.width << "x" << c.height;
    EXPECT_NEAR(knob::bottom(40, 40), 12.95f, 0.01f);
    EXPECT_NEAR(knob::bottom(100, 40), 13.165f, 0.01f);
    for (const float h : {2.0f, 1.0f, -5.0f})
        EXPECT_LE(knob::bottom(40, h), 0.625f);
}

} // namespace
} // namespace cpn
