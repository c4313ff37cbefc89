/*
 * Checks copying and pasting of lanes and patterns as JSON text through Document. Copying wraps
 * the saved form of a lane or of the shown pattern in an object with a single member, and pasting
 * reads it back into the lane asked for or into the shown pattern, whatever id the text carries. A
 * fresh Document shows pattern 60, hence that index in many checks. Bad text or a bad index is
 * refused with false and changes nothing.
 */
#include "model/Document.h"
#include "model/ProjectTextWriter.h"
#include "tests/model/EditCase.h"
#include "tests/model/FullProject.h"
#include "tests/model/ObjectText.h"
#include "tests/model/PythonCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace cpn {
namespace {

using testing_support::onStep;
using testing_support::repeated;
using testing_support::shownLane;

// A lane that differs from the default in length, speed, direction and steps. Step 63 lies beyond
// the length of 24, so a copy is equal only if the steps past the end are carried too.
PatternLane shapedLane()
{
    PatternLane lane;
    lane.length = 24;
    lane.speed = Speed::Mul3_2;
    lane.direction = Direction::PingPong;
    lane.steps[0] = onStep(90, 3);
    lane.steps[63].probability = 7;
    return lane;
}

// A lane text of the layout without "speed": 16 steps, numbers for the on mask.
const std::string kOldLaneText = "{\"id\":9,\"len\":12,\"on\":5,\"vel\":\"" + repeated("40", 16) + "\",\"prob\":\""
    + repeated("64", 16) + "\",\"rep\":\"" + repeated("1", 16) + "\"}";

TEST(LaneClipboard, TextIsTheLaneTextUnderItsIndex)
{
    Document document;
    shownLane(document.project, 3) = shapedLane();
    EXPECT_EQ("{\"lane\":" + savePatternLane(3, shapedLane()) + "}", document.laneToClipboard(3));
    // Lane indexes run from 0 to 15; outside them, or with no valid pattern shown, the copy is an
    // empty string.
    EXPECT_EQ("", document.laneToClipboard(16));
    EXPECT_EQ("", document.laneToClipboard(-1));
    document.project.shownPattern = 128;
    EXPECT_EQ("", document.laneToClipboard(3));
}

TEST(LaneClipboard, PasteCopiesThePatternLaneButNotTheKitLane)
{
    Document document;
    shownLane(document.project, 3) = shapedLane();
    const std::string copied = document.laneToClipboard(3);
    // The lane already holds this content, and pasteLane returns false when nothing changes; the
    // repeated paste further down does the same.
    EXPECT_FALSE(document.pasteLane(3, copied));

    // A copy by value, so that the checks below compare with the state before the paste.
    const Lane kitLane = document.project.lanes[5];
    EXPECT_TRUE(document.pasteLane(5, copied));
    EXPECT_EQ(shapedLane(), shownLane(document.project, 5));
    EXPECT_EQ(kitLane.name, document.project.lanes[5].name);
    EXPECT_EQ(kitLane.note, document.project.lanes[5].note);
    EXPECT_FALSE(document.pasteLane(5, copied));

    EXPECT_FALSE(document.pasteLane(16, copied));
    document.project.shownPattern = -1;
    EXPECT_FALSE(document.pasteLane(5, copied));
}

TEST(LaneClipboard, OlderLaneTextReadsWithDefaultsBeyondItsSteps)
{
    Document document;
    // Filled beforehand so that the test can tell defaults from leftovers: the text has no speed,
    // and the lane must end at Mul1, not keep Mul3_2.
    shownLane(document.project, 2) = shapedLane();
    // The text says id 9, but the lane passed in decides where it goes.
    ASSERT_TRUE(document.pasteLane(2, "{\"lane\":" + kOldLaneText + "}"));
    const PatternLane& lane = shownLane(document.project, 2);
    EXPECT_EQ(12, lane.length);
    EXPECT_EQ(Speed::Mul1, lane.speed);
    EXPECT_EQ(Direction::Forward, lane.direction);
    // The on mask of 5 is binary 101, which sets steps 0 and 2 and leaves step 1 off.
    EXPECT_EQ(1, lane.steps[0].on);
    EXPECT_EQ(0, lane.steps[1].on);
    EXPECT_EQ(1, lane.steps[2].on);
    // Velocities are two hex digits per step, so "40" is read as 64.
    EXPECT_EQ(0x40, lane.steps[15].velocity);
    for (int i = 16; i < kMaxSteps; ++i)
        EXPECT_EQ(Step{}, lane.steps[size_t(i)]) << i;
}

TEST(Clipboard, TextsAreJsonObjectsOfOneMember)
{
    Document document;
    document.project = testing_support::fullProject(2);
    // The script splits its input at the line break into exactly two texts, so neither may contain
    // one. The pairs hook keeps members in order and would show duplicates that a dict would
    // merge.
    EXPECT_TRUE(testing_support::runPython(R"(
import json, sys
lane, pattern = sys.stdin.read().split("\n")
lane = json.loads(lane, object_pairs_hook=lambda p: p)
pattern = json.loads(pattern, object_pairs_hook=lambda p: p)
assert [k for k, _ in lane] == ["lane"] and [k for k, _ in lane[0][1]][:2] == ["id", "len"]
assert [k for k, _ in pattern] == ["pattern"] and [k for k, _ in pattern[0][1]][:2] == ["id", "name"]
)",
        document.laneToClipboard(1) + "\n" + document.patternToClipboard()));
}

