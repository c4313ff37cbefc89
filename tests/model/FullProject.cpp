/*
 * Builds a project from one seeded generator, for tests that need values unlike the defaults. The
 * draws share one Values object, so adding, removing or moving a draw changes what is drawn after
 * it. The same seed gives the same project within one standard library; the C++ standard does not
 * fix the results of the distributions.
 */
#include "tests/model/FullProject.h"

#include "base/Utf8Cut.h"

#include <random>
#include <string>

namespace cpn::testing_support {

namespace {

class Values {
public:
    explicit Values(uint64_t seed) : random(seed) {}

    int between(int lowest, int highest) { return std::uniform_int_distribution<int>(lowest, highest)(random); }

    // Any value in the range except the default.
    int besides(int lowest, int highest, int defaultValue)
    {
        // Drawing from one value fewer and moving up from the default on leaves it out evenly. For
        // besides(1, 64, 16) the draw is 1 to 63: 15 stays 15, 16 becomes 17 and 63 becomes 64.
        const int value = between(lowest, highest - 1);
        return value >= defaultValue ? value + 1 : value;
    }

    std::string name(int pieces, size_t maxBytes)
    {
        static const std::string kPieces[] = {"a", "Z", std::string(1, '\0'), "\"", "\\", "\t", "\x1f", "/", "\xC3\xA9",
            "\xF0\x9D\x84\x9E", " "};
        std::string text;
        for (int i = 0; i < pieces; ++i)
            text += kPieces[between(0, int(std::size(kPieces)) - 1)];
        // cutUtf8 keeps a multi-byte piece from being split at the limit.
        return std::string(cutUtf8(text, maxBytes));
    }

    double shift() { return std::uniform_real_distribution<double>(-1000, 1000)(random); }

private:
    std::mt19937_64 random;
};

Step randomStep(Values& values)
{
    Step step;
    step.on = uint8_t(values.between(0, 1));
    step.velocity = uint8_t(values.between(0, 126));
    step.probability = uint8_t(values.between(1, 99));
    step.repeats = uint8_t(values.between(2, 8));
    step.rampStart = uint8_t(values.between(0, 127));
    step.rampEnd = uint8_t(values.between(0, 127));
    step.stretch = uint8_t(values.between(2, 64));
    return step;
}

PatternLane randomLane(Values& values)
{
    PatternLane lane;
    lane.length = values.besides(1, 64, 16);
    lane.speed = Speed(values.besides(0, 7, 3));
    lane.direction = Direction(values.between(1, 2));
    for (Step& step : lane.steps)
        step = randomStep(values);
    return lane;
}

} // namespace

Project fullProject(uint64_t seed)
{
    Values values(seed);
    Project project;
    for (int i = 0; i < kNumLanes; ++i) {
        // Runs from 1 to 106 and misses each lane's default of 36 + i.
        project.lanes[i].note = (i * 7 + 1) % 128;
        project.lanes[i].name = values.name(1 + i, kMaxLaneNameBytes);
        project.lanes[i].shiftMs = values.shift();
    }
    // Set after the loop, so they replace drawn values: a whole number, a fraction and both ends
    // of the range.
    project.lanes[0].shiftMs = 10;
    project.lanes[1].shiftMs = 12.5;
    project.lanes[2].shiftMs = -1000;
    project.lanes[3].shiftMs = 1000;
    for (int p = 0; p < kNumPatterns; ++p) {
        Pattern& pattern = project.patterns[p];
        pattern.name = values.name(p % 20 + 1, kMaxPatternNameBytes);
        pattern.next = values.between(0, 127);
        pattern.master = values.between(1, 64);
        for (PatternLane& lane : pattern.lanes)
            lane = randomLane(values);
    }
    project.visibleLanes = 11;
    project.shownPattern = 7;
    project.triggerMode = TriggerMode::Latch;
    project.patternStart = PatternStart::Trigger;
    project.noteLength = NoteLength::Short;
    project.midiChannel = 3;
    // A start above the end, which setCaptureFrom would refuse; the fields are written directly.
    project.captureFrom = 90;
    project.captureTo = 70;
    project.passThrough = false;
    project.noteStartLookup = false;
    project.swing = 42;
    project.muted = 0xA5A5;
    project.soloed = 0xFFFF;
    return project;
}

} // namespace cpn::testing_support
