#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace cpn {
namespace {

enum class End { PlayButton, RecordButton, Backspace, EngineStops, EngineDisarms };

void endPass(EditorHarness& h, End end)
{
    switch (end) {
    case End::PlayButton:
        h.click(h.layout().patternItem(PatternItem::Play));
        break;
    case End::RecordButton:
        h.click(h.layout().patternItem(PatternItem::Record));
        break;
    case End::Backspace:
        h.key(Key::Backspace);
        break;
    case End::EngineStops:
        h.ed.setStandaloneState(false, false);
        break;
    case End::EngineDisarms:
        h.ed.setStandaloneState(true, false);
        break;
    }
}

TEST(EditorRecording, APassIsOneUndoStepHoweverItEnds)
{
    struct Case {
        const char* name;
        End end;
        bool playing; // afterwards
    } cases[] = {
        {"play button", End::PlayButton, false},   {"record button", End::RecordButton, true},
        {"Backspace", End::Backspace, false},      {"the engine stops", End::EngineStops, false},
        {"the engine disarms", End::EngineDisarms, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        h.click(h.layout().patternItem(PatternItem::Record));
        EXPECT_TRUE(h.ed.playRequested);
        EXPECT_TRUE(h.ed.recordArmed);
        h.ed.setStandaloneState(true, true); // the engine's flags, every frame
        const uint32_t before = h.doc.currentId;
        EXPECT_TRUE(h.ed.recordHit(60, 0, 0, 90));
        EXPECT_TRUE(h.ed.recordHit(60, 1, 4, 100));
        EXPECT_TRUE(h.ed.recordHit(60, 2, 8, 110));
        EXPECT_EQ(h.publishes(), 3) << c.name;
        EXPECT_EQ(h.steps(), 0) << c.name;
        endPass(h, c.end);
        h.settled();
        EXPECT_EQ(h.steps(), 1) << c.name;
        EXPECT_FALSE(h.ed.recordArmed) << c.name;
        EXPECT_FALSE(h.ed.recordedSomething) << c.name;
        EXPECT_EQ(h.ed.playRequested, c.playing) << c.name;
        // Undoing the pass removes all three notes.
        ASSERT_TRUE(h.doc.restoreEdit(before));
        EXPECT_EQ(h.step(0, 0).on + h.step(1, 4).on + h.step(2, 8).on, 0) << c.name;
    }
}

TEST(EditorRecording, APassThatChangedNothingRecordsNothing)
{
    EditorHarness h;
    h.step(0, 0) = Step{1, 90, 100, 1, 128, 128, 1};
    h.ed.toggleRec();
    EXPECT_FALSE(h.ed.recordHit(60, 0, 0, 90)); // already there
    EXPECT_FALSE(h.ed.recordHit(60, 0, 40, 90)); // beyond the lane
    h.ed.togglePlay();
    EXPECT_EQ(h.log, (std::vector<std::string>{"play on", "arm on", "play off"}));
}

TEST(EditorRecording, RecordWhileRecordingStopsOnlyTheRecording)
{
    EditorHarness h;
    h.ed.toggleRec();
    h.ed.toggleRec();
    EXPECT_TRUE(h.ed.playRequested);
    EXPECT_FALSE(h.ed.recordArmed);
    h.ed.toggleRec(); // play runs: only the arm
    EXPECT_EQ(h.log, (std::vector<std::string>{"play on", "arm on", "arm off", "arm on"}));
}

// The ring is drained once a frame, so a note played just before the pass ended can arrive after its commit.
TEST(EditorRecording, ALateNoteIsAnUndoStepOfItsOwn)
{
    EditorHarness h;
    h.ed.toggleRec();
    ASSERT_TRUE(h.ed.recordHit(60, 0, 0, 90));
    h.ed.togglePlay();
    ASSERT_EQ(h.steps(), 1);
    ASSERT_TRUE(h.ed.recordHit(60, 0, 2, 90));
    EXPECT_EQ(h.steps(), 2); // the harness checks the history now holds it
    EXPECT_FALSE(h.ed.recordedSomething);
    // The next pass records nothing, so it commits nothing.
    h.ed.toggleRec();
    h.ed.togglePlay();
    EXPECT_EQ(h.steps(), 2);
}

TEST(EditorRecording, PlayWithoutRecording)
{
    EditorHarness h;
    h.key(Key::Backspace);
    h.key(Key::Backspace);
    EXPECT_EQ(h.log, (std::vector<std::string>{"play on", "play off"}));
    h.ed.setStandaloneState(true, true); // an arm without play is no recording
    EXPECT_TRUE(h.ed.recordArmed);
    h.ed.setStandaloneState(false, true);
    EXPECT_FALSE(h.ed.recordArmed);
    EXPECT_FALSE(h.ed.playRequested);
}

} // namespace
} // namespace cpn