TEST(Clipboard, TextsThatAreNoClipboardTextChangeNothing)
{
    const std::string laneText = savePatternLane(0, shapedLane());
    const std::string patternText = savePattern(0, Pattern{});
    // Among them are an array around the object, members of the wrong type or without an id, and
    // an object that is not closed. The last is closed but followed by 1 MiB of spaces, which puts
    // it over the size limit.
    const std::vector<std::string> texts = {
        "",
        "lane",
        "[{\"lane\":" + laneText + "}]",
        "{\"lane\":\"x\",\"pattern\":\"x\"}",
        "{\"other\":" + laneText + "}",
        "{\"lane\":{\"len\":16},\"pattern\":{\"name\":\"x\"}}",
        "{\"lane\":" + laneText + "," + "\"pattern\":" + patternText,
        "{\"lane\":" + laneText + "," + "\"pattern\":" + patternText + "}" + std::string(1 << 20, ' '),
    };
    for (const std::string& text : texts) {
        // Cut short because the last text is over a megabyte long.
        SCOPED_TRACE(text.substr(0, 40));
        Document document;
        EXPECT_FALSE(document.pasteLane(0, text));
        EXPECT_FALSE(document.pastePattern(text));
        EXPECT_TRUE(document.project == Project{});
    }
}

TEST(Clipboard, TextsOfUpTo1MiBAreRead)
{
    std::string text = "{\"lane\":" + savePatternLane(0, shapedLane()) + "}";
    // Pads to exactly 1,048,576 bytes, the largest size that is read; trailing spaces are valid
    // JSON.
    text += std::string((size_t(1) << 20) - text.size(), ' ');
    Document document;
    EXPECT_TRUE(document.pasteLane(0, text));
    // Goes to lane 1, which is still at its defaults. On lane 0 the result would be false anyway
    // because nothing would change.
    EXPECT_FALSE(document.pasteLane(1, text + " "));
    EXPECT_EQ(PatternLane{}, shownLane(document.project, 1));
}

TEST(PatternClipboard, TextIsThePatternTextUnderTheShownIndex)
{
    Document document;
    document.project.patterns[60].name = "Groove";
    EXPECT_EQ("{\"pattern\":" + savePattern(60, document.project.patterns[60]) + "}", document.patternToClipboard());
    document.project.shownPattern = 128;
    EXPECT_EQ("", document.patternToClipboard());
}

