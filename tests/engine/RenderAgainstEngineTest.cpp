#include "engine/Engine.h"
#include "tests/engine/EngineSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace cpn {
namespace {

using test::PlayedNote;
using test::Session;

constexpr int kPattern = 60;
constexpr double kTempo = 120.0;
constexpr int64_t kSamplesPerTick = 25; // 48 kHz at 120 beats per minute
constexpr int64_t kHalfTick = kSamplesPerTick / 2;

Step& on(Project& p, int lane, int step)
{
    Step& s = p.patterns[kPattern].lanes[size_t(lane)].steps[size_t(step)];
    s.on = 1;
    return s;
}

PatternLane& lane(Project& p, int index)
{
    return p.patterns[kPattern].lanes[size_t(index)];
}

struct Meter {
    int numerator = 4;
    int denominator = 4;
};

// Triggers the pattern at sample 0 and keeps it held while the host plays `ticks` of clip time.
std::vector<PlayedNote> playEngine(const Project& project, int64_t ticks, Meter meter)
{
    Session s(project);
    s.tempo = kTempo;
    s.timeSigNum = meter.numerator;
    s.timeSigDen = meter.denominator;
    s.play(ticks * kSamplesPerTick, {480, 512, 97}, {{0, test::noteOn(0, kPattern)}});
    std::vector<PlayedNote> notes = test::pairNotes(s.played);
    std::stable_sort(notes.begin(), notes.end(), [](const PlayedNote& a, const PlayedNote& b) {
        return a.on != b.on ? a.on < b.on : a.note < b.note;
    });
    return notes;
}

// The first disagreement between the clip, looped over passes [from, to), and what the engine played then;
// empty when they agree to within half a tick.
std::string firstDisagreement(const ClipRender& clip, const std::vector<PlayedNote>& played, int from, int to)
{
    const int64_t L = clip.lengthTicks;
    std::vector<PlayedNote> window;
    std::copy_if(played.begin(), played.end(), std::back_inserter(window), [&](const PlayedNote& n) {
        return n.on >= from * L * kSamplesPerTick - kHalfTick && n.on < to * L * kSamplesPerTick - kHalfTick;
    });
    std::ostringstream why;
    size_t k = 0;
    for (int pass = from; pass < to; ++pass) {
        for (const ClipNote& c : clip.notes) {
            const int64_t start = (pass * L + c.start) * kSamplesPerTick;
            if (k >= window.size()) {
                why << "pass " << pass << ": the engine lacks the note at tick " << c.start;
                return why.str();
            }
            const PlayedNote& n = window[k++];
            const bool endInside = c.end < L;
            const int64_t end = (pass * L + c.end) * kSamplesPerTick;
            if (std::abs(n.on - start) > kHalfTick || n.note != c.note || n.velocity != c.velocity ||
                (endInside && std::abs(n.off - end) > kHalfTick)) {
                why << "pass " << pass << ": clip " << c.start << "-" << c.end << " note " << int(c.note) << " vel "
                    << int(c.velocity) << ", engine " << double(n.on) / kSamplesPerTick << "-"
                    << double(n.off) / kSamplesPerTick << " note " << n.note << " vel " << n.velocity;
                return why.str();
            }
        }
    }
    if (k != window.size())
        why << "the engine plays " << window.size() - k << " more notes";
    return why.str();
}

struct Case {
    const char* what;
    std::function<void(Project&)> build;
    Meter meter{};
    // A pattern that repeats itself is compared over later passes, where shifted hits of the neighbouring
    // passes have arrived; a chained one only over its single pass.
    bool chained = false;
};

void groove(Project& p)
{
    p.visibleLanes = 4;
    for (int s : {0, 4, 8, 12})
        on(p, 0, s).velocity = 110;
    on(p, 1, 4);
    on(p, 1, 12) = {1, 100, 100, 3, 40, 120, 1};
    lane(p, 2).length = 12;
    for (int s = 0; s < 12; s += 2)
        on(p, 2, s).velocity = uint8_t(60 + 5 * s);
    lane(p, 3).length = 6;
    on(p, 3, 5).stretch = 2;
}

const Case kAgreeing[] = {
    {"lanes of different lengths, ratchets and ramps", groove},
    {"speeds",
     [](Project& p) {
         p.visibleLanes = 4;
         const Speed speeds[] = {Speed::Div2, Speed::Mul2_3, Speed::Mul3_2, Speed::Mul4};
         for (int i = 0; i < 4; ++i) {
             lane(p, i).speed = speeds[i];
             lane(p, i).length = 4 + i;
             on(p, i, 0);
             on(p, i, 3).repeats = 2;
         }
     }},
    {"reverse and ping-pong",
     [](Project& p) {
         p.visibleLanes = 3;
         lane(p, 0) = {5, Speed::Mul1, Direction::Reverse, {}};
         on(p, 0, 0);
         on(p, 0, 2).stretch = 2;
         lane(p, 1) = {4, Speed::Mul1, Direction::PingPong, {}};
         on(p, 1, 1);
         on(p, 1, 3).repeats = 3;
         lane(p, 2) = {6, Speed::Mul2, Direction::PingPong, {}};
         on(p, 2, 2).stretch = 3;
     }},
    {"swing on lanes of even loop lengths",
     [](Project& p) {
         groove(p);
         p.swing = 50;
     }},
    {"shifts early and late, across the pass boundary",
     [](Project& p) {
         groove(p);
         p.lanes[0].shiftMs = -25.0;
         p.lanes[1].shiftMs = 50.0;
         p.lanes[2].shiftMs = 25.0;
         on(p, 1, 15);
     }},
    {"short notes",
     [](Project& p) {
         groove(p);
         p.noteLength = NoteLength::Short;
     }},
    {"mute and solo",
     [](Project& p) {
         groove(p);
         p.muted = 0b0010;
         p.soloed = 0b0101;
     }},
    {"master length restarts the lanes",
     [](Project& p) {
         groove(p);
         p.patterns[kPattern].master = 10;
     }},
    {"long stretches with ratchets",
     [](Project& p) {
         p.visibleLanes = 2;
         lane(p, 0).length = 64;
         on(p, 0, 0) = {1, 100, 100, 8, 20, 127, 64};
         lane(p, 1).length = 32;
         on(p, 1, 0) = {1, 100, 100, 4, 128, 128, 32};
     }},
    {"a chained pattern's single pass",
     [](Project& p) {
         groove(p);
         p.patterns[kPattern].next = 61;
     },
     {}, true},
};

// Cases where the clip, looped, is not what the engine plays, as the two rules stand.
const Case kDiffering[] = {
    // The clip swings its own odd steps every loop; the engine swings odd ticks counted from the trigger,
    // which fall on other steps of a lane whose loop is an odd number of steps.
    {"swing on a lane of an odd loop length",
     [](Project& p) {
         p.visibleLanes = 1;
         p.swing = 50;
         lane(p, 0).length = 3;
         on(p, 0, 1);
     }},
    // The walk restarts a whole-lane hit every `span` ticks, while the clip loops a ping-pong lane
    // after 2 * length - 2 steps.
    {"ping-pong lane held by one hit over its whole length",
     [](Project& p) {
         p.visibleLanes = 1;
         lane(p, 0) = {4, Speed::Mul1, Direction::PingPong, {}};
         on(p, 0, 0).stretch = 4;
     }},
    // The clip is cut at 64 bars; lanes that meet only later do not loop seamlessly.
    {"lanes whose loops meet only after 64 bars",
     [](Project& p) {
         p.visibleLanes = 2;
         lane(p, 0).length = 61;
         lane(p, 1).length = 59;
         on(p, 0, 0);
         on(p, 1, 0);
     },
     {1, 16}},
};

std::string compare(const Case& c)
{
    Project project;
    c.build(project);
    const ClipRender clip = Engine::renderPattern(project, kPattern, {kTempo, c.meter.numerator, c.meter.denominator});
    const int passes = c.chained ? 1 : 3;
    const auto played = playEngine(project, clip.lengthTicks * (passes + 1), c.meter);
    return c.chained ? firstDisagreement(clip, played, 0, 1) : firstDisagreement(clip, played, 1, passes);
}

TEST(RenderAgainstEngine, TheLoopedClipIsWhatTheEnginePlays)
{
    for (const Case& c : kAgreeing)
        EXPECT_EQ("", compare(c)) << c.what;
}

TEST(RenderAgainstEngine, NamedDifferences)
{
    for (const Case& c : kDiffering)
        EXPECT_NE("", compare(c)) << c.what << " now agrees: move it to the agreeing cases";
}

} // namespace
} // namespace cpn
