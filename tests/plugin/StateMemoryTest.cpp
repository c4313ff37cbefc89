// The memory a save and a load of a realistic state take beyond what the host's stream holds.
#include "tests/model/RealisticDocument.h"
#include "tests/plugin/UndoHost.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>

namespace {

using Steinberg::kResultOk;
using Steinberg::Vst::IComponent;

// The most bytes held at once while run ran, beyond what was held before it.
size_t peakOf(const std::function<void()>& run)
{
    const size_t before = cpn::test::liveBytes();
    cpn::test::restartPeak();
    run();
    return cpn::test::peakBytes() - before;
}

void printFigure(const char* what, size_t peak, size_t chunk)
{
    std::printf("[ figure   ] %s of a %zu-byte state: peak %zu bytes, %.2f times the state\n", what, chunk, peak,
        double(peak) / double(chunk));
}

// The host's stream keeps its buffer from one save to the next, as the benchmark's does.
TEST(StateMemory, ARealisticStateSavesAndLoadsWithinFourTimesItsSize)
{
    UndoHost saving;
    cpn::testing_support::fillRealisticDocument(saving.document);
    saving.hostSets(0, double(saving.document.currentId) / 1e6);
    cpn::test::MemoryStream stream;
    ASSERT_EQ(static_cast<IComponent&>(saving.plugin).getState(&stream), kResultOk);
    stream.position = 0;
    const size_t savePeak
        = peakOf([&] { EXPECT_EQ(static_cast<IComponent&>(saving.plugin).getState(&stream), kResultOk); });
    const size_t size = stream.bytes.size();

    UndoHost loading;
    stream.position = 0;
    const size_t loadPeak
        = peakOf([&] { EXPECT_EQ(static_cast<IComponent&>(loading.plugin).setState(&stream), kResultOk); });
    EXPECT_EQ(loading.document.history.size(), 200u);
    EXPECT_TRUE(loading.document.project == saving.document.project);

    EXPECT_LE(savePeak, 4 * size);
    EXPECT_LE(loadPeak, 4 * size);
    printFigure("save", savePeak, size);
    printFigure("load", loadPeak, size);
}

} // namespace

namespace {

// The history text, nearly all of the state, is read through a window as it comes: the load holds far less
// than the text, read in one piece or a few bytes at a time.
TEST(StateMemory, ALoadNeverHoldsTheHistoryTextWhole)
{
    UndoHost saving;
    cpn::testing_support::fillRealisticDocument(saving.document);
    saving.hostSets(0, double(saving.document.currentId) / 1e6);
    cpn::test::MemoryStream stream(saving.saveState());
    const size_t size = stream.bytes.size();
    for (const int mostPerRead : {INT32_MAX, 4093}) {
        UndoHost loading;
        stream.position = 0;
        stream.mostPerRead = mostPerRead;
        const size_t peak
            = peakOf([&] { EXPECT_EQ(static_cast<IComponent&>(loading.plugin).setState(&stream), kResultOk); });
        EXPECT_EQ(loading.document.history.size(), 200u) << mostPerRead;
        EXPECT_LE(peak, size / 2) << mostPerRead;
        printFigure(mostPerRead == INT32_MAX ? "load" : "load in reads of 4,093 bytes", peak, size);
    }
}

// A host that keeps other data after the state: none of it is read, so none of it is held.
TEST(StateMemory, AStateFollowedBy1GiBLoadsWithoutReadingIt)
{
    UndoHost saving;
    saving.edit([](cpn::Document& d) { return d.setPatternName("Before") | d.setStepOn(0, 0, true, 90); });
    saving.edit([](cpn::Document& d) { return d.setLaneName(1, "Snare") | d.setStepOn(1, 4, true, 70); });
    cpn::test::MemoryStream stream(saving.saveState());
    const size_t size = stream.bytes.size();
    stream.padding = size_t(1) << 30;

    UndoHost loading;
    const size_t peak
        = peakOf([&] { EXPECT_EQ(static_cast<IComponent&>(loading.plugin).setState(&stream), kResultOk); });
    EXPECT_EQ(stream.furthestRead, size);
    EXPECT_EQ(stream.position, size);
    EXPECT_TRUE(loading.document.project == saving.document.project);
    EXPECT_EQ(loading.document.history.size(), 3u);
    EXPECT_LE(peak, size_t(16) << 20);
    printFigure("load before 1 GiB", peak, size);
}

// The pattern texts kept from one save to the next go with their patterns: a host that saves after every few
// edits holds no more once the history has been replaced whole than when it was first full.
TEST(StateMemory, KeptPatternTextsGoWithTheirPatterns)
{
    UndoHost host;
    cpn::PatternLane& lane = host.document.project.patterns[60].lanes[0];
    lane.length = 64;
    for (cpn::Step& step : lane.steps)
        step.on = 1;
    host.document.restartHistory(0);
    cpn::test::MemoryStream stream;
    const auto editAndSave = [&host, &stream](int count) {
        for (int i = 0; i < count; ++i) {
            host.edit([i](cpn::Document& d) {
                return d.setStepField(0, i % 64, cpn::Document::StepField::Velocity, 1 + i % 127);
            });
            stream.position = 0;
            if (i % 4 == 0) {
                ASSERT_EQ(static_cast<IComponent&>(host.plugin).getState(&stream), kResultOk);
            }
        }
    };
    editAndSave(int(cpn::Document::kMaxHistoryEntries));
    const size_t full = cpn::test::liveBytes();
    editAndSave(int(cpn::Document::kMaxHistoryEntries));
    EXPECT_LE(cpn::test::liveBytes(), full + full / 100);
    std::printf("[ figure   ] held with the history full: %zu bytes, once replaced: %zu bytes\n", full,
        cpn::test::liveBytes());
}

} // namespace
