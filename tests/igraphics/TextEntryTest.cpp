/*
 * Checks the text field that the context opens over a control for typing a value. While it is
 * open, keys go to the field and not to the control or the key function. Return or a press
 * elsewhere ends it with a completion carrying the text and value index, and Escape ends it
 * without one. The last test looks at the drawing twice, as recorded operations and as pixels on a
 * real canvas.
 */
#include "tests/igraphics/Canvas.h"
#include "tests/igraphics/ProbeControl.h"
#include "tests/igraphics/RecordingGraphics.h"
#include "tests/support/RecordedDesktopServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace iplug::igraphics;
using cpn::test::ProbeControl;
using cpn::test::RecordedDesktopServices;
using cpn::test::RecordingGraphics;
using ::testing::ElementsAre;

namespace {

// The last two colours belong to the entry field, background and then text; the drawing test
// expects exactly these.
const IText kNameStyle(17, IColor(255, 221, 221, 238), "Arial", EAlign::Near, EVAlign::Middle, 0.0f,
                       IColor(255, 44, 49, 60), IColor(255, 221, 221, 238));
// Lies wholly inside the first control, so a press in the field would reach that control if the
// field did not take it. The point 50,20 used for keys is inside too.
const IRECT kField(10, 10, 150, 31);

IKeyPress typed(const char* text)
{
    // Key code 0 leaves the text as the sole content, so the field has to insert characters from
    // the text and not from the code.
    return IKeyPress(text, 0);
}

// Sends one key per byte, which suits ASCII only; a longer UTF-8 character would be torn into
// halves.
void type(IGraphics& g, const std::string& text)
{
    for (char c : text) {
        const char one[2] = {c, 0};
        g.OnKeyDown(50, 20, typed(one));
    }
}

struct KitTextField : ::testing::Test {
    IGEditorDelegate delegate;
    RecordingGraphics g{delegate, 300, 100};
    std::vector<std::string> log;
    ProbeControl* control = nullptr;
    ProbeControl* other = nullptr;
    int keyFunctionCalls = 0;

