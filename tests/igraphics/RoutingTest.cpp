/*
 * Feeds mouse, wheel, key, frame and resize events straight into a graphics context and checks who
 * hears of them and in which order. The probe controls write a line of text for each event into a
 * shared log, and the delegate and the key function keep logs of their own, so most checks compare
 * whole sequences. A clock that the fixture moves by hand makes double-click timing exact. The
 * KitServices tests use no fixture: they check clipboard, file chooser, links and file drags,
 * first without desktop services and then with recording ones.
 */
#include "tests/igraphics/ProbeControl.h"
#include "tests/igraphics/RecordingGraphics.h"
#include "tests/support/RecordedDesktopServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

using namespace iplug::igraphics;
using cpn::test::ProbeControl;
using cpn::test::RecordedDesktopServices;
using cpn::test::RecordingGraphics;
using ::testing::ElementsAre;

namespace {

// Keeps each size the context asks its host for. The numbers arrive with the scale already
// applied: 100 by 60 units at scale 2 is logged as "200x120".
struct ResizeLog : IGEditorDelegate {
    std::vector<std::string> sizes;
    void EditorResizeFromUI(int w, int h, bool platform) override
    {
        sizes.push_back(std::to_string(w) + "x" + std::to_string(h) + (platform ? " platform" : ""));
    }
};

// Two overlapping controls over a background panel: A covers 0..100, B the right half 50..100.
struct KitWindow : ::testing::Test {
    // Declared before g because members are built in declaration order and g takes a reference to
    // it.
    ResizeLog delegate;
    RecordingGraphics g{delegate, 100, 50};
    std::vector<std::string> log;
    ProbeControl* a = nullptr;
    ProbeControl* b = nullptr;
    // Stands still until later() moves it; the lambda given to SetClock reads the current value on
    // each call.
    std::chrono::steady_clock::time_point now{std::chrono::seconds(100)};
    std::vector<std::string> keyFunction;

