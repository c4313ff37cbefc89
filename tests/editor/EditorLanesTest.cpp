/*
 * Checks adding and removing the bottom lane: the limits, the notifications sent, and what happens
 * to the cursor, the page, learning and the lane's contents. The number of visible lanes moves
 * between 1 and 16 and is locked while playing. Removal only lowers that number, so the lane's
 * data waits for it to be shown again.
 */
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

namespace cpn {
namespace {

// A refused call must leave no trace: at 16 lanes, at one lane or during play, the count stays and
// the log is empty.
TEST(EditorLanes, AddAndRemoveTheBottomLane)
{
    struct Case {
        const char* name;
        bool add;
        int visible;
        bool playing;
        bool changed;
    } cases[] = {
        {"add", true, 6, false, true},       {"add at 15", true, 15, false, true},
        {"add at 16", true, 16, false, false}, {"add while playing", true, 6, true, false},
        {"remove", false, 6, false, true},   {"remove the last but one", false, 2, false, true},
        {"remove the last", false, 1, false, false}, {"remove while playing", false, 6, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        h.doc.project.visibleLanes = c.visible;
        h.ed.playing = c.playing;
        EXPECT_EQ(c.add ? h.ed.addLane() : h.ed.removeLane(), c.changed) << c.name;
        h.settled();
        EXPECT_EQ(h.doc.project.visibleLanes, c.visible + (c.changed ? (c.add ? 1 : -1) : 0)) << c.name;
        // The whole log is compared, so the order matters too: the change is published, committed
        // once, and then the window is asked to resize.
        const std::vector<std::string> expected =
            c.changed ? std::vector<std::string>{"publish", "commit 1", "resize"} : std::vector<std::string>{};
        EXPECT_EQ(h.log, expected) << c.name;
    }
}

// Removing lane 5 moves the cursor to lane 4, where step 50 lies beyond the length of 10 and
// becomes 9. Page 3 no longer exists for that step, so the view returns to page 0.
TEST(EditorLanes, RemovingClampsTheCursorAndStopsLearningOnTheLaneRemoved)
{
    EditorHarness h;
    h.lane(4).length = 10;
    h.lane(5).length = 64;
    h.ed.cursorLane = 5;
    h.ed.cursorStep = 50;
    h.ed.page = 3;
    h.ed.learnLane = 5;
    ASSERT_TRUE(h.ed.removeLane());
    h.settled();
    EXPECT_EQ(h.ed.cursorLane, 4);
    EXPECT_EQ(h.ed.cursorStep, 9);
    EXPECT_EQ(h.ed.page, 0);
    EXPECT_EQ(h.ed.learnLane, -1);

    // Learning on a lane that remains visible goes on; only the removed lane's own learning is
    // cancelled.
    h.ed.learnLane = 2;
    ASSERT_TRUE(h.ed.removeLane());
    h.settled();
    EXPECT_EQ(h.ed.learnLane, 2);
    h.expectCounts(2);
}

// Name and hits must survive the round trip, so neither call may reset the lane to defaults.
TEST(EditorLanes, ARemovedLaneComesBackWhole)
{
    EditorHarness h;
    h.doc.project.lanes[5].name = "Ride";
    h.step(5, 7).on = 1;
    ASSERT_TRUE(h.ed.removeLane());
    h.settled();
    ASSERT_TRUE(h.ed.addLane());
    h.settled();
    EXPECT_EQ(h.doc.project.lanes[5].name, "Ride");
    EXPECT_EQ(h.step(5, 7).on, 1);
    h.expectCounts(2);
}

} // namespace
} // namespace cpn
