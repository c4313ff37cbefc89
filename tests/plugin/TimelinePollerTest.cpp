/*
 * Drives the poller with made-up clock values and checks when it binds, reads the track and hands
 * out a timeline. The checks follow its stages: a 100 ms gate, then a cheap key, then a signature
 * of the track, then the full read. Counts of calls into the fake show how far a poll got, and the
 * poller's own fields show what it remembers for the next one. Time has to move on by at least 100
 * ms between polls that are meant to run.
 */
#include "plugin/TimelinePoller.h"
#include "tests/plugin/ReaperScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace cpn::test {
namespace {

// A poller bound to a fake REAPER whose track holds one note of 60, from quarter note 2.5 to 3.
class PollerTest : public ::testing::Test {
protected:
    PollerTest()
    {
        // The item starts at 1 s, which is quarter note 2 at 120 bpm, so the note's offsets 0.5
        // and 1.0 land on 2.5 and 3.
        reaper.items = {midiItem(1.0, 4.0, {{60, 0.5, 1.0}})};
    }

    bool poll(int64_t now, bool enabled = true, int lo = 60, int hi = 83)
    {
        // Cleared first, so whatever the timeline holds afterwards was written by this poll and
        // not by an earlier one.
        timeline = NoteTimeline();
        return poller.poll(now, enabled, lo, hi, timeline);
    }
    // These three count fake API calls that stand for the stages: a full read, a signature and a
    // key check.
    int reads() const { return reaper.calls("MIDI_CountEvts"); }
    int signatures() const { return reaper.calls("MIDI_GetHash"); }
    int keys() const { return reaper.calls("GetProjectStateChangeCount"); }

