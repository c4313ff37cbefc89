// The idle road inside one plug-in: the host context from initialize, the idle timer on the host's run
// loop, the REAPER poller and the engine's held-note start.
#include "tests/plugin/ClatterpineProbe.h"
#include "tests/plugin/FakeReaperHost.h"
#include "tests/plugin/PluginSession.h"
#include "tests/plugin/TestRunLoop.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace cpn::test {
namespace {

FUnknown* contextOf(FakeReaperHost& host)
{
    return static_cast<IHostApplication*>(&host);
}

class IdleRoadTest : public ::testing::Test {
protected:
    IdleRoadTest() { host.runLoop = &loop; }

    Clatterpine& plugin() { return session.plugin(); }
    void initialize(FakeReaperHost& with) { ASSERT_EQ(kResultOk, plugin().initialize(contextOf(with))); }

    FakeReaper reaper;
    TestRunLoop loop;
    FakeReaperHost host{reaper};
    PluginSession session;
};

TEST_F(IdleRoadTest, TheHostIsRecognisedByItsName)
{
    const struct {
        std::u16string name;
        bool reaper;
    } hosts[] = {{u"REAPER", true},          {u"Reaper64 v7.11", true}, {u"Cockos REAPER", true},
                 {u"Clatterpine Test Host", false}, {u"Ardour", false}, {u"REAPE R", false}, {u"", false}};
    for (const auto& h : hosts) {
        FakeReaperHost named(reaper, h.name);
        named.runLoop = &loop;
        PluginSession own; // goes before the host it may hold
        ASSERT_EQ(kResultOk, own.plugin().initialize(contextOf(named)));
        loop.tick();
        const std::string shown(h.name.begin(), h.name.end());
        EXPECT_EQ(h.reaper, own.plugin().HostIsReaper()) << shown;
        EXPECT_EQ(h.reaper, ClatterpineProbe::editor(own.plugin()).reaperAttached) << shown;
        EXPECT_EQ(h.reaper ? 1 : 0, named.reaperQueries) << shown; // outside REAPER nothing asks for it
        own.plugin().terminate();
        EXPECT_EQ("", own.plugin().GetHostName());
    }
}

TEST_F(IdleRoadTest, TheHostNameIsKeptInLowerCase)
{
    FakeReaperHost named(reaper, u"REAPER Über");
    initialize(named);
    EXPECT_EQ("reaper \xC3\x9C" "ber", plugin().GetHostName());
    plugin().terminate();
}

TEST_F(IdleRoadTest, TheIdleTimerRunsEvery20MillisecondsFromTheContextsRunLoopUntilTerminate)
{
    initialize(host);
    ASSERT_EQ(1u, loop.timers.size());
    EXPECT_EQ(20u, loop.timers[0].milliseconds);
    EXPECT_EQ(1u, loop.references); // held while registered
    EXPECT_EQ(contextOf(host), plugin().GetHostContext());

    EXPECT_EQ(kResultOk, plugin().terminate());
    EXPECT_TRUE(loop.timers.empty());
    EXPECT_EQ(0u, loop.references);
    EXPECT_EQ(nullptr, plugin().GetHostContext());
    EXPECT_EQ(0u, host.references);
    EXPECT_EQ(kResultOk, plugin().terminate()); // hosts terminate twice
}

TEST_F(IdleRoadTest, ASecondInitializeHoldsTheNewContextInPlaceOfTheFirst)
{
    TestRunLoop otherLoop;
    FakeReaperHost other(reaper, u"Other");
    other.runLoop = &otherLoop;
    initialize(host);
    initialize(host); // the same context again, as hosts do
    EXPECT_EQ(1u, host.references);
    EXPECT_EQ(1u, loop.timers.size());
    initialize(other);
    EXPECT_EQ(0u, host.references);
    EXPECT_EQ(1u, other.references);
    EXPECT_TRUE(loop.timers.empty());
    EXPECT_EQ(1u, otherLoop.timers.size());
    EXPECT_EQ("other", plugin().GetHostName());
    plugin().terminate();
    EXPECT_EQ(0u, other.references);
    EXPECT_EQ(0u, otherLoop.references);
}

TEST_F(IdleRoadTest, ARunLoopThatRefusesTheTimerLeavesItOnTheEarlierOne)
{
    TestRunLoop refusing;
    refusing.refusesTimers = true;
    FakeReaperHost other(reaper, u"Other");
    other.runLoop = &refusing;
    initialize(host);
    initialize(other);
    ASSERT_EQ(1u, loop.timers.size());
    EXPECT_EQ(1u, loop.references);
    EXPECT_EQ(0u, refusing.references);
    plugin().terminate();
    EXPECT_TRUE(loop.timers.empty());
    EXPECT_EQ(0u, loop.references);
}

TEST_F(IdleRoadTest, AWindowsRunLoopDrivesTheTimerOnlyWhileTheContextGaveNone)
{
    TestRunLoop window;
    initialize(host);
    plugin().AttachIdleRunLoop(&window);
    EXPECT_TRUE(window.timers.empty());
    plugin().DetachIdleRunLoop(&window);
    EXPECT_EQ(1u, loop.timers.size());
    plugin().terminate();

    host.runLoop = nullptr;
    initialize(host);
    EXPECT_TRUE(loop.timers.empty());
    plugin().AttachIdleRunLoop(&window);
    ASSERT_EQ(1u, window.timers.size());
    EXPECT_EQ(1u, window.references);
    reaper.forgetCalls();
    window.tick();
    EXPECT_GT(reaper.calls("GetProjectStateChangeCount"), 0);
    plugin().DetachIdleRunLoop(&loop); // not the loop that drives it
    EXPECT_EQ(1u, window.timers.size());
    plugin().DetachIdleRunLoop(&window);
    EXPECT_TRUE(window.timers.empty());
    EXPECT_EQ(0u, window.references);
    plugin().terminate();
}

TEST_F(IdleRoadTest, AfterTerminateAnIdleTickTouchesNothing)
{
    reaper.items = {midiItem(0.0, 4.0, {{60, 0.0, 1.0}})};
    initialize(host);
    loop.tick();
    ASSERT_GT(reaper.calls("MIDI_GetHash") + reaper.calls("CountTrackMediaItems"), 0);
    plugin().terminate();
    EXPECT_EQ(1u, host.references); // the bound table keeps REAPER's interface for the plug-in's life

    reaper.forgetCalls();
    ++reaper.changeCount;
    plugin().OnIdle();
    EXPECT_EQ(0, reaper.calls("GetProjectStateChangeCount"));
    EXPECT_FALSE(ClatterpineProbe::editor(plugin()).reaperAttached);
    ReaperApi api;
    EXPECT_FALSE(plugin().attachTimeline(api));
    EXPECT_FALSE(plugin().attachReaper(api));
}

// A project whose pattern 60 plays lane 0 (note 36 on channel 10) at velocity 100 on step 0 and 50 on step 2,
// restarting at the trigger.
Project patternProject()
{
    Project project;
    project.patternStart = PatternStart::Trigger;
    PatternLane& lane = project.patterns[60].lanes[0];
    lane.steps[0].on = 1;
    lane.steps[0].velocity = 100;
    lane.steps[2].on = 1;
    lane.steps[2].velocity = 50;
    return project;
}

// Playback starts at quarter note 2 inside a trigger note held on the track since 1.3. In REAPER the
// pattern is laid out from that note's start (first 16th at 1.5, so step 2 sounds at 2); elsewhere it
// starts at the play position with step 0.
TEST_F(IdleRoadTest, PlaybackInsideAHeldTriggerNoteStartsThePatternFromTheNotesStart)
{
    const struct {
        std::u16string host;
        int velocity;
    } cases[] = {{u"REAPER", 50}, {u"Some other host", 100}};
    for (const auto& c : cases) {
        const std::string shown(c.host.begin(), c.host.end());
        FakeReaper track;
        track.items = {midiItem(0.0, 8.0, {{60, 1.3, 8.0}})};
        TestRunLoop ticks;
        FakeReaperHost context(track, c.host);
        context.runLoop = &ticks;
        PluginSession fresh;
        ASSERT_EQ(kResultOk, fresh.plugin().initialize(contextOf(context)));
        ClatterpineProbe::engine(fresh.plugin()).publish(patternProject());
        ticks.tick();

        Block block(64);
        block.context.state |= ProcessContext::kPlaying;
        block.context.projectTimeMusic = 2.0;
        block.context.barPositionMusic = 0.0;
        block.inputEvents.events = {noteOn(0, 0, 60, 1.0f)};
        const std::vector<OutMidi> sent = fresh.process(block);
        ASSERT_FALSE(sent.empty()) << shown;
        EXPECT_EQ((OutMidi{0, 0x99, 36, c.velocity}), sent.front()) << shown << ": " << describe(sent);
        fresh.plugin().terminate();
    }
}

} // namespace
} // namespace cpn::test
