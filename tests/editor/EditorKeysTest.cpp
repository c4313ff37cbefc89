/*
 * Sends keys and typed text to the editor and checks whether they were handled, what they changed
 * and how many undo steps they made. The result of a key depends on the editor's mode as well as
 * on the key: an open options panel, a name being typed or a pending note learn comes before the
 * ordinary shortcuts. Keys go through the harness, which also checks after each one that no
 * published change lacks its undo step. Whether a key was handled and whether it edited something
 * are separate questions, since many handled keys make no step.
 */
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace cpn {
namespace {

using Prepare = std::function<void(EditorHarness&)>;
using State = std::function<std::string(EditorHarness&)>;

const Prepare kDefaults = [](EditorHarness&) {};

// Lane and step as text, for example 0/15, so that one string comparison covers both.
std::string cursor(EditorHarness& h)
{
    return std::to_string(h.ed.cursorLane) + "/" + std::to_string(h.ed.cursorStep);
}

// The cases follow the order in which a key is decided. An open panel or a name entry takes the
// key and reports it handled, even one it has no use for, such as Command-M while naming. A
// pending learn is ended, and the key then goes on through the later rules: Backspace also toggles
// play, while Shift-Up ends the learn and still returns false. Page and bracket keys work with any
// modifiers. After these Command is looked at before Shift: with both held, Up acts as Command-Up.
TEST(EditorKeys, RulesInTheirOrder)
{
    // Reads the step under the cursor, not a fixed one, so it suits keys that act on the cursor's
    // step.
    const State velocity = [](EditorHarness& h) { return std::to_string(h.step(h.ed.cursorLane, h.ed.cursorStep).velocity); };
    const State on = [](EditorHarness& h) { return std::to_string(h.step(0, 0).on); };
    const State play = [](EditorHarness& h) { return std::to_string(h.ed.playRequested); };
    const State learning = [](EditorHarness& h) { return std::to_string(h.ed.learnLane) + " " + std::to_string(h.ed.playRequested); };
    const State panel = [](EditorHarness& h) { return std::to_string(h.ed.optionsOpen) + " " + cursor(h); };
    // Shows the entry's lane, the typed text and the lane's stored name together. After Enter or
    // Escape the lane is -1 and the typed text stays; only the stored name tells the two apart,
    // Rim or Snare.
    const State entry = [](EditorHarness& h) {
        return std::to_string(h.ed.nameEntry) + " " + h.ed.nameText + " " + h.doc.project.lanes[1].name;
    };
    const State length = [](EditorHarness& h) { return std::to_string(h.lane(0).length); };
    // The notes identify the lanes: 36 and 37 trade places in a swap, and the third number shows
    // whether the cursor went along.
    const State notes = [](EditorHarness& h) {
        return std::to_string(h.doc.project.lanes[0].note) + " " + std::to_string(h.doc.project.lanes[1].note) + " "
            + std::to_string(h.ed.cursorLane);
    };
    // Both are bit masks with one bit per lane: muting lane 0 gives 1, and solo on lane 2 gives 1
    // << 2 = 4.
    const State masks = [](EditorHarness& h) {
        return std::to_string(h.doc.project.muted) + " " + std::to_string(h.doc.project.soloed);
    };
    const State shown = [](EditorHarness& h) { return std::to_string(h.doc.project.shownPattern); };
    // The first eight steps of lane 0 as ones and zeros, which makes a rotation visible as a
    // shifted digit.
    const State hits = [](EditorHarness& h) {
        std::string s;
        for (int i = 0; i < 8; ++i)
            s += char('0' + h.step(0, i).on);
        return s;
    };
    const Prepare learn = [](EditorHarness& h) { h.ed.startLearn(1); };
    // Puts the editor into the middle of a name entry for lane 1, whose stored name is still
    // Snare, without the gesture that would open it.
    const Prepare naming = [](EditorHarness& h) {
        h.ed.nameEntry = 1;
        h.ed.nameText = "Rim";
    };
    const Prepare open = [](EditorHarness& h) { h.ed.optionsOpen = true; };
    // Step 15 is the last of a lane of 16, so Right has nowhere to go, yet it is handled.
    const Prepare lastStep = [](EditorHarness& h) { h.ed.cursorStep = 15; };
    // One velocity close to the upper limit and one far below it. Shift-Plus adds 8 to both: 125 +
    // 8 = 133 is held at 127, and 5 + 8 gives 13. The limit applies to each hit by itself, so the
    // distance between them is not kept.
    const Prepare twoHits = [](EditorHarness& h) {
        h.step(0, 0) = Step{1, 125, 100, 1, 128, 128, 1};
        h.step(0, 1) = Step{1, 5, 100, 1, 128, 128, 1};
    };
    // The fields after the key are the modifiers, the expected return value, the state to read
    // with its expected text, and the counts. Where publishes is left out it equals the steps. A
    // handled key may edit nothing: Command-Up in the top lane returns true with no step, and
    // showing another pattern is no step either. Halving takes the lane from 16 to 8 steps, so a
    // cursor on step 12 is pulled back to 7, the new last step.
    struct Case {
        const char* name;
        Prepare setup;
        Key key;
        bool shift, command;
        bool handled;
        State state;
        std::string expected;
        int steps;
        int publishes = kOnePerStep;
    } cases[] = {
        {"panel: Escape closes it", open, Key::Escape, false, false, true, panel, "0 0/0", 0},
        {"panel: Enter closes it", open, Key::Enter, false, false, true, panel, "0 0/0", 0},
        {"panel: arrows are swallowed", open, Key::Right, false, false, true, panel, "1 0/0", 0},
        {"naming: Enter applies", naming, Key::Enter, false, false, true, entry, "-1 Rim Rim", 1},
        {"naming: Escape drops", naming, Key::Escape, false, false, true, entry, "-1 Rim Snare", 0},
        {"naming: Backspace removes a byte", naming, Key::Backspace, false, false, true, entry, "1 Ri Snare", 0},
        {"naming: other keys do nothing", naming, Key::M, false, true, true, entry, "1 Rim Snare", 0},
        {"learning: Escape ends it", learn, Key::Escape, false, false, true, learning, "-1 0", 0},
        {"learning: Backspace ends it and plays", learn, Key::Backspace, false, false, true, learning, "-1 1", 0},
        {"learning: Shift-Up ends it, not handled", learn, Key::Up, true, false, false, learning, "-1 0", 0},
        {"Backspace toggles play", kDefaults, Key::Backspace, false, false, true, play, "1", 0},
        {"Shift-Backspace goes to the host", kDefaults, Key::Backspace, true, false, false, play, "0", 0},
        {"Command-Backspace goes to the host", kDefaults, Key::Backspace, false, true, false, play, "0", 0},
        {"Escape with nothing to close", kDefaults, Key::Escape, false, false, false, play, "0", 0},
        {"PageDown", kDefaults, Key::PageDown, true, true, true, shown, "61", 0},
        {"PageUp at the range's start", kDefaults, Key::PageUp, false, false, true, shown, "60", 0},
        {"PageDown while playing", [](EditorHarness& h) { h.ed.playing = true; }, Key::PageDown, false, false, true,
         shown, "60", 0},
        {"]", kDefaults, Key::BracketRight, false, false, true, length, "17", 1},
        {"[ with modifiers", kDefaults, Key::BracketLeft, true, true, true, length, "15", 1},
        {"Command-Down swaps lanes", kDefaults, Key::Down, false, true, true, notes, "37 36 1", 1},
        {"Command-Up at the top", kDefaults, Key::Up, true, true, true, notes, "36 37 0", 0},
        {"Command-Up on the second lane moves it to the top", [](EditorHarness& h) { h.ed.cursorLane = 1; }, Key::Up,
         false, true, true, notes, "37 36 0", 1},
        {"Command-Right", kDefaults, Key::Right, false, true, true, length, "17", 1},
        {"Command-Minus halves", [](EditorHarness& h) { h.ed.cursorStep = 12; }, Key::Minus, false, true, true,
         [](EditorHarness& h) { return std::to_string(h.lane(0).length) + " " + cursor(h); }, "8 0/7", 1},
        {"Command-Plus doubles", kDefaults, Key::Plus, false, true, true, length, "32", 1},
        {"Command-Enter", kDefaults, Key::Enter, false, true, false, on, "0", 0},
        {"Command-M", kDefaults, Key::M, true, true, false, masks, "0 0", 0},
        {"Shift-Right rotates", [](EditorHarness& h) { h.step(0, 0).on = 1; }, Key::Right, true, false, true, hits,
         "01000000", 1},
        {"Shift-Left rotates back", [](EditorHarness& h) { h.step(0, 1).on = 1; }, Key::Left, true, false, true, hits,
         "10000000", 1},
        {"Shift-Plus raises every hit", twoHits, Key::Plus, true, false, true,
         [](EditorHarness& h) { return std::to_string(h.step(0, 0).velocity) + " " + std::to_string(h.step(0, 1).velocity); },
         "127 13", 1},
        {"Shift-Plus on an empty lane", kDefaults, Key::Plus, true, false, true, hits, "00000000", 0},
        {"Shift-Up", kDefaults, Key::Up, true, false, false, cursor, "0/0", 0},
        {"Shift-Enter", kDefaults, Key::Enter, true, false, false, on, "0", 0},
        {"Shift-S", kDefaults, Key::S, true, false, false, masks, "0 0", 0},
        {"Right", kDefaults, Key::Right, false, false, true, cursor, "0/1", 0},
        {"Right at the last step", lastStep, Key::Right, false, false, true, cursor, "0/15", 0},
        {"Left at the first step", kDefaults, Key::Left, false, false, true, cursor, "0/0", 0},
        {"Down onto a shorter lane", [](EditorHarness& h) { h.ed.cursorStep = 15, h.lane(1).length = 4; }, Key::Down,
         false, false, true, cursor, "1/3", 0},
        {"Up at the top", kDefaults, Key::Up, false, false, true, cursor, "0/0", 0},
        {"Down at the bottom", [](EditorHarness& h) { h.ed.cursorLane = 5; }, Key::Down, false, false, true, cursor,
         "5/0", 0},
        {"Enter switches the step on", kDefaults, Key::Enter, false, false, true,
         [](EditorHarness& h) { return std::to_string(h.step(0, 0).on) + " " + std::to_string(h.step(0, 0).velocity); },
         "1 100", 1},
        {"Plus stops at 127", twoHits, Key::Plus, false, false, true, velocity, "127", 1},
        {"Minus stops at 1", [](EditorHarness& h) { h.step(0, 0).velocity = 5; }, Key::Minus, false, false, true,
         velocity, "1", 1},
        {"Plus at 127", kDefaults, Key::Plus, false, false, true, velocity, "127", 0},
        {"M", kDefaults, Key::M, false, false, true, masks, "1 0", 1},
        {"S", [](EditorHarness& h) { h.ed.cursorLane = 2; }, Key::S, false, false, true, masks, "0 4", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each case, since the log, the history and the cursor would otherwise
        // carry over into the counts of the next one.
        EditorHarness h;
        c.setup(h);
        // The key has to come before the state is read; only the setup runs ahead of it.
        EXPECT_EQ(h.key(c.key, c.shift, c.command), c.handled);
        EXPECT_EQ(c.state(h), c.expected);
        h.expectCounts(c.steps, c.publishes);
    }
}

TEST(EditorKeys, EscapeIsHandledOnlyWhileItClosesSomething)
{
    EditorHarness h;
    h.ed.startLearn(0);
    EXPECT_TRUE(h.key(Key::Escape));
    // With the learn already over the second Escape has nothing to close and is reported as not
    // handled, which leaves it to the host.
    EXPECT_FALSE(h.key(Key::Escape));
}

TEST(EditorKeys, EnterTwiceIsTwoEdits)
{
    EditorHarness h;
    h.key(Key::Enter);
    h.key(Key::Enter);
    EXPECT_EQ(h.step(0, 0).on, 0);
    // Switching on and off again ends in the starting state, but each key commits for itself. A
    // drag that returns to its start records nothing.
    EXPECT_EQ(h.steps(), 2);
}

TEST(EditorKeys, CursorKeysBringTheirPageIntoView)
{
    EditorHarness h;
    // Two pages of 16 steps. From step 15 the cursor goes to 16, the first step of page 1.
    h.setLengths({32});
    h.ed.cursorStep = 15;
    h.key(Key::Right);
    EXPECT_EQ(h.ed.page, 1);
    // Moves the view away from the cursor, which stays on step 16, so that the next key can show
    // whether it pulls the page back.
    ASSERT_TRUE(h.ed.setPage(0));
    h.key(Key::M); // the cursor did not move: the page stays
    EXPECT_EQ(h.ed.page, 0);
}

TEST(EditorKeys, TypedText)
{
    const std::string e = "\xC3\xA9"; // two bytes
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    // An entry of 2 names a lane and 99 the pattern, with limits of 12 and 16 bytes, counted in
    // bytes and not in characters. Ten letters and a two-byte character make 12 and fit; eleven
    // make 13, and the character is dropped whole. Text after a dropped character is still tried,
    // so x goes in where three bytes did not. Literals such as "c\x7F" "d" are split because a hex
    // escape takes in the hex digits that follow it, and d is one.
    struct Case {
        const char* name;
        int entry;
        std::string start;
        std::string typed;
        std::string result;
    } cases[] = {
        {"plain", 2, "", "Tom", "Tom"},
        {"controls and DEL are dropped", 2, "", "a\tb\nc\x7F" "d", "abcd"},
        {"a lane name stops at 12 bytes", 2, "", "abcdefghijklmnop", "abcdefghijkl"},
        {"a pattern name stops at 16", 99, "", "abcdefghijklmnopqrs", "abcdefghijklmnop"},
        {"a character that fits", 2, "abcdefghij", e, "abcdefghij" + e},
        // A character of several bytes goes in whole or not at all.
        {"a character one byte too long", 2, "abcdefghijk", e, "abcdefghijk"},
        {"a smaller one still fits after it", 2, "abcdefghij", euro + "x", "abcdefghijx"},
        {"a three-byte character at the pattern's end", 99, "abcdefghijklm", euro, "abcdefghijklm" + euro},
        // A character cut short, or a continuation byte without its lead, never reaches the name.
        {"an incomplete character at the end is dropped", 2, "", "ab\xE2\x82", "ab"},
        {"an incomplete character before another", 2, "", "\xE2\x82x" + e, "x" + e},
        {"a stray continuation byte", 2, "", "a\x82\xAC" "b", "ab"},
        {"a byte no character starts with", 2, "", "a\xF8\x82" "b", "ab"},
    };
    for (const Case& c : cases) {
        EditorHarness h;
        h.ed.nameEntry = c.entry;
        h.ed.nameText = c.start;
        // The text counts as handled while a name is being typed, even if nothing of it was
        // accepted.
        EXPECT_TRUE(h.ed.textInput(c.typed)) << c.name;
        EXPECT_EQ(h.ed.nameText, c.result) << c.name;
    }
    EditorHarness h;
    // Without a name entry typed text is refused and leaves no trace in nameText.
    EXPECT_FALSE(h.ed.textInput("x"));
    EXPECT_EQ(h.ed.nameText, "");
    // Backspace stays byte-wise.
    h.ed.nameEntry = 2;
    // The last character has two bytes, so it takes two presses to remove; after the first, its
    // lead byte is still in the text.
    h.ed.nameText = "a" + e;
    h.key(Key::Backspace);
    EXPECT_EQ(h.ed.nameText, "a\xC3");
    h.key(Key::Backspace);
    EXPECT_EQ(h.ed.nameText, "a");
}

} // namespace
} // namespace cpn
