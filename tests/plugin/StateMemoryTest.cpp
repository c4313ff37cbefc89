// The memory a save and a load of a realistic state take beyond what the host's stream holds.
#include "tests/model/RealisticDocument.h"
#include "tests/plugin/UndoHost.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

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