TEST(PatternClipboard, PasteReplacesTheShownPatternAsACopy)
{
    Document source;
    source.project = testing_support::fullProject(11);
    source.project.shownPattern = 40;
    Pattern& copied = source.project.patterns[40];
    copied.name = "Groove";
    copied.next = 12;
    const std::string text = source.patternToClipboard();

    Document document;
    // Content already in the target, which has to be gone afterwards: the paste replaces the
    // pattern and does not merge into it.
    document.project.patterns[60].lanes[15].length = 3;
    ASSERT_TRUE(document.pastePattern(text));
    Pattern expected = copied;
    expected.name = "Groove copy";
    // The link to pattern 12 is dropped, so a copy does not lead on to another pattern.
    expected.next = -1;
    EXPECT_EQ(expected, document.project.patterns[60]);
    EXPECT_EQ(Pattern{}, document.project.patterns[40]);
    EXPECT_TRUE(document.pastePattern(document.patternToClipboard()));
    EXPECT_EQ("Groove copy copy", document.project.patterns[60].name);
    // Another " copy" would not fit: the name already has 6 + 5 + 5 = 16 bytes and stays as it is.
    // Unlike pasteLane, this returns true even so.
    EXPECT_TRUE(document.pastePattern(document.patternToClipboard()));
    EXPECT_EQ("Groove copy copy", document.project.patterns[60].name);
}

TEST(PatternClipboard, PastedNamesAreCutAtACharacterBoundary)
{
    // The limit is 16 bytes, with é counting as two, and it holds for the name together with its "
    // copy" suffix. 14 letters and an é just fit; 15 letters and an é would be 17, so the é goes
    // as a whole.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Groove", "Groove copy"},
        {"0123456789abcdef", "0123456789abcdef"},
        {"0123456789abcd\xC3\xA9", "0123456789abcd\xC3\xA9"},
        {"0123456789abcde\xC3\xA9", "0123456789abcde "}, // read as "0123456789abcde", a name one can type
        {"0123456789abcdef and more", "0123456789abcdef"},
        {"", " copy"},
    };
    for (const auto& [name, pasted] : cases) {
        Pattern pattern;
        pattern.name = name;
        Document document;
        ASSERT_TRUE(document.pastePattern("{\"pattern\":" + savePattern(3, pattern) + "}"));
        EXPECT_EQ(pasted, document.project.patterns[60].name) << name;
    }
}

TEST(PatternClipboard, OlderPatternTextNeedsItsIdButGoesToTheShownPattern)
{
    const std::string lanes = "\"lanes\":[" + kOldLaneText + "]";
    Document document;
    ASSERT_TRUE(document.pastePattern("{\"pattern\":{\"id\":2,\"name\":\"Old\",\"next\":5," + lanes + "}}"));
    const Pattern& pasted = document.project.patterns[60];
    EXPECT_EQ("Old copy", pasted.name);
    EXPECT_EQ(-1, pasted.next);
    EXPECT_EQ(0, pasted.master);
    // The list holds a single lane, which is placed by its id of 9 and not by its position.
    EXPECT_EQ(12, pasted.lanes[9].length);
    EXPECT_EQ(Pattern{}, document.project.patterns[14]);
    ASSERT_TRUE(document.pastePattern("{\"pattern\":{\"id\":2,\"name\":\"Older and longer\u00e9\"," + lanes + "}}"));
    // The 16 letters and spaces fill the limit, so the é and the suffix are both cut off.
    EXPECT_EQ("Older and longer", document.project.patterns[60].name);

    EXPECT_FALSE(document.pastePattern("{\"pattern\":{\"name\":\"Old\"," + lanes + "}}"));
    // The id does not choose the target, but it must still be a valid pattern index.
    EXPECT_FALSE(document.pastePattern("{\"pattern\":{\"id\":128,\"name\":\"Old\"," + lanes + "}}"));
}

} // namespace
} // namespace cpn