    void SetUp() override
    {
        // Attached first, so the panel takes index 0 and lies beneath A and B, which become
        // controls 1 and 2.
        g.AttachPanelBackground(IColor(255, 21, 23, 28));
        a = static_cast<ProbeControl*>(g.AttachControl(new ProbeControl(IRECT(0, 0, 100, 50), "A", log)));
        b = static_cast<ProbeControl*>(g.AttachControl(new ProbeControl(IRECT(50, 0, 100, 50), "B", log)));
        g.SetClock([this] { return now; });
        g.SetKeyHandlerFunc([this](const IKeyPress& key, bool isUp) {
            keyFunction.push_back((isUp ? "up " : "down ") + std::to_string(key.VK));
            // Takes key 77 and declines the rest, so a test can tell a key that was handled here
            // from one nobody wanted.
            return key.VK == 77;
        });
        // Attaching has already logged a resize and an attached line for A and B; without this the
        // expected sequences would have to begin with them.
        log.clear();
    }
    void later(int ms) { now += std::chrono::milliseconds(ms); }
};

TEST_F(KitWindow, AttachingTellsTheControlItsContextThenResizesThenAttaches)
{
    std::vector<std::string> own;
    auto* c = new ProbeControl(IRECT(0, 0, 10, 10), "C", own);
    EXPECT_EQ(c->GetUI(), nullptr);
    g.AttachControl(c);
    EXPECT_EQ(c->GetUI(), &g);
    EXPECT_THAT(own, ElementsAre("C resize", "C attached"));
    // The panel, A, B and the new control, so the valid indexes are 0 to 3 and 4 gives null.
    EXPECT_EQ(g.NControls(), 4);
    EXPECT_NE(dynamic_cast<const ProbeControl*>(g.GetControl(1)), nullptr);
    EXPECT_EQ(dynamic_cast<const ProbeControl*>(g.GetControl(0)), nullptr); // the panel is control 0
    EXPECT_EQ(g.GetControl(4), nullptr);
}

TEST_F(KitWindow, PressGoesToTheTopMostControlWhichKeepsTheMouseUntilRelease)
{
    // x = 70 lies in both A and B; B was attached later and so is on top.
    g.OnMouseDown(70, 10, IMouseMod(true));
    // x = 20 is over A alone, yet B gets the drag because it took the press.
    g.OnMouseDrag(20, 10, IMouseMod(true));
    g.OnMouseDrag(-30, 80, IMouseMod(true)); // outside the window
    g.OnMouseUp(-30, 80, IMouseMod());
    // The release ended B's hold on the mouse, so this drag and the release after it reach nobody,
    // even though A lies under the pointer.
    g.OnMouseDrag(20, 10, IMouseMod(true));
    g.OnMouseUp(20, 10, IMouseMod());
    g.OnMouseDown(20, 10, IMouseMod(true));
    // Ends A's hold without a release event: A hears neither the drag nor the release that follow,
    // nor is it told of the loss in the log.
    g.ReleaseMouseCapture();
    g.OnMouseDrag(30, 10, IMouseMod(true));
    g.OnMouseUp(30, 10, IMouseMod());
    EXPECT_THAT(log, ElementsAre("B down 70,10", "B drag 20,10", "B drag -30,80", "B up -30,80", "A down 20,10"));
}

// A press counts as the second of a pair when it hits the same control, at most 400 ms after the
// previous press and near enough to it. The steps share one history, so their order matters: 400
// ms still pairs and 401 ms does not, and a press right after a double-click is a plain one again.
TEST_F(KitWindow, SecondQuickNearPressOnTheSameControlIsADoubleClick)
{
    struct Step {
        int msLater;
        float x;
        const char* expected;
    };
    const Step steps[] = {
        {0, 10, "A down 10,10"},     {300, 13, "A double 13,10"}, // 0.3 s and 3 units later
        {100, 13, "A down 13,10"},                                 // a third press starts anew
        {401, 13, "A down 13,10"},                                 // too slow
        {100, 30, "A down 30,10"},                                 // too far
        {100, 60, "B down 60,10"},   {100, 48, "A down 48,10"},   // another control in between
        {400, 48, "A double 48,10"},
        {100, 20, "A down 20,10"},   {100, 24, "A double 24,10"}, // 4 units is still near
        {100, 30, "A down 30,10"},   {100, 35, "A down 35,10"},   // 5 is too far
    };
    for (const Step& s : steps) {
        later(s.msLater);
        g.OnMouseDown(s.x, 10, IMouseMod(true));
        g.OnMouseUp(s.x, 10, IMouseMod());
        // The indexes below are unsigned, so with fewer than two entries the subtraction would
        // wrap around.
        ASSERT_GE(log.size(), 2u);
        // The release has logged the last line, so the press is the one before it.
        EXPECT_EQ(log[log.size() - 2], s.expected);
    }
}

TEST_F(KitWindow, HoverMovesBetweenControlsAndLeavesWithThePointer)
{
    g.OnMouseOver(10, 10, IMouseMod());
    EXPECT_TRUE(log.empty()); // mouse-over events are off until enabled
    g.EnableMouseOver(true);
    g.OnMouseOver(10, 10, IMouseMod());
    g.OnMouseOver(20, 10, IMouseMod());
    g.OnMouseOver(60, 10, IMouseMod());
    g.OnMouseOut();
    // No control is hovered any more, so a second leave adds no further "B out".
    g.OnMouseOut();
    EXPECT_THAT(log, ElementsAre("A over 10,10", "A over 20,10", "A out", "B over 60,10", "B out"));
    float x = 0, y = 0;
    g.GetMouseLocation(x, y);
    // Leaving does not reset the position: it stays at the last mouse-over, x = 60.
    EXPECT_EQ(x, 60.0f);
}

TEST_F(KitWindow, WheelGoesToTheControlUnderThePointer)
{
    g.OnMouseWheel(60, 10, IMouseMod(), 2.0f);
    g.OnMouseWheel(10, 10, IMouseMod(), -1.0f);
    // x = 150 is beyond the window's width of 100, so no control gets this one.
    g.OnMouseWheel(150, 10, IMouseMod(), 1.0f);
    EXPECT_THAT(log, ElementsAre("B wheel2 60,10", "A wheel-1 10,10"));
}

TEST_F(KitWindow, KeysGoToTheControlUnderThePointerThenToTheKeyFunction)
{
    // A stays willing through the whole test, yet at x = 60 it is not asked. A key that the top
    // control declines goes on to the key function, not to the control underneath.
    a->takesKeys = true;
    EXPECT_TRUE(g.OnKeyDown(10, 10, IKeyPress("a", 65)));  // A takes it
    EXPECT_FALSE(g.OnKeyDown(60, 10, IKeyPress("a", 65))); // B declines, the key function too
    EXPECT_TRUE(g.OnKeyDown(60, 10, IKeyPress("m", 77)));  // B declines, the key function takes it
    EXPECT_TRUE(g.OnKeyDown(-5, 10, IKeyPress("m", 77)));  // outside: only the key function
    EXPECT_TRUE(g.OnKeyUp(60, 10, IKeyPress("m", 77)));
    EXPECT_THAT(log, ElementsAre("A key 65", "B key 65", "B key 77", "B keyup 77"));
    EXPECT_THAT(keyFunction, ElementsAre("down 65", "down 77", "down 77", "up 77"));
}

TEST_F(KitWindow, FrameTickAsksEveryControlOnceAndDrawsTheWholeFrameWhenAnyIsDirty)
{
    EXPECT_TRUE(g.OnFrameTick()); // everything starts dirty
    EXPECT_EQ(a->dirtyQuestions, 1);
    EXPECT_EQ(b->dirtyQuestions, 1);
    EXPECT_EQ(g.callsOf("BeginFrame").size(), 1u);
    EXPECT_EQ(g.callsOf("FillRect").size(), 1u); // the background panel

    EXPECT_FALSE(g.OnFrameTick()); // the draw cleared every mark
    EXPECT_EQ(a->draws, 1);

    // The argument does not mean "not dirty": the control is marked by this call, as the next tick
    // shows.
    b->SetDirty(false);
    EXPECT_TRUE(g.OnFrameTick());
    EXPECT_EQ(a->draws, 2); // a whole-frame redraw, not only B
    EXPECT_EQ(b->draws, 2);

    a->dirtyAnswer = true; // an override that keeps answering true
    EXPECT_TRUE(g.OnFrameTick());
    EXPECT_TRUE(g.OnFrameTick());
    // Five ticks so far, one question each. B's count keeps up although A answers true on the last
    // two, so the check may not stop at the first dirty control.
    EXPECT_EQ(a->dirtyQuestions, 5);
    EXPECT_EQ(b->dirtyQuestions, 5);
    // B was drawn on ticks 1, 3, 4 and 5; tick 2 found nothing dirty.
    EXPECT_EQ(b->draws, 4);
}

TEST_F(KitWindow, ResizeClampsTheScaleTellsEveryControlAndTheDelegate)
{
    g.SetScaleConstraints(0.75f, 2.0f);
    // The scale of 3 is cut to 2, so the host is asked for 100 * 2 by 60 * 2. The last argument
    // reaches the delegate as its platform flag.
    g.Resize(100, 60, 3.0f, true);
    EXPECT_EQ(g.GetDrawScale(), 2.0f);
    EXPECT_EQ(g.Height(), 60);
    EXPECT_THAT(log, ElementsAre("A resize", "B resize"));
    EXPECT_THAT(delegate.sizes, ElementsAre("200x120 platform"));
    g.Resize(100, 60, 2.0f, true); // nothing changes
    // 0.5 is raised to 0.75, which gives 75 by 45.
    g.Resize(100, 60, 0.5f, false);
    EXPECT_EQ(g.GetDrawScale(), 0.75f);
    EXPECT_THAT(delegate.sizes, ElementsAre("200x120 platform", "75x45"));
}

TEST_F(KitWindow, OneCornerResizerWhichDragsTheScaleWithinTheLimits)
{
    struct Counted : ICornerResizerControl {
        bool& gone;
        Counted(const IRECT& r, bool& flag)
            : ICornerResizerControl(r, 14, IColor(90, 200, 200, 200), IColor(200, 255, 255, 255), IColor()), gone(flag)
        {
        }
        ~Counted() override { gone = true; }
    };
    bool firstGone = false, secondGone = false;
    g.SetScaleConstraints(0.75f, 2.0f);
    g.AttachCornerResizer(new Counted(IRECT(0, 0, 100, 50), firstGone), EUIResizerMode::Scale);
    // The context takes ownership even of a resizer it refuses: the first one stays, and this one
    // is deleted at once.
    g.AttachCornerResizer(new Counted(IRECT(0, 0, 100, 50), secondGone), EUIResizerMode::Scale);
    EXPECT_FALSE(firstGone);
    EXPECT_TRUE(secondGone);
    // A square of 14 in the corner spans 86..100 by 36..50; one unit less on each side gives this
    // rectangle.
    EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(87, 37, 99, 49));
    // The resizer is not counted: these are the panel, A and B.
    EXPECT_EQ(g.NControls(), 3);

