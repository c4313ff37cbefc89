// The plug-in's window and the editor's slots that need one, on recording desktop services.
#include "tests/model/ScopedEnvironment.h"
#include "tests/model/ScratchFolder.h"
#include "tests/plugin/ClatterpineProbe.h"
#include "tests/plugin/PluginSession.h"
#include "tests/support/RecordedDesktopServices.h"

#include "editor/surface/KeyTaken.h"
#include "engine/PatternExport.h"
#include "model/ProjectTextWriter.h"
#include "model/Settings.h"
#include "plugin/ClatterpineConfig.h"
#include "plugin/ClipMeter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace cpn::test {
namespace {

using iplug::igraphics::EFileAction;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IKeyPress;
using iplug::igraphics::IRECT;
using testing_support::ScopedEnvironment;
using testing_support::ScratchFolder;

// Members are destroyed in reverse order, so the session goes while env still stands, and the
// scratch folder goes last. A test that needs a session started under changed settings makes its
// own, because this one exists before the test body runs.
class WindowCallbacksTest : public ::testing::Test {
protected:
    WindowCallbacksTest()
    {
        // With APPDATA unset, HOME alone decides the kit folder, and kits() below relies on that.
        env.set("HOME", folder.path.string());
        env.set("APPDATA", std::nullopt);
        env.set("CPN_OPEN_URL_FILE", std::nullopt);
        env.set("XDG_RUNTIME_DIR", folder.path.string()); // dragged clips stay in the test's folder
        // The key marks are process-wide, so one left by an earlier test could swallow a key-up
        // here.
        gKeyTaken.fill(false);
    }

    Clatterpine& plugin() { return session.plugin(); }
    Editor& editor() { return ClatterpineProbe::editor(plugin()); }
    Document& document() { return ClatterpineProbe::document(plugin()); }
    // The window's context, on services that record what they are asked.
    IGraphics& open()
    {
        // ASSERT_NE returns void and so cannot be used in a function that returns a reference.
        // Each call installs a new recorder, so a reopened window starts with empty lists.
        IGraphics* graphics = plugin().OpenEditorGraphics();
        EXPECT_NE(nullptr, graphics);
        graphics->SetDesktopServices(std::make_unique<RecordedDesktopServices>());
        return *graphics;
    }
    // Valid only after open(), since the cast relies on the window's services being a
    // RecordedDesktopServices or derived from it.
    RecordedDesktopServices& services() { return static_cast<RecordedDesktopServices&>(plugin().GetUI()->GetDesktopServices()); }
    std::string kits() const { return folder.file("Library/Application Support/Clatterpine"); }

