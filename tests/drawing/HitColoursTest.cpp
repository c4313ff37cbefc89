#include "editor/drawing/HitColours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using cpn::theme::Rgb;

namespace {

struct Case {
    Rgb lane;
    float opacity;
    bool playing;
    Rgb body;
    Rgb bar;
};

bool near(Rgb a, Rgb b)
{
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

// Worked by hand from the recipe: mix towards the panel, fade towards the empty cell, brighten and
// saturate under the playhead, then saturate and darken to 90 per cent.
TEST(HitColours, FollowTheRecipe)
{
    const Rgb red{255, 77, 66};
    const Case cases[] = {
        {red, 1.0f, false, {88, 32, 32}, {252, 59, 48}},
        {red, 1.0f, true, {171, 73, 73}, {255, 120, 107}},
        {red, 0.307f, false, {52, 36, 44}, {101, 45, 50}},
        // An opacity of 0 leaves only the empty cell's colour, saturated.
        {red, 0.0f, false, {35, 39, 50}, {35, 39, 50}},
    };
    for (const Case& c : cases) {
        const cpn::HitColours got = cpn::hitColours(c.lane, c.opacity, c.playing);
        EXPECT_TRUE(near(got.body, c.body)) << c.opacity << c.playing << " body " << int(got.body.r) << ","
                                            << int(got.body.g) << "," << int(got.body.b);
        EXPECT_TRUE(near(got.bar, c.bar)) << c.opacity << c.playing << " bar " << int(got.bar.r) << ","
                                          << int(got.bar.g) << "," << int(got.bar.b);
    }
}

// For every lane colour: fading by probability moves both colours towards the empty cell's grey, and
// the playing hit is lighter than the idle one.
TEST(HitColours, FadeTowardsGreyAndLightUpWhilePlaying)
{
    auto spread = [](Rgb x) { return std::max({x.r, x.g, x.b}) - std::min({x.r, x.g, x.b}); };
    auto sum = [](Rgb x) { return int(x.r) + x.g + x.b; };
    for (const Rgb lane : cpn::theme::kLaneColour) {
        const cpn::HitColours idle = cpn::hitColours(lane, 1.0f, false);
        const cpn::HitColours faded = cpn::hitColours(lane, 0.3f, false);
        const cpn::HitColours lit = cpn::hitColours(lane, 1.0f, true);
        EXPECT_LT(spread(faded.bar), spread(idle.bar));
        EXPECT_LT(spread(faded.body), spread(idle.body));
        EXPECT_GT(sum(lit.body), sum(idle.body));
        EXPECT_GT(sum(lit.bar), sum(idle.bar));
    }
}

} // namespace
