/*
 * Calls the editor's pattern and naming methods directly, without the mouse, and checks what they
 * change and what they leave alone. Changing the shown pattern is a matter of view: it closes an
 * open name entry and ends learning but makes no undo step. A name becomes an edit only when it is
 * finished, differs from the old one and still belongs to the pattern it was typed for.
 */
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

namespace cpn {
namespace {

TEST(EditorPatterns, ShowingAnotherPatternIsNoEdit)
{
    enum Op { Follow, Select, StepBy };
    // Following accepts the patterns 0 to 127, also while playing. Selecting and stepping work
    // only when stopped and within 60 to 83; a step is clamped to that range, so 70 - 100 gives
    // 60, and 10 + 1 gives 60 too.
    struct Case {
        const char* name;
        Op op;
        int arg;
        int shownBefore;
        bool playing;
        bool changed;
        int shownAfter;
    } cases[] = {
        {"follow", Follow, 70, 60, false, true, 70},
        {"follow while playing", Follow, 5, 60, true, true, 5},
        {"follow the shown one", Follow, 60, 60, false, false, 60},
        {"follow none", Follow, -1, 60, false, false, 60},
        {"follow past the patterns", Follow, 128, 60, false, false, 60},
        {"select", Select, 83, 60, false, true, 83},
        {"select below the range", Select, 59, 60, false, false, 60},
        {"select above the range", Select, 84, 60, false, false, 60},
        {"select while playing", Select, 70, 60, true, false, 60},
        {"step up", StepBy, 1, 82, false, true, 83},
        {"step up at the end", StepBy, 1, 83, false, false, 83},
        {"step down at the start", StepBy, -1, 60, false, false, 60},
        {"step far", StepBy, -100, 70, false, true, 60},
        {"step into the range", StepBy, 1, 10, false, true, 60},
        {"step while playing", StepBy, 1, 70, true, false, 70},
    };
    for (const Case& c : cases) {
        EditorHarness h;
        h.doc.project.shownPattern = c.shownBefore;
        h.ed.playing = c.playing;
        const bool changed = c.op == Follow ? h.ed.followPlaying(c.arg)
            : c.op == Select                ? h.ed.selectPattern(c.arg)
                                            : h.ed.stepPattern(c.arg);
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(h.doc.project.shownPattern, c.shownAfter) << c.name;
        EXPECT_TRUE(h.log.empty()) << c.name;
        EXPECT_EQ(h.doc.nextId, 1u) << c.name;
    }
}

TEST(EditorPatterns, FollowingEndsLearningAndFitsTheCursorToTheNewPattern)
{
    EditorHarness h;
    // Lane 3 has 64 steps in pattern 60 but 8 in pattern 61, so cursor step 40 on page 2 must fall
    // back to the last step, 7, on page 0.
    h.doc.project.patterns[61].lanes[3].length = 8;
    h.lane(3).length = 64;
    h.ed.cursorLane = 3;
    h.ed.cursorStep = 40;
    h.ed.page = 2;
    h.ed.followedPage = 2;
    h.ed.learnLane = 1;
    h.ed.nameEntry = 99;
    ASSERT_TRUE(h.ed.followPlaying(61));
    EXPECT_EQ(h.ed.cursorStep, 7);
    EXPECT_EQ(h.ed.page, 0);
    EXPECT_EQ(h.ed.followedPage, -1);
    EXPECT_EQ(h.ed.learnLane, -1);
    EXPECT_EQ(h.ed.nameEntry, -1);
}

TEST(EditorPatterns, NamesFinishAsOneEdit)
{
    EditorHarness h;
    h.ed.nameEntry = 2;
    h.ed.finishName(2, "Rim");
    EXPECT_EQ(h.doc.project.lanes[2].name, "Rim");
    EXPECT_EQ(h.ed.nameEntry, -1);
    h.ed.finishName(2, "Rim"); // unchanged
    h.ed.nameEntry = 4;
    h.ed.finishName(99, "Verse"); // another entry stays open
    EXPECT_EQ(h.shown().name, "Verse");
    EXPECT_EQ(h.ed.nameEntry, 4);
    h.ed.nameText = "Tom 2";
    h.ed.commitName();
    EXPECT_EQ(h.doc.project.lanes[4].name, "Tom 2");
    EXPECT_EQ(h.ed.nameEntry, -1);
    h.ed.commitName(); // no entry open: nothing
    // Lanes end at 15, so 16 is ignored. Seven calls thus leave three commits.
    h.ed.finishName(16, "x");
    EXPECT_EQ(h.log, (std::vector<std::string>{"publish", "commit 1", "publish", "commit 2", "publish", "commit 3"}));
    h.settled();

    // closeMenus drops the open entry instead of applying it: lane 1 keeps its name and the step
    // count stays at 3.
    h.ed.nameEntry = 1;
    h.ed.learnLane = 3;
    h.ed.closeMenus();
    h.expectCounts(3);
    EXPECT_EQ(h.ed.nameEntry, -1);
    EXPECT_EQ(h.ed.learnLane, -1);
    EXPECT_EQ(h.doc.project.lanes[1].name, "Snare");
}

TEST(EditorPatterns, APatternNameTypedForAnotherPatternIsDropped)
{
    for (const bool moved : {false, true}) {
        EditorHarness h;
        h.ed.nameEntry = 99;
        h.ed.nameText = "Intro";
        // Ties the entry to pattern 60. Finishing clears that tie even when the name is dropped,
        // so "Bridge" below reaches whichever pattern is shown.
        h.ed.rememberEntryPattern();
        if (moved) {
            ASSERT_TRUE(h.ed.followPlaying(61)); // a chain moved the editor on while the entry was open
        }
        h.ed.finishName(99, "Chorus");
        EXPECT_EQ(h.doc.project.patterns[60].name, moved ? "" : "Chorus");
        EXPECT_EQ(h.doc.project.patterns[61].name, "");
        h.expectCounts(moved ? 0 : 1);
        // The next entry starts afresh.
        h.ed.finishName(99, "Bridge");
        EXPECT_EQ(h.shown().name, "Bridge");
    }
}

} // namespace
} // namespace cpn
