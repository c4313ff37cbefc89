#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cpn {

inline constexpr int32_t kNumLanes = 16;
inline constexpr int32_t kMaxSteps = 64;
inline constexpr int32_t kNumPatterns = 128;
// The longest names in bytes, for names typed and names read alike.
inline constexpr size_t kMaxLaneNameBytes = 12;
inline constexpr size_t kMaxPatternNameBytes = 16;
// The furthest a lane's notes may be shifted either way.
inline constexpr double kMaxShiftMs = 50.0;

enum class Speed : uint8_t { Div4, Div2, Mul2_3, Mul1, Mul3_2, Mul2, Mul3, Mul4 };
enum class Direction : uint8_t { Forward, Reverse, PingPong };
enum class TriggerMode : uint8_t { Gate, Latch };
enum class PatternStart : uint8_t { Bar, Trigger };
enum class NoteLength : uint8_t { Hold, Short };

// Stored as seven bytes; only on == 1 counts as on.
struct Step {
    uint8_t on = 0;
    uint8_t velocity = 127;
    uint8_t probability = 100;
    uint8_t repeats = 1;
    uint8_t rampStart = 128;
    uint8_t rampEnd = 128;
    uint8_t stretch = 1;

    friend bool operator==(const Step&, const Step&) = default;
};
static_assert(sizeof(Step) == 7);

struct PatternLane {
    int32_t length = 16;
    Speed speed = Speed::Mul1;
    Direction direction = Direction::Forward;
    // All 64 stay whatever the length, so lengthening a lane again restores its steps.
    std::array<Step, kMaxSteps> steps{};

    int spanOf(int step) const;
    bool covered(int step) const;

    friend bool operator==(const PatternLane&, const PatternLane&) = default;
};

struct Pattern {
    std::string name;
    int32_t next = -1;
    // Counted in quarters of a quarter note: 12 lasts 3 quarter notes. At 0 the longest lane
    // decides.
    int32_t master = 0;
    std::array<PatternLane, kNumLanes> lanes{};
};

struct Lane {
    int32_t note = 36;
    std::string name;
    double shiftMs = 0.0;
};

struct Project {
    Project();

    std::array<Lane, kNumLanes> lanes;
    // Sized to kNumPatterns by the constructor; readers index it by pattern number.
    std::vector<Pattern> patterns;
    int32_t visibleLanes = 6;
    int32_t shownPattern = 60;
    TriggerMode triggerMode = TriggerMode::Gate;
    PatternStart patternStart = PatternStart::Bar;
    NoteLength noteLength = NoteLength::Hold;
    int32_t midiChannel = 10;
    int32_t captureFrom = 60;
    int32_t captureTo = 83;
    bool passThrough = true;
    bool noteStartLookup = true;
    int32_t swing = 0;
    uint32_t muted = 0;
    uint32_t soloed = 0;
};

bool operator==(const Pattern& a, const Pattern& b);
bool operator==(const Project& a, const Project& b);

} // namespace cpn
