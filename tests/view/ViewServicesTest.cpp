/*
 * Drives the services an open editor view offers its UI, namely clipboard, file chooser, link
 * opening and file drag, and checks each from the far side: what another program reads, which
 * arguments it was started with, or what a drop target received. The tests share the OpenView
 * fixture for the view, its plug-in and its host. Work the view does later happens while runUntil
 * turns the host's loop, so a test starts an operation, turns the loop until the effect shows, and
 * only then asserts.
 */
#include "platform/x11/FileUri.h"
#include "tests/desktop/FakePrograms.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/view/OpenView.h"
#include "tests/x11/DropTarget.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>

namespace cpn::testing_support {
namespace {

using iplug::igraphics::EFileAction;
using iplug::igraphics::IRECT;

// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment, so nothing here deletes it.
const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new XvfbDisplay);

// Debian's xclip reading the clipboard in a thread of its own, while the test's loop serves the window.
std::string readWithXclip(OpenView& view)
{
    std::string text;
    // Atomic because the reader thread sets it while this thread polls it. The text itself needs
    // no lock: this thread doesn't touch it before the join.
    std::atomic<bool> done = false;
    std::thread reader([&] {
        if (FILE* pipe = popen("xclip -o -selection clipboard -target UTF8_STRING", "r")) {
            char buffer[4096];
            size_t got = 0;
            while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
                text.append(buffer, got);
            pclose(pipe);
        }
        done = true;
    });
    // The owner of an X selection has to answer each request for it, so the view's events must be
    // served while xclip waits. Joining straight away would leave both sides waiting for each
    // other.
    view.runUntil([&] { return done.load(); });
    reader.join();
    return text;
}

using ViewServices = OpenView;

TEST_F(ViewServices, TheClipboardIsTheXSelectionBothWays)
{
    ASSERT_EQ(0, std::system("printf 'from another program' | xclip -i -selection clipboard")) << "Debian: xclip";
    // xclip's child takes the clipboard after its parent has returned.
    const Atom clipboard = XInternAtom(host.user.display, "CLIPBOARD", False);
    ASSERT_TRUE(runUntil([&] { return XGetSelectionOwner(host.user.display, clipboard) != None; }));
    WDL_String text;
    EXPECT_TRUE(plug->GetUI()->GetTextFromClipboard(text));
    EXPECT_STREQ("from another program", text.Get());

    // The two letters outside ASCII take two bytes each in UTF-8, so a conversion to another
    // encoding on the way would show here.
    ASSERT_TRUE(plug->GetUI()->SetTextInClipboard("{\"lane\":1} Größe"));
    EXPECT_EQ("{\"lane\":1} Größe", readWithXclip(*this));
    // This time the view itself owns the selection it reads.
    EXPECT_TRUE(plug->GetUI()->GetTextFromClipboard(text));
    EXPECT_STREQ("{\"lane\":1} Größe", text.Get());
}

TEST_F(ViewServices, TheChooserAnswersLaterWhileTheHostGoesOn)
{
    FakePrograms programs;
    // The sleep keeps the chooser running after PromptForFile has returned, so the checks right
    // after the call see the state without an answer. The printed newline must not be part of the
    // answer.
    programs.add("zenity", "/bin/sleep 0.2; printf '/kits/Rock.cpk\\n'");
    std::optional<std::string> chosen;
    WDL_String name("Kit.cpk");
    WDL_String folder("/kits");
    plug->GetUI()->PromptForFile(name, folder, EFileAction::Save, "cpk",
                                 [&](const WDL_String& file, const WDL_String&) { chosen = file.Get(); });
    EXPECT_STREQ("", name.Get()) << "nothing is chosen before the chooser ends";
    EXPECT_FALSE(chosen.has_value());
    ASSERT_TRUE(runUntil([&] { return chosen.has_value(); }));
    EXPECT_EQ("/kits/Rock.cpk", *chosen);
    // The folder "/kits" and the name "Kit.cpk" reach the chooser joined in one argument.
    EXPECT_NE(std::string::npos, programs.argumentsOf("zenity").find("--filename=/kits/Kit.cpk"));
}

TEST_F(ViewServices, ClosingTheViewEndsAChooserAndDropsItsAnswer)
{
    FakePrograms programs;
    // $$ is the shell's process id, and exec lets sleep take over that same process. The number in
    // the file is therefore the process that closing the view has to end.
    programs.add("zenity", "printf '%s' $$ > '" + programs.file("pid") + "'; exec /bin/sleep 30");
    bool answered = false;
    WDL_String name;
    WDL_String folder("/kits");
    plug->GetUI()->PromptForFile(name, folder, EFileAction::Open, "cpk",
                                 [&](const WDL_String&, const WDL_String&) { answered = true; });
    ASSERT_TRUE(programs.awaitFile("pid"));
    const pid_t chooser = pid_t(std::stoi(readBytes(programs.file("pid"))));
    host.close(*view);
    EXPECT_FALSE(answered);
    // Signal 0 is not delivered and only tests whether the process exists. An ended child nobody
    // has waited for still exists, so the chooser must also be reaped by the time close returns.
    EXPECT_NE(0, kill(chooser, 0)) << "the chooser is gone";
    ASSERT_TRUE(host.open(*view));
}

TEST_F(ViewServices, AChooserThatIsNotThereAnswersNothing)
{
    FakePrograms programs;
    bool answered = false;
    WDL_String name;
    WDL_String folder;
    plug->GetUI()->PromptForFile(name, folder, EFileAction::Open, "cpk",
                                 [&](const WDL_String&, const WDL_String&) { answered = true; });
    // The condition never holds, so the loop runs for its whole time limit and a late answer would
    // still be caught.
    runUntil([] { return false; });
    EXPECT_FALSE(answered);
}

TEST_F(ViewServices, TheManualOpensThroughXdgOpen)
{
    FakePrograms programs;
    programs.add("xdg-open", "");
    EXPECT_TRUE(plug->GetUI()->OpenURL("https://example.org/manual"));
    // OpenURL can return before the program has run, hence the wait for the file with its
    // arguments.
    ASSERT_TRUE(programs.awaitFile("xdg-open.args"));
    EXPECT_EQ("https://example.org/manual\n", programs.argumentsOf("xdg-open"));
}

TEST_F(ViewServices, AFileDragDeliversTheFilesUriToTheDropTarget)
{
    ScratchFolder folder;
    const std::string clip = folder.file("Clatterpine Intro 42.mid");
    writeBytes(clip, "MThd clip bytes");
    DropTarget target(600, 100, true);
    host.user.movePointer(child(), 30, 30);
    // The button stays down until dropOnto moves the pointer to the target and releases it there.
    host.user.button(Button1, true);
    ASSERT_TRUE(runUntil([&] { return logHas(*plug, "probe down 20,20"); }));
    ASSERT_TRUE(plug->GetUI()->InitiateExternalFileDragDrop(clip.c_str(), IRECT(-12, -12, 52, 52)));
    ASSERT_TRUE(host.dropOnto(target));
    EXPECT_EQ(x11::fileUriOf(clip) + "\r\n", target.data);
    // The check before this one builds its expectation with fileUriOf; the literal text also
    // catches a mistake in that function.
    EXPECT_NE(std::string::npos, target.data.find("Clatterpine%20Intro%2042.mid"));
}

} // namespace
} // namespace cpn::testing_support