    FakeReaper reaper;
    int attaches = 0;
    // Attaching is counted and succeeds at once, filling the table with functions that read this
    // fixture's fake.
    TimelinePoller poller{[this](ReaperApi& api) {
        ++attaches;
        api = boundTo(reaper);
        return true;
    }};
    NoteTimeline timeline;
};

TEST_F(PollerTest, StartsEmptyAndUnbound)
{
    EXPECT_FALSE(poller.bound);
    EXPECT_EQ(0, poller.attempts);
    EXPECT_FALSE(poller.polledOnce);
    EXPECT_EQ(TimelinePoller::Key(), poller.key);
    // The fake's count starts at 0, so -1 cannot pass for a key already seen.
    EXPECT_EQ(-1, poller.key.changeCount);
    EXPECT_FALSE(poller.keyValid);
    EXPECT_EQ(0u, poller.lastSignature);
    EXPECT_FALSE(poller.haveTimeline);
}

TEST_F(PollerTest, ReadsOnceAndPublishesTheTrack)
{
    ASSERT_TRUE(poll(5000));
    ASSERT_EQ(1u, timeline.notes.size());
    EXPECT_EQ(2.5, timeline.notes[0].start);
    EXPECT_TRUE(poller.bound);
    EXPECT_TRUE(poller.haveTimeline);
    EXPECT_EQ(1, attaches);
    EXPECT_EQ(reaper.parent(1), static_cast<void*>(poller.key.track));
    EXPECT_EQ(reaper.parent(3), static_cast<void*>(poller.key.project));
}

TEST_F(PollerTest, PollsAtMostEvery100Milliseconds)
{
    // The gate is measured from the last poll that ran and includes the limit: after 1000, 1099 is
    // 99 ms and too early, while 1100 is exactly 100 ms and runs. The refused call at 1060 does
    // not push the next one back.
    const struct {
        int64_t now;
        bool runs;
    } steps[] = {{1000, true}, {1060, false}, {1099, false}, {1100, true}, {1150, false}, {1200, true}, {5000, true}};
    for (const auto& step : steps) {
        const int before = keys();
        ++reaper.changeCount;
        poll(step.now);
        EXPECT_EQ(step.runs ? before + 1 : before, keys()) << "at " << step.now;
    }
}

TEST_F(PollerTest, OffFromTheStartNeverPublishesNorBinds)
{
    for (int64_t now = 0; now < 2000; now += 20)
        EXPECT_FALSE(poll(now, false));
    EXPECT_EQ(0, attaches);
    EXPECT_EQ(0, reads());
}

TEST_F(PollerTest, SwitchedOffPublishesOneEmptyTimelineAndReadsAgainWhenOn)
{
    ASSERT_TRUE(poll(0));
    ASSERT_FALSE(timeline.notes.empty());
    timeline.notes.push_back({}); // whatever it held is replaced
    // Called directly because the helper would clear the timeline first and hide whether the
    // poller replaces the extra note.
    EXPECT_TRUE(poller.poll(100, false, 60, 83, timeline));
    EXPECT_TRUE(timeline.notes.empty());
    // Forgetting the key and signature is what makes the unchanged track count as new at 300;
    // otherwise switching on again would publish nothing.
    EXPECT_FALSE(poller.keyValid);
    EXPECT_EQ(0u, poller.lastSignature);
    EXPECT_FALSE(poll(200, false));
    EXPECT_TRUE(poll(300));
    EXPECT_EQ(1u, timeline.notes.size());
    EXPECT_EQ(2, reads());
}

TEST_F(PollerTest, SwitchingOffWaitsForTheNextPoll)
{
    ASSERT_TRUE(poll(0));
    // Only 60 ms have passed, so the switch goes unnoticed until the poll at 100.
    EXPECT_FALSE(poll(60, false));
    EXPECT_TRUE(poll(100, false));
    EXPECT_TRUE(timeline.notes.empty());
}

TEST_F(PollerTest, SwitchedOffAfterAnEmptyTimelinePublishesNothing)
{
    reaper.items.clear();
    ASSERT_TRUE(poll(0)); // an empty new timeline is handed out too
    EXPECT_TRUE(timeline.notes.empty());
    // An empty timeline does not count as one held, so switching off has nothing to withdraw and
    // the next poll returns false.
    EXPECT_FALSE(poller.haveTimeline);
    EXPECT_FALSE(poll(100, false));
}

TEST(TimelinePoller, AHostThatNeverBindsIsTriedFiftyTimes)
{
    int calls = 0;
    // Both lambdas count their calls: ++calls < 0 is false here and ++calls > 0 is true, but
    // neither fills the table.
    const std::function<bool(ReaperApi&)> fails = [&](ReaperApi&) { return ++calls < 0; };
    const std::function<bool(ReaperApi&)> succeedsWithoutParent = [&](ReaperApi&) { return ++calls > 0; };
    const struct {
        const char* what;
        std::function<bool(ReaperApi&)> attach;
    } hosts[] = {{"attach fails", fails}, {"attach succeeds but binds nothing", succeedsWithoutParent}, {"no attach", {}}};
    for (const auto& host : hosts) {
        calls = 0;
        TimelinePoller never(host.attach);
        NoteTimeline t;
        // Sixty polls, each 100 ms apart so that the gate lets them through; the last ten must no
        // longer try to attach.
        for (int64_t now = 0; now < 60 * 100; now += 100)
            EXPECT_FALSE(never.poll(now, true, 60, 83, t)) << host.what;
        EXPECT_EQ(50, never.attempts) << host.what;
        // An empty function uses up attempts too, though there is nothing to call.
        EXPECT_EQ(host.attach ? 50 : 0, calls) << host.what;
        EXPECT_FALSE(never.bound) << host.what;
    }
}

TEST_F(PollerTest, AnUnchangedKeySkipsTheSignature)
{
    ASSERT_TRUE(poll(0));
    const int hashed = signatures();
    reaper.items[0].take->notes[0].startQN = 0.75; // not seen: REAPER's change count stays
    EXPECT_FALSE(poll(100));
    EXPECT_EQ(hashed, signatures());
    EXPECT_EQ(1, reads());
}

TEST_F(PollerTest, AChangeElsewhereMovesTheKeyButNotTheSignature)
{
    ASSERT_TRUE(poll(0));
    ++reaper.changeCount;
    const int hashed = signatures();
    EXPECT_FALSE(poll(100));
    EXPECT_EQ(hashed + 1, signatures());
    EXPECT_EQ(1, reads());
    // The new key is stored even though the signature matched, so the same change count does not
    // cost another signature on the next poll.
    EXPECT_EQ(1, poller.key.changeCount);
}

TEST_F(PollerTest, AChangeOfTheTrackOrTheRangeIsReadAgain)
{
    ASSERT_TRUE(poll(0));
    reaper.items[0].take->notes[0].startQN = 0.75;
    ++reaper.changeCount;
    ASSERT_TRUE(poll(100));
    // Item start 2 plus the new offset 0.75 gives 2.75.
    EXPECT_EQ(2.75, timeline.notes.at(0).start);
    EXPECT_TRUE(poll(200, true, 61, 83)); // the key holds the range, so no change count is needed
    // Note 60 lies below the new lowest pitch 61, so the read succeeds with nothing in it and is
    // still handed out.
    EXPECT_TRUE(timeline.notes.empty());
    EXPECT_FALSE(poller.haveTimeline);
    EXPECT_EQ(3, reads());
}

} // namespace
} // namespace cpn::test
