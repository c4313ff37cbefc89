/*
 * Tests the file chooser against shell scripts that stand in for zenity and kdialog. FakePrograms
 * makes its folder the whole of PATH, so a test decides which programs exist, and records the
 * arguments each was given. Most tests go through answerOf, which starts the chooser and polls it
 * to its end; the later ones drive start, poll and cancel themselves to see what happens while a
 * chooser is still open.
 */
#include "platform/desktop/FileChooser.h"
#include "tests/desktop/FakePrograms.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

namespace cpn::desktop {
namespace {

using testing_support::FakePrograms;
using testing_support::readBytes;

// Polls as a run loop's timer would until the chooser has ended.
std::optional<std::string> answerOf(FileChooser& chooser, const ChooserRequest& request)
{
    // Stays empty unless the callback runs, which is how a cancel shows.
    std::optional<std::string> answer;
    // A text of its own, so that a chooser that could not start is told apart from one that gave
    // no answer.
    if (!chooser.start(request, [&](const std::string& path) { answer = path; }))
        return "(not started)";
    // At most 500 polls 10 ms apart, about five seconds, so a chooser that hangs fails the test
    // and does not stall it.
    for (int i = 0; i < 500 && chooser.running(); ++i) {
        chooser.poll();
        usleep(10000);
    }
    return answer;
}

// The folder has no closing slash: zenity must be given one, or it would take Kits for a file
// name, while kdialog gets the folder as it stands.
const ChooserRequest kOpen{ChooserAction::Open, "/home/u/Kits", "", "cpk"};
const ChooserRequest kSave{ChooserAction::Save, "/home/u/Kits", "Rock.cpk", "cpk"};

TEST(FileChooser, RunsZenityElseKdialogWithTheRequestAsArguments)
{
    const struct {
        const char* name;
        bool zenity;
        bool kdialog;
        ChooserRequest request;
        const char* program;
        const char* arguments;
    } cases[] = {
        {"zenity opens", true, true, kOpen, "zenity",
         "--file-selection\n--filename=/home/u/Kits/\n--file-filter=*.cpk\n"},
        {"zenity saves", true, false, kSave, "zenity",
         "--file-selection\n--save\n--confirm-overwrite\n--filename=/home/u/Kits/Rock.cpk\n--file-filter=*.cpk\n"},
        {"zenity without a folder", true, false, {ChooserAction::Save, "", "Kit.cpk", "cpk"}, "zenity",
         "--file-selection\n--save\n--confirm-overwrite\n--filename=Kit.cpk\n--file-filter=*.cpk\n"},
        {"kdialog opens", false, true, kOpen, "kdialog", "--getopenfilename\n/home/u/Kits\n*.cpk\n"},
        {"kdialog saves", false, true, {ChooserAction::Save, "/home/u/Kits/", "Kit.cpk", "cpk"}, "kdialog",
         "--getsavefilename\n/home/u/Kits/Kit.cpk\n*.cpk\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made afresh for each case, so a program added for an earlier one cannot be found.
        FakePrograms programs;
        if (c.zenity)
            programs.add("zenity", "printf '/chosen/by zenity.cpk\\n'");
        if (c.kdialog)
            programs.add("kdialog", "printf '/chosen/by kdialog.cpk\\n'");
        FileChooser chooser;
        // Each script prints its own name in the path, so the answer also proves which program
        // ran; with both present it must be zenity.
        EXPECT_EQ("/chosen/by " + std::string(c.program) + ".cpk", answerOf(chooser, c.request));
        EXPECT_EQ(c.arguments, programs.argumentsOf(c.program));
    }
}

TEST(FileChooser, GivesNoAnswerWhenTheUserCancelsOrNoChooserExists)
{
    const struct {
        const char* name;
        const char* body; // empty: no chooser program at all
        std::optional<std::string> answer;
    } cases[] = {
        {"cancel", "exit 1", std::nullopt},
        {"a path with a failure", "printf '/x.cpk\\n'; exit 2", std::nullopt},
        {"success without a path", "exit 0", std::nullopt},
        {"killed", "kill -9 $$", std::nullopt},
        {"no chooser program", "", "(not started)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePrograms programs;
        // An empty body adds no script, which leaves PATH without any chooser.
        if (*c.body)
            programs.add("zenity", c.body);
        FileChooser chooser;
        // A path counts only together with exit status 0: the case that prints /x.cpk and exits
        // with 2 gives no answer.
        EXPECT_EQ(c.answer, answerOf(chooser, kOpen));
        EXPECT_FALSE(chooser.running());
    }
}

// A file name may hold line feeds: only the one that ends the answer goes, and nothing is cut at another.
TEST(FileChooser, TakesThePathWholeOrNotAtAll)
{
    const struct {
        const char* name;
        std::string printed;
        std::optional<std::string> answer;
    } cases[] = {
        {"a line feed inside", "/k/a\nb.cpk\n", "/k/a\nb.cpk"},
        {"a name ending in a line feed", "/k/a.cpk\n\n", "/k/a.cpk\n"},
        {"no closing line feed", "/k/a.cpk", "/k/a.cpk"},
        {"a zero byte", std::string("/k/a\0b.cpk\n", 11), std::nullopt},
        {"longer than any answer", "/" + std::string(70000, 'x') + "\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePrograms programs;
        // The answer goes through a file so that its bytes, line feeds and the zero byte included,
        // reach the chooser without shell quoting.
        testing_support::writeBytes(programs.file("answer"), c.printed);
        // cat is named by its full path because PATH holds only the test's own scripts.
        programs.add("zenity", "/bin/cat '" + programs.file("answer") + "'");
        FileChooser chooser;
        EXPECT_EQ(c.answer, answerOf(chooser, kSave));
    }
}

// The chooser asked before replacing the file it was given; the save goes there and nowhere else.
TEST(FileChooser, ASaveToANameWithALineFeedLeavesTheFileBeforeItAlone)
{
    FakePrograms programs;
    const std::string other = programs.file("a");
    // Cut at its first line feed, this path would name the other file, which the save would then
    // overwrite.
    const std::string chosen = other + "\nb.cpk";
    testing_support::writeBytes(other, "theirs");
    testing_support::writeBytes(programs.file("answer"), chosen + "\n");
    programs.add("zenity", "/bin/cat '" + programs.file("answer") + "'");
    FileChooser chooser;
    const std::optional<std::string> path = answerOf(chooser, kSave);
    ASSERT_TRUE(path.has_value());
    testing_support::writeBytes(*path, "kit");
    EXPECT_EQ("theirs", readBytes(other));
    EXPECT_EQ("kit", readBytes(chosen));
}

TEST(FileChooser, RunsOneAtATimeAndEndsAnOpenChooserWhenClosed)
{
    FakePrograms programs;
    // exec keeps the process id, so the one the shell writes down is also that of the sleep.
    programs.add("zenity", "printf '%s' $$ > '" + programs.file("pid") + "'\nexec /bin/sleep 30");
    bool answered = false;
    pid_t chooserPid = 0;
    {
        FileChooser chooser;
        ASSERT_TRUE(chooser.start(kOpen, [&](const std::string&) { answered = true; }));
        // The refused start must not disturb the running chooser or its callback.
        EXPECT_FALSE(chooser.start(kSave, [&](const std::string&) { answered = true; })) << "one at a time";
        ASSERT_TRUE(programs.awaitFile("pid"));
        chooserPid = std::stoi(readBytes(programs.file("pid")));
        chooser.poll(); // returns at once while the chooser is open
        EXPECT_TRUE(chooser.running());
    }
    // The chooser went out of scope while its program was still open, which must end the program
    // without calling back.
    EXPECT_FALSE(answered);
    // Signal 0 only asks whether the process exists. One that had ended but was not waited for
    // would still be found, so ESRCH shows that it was reaped too.
    EXPECT_EQ(-1, kill(chooserPid, 0));
    EXPECT_EQ(ESRCH, errno) << "the chooser is gone, reaped";
}

TEST(FileChooser, StartsAgainAfterACancel)
{
    FakePrograms programs;
    programs.add("zenity", "exec /bin/sleep 30");
    FileChooser chooser;
    ASSERT_TRUE(chooser.start(kOpen, [](const std::string&) {}));
    chooser.cancel();
    EXPECT_FALSE(chooser.running());
    // Replaces the sleeping script, so the same chooser object now gets an answer at once.
    programs.add("zenity", "printf '/k.cpk\\n'");
    EXPECT_EQ("/k.cpk", answerOf(chooser, kOpen));
}

} // namespace
} // namespace cpn::desktop
