/*
 * Follows a key press from its code to the host. mapKey and handleKeyDown are called directly, the
 * latter on an editor without a window; the later tests send keys through a whole EditorWindow,
 * whose host list collects what the window did not take. A key-down that the window takes is
 * marked, and the mark makes the window take the matching key-up as well. The marks are
 * process-wide and are cleared by the EditorWindow constructor, which is why cases that look at
 * the host each build a new window.
 */
#include "EditorWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cpn::test {
namespace {

using iplug::igraphics::IKeyPress;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(GridControlKeys, MapKey)
{
    const struct {
        int code;
        Key key;
    } listed[] = {
        {37, Key::Left},      {39, Key::Right},      {38, Key::Up},         {40, Key::Down},
        {13, Key::Enter},     {107, Key::Plus},      {187, Key::Plus},      {109, Key::Minus},
        {189, Key::Minus},    {8, Key::Backspace},   {27, Key::Escape},     {219, Key::BracketLeft},
        {221, Key::BracketRight}, {77, Key::M},      {83, Key::S},          {33, Key::PageUp},
        {34, Key::PageDown},
    };
    for (const auto& c : listed) {
        // Starts from a key other than the expected one, so that a mapKey that returns true
        // without writing its result fails.
        Key key = Key::PageDown == c.key ? Key::Left : Key::PageDown;
        EXPECT_TRUE(GridControl::mapKey(c.code, key)) << c.code;
        EXPECT_EQ(key, c.key) << c.code;
    }
    // Shift, the letters next to M and S, the other arrows' neighbours, the keypad's 0 and a code beyond 255.
    for (const int code : {0, 16, 32, 35, 36, 41, 46, 76, 78, 82, 84, 96, 108, 188, 220, 222, 300, -1}) {
        // For an unlisted code the caller's key must be left as it was.
        Key key = Key::Up;
        EXPECT_FALSE(GridControl::mapKey(code, key)) << code;
        EXPECT_EQ(key, Key::Up) << code;
    }
}

// Keys straight into handleKeyDown, as the kit and the plug-in's key function both call it.
TEST(GridControlKeys, HandleKeyDown)
{
    const struct {
        const char* what;
        // -1 when no name is being typed, a lane's index for that lane's name, and 99 for the
        // pattern name.
        int nameEntry;      // the editor's name entry before the key
        std::string before; // its name text
        IKeyPress key;
        // Also true for a swallowed key: one that leaves the name unchanged but must not go on to
        // the host, such as a thirteenth character in a lane name or a seventeenth in the pattern
        // name.
        bool handled;
        std::string after;  // the name text afterwards
        int cursorStep;     // the cursor step afterwards
    } cases[] = {
        {"an arrow moves the cursor", -1, "", IKeyPress("", 39), true, "", 1},
        {"an unlisted key is not handled", -1, "", IKeyPress("q", 81), false, "", 0},
        {"alt keeps a listed key from the editor", -1, "", IKeyPress("", 39, false, false, true), false, "", 0},
        {"alt keeps a key from a name being typed", 1, "Sn", IKeyPress("a", 65, false, false, true), false, "Sn", 0},
        {"a character is typed into a lane name", 1, "Sn", IKeyPress("a", 65), true, "Sna", 0},
        {"the thirteenth character of a lane name is swallowed", 1, "abcdefghijkl", IKeyPress("m", 77), true,
         "abcdefghijkl", 0},
        {"the sixteenth character of the pattern name is typed", 99, "abcdefghijklmno", IKeyPress("p", 80), true,
         "abcdefghijklmnop", 0},
        {"the seventeenth character of the pattern name is swallowed", 99, "abcdefghijklmnop",
         IKeyPress("q", 81), true, "abcdefghijklmnop", 0},
        {"an arrow is swallowed by a name", 1, "Sn", IKeyPress("", 39), true, "Sn", 0},
        {"a function key is swallowed by a name", 1, "Sn", IKeyPress("", 112), true, "Sn", 0},
        {"a character beyond ASCII is swallowed by a name", 1, "Sn", IKeyPress("\xc3\xa9", 0), true, "Sn", 0},
        {"backspace takes a byte off the name", 1, "Sn", IKeyPress("\b", 8), true, "S", 0},
        {"command sends the key to the editor instead", 1, "Sn", IKeyPress("", 39, false, true), true, "Sn", 0},
        {"command-M goes to the editor instead of being typed", 1, "Sn", IKeyPress("m", 77, false, true), true, "Sn",
         0},
    };
    for (const auto& c : cases) {
        // handleKeyDown needs only the editor, so no window is built; a new harness puts the
        // cursor back on step 0 for each case.
        EngineHarness h;
        h.ed.nameEntry = c.nameEntry;
        h.ed.nameText = c.before;
        EXPECT_EQ(GridControl::handleKeyDown(h.ed, c.key), c.handled) << c.what;
        EXPECT_EQ(h.ed.nameText, c.after) << c.what;
        EXPECT_EQ(h.ed.cursorStep, c.cursorStep) << c.what;
        // None of these keys opens or closes a name entry; Return and Escape, which close it, have
        // their own test below.
        EXPECT_EQ(h.ed.nameEntry, c.nameEntry) << c.what;
    }
}

TEST(GridControlKeys, NameKeysEndOrApplyTheName)
{
    // Return (13) stores the typed "Snap" as one undo step. Escape (27) drops it, so lane 1 keeps
    // "Snare" and no step is made. Both keys are handled and close the entry.
    const struct {
        int code;
        const char* name; // lane 1's name afterwards
        int undoSteps;
    } cases[] = {{13, "Snap", 1}, {27, "Snare", 0}};
    for (const auto& c : cases) {
        EngineHarness h;
        h.ed.nameEntry = 1;
        h.ed.nameText = "Snap";
        EXPECT_TRUE(GridControl::handleKeyDown(h.ed, IKeyPress("", c.code))) << c.code;
        EXPECT_EQ(h.ed.nameEntry, -1) << c.code;
        EXPECT_EQ(h.doc.project.lanes[1].name, c.name) << c.code;
        EXPECT_EQ(h.steps(), c.undoSteps) << c.code;
    }
}

// Key-up swallowing through the kit's routing: the control under the pointer first, then the key function.
TEST(GridControlKeys, KeyUpsOfTakenKeysNeverReachTheHost)
{
    const IKeyPress right("", 39);
    const IKeyPress q("q", 81);
    const IKeyPress far("", 300);
    // The last flag is alt. M is a listed key, but with alt held it is refused, so neither its
    // key-down nor its key-up may be kept from the host.
    const IKeyPress altM("m", 77, false, false, true);
    const struct {
        const char* what;
        // Sent in this order. The first key-up uses up the mark of its key-down, which is why a
        // second one reaches the host.
        std::vector<std::pair<bool, IKeyPress>> keys; // down (true) or up
        bool pointerInside;
        // What the host must have received, in order; empty when the window took everything.
        std::vector<std::string> host;
    } cases[] = {
        {"a taken key and its key-up", {{true, right}, {false, right}}, true, {}},
        {"a taken key with the pointer outside the window", {{true, right}, {false, right}}, false, {}},
        {"a second key-up reaches the host", {{true, right}, {false, right}, {false, right}}, true, {"up 39"}},
        {"a key the editor does not take", {{true, q}, {false, q}}, true, {"down 81", "up 81"}},
        {"M with alt", {{true, altM}, {false, altM}}, true, {"down 77", "up 77"}},
        {"a key-up without its key-down", {{false, right}}, true, {"up 39"}},
        {"a code beyond 255 is never marked", {{true, far}, {false, far}}, true, {"down 300", "up 300"}},
    };
    for (const auto& c : cases) {
        EditorWindow w;
        // Used for both coordinates: at (-10, -10) no control lies under the pointer, so the key
        // has to be taken by the plug-in's key function instead.
        const float x = c.pointerInside ? 100.0f : -10.0f;
        for (const auto& [down, key] : c.keys) {
            if (down)
                w.keyDown(key, x, x);
            else
                w.keyUp(key, x, x);
        }
        EXPECT_EQ(w.host, c.host) << c.what;
    }
}

// While a name is typed every key is handled, whatever its code; codes outside 0 to 255 are never marked.
TEST(GridControlKeys, CodesOutsideTheMarksWhileTyping)
{
    // -1 and 256 lie just outside the range of the marks, so they would show a missing check at
    // either end.
    for (const int code : {-1, 256, 1000}) {
        EditorWindow w;
        w.app.ed.nameEntry = 2;
        w.keyDown(IKeyPress("x", code));
        w.keyUp(IKeyPress("x", code));
        // The key-down was taken, as the typed "x" shows, but it left no mark, so its key-up goes
        // to the host.
        EXPECT_THAT(w.host, ElementsAre("up " + std::to_string(code))) << code;
        EXPECT_EQ(w.app.ed.nameText, "x") << code;
    }
}

TEST(GridControlKeys, AHandledKeyRepaints)
{
    EditorWindow w;
    // The opening paint; the next tick must find nothing to draw, so that the repaint after the
    // key is due to the key alone.
    w.tick(0.0);
    EXPECT_FALSE(w.tick());
    w.keyDown(IKeyPress("", 39));
    EXPECT_TRUE(w.tick());
    EXPECT_THAT(w.host, IsEmpty());
}

} // namespace
} // namespace cpn::test