    g.OnMouseDown(95, 45, IMouseMod(true)); // the handle is above the other controls
    g.OnMouseDrag(150, 80, IMouseMod(true));
    // The height would allow 80 / 50 = 1.6, but the smaller ratio wins so that both axes keep one
    // scale.
    EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.5f); // the tighter axis: 150 / 100
    g.OnMouseDrag(1000, 1000, IMouseMod(true));
    EXPECT_FLOAT_EQ(g.GetDrawScale(), 2.0f);
    g.OnMouseDrag(10, 10, IMouseMod(true));
    EXPECT_FLOAT_EQ(g.GetDrawScale(), 0.75f);
    g.OnMouseUp(10, 10, IMouseMod());
    EXPECT_TRUE(log.size() == 6u && log[0] == "A resize") << log.size(); // three rescales, A and B each
    EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(87, 37, 99, 49)); // units stay, only the scale moves
    // This time the size in units changes, so the handle moves to the new corner: 200 - 14 + 1 =
    // 187.
    g.Resize(200, 100, 1.0f);
    EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(187, 87, 199, 99));
}

TEST(KitServices, WithoutAWindowNothingIsDoneOrAnswered)
{
    IGEditorDelegate delegate;
    RecordingGraphics g(delegate);
    WDL_String text("kept");
    EXPECT_FALSE(g.SetTextInClipboard("{\"lane\":{}}"));
    EXPECT_FALSE(g.GetTextFromClipboard(text));
    // The earlier content is gone although the call failed, so callers cannot count on their
    // string surviving.
    EXPECT_STREQ(text.Get(), "");
    WDL_String name("Rock.cpk"), folder("/home/u/kits");
    int completions = 0;
    g.PromptForFile(name, folder, EFileAction::Save, "cpk", [&](const WDL_String&, const WDL_String&) { ++completions; });
    // Without an answer the file name is emptied while the folder stays, and the completion
    // handler is not called.
    EXPECT_STREQ(name.Get(), "");
    EXPECT_STREQ(folder.Get(), "/home/u/kits");
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(g.OpenURL("https://example.org/manual"));
    EXPECT_FALSE(g.InitiateExternalFileDragDrop("/tmp/clip.mid", IRECT(68, 68, 132, 132)));
}

