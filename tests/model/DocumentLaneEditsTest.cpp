/*
 * Checks the Document edits that work on lanes: moving their steps, changing length, speed and
 * direction, clearing and random filling. Many tests list their edits as EditCase rows, and
 * runEditCase gives each row a new Document, so no row sees what another did. Where the place of
 * single steps matters, markSteps numbers the steps through their velocities, the edit moves them,
 * and marks reads the numbers back. The random fill test relies on the SplitMix64 test before it,
 * which pins the generator's output for the same seed.
 */
#include "tests/model/EditCase.h"

#include "base/SplitMix64.h"

#include <array>
#include <vector>

namespace cpn {
namespace {

using testing_support::EditCase;
using testing_support::onStep;
using testing_support::runEditCase;
using testing_support::shownLane;
using testing_support::shownStep;

// Distinct steps for checking where each one moves.
Step marked(uint8_t mark)
{
    return onStep(mark);
}

// Step i gets velocity i + 1, so a mark tells which place it came from. The lane's length is not
// looked at; count must stay within the step array and, for the cast, at most 255.
void markSteps(Project& project, int lane, int count)
{
    for (int i = 0; i < count; ++i)
        shownStep(project, lane, i) = marked(uint8_t(i + 1));
}

// Reads count velocities whatever the lane's length is, so a caller also sees steps past the end
// that an edit should have left alone. A pattern must be shown, as its index is used unchecked.
std::vector<uint8_t> marks(const Document& document, int lane, int count)
{
    std::vector<uint8_t> out;
    const PatternLane& target = document.project.patterns[size_t(document.project.shownPattern)].lanes[size_t(lane)];
    for (int i = 0; i < count; ++i)
        out.push_back(target.steps[size_t(i)].velocity);
    return out;
}

TEST(DocumentLaneEdits, SwapLanesExchangesKitLanesEveryPatternAndMaskBits)
{
    Document document;
    Project& p = document.project;
    // Lane 2 is muted, lanes 5 and 9 are soloed. After the swap the muted bit 2 is bit 5 and the
    // soloed bit 5 is bit 2, while bit 9 belongs to neither lane and stays.
    p.muted = 1u << 2;
    p.soloed = (1u << 5) | (1u << 9);
    p.lanes[2].shiftMs = 12.5;
    // Patterns 3 and 127 are not the shown one, so a swap confined to the shown pattern would fail
    // here.
    p.patterns[3].lanes[2].length = 7;
    p.patterns[127].lanes[5].speed = Speed::Mul3;
    const Project before = p;

    EXPECT_TRUE(document.swapLanes(2, 5));
    EXPECT_EQ(1u << 5, p.muted);
    EXPECT_EQ((1u << 2) | (1u << 9), p.soloed);
    EXPECT_EQ("Tom", p.lanes[2].name);
    EXPECT_EQ(41, p.lanes[2].note);
    EXPECT_EQ("Clap", p.lanes[5].name);
    EXPECT_EQ(12.5, p.lanes[5].shiftMs);
    EXPECT_EQ(7, p.patterns[3].lanes[5].length);
    EXPECT_EQ(Speed::Mul3, p.patterns[127].lanes[2].speed);

    EXPECT_TRUE(document.swapLanes(5, 2));
    EXPECT_TRUE(p == before);
}

TEST(DocumentLaneEdits, SwapLanesRejectsOnlyBadPairs)
{
    // These rows give no expect function, so the project must come out as arranged. In the last
    // row lanes 6 and 7 are equal and swapping them alters nothing, yet the result is true: it
    // tells that the pair was valid, not that something differs.
    const std::vector<EditCase> cases = {
        {"same lane", {}, [](Document& d) { return d.swapLanes(3, 3); }, false},
        {"lane -1", {}, [](Document& d) { return d.swapLanes(-1, 2); }, false},
        {"lane 16", {}, [](Document& d) { return d.swapLanes(2, 16); }, false},
        {"identical lanes still count", [](Project& p) { p.lanes[7] = p.lanes[6]; },
         [](Document& d) { return d.swapLanes(6, 7); }, true},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

TEST(DocumentLaneEdits, RotateLaneMovesStepsWithinTheLength)
{
    // expected reaches past the length, and its size sets how many marks are compared. For length
    // 4 and direction 1 the marks 1, 2, 3, 4 become 4, 1, 2, 3 and the 5 behind them stays.
    // Direction counts by its sign: 7 gives the same result, where a turn by 7 places would give
    // 2, 3, 4, 1.
    struct Case {
        int length;
        int direction;
        bool changed;
        std::vector<uint8_t> expected;
    };
    const std::vector<Case> cases = {
        {4, 1, true, {4, 1, 2, 3, 5}},
        {4, -1, true, {2, 3, 4, 1, 5}},
        {4, 7, true, {4, 1, 2, 3, 5}},
        {2, 1, true, {2, 1, 3}},
        {4, 0, false, {1, 2, 3, 4, 5}},
        {1, 1, false, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " direction " << c.direction);
        Document document;
        markSteps(document.project, 0, 5);
        shownLane(document.project, 0).length = c.length;
        EXPECT_EQ(c.changed, document.rotateLane(0, c.direction));
        EXPECT_EQ(c.expected, marks(document, 0, int(c.expected.size())));
    }
}

TEST(DocumentLaneEdits, RotateLaneOfIdenticalStepsIsNoChange)
{
    // Unlike a swap, a rotation reports whether the steps differ afterwards: equal steps within
    // the length give false, and a different step just past the end must not count.
    const std::vector<EditCase> cases = {
        {"four default steps", [](Project& p) { shownLane(p, 0).length = 4; },
         [](Document& d) { return d.rotateLane(0, 1); }, false},
        {"identical within, different beyond",
         [](Project& p) {
             shownLane(p, 0).length = 4;
             shownStep(p, 0, 4) = onStep(9);
         },
         [](Document& d) { return d.rotateLane(0, -1); }, false},
        {"lane 16", {}, [](Document& d) { return d.rotateLane(16, 1); }, false},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

TEST(DocumentLaneEdits, DoubleLaneRepeatsTheStepsAfterTheOldEnd)
{
    struct Case {
        int length;
        bool changed;
        int newLength;
    };
    for (const Case& c : std::vector<Case>{{16, true, 32}, {40, true, 64}, {64, false, 64}, {1, true, 2}}) {
        SCOPED_TRACE(c.length);
        Document document;
        markSteps(document.project, 3, 64);
        shownLane(document.project, 3).length = c.length;
        EXPECT_EQ(c.changed, document.doubleLane(3));
        EXPECT_EQ(c.newLength, shownLane(document.project, 3).length);
        const std::vector<uint8_t> after = marks(document, 3, 64);
        for (int i = 0; i < 64; ++i) {
            // The copy fills the places from the old end to the new one. Length 40 is held at 64
            // when doubled, so step 40 reads 1 and step 63 reads 24; with 16, steps 16 to 31 read
            // 1 to 16 and step 32 keeps 33.
            const int expected = i < c.length || i >= c.newLength ? i + 1 : i - c.length + 1;
            EXPECT_EQ(expected, after[size_t(i)]) << "step " << i;
        }
    }
}

TEST(DocumentLaneEdits, LengthEdits)
{
    // A stored length is brought into 1 to 64 before it is used: 100 counts as 64 and halves to
    // 32, 0 counts as 1 and doubles to 2. Halving that 0 is no change, and the stored 0 stays.
    // Halving rounds down, 5 to 2. setLaneLength clamps its argument too, but a lane index outside
    // 0 to 15 is refused.
    const std::vector<EditCase> cases = {
        {"halve 5 gives 2", [](Project& p) { shownLane(p, 0).length = 5; },
         [](Document& d) { return d.halveLane(0); }, true, [](Project& p) { shownLane(p, 0).length = 2; }},
        {"halve 1", [](Project& p) { shownLane(p, 0).length = 1; }, [](Document& d) { return d.halveLane(0); },
         false},
        {"halve a stored 0 counts as 1", [](Project& p) { shownLane(p, 0).length = 0; },
         [](Document& d) { return d.halveLane(0); }, false},
        {"halve a stored 100 counts as 64", [](Project& p) { shownLane(p, 0).length = 100; },
         [](Document& d) { return d.halveLane(0); }, true, [](Project& p) { shownLane(p, 0).length = 32; }},
        {"double a stored 0 counts as 1", [](Project& p) { shownLane(p, 0).length = 0; },
         [](Document& d) { return d.doubleLane(0); }, true, [](Project& p) { shownLane(p, 0).length = 2; }},
        {"length 0 gives 1", {}, [](Document& d) { return d.setLaneLength(0, 0); }, true,
         [](Project& p) { shownLane(p, 0).length = 1; }},
        {"length 80 gives 64", {}, [](Document& d) { return d.setLaneLength(0, 80); }, true,
         [](Project& p) { shownLane(p, 0).length = 64; }},
        {"same length", {}, [](Document& d) { return d.setLaneLength(0, 16); }, false},
        {"lane 16", {}, [](Document& d) { return d.setLaneLength(16, 8); }, false},
        {"halve lane -1", {}, [](Document& d) { return d.halveLane(-1); }, false},
        {"double lane 16", {}, [](Document& d) { return d.doubleLane(16); }, false},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

TEST(DocumentLaneEdits, SpeedAndDirectionRejectUnknownValues)
{
    const std::vector<EditCase> cases = {
        {"speed x2", {}, [](Document& d) { return d.setLaneSpeed(1, Speed::Mul2); }, true,
         [](Project& p) { shownLane(p, 1).speed = Speed::Mul2; }},
        {"same speed", {}, [](Document& d) { return d.setLaneSpeed(1, Speed::Mul1); }, false},
        {"speed 8", {}, [](Document& d) { return d.setLaneSpeed(1, Speed(8)); }, false},
        {"direction ping-pong", {}, [](Document& d) { return d.setLaneDirection(1, Direction::PingPong); }, true,
         [](Project& p) { shownLane(p, 1).direction = Direction::PingPong; }},
        {"same direction", {}, [](Document& d) { return d.setLaneDirection(1, Direction::Forward); }, false},
        {"direction 3", {}, [](Document& d) { return d.setLaneDirection(1, Direction(3)); }, false},
        {"speed on lane 16", {}, [](Document& d) { return d.setLaneSpeed(16, Speed::Mul2); }, false},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

TEST(DocumentLaneEdits, ClearLaneResetsAllStepsOnly)
{
    // Clearing must keep this shape. A lane whose steps are all default reports no change although
    // its length, speed and direction are not.
    const auto shaped = [](Project& p) {
        PatternLane& lane = shownLane(p, 2);
        lane.length = 8;
        lane.speed = Speed::Div2;
        lane.direction = Direction::Reverse;
    };
    const std::vector<EditCase> cases = {
        {"default steps", shaped, [](Document& d) { return d.clearLane(2); }, false},
        {"a step beyond the length",
         [&](Project& p) {
             shaped(p);
             // Step 50 lies past the length of 8, so clearing has to reach the stored steps beyond
             // the end too.
             shownStep(p, 2, 50).probability = 20;
         },
         [](Document& d) { return d.clearLane(2); }, true, [](Project& p) { shownStep(p, 2, 50) = Step{}; }},
        {"lane 16", {}, [](Document& d) { return d.clearLane(16); }, false},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

TEST(DocumentLaneEdits, LaneEditsNeedAShownPattern)
{
    // kNumPatterns is one past the last pattern. Rows using it must not call shownLane or
    // shownStep, which would index the patterns with it.
    const auto hidden = [](Project& p) { p.shownPattern = kNumPatterns; };
    const std::vector<EditCase> cases = {
        {"add velocity", hidden, [](Document& d) { return d.addLaneVelocity(0, 10); }, false},
        {"rotate", hidden, [](Document& d) { return d.rotateLane(0, 1); }, false},
        {"double", hidden, [](Document& d) { return d.doubleLane(0); }, false},
        {"halve", hidden, [](Document& d) { return d.halveLane(0); }, false},
        {"length", hidden, [](Document& d) { return d.setLaneLength(0, 8); }, false},
        {"speed", hidden, [](Document& d) { return d.setLaneSpeed(0, Speed::Mul2); }, false},
        {"direction", hidden, [](Document& d) { return d.setLaneDirection(0, Direction::Reverse); }, false},
        {"clear", hidden, [](Document& d) { return d.clearLane(0); }, false},
        {"random fill", hidden, [](Document& d) { return d.randomiseLane(0, 100, 1234567); }, false},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

// Published reference outputs of SplitMix64 for the seed 1234567.
TEST(SplitMix64, MatchesThePublishedSequence)
{
    SplitMix64 generator{1234567};
    const std::array<uint64_t, 5> expected = {6457827717110365317ULL, 3203168211198807973ULL,
        9817491932198370423ULL, 4593380528125082431ULL, 16408922859458223821ULL};
    for (const uint64_t value : expected)
        EXPECT_EQ(value, generator.next());
}

TEST(DocumentLaneEdits, RandomiseLaneFollowsTheGeneratorWithinTheLength)
{
    Document document;
    PatternLane& lane = shownLane(document.project, 4);
    lane.length = 5;
    lane.speed = Speed::Mul3;
    // Step 1 starts with its own stretch and repeats, which the fill must put back to their
    // defaults. Step 5 is the first past the length and must stay as it is.
    lane.steps[1] = onStep(50, 3);
    lane.steps[1].repeats = 4;
    lane.steps[5] = onStep(77, 2);
    const Step beyond = lane.steps[5];

    // The published values modulo 10 are 7, 3, 3, 1, 1: off, then four on.
    ASSERT_TRUE(document.randomiseLane(4, 0, 1234567));
    const std::array<uint8_t, 5> on = {0, 1, 1, 1, 1};
    for (size_t i = 0; i < on.size(); ++i) {
        Step expected;
        expected.on = on[i];
        // The velocity argument 0 is raised to 1, also on the step that is off; the 200 further
        // down is lowered to 127.
        expected.velocity = 1;
        EXPECT_EQ(expected, lane.steps[i]) << "step " << i;
    }
    EXPECT_EQ(beyond, lane.steps[5]);
    EXPECT_EQ(5, lane.length);
    EXPECT_EQ(Speed::Mul3, lane.speed);

    EXPECT_FALSE(document.randomiseLane(4, 0, 1234567));
    EXPECT_TRUE(document.randomiseLane(4, 200, 1234567));
    EXPECT_EQ(127, lane.steps[0].velocity);
    EXPECT_FALSE(document.randomiseLane(16, 100, 1));
}

} // namespace
} // namespace cpn
