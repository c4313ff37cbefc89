/*
 * Checks how the table of REAPER functions is filled, first from plain lookup functions and then
 * through a VST3 host context. Binding asks for names in a fixed order and sets the parent
 * function last, so a table with a parent is a complete one. The tests start from a table that
 * already has content wherever they need to tell cleared entries from untouched ones. A context
 * that is not REAPER's leaves the table alone, while a failed bind rewrites it. Reference counts
 * on the fake hosts show who still holds the interface.
 */
#include "plugin/ReaperApi.h"
#include "plugin/ReaperAttach.h"
#include "tests/plugin/FakeReaper.h"
#include "tests/plugin/FakeReaperHost.h"
#include "tests/plugin/TestHost.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace cpn::test {
namespace {

// The order is part of the check: it is compared with the names asked for, and pointersOf has to
// list its pointers in the same order because both are matched by index.
const std::vector<std::string> kNamesInOrder = {
    "GetProjectStateChangeCount", "CountTrackMediaItems",     "GetTrackMediaItem",
    "GetMediaItemInfo_Value",     "GetMediaTrackInfo_Value",  "MIDI_GetHash",
    "CountTempoTimeSigMarkers",   "GetTempoTimeSigMarker",    "GetActiveTake",
    "TakeIsMIDI",                 "GetMediaItemTakeInfo_Value", "GetMediaItemTake_Source",
    "GetMediaSourceLength",       "MIDI_CountEvts",           "MIDI_GetNote",
    "MIDI_GetProjQNFromPPQPos",   "MIDI_GetProjTimeFromPPQPos", "TimeMap2_timeToQN",
    "TimeMap_QNToMeasures",
};

// The table's nineteen pointers in its order.
std::array<void*, 19> pointersOf(const ReaperApi& api)
{
    return {reinterpret_cast<void*>(api.GetProjectStateChangeCount), reinterpret_cast<void*>(api.CountTrackMediaItems),
            reinterpret_cast<void*>(api.GetTrackMediaItem),          reinterpret_cast<void*>(api.GetMediaItemInfo_Value),
            reinterpret_cast<void*>(api.GetMediaTrackInfo_Value),    reinterpret_cast<void*>(api.MIDI_GetHash),
            reinterpret_cast<void*>(api.CountTempoTimeSigMarkers),   reinterpret_cast<void*>(api.GetTempoTimeSigMarker),
            reinterpret_cast<void*>(api.GetActiveTake),              reinterpret_cast<void*>(api.TakeIsMIDI),
            reinterpret_cast<void*>(api.GetMediaItemTakeInfo_Value), reinterpret_cast<void*>(api.GetMediaItemTake_Source),
            reinterpret_cast<void*>(api.GetMediaSourceLength),       reinterpret_cast<void*>(api.MIDI_CountEvts),
            reinterpret_cast<void*>(api.MIDI_GetNote),               reinterpret_cast<void*>(api.MIDI_GetProjQNFromPPQPos),
            reinterpret_cast<void*>(api.MIDI_GetProjTimeFromPPQPos), reinterpret_cast<void*>(api.TimeMap2_timeToQN),
            reinterpret_cast<void*>(api.TimeMap_QNToMeasures)};
}

// A table that a failed attach must leave as it is.
ReaperApi filledApi(int& parentCalls)
{
    ReaperApi api;
    api.TimeMap2_timeToQN = [](ReaProject*, double s) { return s; };
    // The parent keeps a reference to the caller's counter, so the counter must outlive the table.
    api.parent = [&parentCalls](int) {
        ++parentCalls;
        return static_cast<void*>(nullptr);
    };
    return api;
}

TEST(BindReaperApi, FetchesTheNineteenByNameInOrderAndStopsAtTheFirstMissing)
{
    FakeReaper reaper;
    const auto parent = [&reaper](int kind) { return reaper.parent(kind); };
    // -1 stands for nothing missing; 0 to 18 withhold one name each.
    for (int missing = -1; missing < 19; ++missing) {
        SCOPED_TRACE(missing < 0 ? std::string("none missing") : kNamesInOrder[size_t(missing)]);
        std::vector<std::string> asked;
        const auto get = [&](const char* name) {
            asked.push_back(name);
            return missing >= 0 && name == kNamesInOrder[size_t(missing)] ? nullptr : reaper.function(name);
        };
        int stale = 0;
        // Starts from a filled table, so an old pointer left behind a failed bind would be
        // noticed.
        ReaperApi api = filledApi(stale);
        const bool bound = bindReaperApi(get, parent, api);
        EXPECT_EQ(missing < 0, bound);
        const size_t set = missing < 0 ? 19 : size_t(missing);
        // The missing name itself is still asked for: with index 4 missing, five names are
        // requested and four pointers are set. The cap at 19 covers the run where nothing is
        // missing.
        EXPECT_EQ(std::vector<std::string>(kNamesInOrder.begin(), kNamesInOrder.begin() + long(std::min<size_t>(set + 1, 19))),
                  asked);
        const std::array<void*, 19> pointers = pointersOf(api);
        for (size_t i = 0; i < 19; ++i)
            EXPECT_EQ(i < set ? reaper.function(kNamesInOrder[i]) : nullptr, pointers[i]) << kNamesInOrder[i];
        // The parent is set exactly when the bind succeeds, even though the table came in with
        // one.
        EXPECT_EQ(bound, static_cast<bool>(api.parent));
    }
}

TEST(BindReaperApi, BoundParentGivesTheTrackAndTheProject)
{
    FakeReaper reaper;
    ReaperApi api;
    ASSERT_TRUE(bindReaperApi([&](const char* name) { return reaper.function(name); },
                              [&](int kind) { return reaper.parent(kind); }, api));
    EXPECT_EQ(reaper.parent(1), api.parent(1));
    EXPECT_EQ(reaper.parent(3), api.parent(3));
    // Without this, the two checks above would also pass if both kinds gave the same pointer.
    EXPECT_NE(api.parent(1), api.parent(3));
}

TEST(BindReaperApi, WithoutEitherFunctionTheTableIsEmptied)
{
    FakeReaper reaper;
    const std::function<void*(const char*)> get = [&](const char* name) { return reaper.function(name); };
    const std::function<void*(int)> parent = [&](int kind) { return reaper.parent(kind); };
    // Each round supplies just one of the two functions, and the table is emptied in both.
    for (const bool withGet : {false, true}) {
        int stale = 0;
        ReaperApi api = filledApi(stale);
        EXPECT_FALSE(bindReaperApi(withGet ? get : nullptr, withGet ? nullptr : parent, api));
        EXPECT_EQ(nullptr, api.TimeMap2_timeToQN);
        EXPECT_FALSE(api.parent);
    }
}

TEST(AttachReaperVst3, ContextsThatAreNotReapersLeaveTheTableUntouched)
{
    FakeReaper reaper;
    HostApplication otherHost;
    FakeReaperHost withoutInterface(reaper, u"Not quite REAPER");
    withoutInterface.offersReaper = false;
    // No context at all, a host of another kind, and one that does not offer the REAPER interface.
    const std::vector<Steinberg::FUnknown*> contexts = {nullptr, &otherHost,
                                                        static_cast<Steinberg::Vst::IHostApplication*>(&withoutInterface)};
    for (Steinberg::FUnknown* context : contexts) {
        int parentCalls = 0;
        ReaperApi api = filledApi(parentCalls);
        EXPECT_FALSE(attachReaperVst3(context, api));
        EXPECT_NE(nullptr, api.TimeMap2_timeToQN);
        ASSERT_TRUE(api.parent);
        // Function objects cannot be compared with each other, so the parent is called instead: a
        // count of 1 shows it is still the one from filledApi.
        api.parent(1);
        EXPECT_EQ(1, parentCalls);
    }
    // References taken while looking at a context must have been given back by the time the attach
    // fails.
    EXPECT_EQ(0u, otherHost.references);
    EXPECT_EQ(0u, withoutInterface.references);
    EXPECT_EQ(1, withoutInterface.reaperQueries);
}

TEST(AttachReaperVst3, TheBoundTableHoldsTheInterfaceUntilItGoes)
{
    FakeReaper reaper;
    FakeReaperHost host(reaper);
    {
        // The inner scope ends the table's life before the next count. Destroying it destroys the
        // parent function and with it the last reference to the interface.
        ReaperApi api;
        ASSERT_TRUE(attachReaperVst3(static_cast<Steinberg::Vst::IHostApplication*>(&host), api));
        EXPECT_EQ(reaper.parent(1), api.parent(1));
        EXPECT_EQ(reaper.function("MIDI_GetNote"), reinterpret_cast<void*>(api.MIDI_GetNote));
        EXPECT_EQ(1u, host.references); // the parent function's own
    }
    EXPECT_EQ(0u, host.references);

    // Withholds the last name in the order, so the bind fails only after the other eighteen have
    // been found.
    reaper.missing = {"TimeMap_QNToMeasures"};
    ReaperApi api;
    EXPECT_FALSE(attachReaperVst3(static_cast<Steinberg::Vst::IHostApplication*>(&host), api));
    EXPECT_FALSE(api.parent);
    // This pointer comes just before the missing one and stays set. A failed attach can thus leave
    // a partly filled table, and the result or the parent tells whether it is usable.
    EXPECT_NE(nullptr, api.TimeMap2_timeToQN);
    // No parent was stored, so nothing may keep the interface referenced after the failure.
    EXPECT_EQ(0u, host.references);
}

TEST(AttachReaperClap, NeverBinds)
{
    ReaperApi api;
    EXPECT_FALSE(attachReaperClap(nullptr, api));
    EXPECT_FALSE(api.parent);
}

} // namespace
} // namespace cpn::test
