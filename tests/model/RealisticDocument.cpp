/*
 * Fills a document in two stages: lanes and patterns are written straight into the project, then
 * edits go through the document so that they enter its history. One generator with a fixed seed
 * feeds both stages, so repeated runs of one build give the same content. Adding, removing or
 * reordering a draw changes what comes after it.
 */
#include "tests/model/RealisticDocument.h"

#include <random>
#include <string>

namespace cpn::testing_support {

namespace {

constexpr int kPatterns = 24;
constexpr int kLanes = 6;
constexpr int kEdits = 200;
constexpr int kFirstPattern = 60;

int between(std::mt19937_64& random, int lowest, int highest)
{
    return std::uniform_int_distribution<int>(lowest, highest)(random);
}

void fillPattern(Pattern& pattern, int number, std::mt19937_64& random)
{
    pattern.name = "Groove " + std::to_string(number);
    // About one pattern in four names a follower, from 60 to 83 and possibly itself; the others
    // hold -1.
    pattern.next = between(random, 0, 3) == 0 ? kFirstPattern + between(random, 0, kPatterns - 1) : -1;
    for (int l = 0; l < kLanes; ++l) {
        PatternLane& lane = pattern.lanes[size_t(l)];
        // A third of the lanes draw 16, 32, 48 or 64 steps. Steps past the length are filled as
        // well.
        lane.length = between(random, 0, 2) == 0 ? 16 * between(random, 1, 4) : 64;
        for (Step& step : lane.steps) {
            step.on = between(random, 0, 2) == 0;
            step.velocity = uint8_t(between(random, 40, 127));
            step.probability = uint8_t(between(random, 0, 3) == 0 ? between(random, 1, 100) : 100);
            step.repeats = uint8_t(between(random, 0, 7) == 0 ? between(random, 2, 4) : 1);
        }
    }
}

} // namespace

void fillRealisticDocument(Document& document)
{
    std::mt19937_64 random(24);
    Project& project = document.project;
    static const char* const kNames[kLanes] = {"Kick", "Snare", "Closed hat", "Open hat", "Clap", "Tom"};
    for (int l = 0; l < kLanes; ++l) {
        project.lanes[size_t(l)].name = kNames[l];
        // Whole tenths from -200 to 200 give shifts from -20.0 to 20.0 ms.
        project.lanes[size_t(l)].shiftMs = double(between(random, -200, 200)) / 10.0;
    }
    for (int p = 0; p < kPatterns; ++p)
        fillPattern(project.patterns[size_t(kFirstPattern + p)], kFirstPattern + p, random);
    // Comes after the direct writes, which bypass the document's edit calls, and before the edits
    // that the history is to hold.
    document.restartHistory(0);
    for (int e = 0; e < kEdits; ++e) {
        document.setShownPattern(kFirstPattern + between(random, 0, kPatterns - 1));
        const int lane = between(random, 0, kLanes - 1);
        const int step = between(random, 0, 63);
        // Read after setShownPattern, as the shown pattern selects the step. Passing the opposite
        // of its on state makes each edit a real change.
        const Step& now = project.patterns[size_t(project.shownPattern)].lanes[size_t(lane)].steps[size_t(step)];
        document.setStepOn(lane, step, !now.on, uint8_t(between(random, 40, 127)));
        document.commitEdit();
    }
}

} // namespace cpn::testing_support