TEST(KitServices, StandInsRecordWhatTheyWereAsked)
{
    IGEditorDelegate delegate;
    RecordingGraphics g(delegate);
    auto recorder = std::make_unique<RecordedDesktopServices>();
    // Taken before the move below, which leaves recorder empty; the object itself lives on inside
    // the context.
    RecordedDesktopServices& services = *recorder;
    g.SetDesktopServices(std::move(recorder));
    WDL_String text;
    EXPECT_FALSE(g.GetTextFromClipboard(text));
    EXPECT_TRUE(g.SetTextInClipboard("{\"lane\":{}}"));
    EXPECT_TRUE(g.GetTextFromClipboard(text));
    EXPECT_STREQ(text.Get(), "{\"lane\":{}}");

    WDL_String name("Rock.cpk"), folder("/home/u/kits");
    g.PromptForFile(name, folder, EFileAction::Save, "cpk");
    EXPECT_STREQ(name.Get(), ""); // cancelled
    EXPECT_STREQ(folder.Get(), "/home/u/kits");
    services.chosenPath = "/home/u/kits/Jazz.cpk";
    WDL_String name2, folder2("/home/u");
    std::vector<std::string> completions;
    g.PromptForFile(name2, folder2, EFileAction::Open, "cpk", [&](const WDL_String& file, const WDL_String& dir) {
        completions.push_back(std::string(file.Get()) + " in " + dir.Get());
    });
    EXPECT_STREQ(name2.Get(), "/home/u/kits/Jazz.cpk");
    // The folder is taken from the chosen path and replaces the "/home/u" passed in, whereas the
    // file name holds the full path.
    EXPECT_STREQ(folder2.Get(), "/home/u/kits");
    EXPECT_THAT(completions, ElementsAre("/home/u/kits/Jazz.cpk in /home/u/kits"));
    ASSERT_EQ(services.fileRequests.size(), 2u);
    EXPECT_EQ(services.fileRequests[0].action, EFileAction::Save);
    EXPECT_EQ(services.fileRequests[0].fileName, "Rock.cpk");
    EXPECT_EQ(services.fileRequests[0].folder, "/home/u/kits");
    EXPECT_EQ(services.fileRequests[0].extension, "cpk");

    EXPECT_TRUE(g.OpenURL("https://example.org/manual"));
    EXPECT_TRUE(g.InitiateExternalFileDragDrop("/tmp/clip.mid", IRECT(68, 68, 132, 132)));
    // An empty path is refused and leaves no entry, which is why drags has a size of 1 below.
    EXPECT_FALSE(g.InitiateExternalFileDragDrop("", IRECT()));
    EXPECT_THAT(services.openedUrls, ElementsAre("https://example.org/manual"));
    ASSERT_EQ(services.drags.size(), 1u);
    EXPECT_EQ(services.drags[0].path, "/tmp/clip.mid");
    EXPECT_EQ(services.drags[0].from, IRECT(68, 68, 132, 132));
}

