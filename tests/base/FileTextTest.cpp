/*
 * Tests reading a whole file into a string and replacing a file's text, on real files in a scratch
 * folder. The reading tests cover what counts as a readable file and the size limit. The saving
 * tests run one body over several arrangements of files and links, each of which makes the saved
 * path and names the file that must end up with the text. Paths that could make a reader wait are
 * watched through a WatchedFifo.
 */
#include "base/FileText.h"
#include "tests/model/NamedCase.h"
#include "tests/model/ScratchFolder.h"
#include "tests/model/WatchedFifo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>

namespace cpn {
namespace {

namespace fs = std::filesystem;
using testing_support::readBytes;
using testing_support::ScratchFolder;
using testing_support::WatchedFifo;
using testing_support::writeBytes;

mode_t permissionsOf(const std::string& path)
{
    // Zeroed first, so a path that cannot be examined gives mode 0 and not a stray value.
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

bool isLink(const std::string& path)
{
    std::error_code ec;
    return fs::is_symlink(path, ec);
}

TEST(FileText, OnlyARegularFileIsRead)
{
    ScratchFolder folder;
    writeBytes(folder.file("kit"), "bytes");
    fs::create_directory(folder.file("folder"));
    fs::create_symlink("kit", folder.file("link"));
    // A link is judged by where it leads: the one to the kit is read, the one to nothing is
    // refused.
    fs::create_symlink("missing", folder.file("dangling"));
    const struct {
        std::string path;
        bool read;
    } cases[] = {{folder.file("kit"), true}, {folder.file("link"), true}, {folder.file("folder"), false},
        {folder.file("dangling"), false}, {folder.file("missing"), false}, {"/dev/null", false}, {"/dev/zero", false}};
    for (const auto& c : cases) {
        // Text already there shows that a refused read leaves the caller's string alone.
        std::string text = "before";
        EXPECT_EQ(c.read, readFileText(c.path, text)) << c.path;
        EXPECT_EQ(c.read ? "bytes" : "before", text) << c.path;
    }
}

// Before, a FIFO kept the reader waiting for a writer that never came.
TEST(FileText, AFifoIsRefusedWithoutWaiting)
{
    ScratchFolder folder;
    WatchedFifo fifo(folder.file("fifo"));
    ASSERT_TRUE(fifo.made);
    // The FIFO is tried through a link as well, since a check of the link alone would not reveal
    // it.
    fs::create_symlink("fifo", folder.file("link"));
    std::string text;
    EXPECT_FALSE(readFileText(folder.file("fifo"), text));
    EXPECT_FALSE(readFileText(folder.file("link"), text));
    EXPECT_FALSE(fifo.readerBlocked());
}

TEST(FileText, AFileOfTheLimitIsReadOneByteMoreIsNot)
{
    ScratchFolder folder;
    writeBytes(folder.file("kit"), std::string(100000, 'k'));
    std::string text;
    // The limit is inclusive: 100000 bytes pass a limit of 100000 and fail one of 99999.
    EXPECT_FALSE(readFileText(folder.file("kit"), text, 99999));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(readFileText(folder.file("kit"), text, 100000));
    EXPECT_EQ(100000u, text.size());
}

// A file made afresh takes the mode that the process's umask leaves.
constexpr mode_t kNewFileMode = 01000;

mode_t expectedMode(mode_t mode)
{
    // The marker 01000 lies outside the 0777 that permissionsOf keeps, so it cannot equal a real
    // expected mode.
    if (mode != kNewFileMode)
        return mode;
    // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 a new file is expected to have 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

struct SaveCase : testing_support::NamedCase {
    // Makes what is at the saved path; returns the file that must hold the text afterwards.
    std::function<std::string(const ScratchFolder&)> arrange;
    // The permissions the target must have after the save, or kNewFileMode when the save itself
    // creates it.
    mode_t mode;
};

class SaveThroughLinks : public testing::TestWithParam<SaveCase> {};

// The saved path stays what it was, a link included, and the file it ends at takes the text and keeps its mode.
TEST_P(SaveThroughLinks, TheTargetTakesTheTextAndKeepsItsMode)
{
    ScratchFolder folder;
    const std::string saved = folder.file("saved");
    const std::string target = GetParam().arrange(folder);
    // Taken before the save, which would turn the path into a plain file if it replaced the link
    // and not its target.
    const bool wasLink = isLink(saved);
    ASSERT_TRUE(replaceFileText(saved, "new"));
    EXPECT_EQ("new", readBytes(target));
    EXPECT_EQ(expectedMode(GetParam().mode), permissionsOf(target));
    EXPECT_EQ(wasLink, isLink(saved));
    // Reading through the saved path shows that the link still leads to the new text.
    EXPECT_EQ("new", readBytes(saved));
}

std::string oldFile(const std::string& path, mode_t mode)
{
    writeBytes(path, "old");
    // Set explicitly because the umask may have removed bits when the file was created.
    chmod(path.c_str(), mode);
    return path;
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(FileText, SaveThroughLinks,
    testing::Values(SaveCase{{"PlainFile"}, [](const ScratchFolder& f) { return oldFile(f.file("saved"), 0600); }, 0600},
        SaveCase{{"GroupReadable"}, [](const ScratchFolder& f) { return oldFile(f.file("saved"), 0640); }, 0640},
        SaveCase{{"AbsoluteLink"},
            [](const ScratchFolder& f) {
                fs::create_symlink(f.file("kit"), f.file("saved"));
                return oldFile(f.file("kit"), 0600);
            },
            0600},
        SaveCase{{"RelativeLinkIntoAFolder"},
            [](const ScratchFolder& f) {
                fs::create_directory(f.file("kits"));
                // A relative link is resolved from the folder that holds it, here the scratch
                // folder, whatever the working directory.
                fs::create_symlink("kits/kit", f.file("saved"));
                return oldFile(f.file("kits/kit"), 0604);
            },
            0604},
        SaveCase{{"ChainOfLinks"},
            [](const ScratchFolder& f) {
                fs::create_directory(f.file("kits"));
                fs::create_symlink("kits/middle", f.file("saved"));
                // The second link's "kit" means kits/kit, beside the link. Resolving it from the
                // folder of the first link would miss the file.
                fs::create_symlink("kit", f.file("kits/middle"));
                return oldFile(f.file("kits/kit"), 0600);
            },
            0600},
        SaveCase{{"DanglingLink"},
            [](const ScratchFolder& f) {
                fs::create_symlink("created", f.file("saved"));
                // Nothing is created here: the save has to make the file at the link's end.
                return f.file("created");
            },
            kNewFileMode}),
    [](const auto& info) { return info.param.name; });

// The old file and the link stay as they were when the save cannot be made where the link ends.
TEST(FileText, ASaveThatCannotReachItsTargetFails)
{
    ScratchFolder folder;
    WatchedFifo fifo(folder.file("fifo"));
    ASSERT_TRUE(fifo.made);
    fs::create_symlink("missing/kit", folder.file("into missing folder"));
    fs::create_symlink("fifo", folder.file("to fifo"));
    // A link to itself never ends at a file, so following it has to fail and not go on for ever.
    fs::create_symlink("loop", folder.file("loop"));
    fs::create_directory(folder.file("folder"));
    for (const char* name : {"into missing folder", "to fifo", "loop", "folder"}) {
        EXPECT_FALSE(replaceFileText(folder.file(name), "new")) << name;
        // Three of the names are links and must still be links; the folder never was one.
        EXPECT_EQ(name != std::string("folder"), isLink(folder.file(name))) << name;
    }
    // The five entries made above and no more, so a failed save leaves no temporary file behind.
    EXPECT_EQ(5u, folder.entries());
    EXPECT_FALSE(fifo.readerBlocked());
}

} // namespace
} // namespace cpn