    void SetUp() override
    {
        control = static_cast<ProbeControl*>(g.AttachControl(new ProbeControl(IRECT(0, 0, 200, 100), "C", log)));
        other = static_cast<ProbeControl*>(g.AttachControl(new ProbeControl(IRECT(200, 0, 300, 100), "O", log)));
        // The comma operator counts the call and then returns false, so the function declines
        // every key.
        g.SetKeyHandlerFunc([this](const IKeyPress&, bool) { return ++keyFunctionCalls, false; });
        log.clear();
    }
    void open(const char* initial, int length = 12, int valIdx = 7)
    {
        // Set before opening because the limit applies to the initial text as well. The default
        // index of 7 is the number at the end of the completion lines.
        control->SetTextEntryLength(length);
        g.CreateTextEntry(*control, kNameStyle, kField, initial, valIdx);
    }
    // The placeholder makes a comparison fail readably when no field is open, where a null pointer
    // would crash.
    std::string text() const { return g.GetTextEntry() ? g.GetTextEntry()->text() : "(closed)"; }
};

TEST_F(KitTextField, ReturnConfirmsWithTheTypedText)
{
    open("Kick");
    EXPECT_EQ(g.GetControlInTextEntry(), control);
    // Typing right after opening appends, so the field starts with its cursor at the end and
    // nothing selected: "Kick" becomes "Kick 2".
    type(g, " 2");
    EXPECT_TRUE(g.OnKeyDown(50, 20, IKeyPress("\r", vk::kReturn)));
    EXPECT_EQ(g.GetControlInTextEntry(), nullptr);
    EXPECT_THAT(log, ElementsAre("C completion Kick 2 7"));
    EXPECT_EQ(keyFunctionCalls, 0); // keys for the field reach neither the control nor the key function
}

TEST_F(KitTextField, EscapeEndsItWithoutCompletion)
{
    open("Kick");
    type(g, "xyz");
    g.OnKeyDown(50, 20, IKeyPress("\x1b", vk::kEscape));
    EXPECT_EQ(g.GetControlInTextEntry(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(KitTextField, APressElsewhereConfirmsBeforeThePressIsRouted)
{
    open("Snare");
    type(g, "!");
    g.OnMouseDown(250, 50, IMouseMod(true));
    // The order matters: the first control has its new text before the other one reacts to the
    // press.
    EXPECT_THAT(log, ElementsAre("C completion Snare! 7", "O down 250,50"));
    EXPECT_EQ(g.GetControlInTextEntry(), nullptr);
}

TEST_F(KitTextField, APressInsideMovesTheCursorAndIsNotRouted)
{
    open("Hat");
    // Half a unit from the left edge is nearer to the start of the text than to the end of the
    // first letter, so the cursor goes to 0.
    g.OnMouseDown(kField.L + 0.5f, 20, IMouseMod(true));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(g.GetTextEntry()->cursor(), 0);
    type(g, "O");
    EXPECT_EQ(text(), "OHat");
}

TEST_F(KitTextField, OneFieldAtATime)
{
    open("First");
    // A request made while a field is open is ignored; it neither replaces nor confirms the first.
    g.CreateTextEntry(*other, kNameStyle, IRECT(200, 0, 300, 20), "Second", 1);
    EXPECT_EQ(g.GetControlInTextEntry(), control);
    EXPECT_EQ(text(), "First");
}

TEST_F(KitTextField, TakesAtMostTheControlsLengthInCharacters)
{
    struct Case {
        const char* initial;
        int length;
        std::string typing;
        std::string result;
    };
    const Case cases[] = {
        {"", 12, "abcdefghijklmno", "abcdefghijkl"},
        {"", 4, "12345", "1234"},
        {"Kick drum long name", 16, "", "Kick drum long n"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 4, "\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}, // é counts once
        {"Tab\there", 12, "", "Tabhere"},
    };
    for (const Case& c : cases) {
        open(c.initial, c.length);
        if (!c.typing.empty()) {
            // Multi-byte characters arrive as one key each.
            for (std::size_t i = 0; i < c.typing.size();) {
                // A set high bit is taken as the start of a two-byte character, which covers the é
                // used here but no longer sequences.
                const std::size_t n = (static_cast<unsigned char>(c.typing[i]) & 0x80) ? 2 : 1;
                g.OnKeyDown(50, 20, typed(c.typing.substr(i, n).c_str()));
                i += n;
            }
        }
        EXPECT_EQ(text(), c.result) << c.initial;
        // Closes the field, as the next open() would otherwise be ignored.
        g.OnKeyDown(50, 20, IKeyPress("", vk::kEscape));
    }
}

TEST_F(KitTextField, EditingKeysAndTheClipboard)
{
    g.SetDesktopServices(std::make_unique<RecordedDesktopServices>());
    open("Clap");
    g.OnKeyDown(50, 20, IKeyPress("", vk::kBack));
    EXPECT_EQ(text(), "Cla");
    g.OnKeyDown(50, 20, IKeyPress("", vk::kHome));
    g.OnKeyDown(50, 20, IKeyPress("", vk::kDelete));
    EXPECT_EQ(text(), "la");
    g.OnKeyDown(50, 20, IKeyPress("", vk::kEnd));
    g.OnKeyDown(50, 20, IKeyPress("", vk::kLeft));
    type(g, "X");
    EXPECT_EQ(text(), "lXa");
    // The last argument is the control modifier; the key then acts as a command, here undoing the
    // X, and its letter is not inserted.
    g.OnKeyDown(50, 20, IKeyPress("z", vk::kZ, false, true));
    EXPECT_EQ(text(), "la");

    g.OnKeyDown(50, 20, IKeyPress("a", vk::kA, false, true));
    g.OnKeyDown(50, 20, IKeyPress("c", vk::kC, false, true));
    std::string copied;
    EXPECT_TRUE(g.GetDesktopServices().getClipboardText(copied));
    EXPECT_EQ(copied, "la");
    type(g, "R"); // typing replaces the selection
    EXPECT_EQ(text(), "R");

    // The limit is 12 and "R" is already there, which leaves room for 11 characters: "impact and "
    // with its trailing space.
    g.SetTextInClipboard("im\npact and more text");
    g.OnKeyDown(50, 20, IKeyPress("v", vk::kV, false, true));
    EXPECT_EQ(text(), "Rimpact and "); // without the line feed, and cut to the room left
}

TEST_F(KitTextField, IsDrawnOverItsRectangleInTheEntryColours)
{
    open("Ride");
    g.DrawFrame();
    const auto fills = g.callsOf("FillRect");
    ASSERT_GE(fills.size(), 2u); // the background and the caret
    EXPECT_EQ(fills.front()->colour, IColor(255, 44, 49, 60));
    // The values are left, top, right and bottom edges, not a width and height.
    EXPECT_EQ(fills.front()->values, (std::vector<float>{10, 10, 150, 31}));
    const auto texts = g.callsOf("DoDrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "Ride");
    EXPECT_EQ(texts[0]->colour, IColor(255, 221, 221, 238));
    EXPECT_EQ(g.calls.back().op, "FillRect"); // the caret comes last, after the controls

    cpn::test::Canvas canvas(300, 100);
    std::vector<std::string> own;
    auto* c = static_cast<ProbeControl*>(canvas.g.AttachControl(new ProbeControl(IRECT(0, 0, 200, 100), "C", own)));
    canvas.g.CreateTextEntry(*c, kNameStyle, kField, "Ride", 0);
    EXPECT_TRUE(canvas.g.OnFrameTick());
    EXPECT_EQ(canvas.at(140, 12), IColor(255, 44, 49, 60));
    int lettering = 0; // pixels of the text colour over the field's background
    // Half-unit steps give 100 * 36 samples. Red is 44 in the background and 221 in the text, so
    // 150 counts only samples that are mostly lettering.
    for (float x = 10; x < 60; x += 0.5f)
        for (float y = 12; y < 30; y += 0.5f)
            lettering += canvas.at(x, y).R > 150 ? 1 : 0;
    EXPECT_GT(lettering, 20);
}

} // namespace
