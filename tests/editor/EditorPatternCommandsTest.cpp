/*
 * Checks the pattern and kit commands by clicking the places the layout gives for them, or by
 * calling the editor directly, and then comparing project state, callback log and step count.
 * Commands that only change the view or call out make no step, while a paste or clear that alters
 * data makes one. During playback the shown pattern follows the chain through followPlaying, so
 * choosing another by hand is ignored. Kit files go through a temporary folder that is removed
 * when the test ends.
 */
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace cpn {
namespace {

TEST(EditorPatternCommands, PatternItems)
{
    using State = std::function<std::string(EditorHarness&)>;
    const State shown = [](EditorHarness& h) { return std::to_string(h.doc.project.shownPattern); };
    const State naming = [](EditorHarness& h) { return std::to_string(h.ed.nameEntry) + " " + h.ed.nameText; };
    const State hits = [](EditorHarness& h) { return std::to_string(h.step(0, 0).on); };
    const auto none = [](EditorHarness&) {};
    // Record logs play before arm, so arming also starts playback. Clearing a kit that is already
    // the default makes no step but still ends learning, and a resize is logged where the lane
    // count really changes, from 9 to 6.
    struct Case {
        const char* name;
        PatternItem item;
        std::function<void(EditorHarness&)> setup;
        State state;
        std::string expected;
        std::vector<std::string> callbacks; // the log without publishes and commits
        int steps;
        int publishes = kOnePerStep;
    } cases[] = {
        {"previous", PatternItem::Previous, [](EditorHarness& h) { h.doc.project.shownPattern = 61; }, shown, "60", {}, 0},
        {"previous at the range's start", PatternItem::Previous, none, shown, "60", {}, 0},
        {"next", PatternItem::Next, none, shown, "61", {}, 0},
        {"next while playing", PatternItem::Next, [](EditorHarness& h) { h.ed.playing = true; }, shown, "60", {}, 0},
        {"name", PatternItem::Name, [](EditorHarness& h) { h.shown().name = "Verse"; }, naming, "99 Verse", {}, 0},
        {"name while playing", PatternItem::Name, [](EditorHarness& h) { h.ed.playing = true; }, naming, "99 ", {}, 0},
        {"copy", PatternItem::Copy, none, [](EditorHarness& h) { return std::to_string(!h.clipboard.empty()); }, "1",
         {"copy"}, 0},
        {"paste", PatternItem::Paste,
         [](EditorHarness& h) {
             // Pattern 70 gets a hit and is shown just long enough for patternToClipboard to take
             // it. Pattern 60 is then shown again, still empty, so a hit found there afterwards
             // can only come from the paste.
             h.doc.project.patterns[70].lanes[0].steps[0].on = 1;
             h.doc.project.shownPattern = 70;
             h.clipboard = h.doc.patternToClipboard();
             h.doc.project.shownPattern = 60;
         },
         hits, "1", {"paste"}, 1},
        {"paste of no pattern", PatternItem::Paste, [](EditorHarness& h) { h.clipboard = "x"; }, hits, "0", {"paste"}, 0},
        {"clear", PatternItem::Clear, [](EditorHarness& h) { h.step(0, 0).on = 1; }, hits, "0", {}, 1},
        {"clear of an empty pattern", PatternItem::Clear, none, hits, "0", {}, 0},
        {"clear the kit", PatternItem::ClearKit, [](EditorHarness& h) { h.doc.project.visibleLanes = 9; },
         [](EditorHarness& h) { return std::to_string(h.doc.project.visibleLanes); }, "6", {"resize"}, 1},
        {"clear a default kit", PatternItem::ClearKit, [](EditorHarness& h) { h.ed.startLearn(2); },
         [](EditorHarness& h) { return std::to_string(h.ed.learnLane); }, "-1", {}, 0},
        {"open a kit", PatternItem::OpenKit, none, shown, "60", {"open kit"}, 0},
        {"save the kit", PatternItem::SaveKit, none, shown, "60", {"save kit"}, 0},
        {"drag", PatternItem::Drag, none, [](EditorHarness& h) { return std::to_string(h.ed.patternDragArmed); }, "0",
         {}, 0},
        {"options", PatternItem::Options, [](EditorHarness& h) { h.ed.startLearn(1); },
         [](EditorHarness& h) { return std::to_string(h.ed.optionsOpen) + " " + std::to_string(h.ed.learnLane); }, "1 -1",
         {}, 0},
        {"play", PatternItem::Play, none, [](EditorHarness& h) { return std::to_string(h.ed.playRequested); }, "1",
         {"play on"}, 0},
        {"record", PatternItem::Record, none, [](EditorHarness& h) { return std::to_string(h.ed.recordArmed); }, "1",
         {"play on", "arm on"}, 0},
        {"manual", PatternItem::Manual, none, shown, "60", {"manual"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        c.setup(h);
        // The layout is asked for after the setup, which may have changed the number of visible
        // lanes and with it where the items lie.
        h.click(h.layout().patternItem(c.item));
        EXPECT_EQ(c.state(h), c.expected);
        std::vector<std::string> callbacks;
        // Publishes and commits are left out because expectCounts checks them below.
        for (const std::string& entry : h.log)
            if (entry != "publish" && !entry.starts_with("commit"))
                callbacks.push_back(entry);
        EXPECT_EQ(callbacks, c.callbacks);
        h.expectCounts(c.steps, c.publishes);
    }
}

// A point low on a key, where no black key lies over a white one.
Rect lowOnKey(const GridLayout& l, int note)
{
    const Rect key = l.key(note);
    // A rectangle without size leaves the click a single point, 4 units above the key's lower
    // edge.
    return {key.x + key.width / 2.0f, key.y + key.height - 4.0f, 0.0f, 0.0f};
}

TEST(EditorPatternCommands, KeyboardKeys)
{
    EditorHarness h;
    h.click(lowOnKey(h.layout(), 64));
    EXPECT_EQ(h.doc.project.shownPattern, 64);
    EXPECT_EQ(h.ed.keyboardPattern, 64);
    EXPECT_EQ(h.ed.keyboardFirstKey, 60); // the strip did not scroll under the pointer
    h.click(lowOnKey(h.layout(), 59)); // below the capture range: nothing
    EXPECT_EQ(h.doc.project.shownPattern, 64);
    // A double click on another key both shows that pattern and opens its name entry, which has
    // the number 99. While playing it does neither, so 66 stays shown after the double click on
    // 67.
    h.doubleClick(lowOnKey(h.layout(), 66));
    EXPECT_EQ(h.ed.nameEntry, 99);
    h.ed.nameEntry = -1;
    h.ed.playing = true;
    h.doubleClick(lowOnKey(h.layout(), 67));
    EXPECT_EQ(h.doc.project.shownPattern, 66);
    EXPECT_EQ(h.ed.nameEntry, -1);
    h.doubleClick(lowOnKey(h.layout(), 66)); // the playing pattern's own key renames nothing either
    EXPECT_EQ(h.ed.nameEntry, -1);
    EXPECT_TRUE(h.log.empty());
}

// A rename started on a pattern that a playing chain leaves before the name is confirmed lands nowhere.
TEST(EditorPatternCommands, APatternRenameStartedBeforeTheChainMovedOn)
{
    EditorHarness h;
    h.ed.playing = true;
    h.click(h.layout().patternItem(PatternItem::Name));
    ASSERT_EQ(h.ed.nameEntry, 99);
    ASSERT_TRUE(h.ed.followPlaying(61));
    // The name belongs to pattern 60, but 61 is shown by now. Writing to the shown pattern would
    // rename 61, so both names are checked to be still empty.
    h.ed.finishName(99, "Chorus");
    EXPECT_EQ(h.doc.project.patterns[60].name, "");
    EXPECT_EQ(h.doc.project.patterns[61].name, "");
    EXPECT_EQ(h.steps(), 0);
}

// A folder for one test's files, created on construction and removed with its contents on
// destruction. The process id and the test's name are part of the path, so tests running at the
// same time in separate processes do not share one.
struct ScratchFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("cpn-editor-kits-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ScratchFolder() { std::filesystem::create_directories(path); }
    ~ScratchFolder()
    {
        // The error_code overload reports a failed removal instead of throwing, and an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

TEST(EditorPatternCommands, KitFilesOpenAndSave)
{
    ScratchFolder folder;
    const std::string file = (folder.path / "Dusty Breaks.cpk").string();
    EditorHarness h;
    h.doc.project.visibleLanes = 9;
    h.doc.project.lanes[0].name = "Boom";
    ASSERT_TRUE(h.ed.saveKitFile(file));
    EXPECT_EQ(h.ed.kitName, "Dusty Breaks");
    // Saving into a folder that does not exist fails, and the kit name must stay with the last
    // file that was really written.
    EXPECT_FALSE(h.ed.saveKitFile((folder.path / "missing" / "x.cpk").string()));
    EXPECT_EQ(h.ed.kitName, "Dusty Breaks");
    EXPECT_TRUE(h.log.empty());

    // This editor is put deep into a long pattern, on page 3 at step 60 and learning, so that each
    // piece of view state has something to lose. Opening the kit goes back to page 0, forgets the
    // followed page, brings the cursor back to step 15 and ends learning.
    EditorHarness other;
    other.setLengths({64});
    other.ed.page = 3;
    other.ed.followedPage = 3;
    other.ed.cursorLane = 5;
    other.ed.cursorStep = 60;
    other.ed.startLearn(1);
    ASSERT_TRUE(other.ed.openKitFile(file));
    EXPECT_EQ(other.doc.project.lanes[0].name, "Boom");
    EXPECT_EQ(other.doc.project.visibleLanes, 9);
    EXPECT_EQ(other.ed.kitName, "Dusty Breaks");
    EXPECT_EQ(other.ed.page, 0);
    EXPECT_EQ(other.ed.followedPage, -1);
    EXPECT_EQ(other.ed.cursorStep, 15);
    EXPECT_EQ(other.ed.learnLane, -1);
    // The order matters too: the new kit is published and committed as one step before the resize
    // for its 9 lanes is asked for.
    EXPECT_EQ(other.log, (std::vector<std::string>{"publish", "commit 1", "resize"}));

    // The stream is a temporary, closed at the end of this statement, so the cut-off text is on
    // disk before openKitFile reads it. A broken and an absent file must both leave the kit name
    // and the log untouched.
    std::ofstream((folder.path / "broken.cpk").string()) << "{\"version\":";
    other.clearLog();
    EXPECT_FALSE(other.ed.openKitFile((folder.path / "broken.cpk").string()));
    EXPECT_FALSE(other.ed.openKitFile((folder.path / "none.cpk").string()));
    EXPECT_EQ(other.ed.kitName, "Dusty Breaks");
    EXPECT_TRUE(other.log.empty());
}

TEST(EditorPatternCommands, LaneAndPatternRoundTripThroughTheClipboard)
{
    EditorHarness h;
    // The fields get distinct values, so one dropped or swapped on the way through the clipboard
    // text is likely to show in the comparison below.
    h.step(2, 5) = Step{1, 77, 40, 3, 10, 120, 2};
    h.lane(2).speed = Speed::Mul3;
    h.shown().name = "Groove";
    h.shown().next = 64;
    // The cursor goes to the lane first, because the lane's Copy and Paste items are clicked in
    // the expanded lane.
    h.ed.cursorLane = 2;
    h.click(h.layout().laneItem(2, LaneItem::Copy));
    h.ed.cursorLane = 4;
    h.click(h.layout().laneItem(4, LaneItem::Paste));
    EXPECT_TRUE(h.lane(4) == h.lane(2));
    ASSERT_TRUE(h.ed.copyPattern());
    // Used here just to show another pattern; it makes no step, so the two counted at the end are
    // the lane paste and the pattern paste.
    ASSERT_TRUE(h.ed.followPlaying(77));
    ASSERT_TRUE(h.ed.pastePattern());
    const Pattern& pasted = h.doc.project.patterns[77];
    EXPECT_TRUE(pasted.lanes == h.doc.project.patterns[60].lanes);
    // A pasted pattern takes the lanes but not the whole identity: its name gets a suffix, and the
    // chain to 64 is dropped, leaving next at -1.
    EXPECT_EQ(pasted.name, "Groove copy");
    EXPECT_EQ(pasted.next, -1);
    EXPECT_EQ(h.steps(), 2);

    Document doc;
    Editor bare(doc, GridMetrics{}); // without clipboard callbacks nothing is copied or pasted
    EXPECT_FALSE(bare.copyPattern());
    EXPECT_FALSE(bare.pastePattern());
}

} // namespace
} // namespace cpn
