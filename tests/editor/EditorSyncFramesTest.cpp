#include "SyncHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cpn {
namespace {

// One frame of a script: entries pushed before it, then frame(dt), then what it must show.
struct Frame {
    double dt = 0.0;
    std::vector<PlayheadEvent> heads;
    std::vector<HitEvent> hits;
    bool stop = false;       // the standalone request ends first: the engine reports a real stop entry
    bool repaint = false;
    std::string lit;         // lanes 0, 1, ... as '#' lit or '.' dark; lanes not listed are dark
    std::vector<int> steps;  // playingStep of lanes 0, 1, ...; lanes not listed show none
};

struct Script {
    const char* name;
    bool playing; // standalone play of the shown pattern runs from before the first frame
    std::vector<Frame> frames;
};

constexpr int P = 60; // the shown pattern

const std::vector<Script> kScripts = {
    {"the first frame repaints, the next with nothing new does not", false,
     {{0.0, {}, {}, false, true, "", {}}, {1.0 / 30, {}, {}, false, false, "", {}}}},
    {"entries for lanes outside 0 to 15 change nothing", true,
     {{0.0, {}, {}, false, true, "", {}},
      {0.03, {{P, -1, 3}, {P, 16, 3}}, {{P, 16}, {P, -1}}, false, false, "", {}}}},
    {"an entry of another pattern clears every step, the stop entry too", true,
     {{0.0, {{P, 0, 3}, {P, 1, 5}}, {}, false, true, "", {3, 5}},
      {0.03, {{P + 1, 2, 7}}, {}, false, true, "", {}},
      {0.03, {{P, 1, 6}}, {}, false, true, "", {-1, 6}},
      {0.03, {{-1, 0, 0}, {P, 2, 4}}, {}, false, true, "", {-1, -1, 4}}}},
    {"a hit lights its lane whatever its pattern", true,
     {{0.0, {}, {{P + 5, 3}}, false, true, "...#", {}}}},
    {"after the engine stops every lane goes dark and the playhead goes, stale entries too", true,
     {{0.0, {{P, 0, 3}}, {{P, 0}, {P, 1}}, false, true, "##", {3}},
      {0.03, {{P, 0, 4}}, {{P, 2}}, true, true, "", {}},
      {0.03, {}, {}, false, false, "", {}}}},
    {"with nothing else changing a lane goes dark at the first frame it is 0.3 s old", true,
     {{0.0, {}, {{P, 0}}, false, true, "#", {}},
      {0.125, {}, {}, false, false, "#", {}},
      {0.171875, {}, {}, false, false, "#", {}},
      {0.0078125, {}, {}, false, true, "", {}}}},
    {"a lane lit for exactly 0.3 s goes dark", true,
     {{0.0, {}, {{P, 0}}, false, true, "#", {}},
      {0.15, {}, {}, false, false, "#", {}},
      {0.15, {}, {}, false, true, "", {}}}},
    {"with the view changing every frame a lane goes dark at the first frame it is 0.06 s old", true,
     {{0.0, {{P, 1, 0}}, {{P, 0}}, false, true, "#", {-1, 0}},
      {0.03, {{P, 1, 1}}, {}, false, true, "#", {-1, 1}},
      {0.03, {{P, 1, 2}}, {}, false, true, "", {-1, 2}}}},
    {"an old lane goes dark at 0.3 s and a younger lane before it stays lit", true,
     {{0.0, {}, {{P, 2}}, false, true, "..#", {}},
      {0.03125, {}, {{P, 1}}, false, true, ".##", {}},
      {0.25, {}, {}, false, false, ".##", {}},
      {0.03125, {}, {}, false, true, ".#", {}},
      {0.03125, {}, {}, false, true, "", {}}}},
    {"an old lane going dark at 0.3 s takes a younger lane after it along", true,
     {{0.0, {}, {{P, 1}}, false, true, ".#", {}},
      {0.03125, {}, {{P, 2}}, false, true, ".##", {}},
      {0.25, {}, {}, false, false, ".##", {}},
      {0.03125, {}, {}, false, true, "", {}}}},
    {"a step at or beyond the lane's length shows no playhead", true,
     {{0.0, {{P, 0, 15}, {P, 1, 16}}, {}, false, true, "", {15, -1}},
      {0.03, {{P, 1, 40}}, {}, false, false, "", {15, -1}}}},
};

std::string litOf(const EditorSync& sync)
{
    std::string lit;
    for (int lane = 0; lane < kNumLanes; ++lane)
        lit += sync.hitLit(lane) ? '#' : '.';
    return lit;
}

std::vector<int> stepsOf(const EditorSync& sync)
{
    std::vector<int> steps;
    for (int lane = 0; lane < kNumLanes; ++lane)
        steps.push_back(sync.playingStep(lane));
    return steps;
}

TEST(EditorSyncFrames, Scripts)
{
    for (const Script& script : kScripts) {
        SCOPED_TRACE(script.name);
        SyncHarness h;
        if (script.playing)
            h.playStandalone(P);
        int index = 0;
        for (const Frame& f : script.frames) {
            SCOPED_TRACE("frame " + std::to_string(index++));
            if (f.stop)
                h.stopStandalone();
            for (const PlayheadEvent& e : f.heads)
                h.pushPlayhead(e.pattern, e.lane, e.step);
            for (const HitEvent& e : f.hits)
                h.pushHit(e.pattern, e.lane);
            EXPECT_EQ(h.sync.frame(f.dt), f.repaint);
            std::string lit = f.lit;
            lit.resize(kNumLanes, '.');
            EXPECT_EQ(litOf(h.sync), lit);
            std::vector<int> steps = f.steps;
            steps.resize(kNumLanes, -1);
            EXPECT_EQ(stepsOf(h.sync), steps);
        }
        EXPECT_EQ(h.steps(), 0);
        EXPECT_EQ(h.publishes(), 0);
    }
}

TEST(EditorSyncFrames, LanesOutOfRangeAnswerNothing)
{
    SyncHarness h;
    h.playStandalone(P);
    h.pushPlayhead(P, 0, 2);
    h.pushHit(P, 0);
    h.sync.frame(0.0);
    for (const int lane : {-1, 16, 1000}) {
        EXPECT_EQ(h.sync.playingStep(lane), -1) << lane;
        EXPECT_FALSE(h.sync.hitLit(lane)) << lane;
    }
}

// Real playback of three steps: the playhead and the lit lanes come from the engine's own reports.
TEST(EditorSyncFrames, StandalonePlaybackShowsItsPlayheadAndHits)
{
    SyncHarness h;
    h.step(1, 2).on = 1;
    h.engine->publish(h.doc.project);
    h.playStandalone(P);
    h.block(3 * SyncHarness::kFramesPerStep - 1);
    EXPECT_TRUE(h.sync.frame(0.0));
    for (int lane = 0; lane < 6; ++lane)
        EXPECT_EQ(h.sync.playingStep(lane), 2) << lane;
    EXPECT_EQ(h.sync.playingStep(6), -1); // lanes beyond the visible ones are not walked
    EXPECT_EQ(litOf(h.sync), ".#..............");
    EXPECT_TRUE(h.ed.playing);
}

TEST(EditorSyncFrames, ThePlayingPatternIsShownAndPlayingFollowsTheEngine)
{
    SyncHarness h;
    h.playStandalone(P + 2);
    EXPECT_TRUE(h.sync.frame(0.0));
    EXPECT_TRUE(h.ed.playing);
    EXPECT_EQ(h.doc.project.shownPattern, P + 2);
    h.stopStandalone();
    EXPECT_TRUE(h.sync.frame(0.03));
    EXPECT_FALSE(h.ed.playing);
    EXPECT_EQ(h.doc.project.shownPattern, P + 2);
    EXPECT_EQ(h.steps(), 0); // showing another pattern is no edit
}

// The editor's timers advance with the frames, and a frame of 0 s advances nothing.
TEST(EditorSyncFrames, FramesAdvanceTheLearnTimeout)
{
    SyncHarness h;
    h.ed.startLearn(1);
    h.sync.frame(14.9);
    h.sync.frame(0.0);
    EXPECT_EQ(h.ed.learnLane, 1);
    EXPECT_TRUE(h.sync.frame(0.1)); // learning ends at 15 s, and the view shows it
    EXPECT_EQ(h.ed.learnLane, -1);
}

// The playhead of the cursor lane turns the page only when it enters another page.
TEST(EditorSyncFrames, PageFollowKeepsAPageTheUserChose)
{
    SyncHarness h;
    h.setLengths({64, 64});
    h.playStandalone(P);
    const struct {
        const char* what;
        int lane;
        int step;
        int userPage; // -1: the user leaves the page alone
        int page;
    } cases[] = {
        {"the playhead enters page 2", 0, 20, -1, 1},
        {"the user picks page 4", 0, 21, 3, 3},
        {"the playhead moves within page 2", 0, 22, -1, 3},
        {"another lane enters page 3", 1, 40, -1, 3},
        {"the cursor lane enters page 3", 0, 32, -1, 2},
        {"the playhead wraps to page 1", 0, 0, -1, 0},
    };
    for (const auto& c : cases) {
        if (c.userPage >= 0) {
            ASSERT_TRUE(h.ed.setPage(c.userPage));
        }
        h.pushPlayhead(P, c.lane, c.step);
        h.sync.frame(0.03);
        EXPECT_EQ(h.ed.page, c.page) << c.what;
    }
    h.stopStandalone();
    h.sync.frame(0.03);
    EXPECT_EQ(h.ed.followedPage, -1);
    EXPECT_EQ(h.ed.page, 0);
}

// While a paint stroke is held the page stays, so that the next movement does not fill the cells between the
// two pages' steps; it follows at the first frame after the release.
TEST(EditorSyncFrames, ThePageWaitsForAPaintStrokeToEnd)
{
    SyncHarness h;
    h.setLengths({32});
    h.playStandalone(P);
    h.pushPlayhead(P, 0, 3);
    h.sync.frame(0.0);
    const Rect eighth = h.layout().cell(0, 8);
    h.press(h.layout().cell(0, 5));
    ASSERT_TRUE(h.ed.paintActive);
    h.pushPlayhead(P, 0, 17);
    h.sync.frame(0.03);
    EXPECT_EQ(h.ed.page, 0);
    h.drag(eighth.x + 1.0f, eighth.y + 1.0f); // the pointer has not moved off the eighth column
    h.release();
    EXPECT_EQ(h.step(0, 16).on, 0);
    int on = 0;
    for (int s = 0; s < 32; ++s)
        on += h.step(0, s).on;
    EXPECT_EQ(on, 4); // steps 5 to 8
    EXPECT_EQ(h.steps(), 1);
    h.sync.frame(0.03);
    EXPECT_EQ(h.ed.page, 1);
}

TEST(EditorSyncFrames, AShortenedLaneHidesAPlayheadBeyondItsEnd)
{
    SyncHarness h;
    h.playStandalone(P);
    h.pushPlayhead(P, 0, 10);
    h.sync.frame(0.0);
    EXPECT_EQ(h.sync.playingStep(0), 10);
    ASSERT_TRUE(h.ed.setLength(0, 8));
    EXPECT_EQ(h.sync.playingStep(0), -1);
    EXPECT_TRUE(h.sync.frame(0.03));
    ASSERT_TRUE(h.ed.setLength(0, 16));
    EXPECT_EQ(h.sync.playingStep(0), 10); // the entry was kept
}

} // namespace
} // namespace cpn
