/*
 * Tests the state the editor keeps about pages, cursor and keyboard window, and the way its edits
 * reach the document. The harness writes each callback to a log as text, so comparing the log
 * checks both which callbacks ran and their order. setStep and setLength only publish, and the
 * caller commits when the gesture is done; lengthStep and laneEdit publish and then commit by
 * themselves. An edit that changes nothing, or names a lane or step out of range, returns false
 * and leaves the log empty.
 */
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

namespace cpn {
namespace {

// A page holds 16 steps, and the longest visible lane decides the count, rounded up: 33 steps need
// 3 pages. Lengths are clamped to 1 to 64 first, so 99 counts as 64 and gives 4.
TEST(Editor, PageCountFollowsTheLongestVisibleLane)
{
    struct Case {
        int visible;
        std::vector<int> lengths;
        int pages;
    } cases[] = {
        {6, {16, 16, 16, 16, 16, 16}, 1},
        {1, {33}, 3},
        {6, {16, 17}, 2},
        {6, {64}, 4},
        {6, {0, -5, 1}, 1},
        {6, {99}, 4},
        {2, {16, 16, 64}, 1}, // the third lane is hidden
        {0, {40}, 3},         // a count below 1 still shows one lane
    };
    for (const Case& c : cases) {
        EditorHarness h;
        h.doc.project.visibleLanes = c.visible;
        // Written straight into the lane without setLength's clamping, so that values such as -5
        // and 99 reach pageCount itself. Lanes without an entry keep their length of 16.
        for (size_t i = 0; i < c.lengths.size(); ++i)
            h.lane(int(i)).length = c.lengths[i];
        EXPECT_EQ(h.ed.pageCount(), c.pages) << c.visible << " lanes, first length " << c.lengths[0];
    }
}

TEST(Editor, LengthOfClampsAndRefusesMissingPatterns)
{
    EditorHarness h;
    h.setLengths({0, 100, 20});
    EXPECT_EQ(h.ed.lengthOf(0), 1);
    EXPECT_EQ(h.ed.lengthOf(1), 64);
    EXPECT_EQ(h.ed.lengthOf(2), 20);
    // Lanes run from 0 to 15 and patterns from 0 to 127. Beyond them the length is 1 and not 0, so
    // pageCount also stays at one page.
    EXPECT_EQ(h.ed.lengthOf(16), 1);
    h.doc.project.shownPattern = 128;
    EXPECT_EQ(h.ed.lengthOf(2), 1);
    EXPECT_EQ(h.ed.pageCount(), 1);
}

TEST(Editor, SetPageRefusesPagesThatDoNotExist)
{
    EditorHarness h;
    EXPECT_FALSE(h.ed.setPage(1));
    h.doc.project.visibleLanes = 1;
    h.setLengths({33});
    EXPECT_FALSE(h.ed.setPage(-1));
    EXPECT_FALSE(h.ed.setPage(3));
    // Page 0 exists but is already shown: the result says whether the page changed, not whether it
    // is valid.
    EXPECT_FALSE(h.ed.setPage(0));
    EXPECT_TRUE(h.ed.setPage(2));
    EXPECT_EQ(h.ed.page, 2);
    // The page is only a matter of view, so turning it publishes nothing.
    EXPECT_TRUE(h.log.empty());
}

TEST(Editor, PlayheadTurnsThePageOnlyOnEnteringAnother)
{
    EditorHarness h;
    h.setLengths({64});
    h.ed.followPlayhead(40);
    EXPECT_EQ(h.ed.page, 2);
    ASSERT_TRUE(h.ed.setPage(0));
    // Steps 40 to 47 all lie on page 2, which the playhead has already entered, so the user's own
    // choice of page 0 stands. Step 48 is the first of page 3 and turns the page again.
    for (int step = 40; step < 48; ++step) {
        h.ed.followPlayhead(step);
        EXPECT_EQ(h.ed.page, 0) << step;
    }
    h.ed.followPlayhead(48);
    EXPECT_EQ(h.ed.page, 3);
    ASSERT_TRUE(h.ed.setPage(1));
    h.ed.followPlayhead(-1); // stopped: the next step turns the page again
    EXPECT_EQ(h.ed.followedPage, -1);
    EXPECT_EQ(h.ed.page, 1);
    // Step 50 is on page 3, the page followed before the stop. Without the reset of followedPage
    // to -1 this would not count as entering it, and page 1 would stay.
    h.ed.followPlayhead(50);
    EXPECT_EQ(h.ed.page, 3);
    h.setLengths({16});
    h.ed.followPlayhead(100); // a step beyond the pages shows the last one
    EXPECT_EQ(h.ed.page, 0);
}

TEST(Editor, PageFollowsTheCursorOnlyWhenItMoved)
{
    EditorHarness h;
    h.setLengths({64, 20});
    h.ed.cursorStep = 35;
    h.ed.followCursor();
    EXPECT_EQ(h.ed.page, 2);
    ASSERT_TRUE(h.ed.setPage(0));
    h.ed.followCursor();
    EXPECT_EQ(h.ed.page, 0);
    // A change of lane counts as a move even though the step is still 35. Lane 1 has only 20
    // steps, but the page comes from the cursor's step and not from the lane's length.
    h.ed.cursorLane = 1;
    h.ed.followCursor();
    EXPECT_EQ(h.ed.page, 2);
    h.ed.cursorStep = 63;
    h.setLengths({16, 16});
    h.ed.followCursor(); // the cursor's page no longer exists
    EXPECT_EQ(h.ed.page, 0);
}

TEST(Editor, ClampCursorAfterTheProjectChanged)
{
    EditorHarness h;
    h.setLengths({16, 16, 10});
    h.ed.cursorLane = 9;
    h.ed.cursorStep = 40;
    h.ed.page = 3;
    // The lane is clamped before the step, since the step's limit is the length of the lane the
    // cursor ends up in. Lane 9 becomes 5, the last of six visible lanes, and step 40 becomes 15,
    // the last of its 16 steps.
    h.ed.clampCursor();
    EXPECT_EQ(h.ed.cursorLane, 5);
    EXPECT_EQ(h.ed.cursorStep, 15);
    EXPECT_EQ(h.ed.page, 0);
    h.ed.cursorLane = 2;
    h.ed.cursorStep = -4;
    h.ed.page = -2;
    h.ed.clampCursor();
    EXPECT_EQ(h.ed.cursorStep, 0);
    EXPECT_EQ(h.ed.page, 0);
    // Lane 2 has 10 steps, so 12 falls back to 9.
    h.ed.cursorStep = 12;
    h.ed.clampCursor();
    EXPECT_EQ(h.ed.cursorStep, 9);
}

TEST(Editor, SetStepPublishesWithoutAnUndoStep)
{
    EditorHarness h;
    h.ed.velocity = 77;
    h.lane(1).steps[3].velocity = 20;
    ASSERT_TRUE(h.ed.setStep(1, 3, true));
    EXPECT_EQ(h.lane(1).steps[3].on, 1);
    EXPECT_EQ(h.lane(1).steps[3].velocity, 77);
    EXPECT_EQ(h.log, std::vector<std::string>{"publish"});
    // The id for the next commit is still unused, which shows that setStep left the undo history
    // alone.
    EXPECT_EQ(h.doc.nextId, 1u);

    h.log.clear();
    EXPECT_FALSE(h.ed.setStep(1, 3, true)); // already on
    // 16 and 64 are the first lane and step past the end.
    for (const auto& [lane, step] : {std::pair{-1, 0}, {16, 0}, {0, -1}, {0, 64}})
        EXPECT_FALSE(h.ed.setStep(lane, step, true)) << lane << "," << step;
    EXPECT_TRUE(h.log.empty());

    h.ed.velocity = 5;
    ASSERT_TRUE(h.ed.setStep(1, 3, false)); // switching off keeps the velocity
    EXPECT_EQ(h.lane(1).steps[3].on, 0);
    EXPECT_EQ(h.lane(1).steps[3].velocity, 77);

    h.doc.project.shownPattern = 200;
    EXPECT_FALSE(h.ed.setStep(0, 0, true));
}

TEST(Editor, SetLengthClampsAndShowsThePageOfTheLastStep)
{
    // The page is the one holding step length - 1, taken after clamping: 33 gives 32 / 16 = 2,
    // while 16 gives 15 / 16 = 0.
    struct Case {
        int length;
        int stored;
        int page;
    } cases[] = {{0, 1, 0}, {100, 64, 3}, {33, 33, 2}, {16, 16, 0}, {17, 17, 1}};
    for (const Case& c : cases) {
        EditorHarness h;
        // 5 differs from each stored value in the table, so no row is refused as unchanged.
        h.lane(2).length = 5;
        ASSERT_TRUE(h.ed.setLength(2, c.length)) << c.length;
        EXPECT_EQ(h.lane(2).length, c.stored);
        EXPECT_EQ(h.ed.page, c.page) << c.length;
        EXPECT_EQ(h.log, std::vector<std::string>{"publish"});
    }
    EditorHarness h;
    // Lane 0 already has 16 steps, so this is refused for changing nothing; the next two are
    // refused for their lane.
    EXPECT_FALSE(h.ed.setLength(0, 16));
    EXPECT_FALSE(h.ed.setLength(16, 8));
    EXPECT_FALSE(h.ed.setLength(-1, 8));
    EXPECT_TRUE(h.log.empty());
}

TEST(Editor, ShorteningBelowTheCursorMovesItToTheNewLastStep)
{
    EditorHarness h;
    h.setLengths({32});
    h.ed.cursorStep = 30;
    h.ed.page = 1;
    ASSERT_TRUE(h.ed.setLength(0, 12));
    EXPECT_EQ(h.ed.cursorStep, 11);
    EXPECT_EQ(h.ed.page, 0);
}

TEST(Editor, LengthStepIsOneCommittedEdit)
{
    EditorHarness h;
    h.ed.cursorLane = 1;
    ASSERT_TRUE(h.ed.lengthStep(1));
    EXPECT_EQ(h.lane(1).length, 17);
    EXPECT_EQ(h.ed.page, 1);
    EXPECT_EQ(h.log, (std::vector<std::string>{"publish", "commit 1"}));
    // An oversized delta is cut to the shortest length and still makes one edit. At either end a
    // further step is refused, so editCount stays at 2.
    ASSERT_TRUE(h.ed.lengthStep(-1000000000));
    EXPECT_EQ(h.lane(1).length, 1);
    h.log.clear();
    EXPECT_FALSE(h.ed.lengthStep(-1));
    h.lane(1).length = 64;
    EXPECT_FALSE(h.ed.lengthStep(1000000000));
    EXPECT_TRUE(h.log.empty());
    EXPECT_EQ(h.ed.editCount, 2);
}

TEST(Editor, CommitsTakeConsecutiveIdsAfterThePublish)
{
    EditorHarness h;
    ASSERT_TRUE(h.ed.setStep(0, 0, true));
    h.ed.commit();
    EXPECT_TRUE(h.ed.laneEdit(h.doc.setLaneNote(0, 50)));
    // The note is already 50, so there is no change, and no commit id is used up.
    EXPECT_FALSE(h.ed.laneEdit(h.doc.setLaneNote(0, 50)));
    EXPECT_EQ(h.log, (std::vector<std::string>{"publish", "commit 1", "publish", "commit 2"}));
    EXPECT_EQ(h.ed.editCount, 2);
    EXPECT_EQ(h.doc.currentId, 2u);
    EXPECT_EQ(h.doc.nextId, 3u);
    // The starting state plus one entry for each commit. Entry 1 has the step but still the old
    // note 36; entry 2 must equal the live project.
    ASSERT_EQ(h.doc.history.size(), 3u);
    EXPECT_EQ(Document::rebuild(h.doc.history.at(1)).patterns[60].lanes[0].steps[0].on, 1);
    EXPECT_EQ(Document::rebuild(h.doc.history.at(1)).lanes[0].note, 36);
    EXPECT_TRUE(Document::rebuild(h.doc.history.at(2)) == h.doc.project);
}

TEST(Editor, EmptyCallbacksAreSkippedAndEditsStillRecord)
{
    Document doc;
    // Built without the harness, so no callback is set, and calling an empty std::function would
    // throw. Of the three edits only the last two commit, which gives id 2 and three history
    // entries.
    Editor ed(doc, GridMetrics{});
    EXPECT_TRUE(ed.setStep(0, 0, true));
    EXPECT_TRUE(ed.lengthStep(4));
    EXPECT_TRUE(ed.laneEdit(doc.setLaneNote(1, 40)));
    EXPECT_EQ(doc.currentId, 2u);
    EXPECT_EQ(doc.history.size(), 3u);
}

TEST(Editor, RandomFillSeedComesFromTheCallbackOrTheSteadyClock)
{
    EditorHarness h;
    h.ed.randomSeed = {};
    // The steady clock never runs backwards, so a seed read from it later can't be smaller than
    // this.
    const auto before = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    EXPECT_GE(h.ed.randomFillSeed(), before);
    h.ed.randomSeed = [] { return uint64_t(42); };
    EXPECT_EQ(h.ed.randomFillSeed(), 42u);
}

TEST(Editor, KeyboardWindowKeepsTheShownPatternInside)
{
    // The rows fit a window of twelve keys. A new editor opens it at the octave of the shown
    // pattern, so 83 gives 72. Later it moves just far enough to keep one key beyond the shown
    // one: 71 moves it from 60 to 61, and 61 moves it back to 60. It stops at 0 and at 116, the
    // last start with twelve keys up to 127.
    struct Case {
        int shown;
        int firstKey;
    };
    const std::vector<std::vector<Case>> scripts = {
        {{60, 60}, {70, 60}, {71, 61}, {61, 60}, {60, 59}, {0, 0}, {127, 116}, {117, 116}, {116, 115}},
        {{127, 116}},
        {{5, 0}},
        {{83, 72}, {72, 71}},
    };
    for (const auto& script : scripts) {
        EditorHarness h;
        for (const Case& c : script) {
            h.doc.project.shownPattern = c.shown;
            // layout also changes the editor: it moves keyboardFirstKey and notes the pattern in
            // keyboardPattern. The rows of a script therefore depend on those before them and
            // can't be reordered.
            const GridLayout l = h.ed.layout(985.0f, 494.0f);
            EXPECT_EQ(l.firstKey, c.firstKey) << "shown " << c.shown;
            EXPECT_EQ(h.ed.keyboardFirstKey, c.firstKey);
            EXPECT_EQ(h.ed.keyboardPattern, c.shown);
            EXPECT_GT(l.key(c.shown).width, 0.0f) << "shown " << c.shown;
        }
    }
}

TEST(Editor, KeyboardWindowStaysWhileTheShownPatternDoes)
{
    EditorHarness h;
    (void)h.ed.layout(985.0f, 494.0f);
    // The first layout noted the shown pattern, which hasn't changed since, so the second must
    // keep 50 and not return to the octave start at 60.
    h.ed.keyboardFirstKey = 50; // moved by a key press elsewhere
    EXPECT_EQ(h.ed.layout(985.0f, 494.0f).firstKey, 50);
}

TEST(Editor, LayoutTakesTheEditorsState)
{
    EditorHarness h;
    h.doc.project.visibleLanes = 20;
    for (int i = 0; i < kNumLanes; ++i)
        h.lane(i).length = 8;
    // Only this lane is longer than 8, so the three pages come from its 40 steps, and page 2 is
    // valid. The 20 visible lanes set above are cut to 16.
    h.lane(12).length = 40;
    h.ed.cursorLane = 12;
    h.ed.page = 2;
    h.ed.reaperAttached = true;
    const GridLayout l = h.ed.layout(985.0f, 744.0f);
    EXPECT_EQ(l.lanes, 16);
    EXPECT_EQ(l.columns, 16);
    EXPECT_EQ(l.expandedLane, 12);
    EXPECT_EQ(l.pages, 3);
    EXPECT_EQ(l.page, 2);
    EXPECT_TRUE(l.reaperAttached);
    EXPECT_FLOAT_EQ(l.rowScale, 1.0f);

    h.lane(12).length = 8;
    EXPECT_FLOAT_EQ(h.ed.layout(985.0f, 744.0f).columnWidth, 86.25f);
}

} // namespace
} // namespace cpn