    ScratchFolder folder;
    ScopedEnvironment env;
    PluginSession session;
};

// An empty variable counts as not set, so neither gives a folder at the root or in the working folder.
TEST_F(WindowCallbacksTest, TheKitFolderComesFromAppDataElseHome)
{
    // nullopt leaves a variable unset, while "" sets it to nothing. Both must lead to the same
    // fallback: APPDATA "" with HOME /home/u gives the folder under /home/u, and with neither
    // usable the result is empty.
    const struct {
        std::optional<std::string> appData;
        std::optional<std::string> home;
        std::string folder;
    } cases[] = {
        {"C:\\Users\\u\\AppData\\Roaming", "/home/u", "C:\\Users\\u\\AppData\\Roaming\\Clatterpine"},
        {"", "/home/u", "/home/u/Library/Application Support/Clatterpine"},
        {std::nullopt, "/home/u", "/home/u/Library/Application Support/Clatterpine"},
        {std::nullopt, "", ""},
        {"", "", ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        ScopedEnvironment scoped;
        scoped.set("APPDATA", c.appData);
        scoped.set("HOME", c.home);
        EXPECT_EQ(c.folder, Clatterpine::kitFolder()) << c.appData.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

TEST_F(WindowCallbacksTest, TheKitChoosersStartInTheKitFolderAndACancelChangesNothing)
{
    // No window is open yet, so neither call may ask for a file or create the kit folder.
    editor().openKitDialog();
    editor().saveKitDialog();
    EXPECT_FALSE(std::filesystem::exists(kits())) << "without a window nothing happens";

    open();
    // The project's whole text is compared, so a change anywhere in it would show.
    const std::string before = saveProjectText(document().project);
    // chosenPath is still empty, so the recorder answers all three requests as cancelled. The two
    // saves differ only in the kit's name: "Rock" proposes Rock.cpk, and an empty name falls back
    // to Kit.cpk.
    editor().openKitDialog();
    editor().kitName = "Rock";
    editor().saveKitDialog();
    editor().kitName = "";
    editor().saveKitDialog();
    ASSERT_EQ(3u, services().fileRequests.size());
    const auto& opening = services().fileRequests[0];
    EXPECT_EQ(EFileAction::Open, opening.action);
    EXPECT_EQ("", opening.fileName);
    EXPECT_EQ(kits(), opening.folder);
    EXPECT_EQ("cpk", opening.extension);
    EXPECT_EQ(EFileAction::Save, services().fileRequests[1].action);
    EXPECT_EQ("Rock.cpk", services().fileRequests[1].fileName);
    EXPECT_EQ("Kit.cpk", services().fileRequests[2].fileName);
    EXPECT_EQ(kits(), services().fileRequests[2].folder);
    EXPECT_TRUE(std::filesystem::is_directory(kits())) << "made with its parents";
    EXPECT_EQ(before, saveProjectText(document().project));
    // The proposed Kit.cpk must not become the kit's name when the chooser is cancelled.
    EXPECT_EQ("", editor().kitName);
    EXPECT_EQ(0u, ScratchFolder::entriesOf(kits()));
}

TEST_F(WindowCallbacksTest, EmptyAppDataAndHomeMakeNoFolder)
{
    // Some systems have a /Library of their own, so the test compares its existence before and
    // after instead of expecting none.
    const std::filesystem::path root = "/Library";
    const bool rootHadOne = std::filesystem::exists(root);
    const std::filesystem::path before = std::filesystem::current_path();
    // A path built from an empty HOME could also be relative. Working inside the empty scratch
    // folder makes such a folder show up as an entry.
    std::filesystem::current_path(folder.path);
    env.set("APPDATA", "");
    env.set("HOME", "");
    open();
    editor().openKitDialog();
    editor().saveKitDialog();
    // Restored before the first ASSERT, because a failing ASSERT leaves the function at once and
    // later tests would run in a folder that is gone.
    std::filesystem::current_path(before);
    ASSERT_EQ(2u, services().fileRequests.size());
    EXPECT_EQ("", services().fileRequests[0].folder);
    EXPECT_EQ("", services().fileRequests[1].folder);
    EXPECT_EQ(0u, folder.entries()) << "nothing in the working folder";
    EXPECT_EQ(rootHadOne, std::filesystem::exists(root)) << "nothing at the root";
}

TEST_F(WindowCallbacksTest, ASavedKitTakesTheFilesNameAndOpensAgain)
{
    open();
    const std::string saved = folder.file("Dusty Room.cpk");
    // The path stays prepared, so the second save and the later opening use the same file.
    services().chosenPath = saved;
    editor().saveKitDialog();
    EXPECT_EQ("Dusty Room", editor().kitName);
    ASSERT_TRUE(std::filesystem::exists(saved));

    IGraphics& graphics = *plugin().GetUI();
    // This tick draws what is already pending, so the true result below can come only from the
    // second save.
    graphics.OnFrameTick();
    editor().saveKitDialog();
    EXPECT_TRUE(graphics.OnFrameTick()) << "the saved kit's name is drawn";

    // Name and lane are both changed after the save, so finding "Dusty Room" and "Kick" again
    // proves that they came from the file.
    editor().kitName = "";
    ASSERT_TRUE(document().setLaneName(0, "Boom"));
    editor().openKitDialog();
    EXPECT_EQ("Dusty Room", editor().kitName);
    EXPECT_EQ("Kick", document().project.lanes[0].name);

    // The parent folders do not exist, so the file cannot be written, and the kit must keep its
    // name instead of taking "Kit" from the path.
    services().chosenPath = folder.file("no/such/folder/Kit.cpk");
    editor().kitName = "Kept";
    editor().saveKitDialog();
    EXPECT_EQ("Kept", editor().kitName) << "a failed save changes nothing";
}

TEST_F(WindowCallbacksTest, TheManualGoesToTheUrlFileElseTheBrowser)
{
    open();
    editor().openManual();
    ASSERT_EQ(1u, services().openedUrls.size());
    EXPECT_EQ(kManualAddress, services().openedUrls[0]);

    const std::string urls = folder.file("urls.txt");
    // The variable is read at each call, not once at start: the first call went to the browser and
    // the next two go to the file. The last one runs with the window closed, and the file gets one
    // line per call.
    env.set("CPN_OPEN_URL_FILE", urls);
    editor().openManual();
    plugin().CloseEditorGraphics();
    editor().openManual();
    EXPECT_EQ(std::string(kManualAddress) + "\n" + kManualAddress + "\n", testing_support::readBytes(urls));
}

TEST_F(WindowCallbacksTest, TheClipboardNeedsAWindow)
{
    // Text set without a window is dropped, not kept for later: the first read after open() still
    // gives an empty string.
    editor().setClipboardText("lost");
    EXPECT_EQ("", editor().getClipboardText());
    open();
    EXPECT_EQ("", editor().getClipboardText());
    editor().setClipboardText("{\"lane\":{}}");
    EXPECT_EQ("{\"lane\":{}}", editor().getClipboardText());
}

TEST_F(WindowCallbacksTest, ADragWritesTheClipAtTheHostsTempoOrAt120In44)
{
    // Without a window there is nothing to drag from, so this call must simply return.
    editor().dragPattern(60);
    open();
    Block block;
    // The flags call tempo and time signature valid although all values are zero, so the fallback
    // to 120 in 4/4 must come from checking the values. The block runs before the drag because it
    // brings the transport to the plug-in.
    block.context.state = Steinberg::Vst::ProcessContext::kTempoValid | Steinberg::Vst::ProcessContext::kTimeSigValid;
    block.context.tempo = 0.0;
    block.context.timeSigNumerator = 0;
    block.context.timeSigDenominator = 0;
    session.process(block);
    ASSERT_TRUE(document().setStepOn(0, 0, true, 100));
    editor().dragPattern(60);
    ASSERT_EQ(1u, services().drags.size());
    const auto& drag = services().drags[0];
    // No mouse event has reached this window, so the pointer counts as being at 0, 0 and the
    // rectangle reaches 32 units to each side.
    EXPECT_EQ(IRECT(-32, -32, 32, 32), drag.from) << "64 units around the pointer";
    const auto expected = exportPatternMidi(document().project, 60, 120.0, 4, 4, false);
    EXPECT_EQ(std::string(expected.begin(), expected.end()), testing_support::readBytes(drag.path));
    EXPECT_NE(std::string::npos, drag.path.find(clipName(document().project, 60)));
}

// The drag takes the pointer from the window: the press on the drag button holds it no longer once the drag starts.
TEST_F(WindowCallbacksTest, ADragOutReleasesThePointerCaptureBeforeItStarts)
{
    // Looks at the capture from inside the drag request, since a check after the drag could not
    // tell whether the release came first. captured starts as true, so a drag that never arrives
    // fails too.
    struct CaptureAtDrag : RecordedDesktopServices {
        IGraphics* graphics = nullptr;
        bool captured = true;
        bool dragFile(const std::string& path, const IRECT& from) override
        {
            captured = graphics->GetCapturedControl() != nullptr;
            return RecordedDesktopServices::dragFile(path, from);
        }
    };
    IGraphics& graphics = open();
    auto recorder = std::make_unique<CaptureAtDrag>();
    // The reference outlives the move below: only the pointer changes owner, and the object stays
    // where it is.
    CaptureAtDrag& seen = *recorder;
    seen.graphics = &graphics;
    graphics.SetDesktopServices(std::move(recorder));
    const Rect drag = editor().layout(float(graphics.Width()), float(graphics.Height())).patternItem(PatternItem::Drag);
    const float x = drag.x + drag.width / 2.0f;
    const float y = drag.y + drag.height / 2.0f;
    graphics.OnMouseDown(x, y, iplug::igraphics::IMouseMod(true));
    // Without a capture here, the final check would pass without proving anything.
    ASSERT_NE(nullptr, graphics.GetCapturedControl());
    graphics.OnMouseDrag(x + 5.0f, y, iplug::igraphics::IMouseMod(true));
    ASSERT_EQ(1u, seen.drags.size());
    EXPECT_FALSE(seen.captured);
}

TEST(ClipMeter, AnAbsurdTransportCountsAsNotGiven)
{
    // Tempo and time signature are judged apart. 5000 in 65/128 keeps a tempo, limited to 1000,
    // but falls back to 4/4, while 64/64 is still accepted. A tempo of zero or less becomes 120.
    const struct {
        double tempo;
        int numerator;
        int denominator;
        ClipMeter meter;
    } cases[] = {
        {0.0, 0, 0, {120.0, 4, 4}},         {-5.0, -3, -8, {120.0, 4, 4}},     {97.5, 7, 8, {97.5, 7, 8}},
        {5000.0, 65, 128, {1000.0, 4, 4}}, {1000.0, 64, 64, {1000.0, 64, 64}}, {1e308, 1, 1, {1000.0, 1, 1}},
    };
    for (const auto& c : cases) {
        const ClipMeter meter = clipMeterOf(c.tempo, c.numerator, c.denominator);
        EXPECT_EQ(c.meter.tempo, meter.tempo) << c.tempo;
        EXPECT_EQ(c.meter.numerator, meter.numerator) << c.numerator;
        EXPECT_EQ(c.meter.denominator, meter.denominator) << c.denominator;
    }
}

TEST_F(WindowCallbacksTest, TheLayoutIsMadeOncePerWindowAndEveryWindowStartsWithoutOptions)
{
    editor().optionsOpen = true;
    IGraphics& graphics = open();
    EXPECT_FALSE(editor().optionsOpen);
    // Control 0 is the background and control 1 the grid. The corner resizer is not counted.
    ASSERT_EQ(2, graphics.NControls());
    EXPECT_NE(nullptr, dynamic_cast<GridControl*>(graphics.GetControl(1)));
    EXPECT_NE(nullptr, graphics.GetCornerResizer());
    EXPECT_EQ(985, graphics.Width());
    EXPECT_EQ(windowHeight(GridMetrics{}, document().project.visibleLanes), graphics.Height());
    EXPECT_EQ(0.75f, graphics.GetMinScale());
    EXPECT_EQ(2.0f, graphics.GetMaxScale());

    // Set again so that a repeated layout would be noticed: it would clear the flag or add
    // controls.
    editor().optionsOpen = true;
    plugin().layoutEditor(&graphics);
    EXPECT_EQ(2, graphics.NControls());
    EXPECT_TRUE(editor().optionsOpen) << "the second call stops at once";

    plugin().CloseEditorGraphics();
    IGraphics& again = open();
    EXPECT_EQ(2, again.NControls());
    EXPECT_FALSE(editor().optionsOpen);
}

TEST_F(WindowCallbacksTest, TheFirstWindowHasTheSizeReportedAtTheSettingsZoom)
{
    Settings settings;
    settings.defaultZoom = 150;
    ASSERT_TRUE(writeSettingsFile(settingsFilePath(), settings));
    // A second session, because the fixture's own was made before the settings file was written.
    PluginSession zoomed;
    // The reported size is in scaled pixels with the fraction dropped: 985 * 1.5 = 1477.5 gives
    // 1477, and 494 * 1.5 = 741. Width() and Height() of the graphics stay unscaled.
    EXPECT_EQ(1477, zoomed.plugin().GetEditorWidth());
    EXPECT_EQ(741, zoomed.plugin().GetEditorHeight());
    IGraphics* graphics = zoomed.plugin().OpenEditorGraphics();
    ASSERT_NE(nullptr, graphics);
    EXPECT_EQ(1.5f, graphics->GetDrawScale());
    EXPECT_EQ(494, graphics->Height());
}

TEST_F(WindowCallbacksTest, FittingAnOpenWindowResizesItAtTheZoom)
{
    IGraphics& graphics = open();
    document().project.visibleLanes = 3;
    editor().zoom = 1.25f;
    editor().resizeWindow();
    EXPECT_EQ(985, graphics.Width());
    EXPECT_EQ(419, graphics.Height());
    EXPECT_EQ(1.25f, graphics.GetDrawScale());
    EXPECT_EQ(IRECT(0, 0, 985, 419), graphics.GetControl(0)->GetRECT()) << "the background follows";
    EXPECT_EQ(IRECT(0, 0, 985, 419), graphics.GetControl(1)->GetRECT());
    // 985 * 1.25 = 1231.25 and 419 * 1.25 = 523.75, both cut to whole pixels.
    EXPECT_EQ(1231, plugin().GetEditorWidth());
    EXPECT_EQ(523, plugin().GetEditorHeight());
}

TEST_F(WindowCallbacksTest, HandledKeyDownsSwallowTheirKeyUpsAndOtherKeysPass)
{
    IGraphics& graphics = open();
    std::vector<std::string> host;
    // Records a key only when the window declines it, which is when the host would get it.
    const auto stroke = [&](const IKeyPress& key, float x, float y) {
        if (!graphics.OnKeyDown(x, y, key))
            host.push_back("down " + std::to_string(key.VK));
        if (!graphics.OnKeyUp(x, y, key))
            host.push_back("up " + std::to_string(key.VK));
    };
    const int cursorBefore = editor().cursorStep;
    // The second position lies outside the window, where keys must work just the same.
    for (const auto& [x, y] : {std::pair{100.0f, 100.0f}, {-5.0f, -5.0f}}) {
        stroke(IKeyPress("", 39), x, y);      // right arrow
        stroke(IKeyPress("q", 81), x, y);     // not the editor's
        stroke(IKeyPress("", 39, false, false, true), x, y); // with alt
    }
    EXPECT_EQ(cursorBefore + 2, editor().cursorStep) << "over the grid and beside it";
    // Each round gives four entries: the plain arrow gives none, q passes down and up, and so does
    // the arrow with alt. That last key-up shares code 39 with the plain arrow, so a mark left by
    // the arrow would swallow it.
    EXPECT_EQ((std::vector<std::string>{"down 81", "up 81", "down 39", "up 39", "down 81", "up 81", "down 39", "up 39"}),
              host);
    EXPECT_FALSE(takeKeyTaken(39)) << "no mark is left behind";
}

} // namespace
} // namespace cpn::test