TEST(KitServices, AChooserThatAnswersLaterReachesOnlyTheCompletionHandler)
{
    // Keeps the answer callback and does not call it, like a file dialog that is still open when
    // PromptForFile returns.
    struct LateChooser : RecordedDesktopServices {
        FileAnswer pending;
        void chooseFile(const FileRequest&, FileAnswer answer) override { pending = std::move(answer); }
    };
    IGEditorDelegate delegate;
    RecordingGraphics g(delegate);
    auto late = std::make_unique<LateChooser>();
    LateChooser& chooser = *late;
    g.SetDesktopServices(std::move(late));
    WDL_String name("Kit.cpk"), folder("/home/u/kits");
    std::vector<std::string> completions;
    g.PromptForFile(name, folder, EFileAction::Save, "cpk", [&](const WDL_String& file, const WDL_String&) {
        completions.push_back(file.Get());
    });
    EXPECT_STREQ(name.Get(), ""); // no answer yet
    ASSERT_TRUE(chooser.pending);
    chooser.pending("/home/u/kits/Kit.cpk");
    EXPECT_THAT(completions, ElementsAre("/home/u/kits/Kit.cpk"));
    // The late answer does not write to the caller's strings: they were passed by reference and
    // might no longer exist by then.
    EXPECT_STREQ(name.Get(), "");
}

} // namespace
