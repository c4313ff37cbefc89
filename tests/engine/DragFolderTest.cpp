#include "engine/DragFolder.h"
#include "tests/model/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace cpn {
namespace {

namespace fs = std::filesystem;
using testing_support::readBytes;
using testing_support::writeBytes;

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(DragFileName, Cleaning)
{
    const struct {
        const char* what;
        std::string name;
        uint64_t number;
        std::string file;
    } cases[] = {
        {"reserved characters", "Kick/Snare: 1?", 42, "Clatterpine Kick-Snare- 1- 42.mid"},
        {"all nine reserved characters", "<>:\"/\\|?*", 1, "Clatterpine --------- 1.mid"},
        {"trailing dot and blank", "Intro. ", 42, "Clatterpine Intro 42.mid"},
        {"trailing dots and blanks mixed", "a. .", 7, "Clatterpine a 7.mid"},
        {"only dots leave no double blank", "...", 42, "Clatterpine 42.mid"},
        {"empty name", "", 0, "Clatterpine 0.mid"},
        {"control bytes", "a\tb\nc\x1f", 3, "Clatterpine a-b-c- 3.mid"},
        {"UTF-8 and DEL stay", "Caf\xC3\xA9\x7F", 5, "Clatterpine Caf\xC3\xA9\x7F 5.mid"},
        {"inner dots stay", "v1.2 .x", 18446744073709551615u, "Clatterpine v1.2 .x 18446744073709551615.mid"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.file, dragFileName(c.name, c.number)) << c.what;
}

// A long stored pattern name still gives a file name the file system takes.
TEST(DragFileName, LongNamesAreCutAtACharacter)
{
    const std::string tail = " 42.mid";
    const struct {
        const char* what;
        std::string name;
        std::string kept;
    } cases[] = {
        {"ASCII fills the limit", repeated("x", 300), repeated("x", 236)},
        {"two-byte characters fill it exactly", repeated("\xC3\xA9", 200), repeated("\xC3\xA9", 118)},
        {"a character across the limit goes whole", "a" + repeated("\xC3\xA9", 200),
         "a" + repeated("\xC3\xA9", 117)},
        {"a four-byte character across the limit", "ab" + repeated("\xF0\x9F\xA5\x81", 80),
         "ab" + repeated("\xF0\x9F\xA5\x81", 58)},
        {"a blank left at the cut goes", repeated("a", 235) + " " + repeated("b", 50), repeated("a", 235)},
        {"a name just within the limit stays", repeated("y", 236), repeated("y", 236)},
    };
    for (const auto& c : cases) {
        const std::string file = dragFileName(c.name, 42);
        EXPECT_EQ("Clatterpine " + c.kept + tail, file) << c.what;
        EXPECT_LE(file.size(), 255u) << c.what;
    }
}

class DragFolderTest : public ::testing::Test {
protected:
    static void age(const fs::path& path, int hours)
    {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hours));
    }
    // The number that the next clip file will take.
    uint64_t nextNumber(const fs::path& folder)
    {
        const std::string probe = writeDragFile(folder, "Probe", {});
        const std::string stem = fs::path(probe).stem().string();
        return std::stoull(stem.substr(stem.rfind(' ') + 1)) + 1;
    }

    testing_support::ScratchFolder scratch;
    const fs::path root = scratch.path;
};

TEST_F(DragFolderTest, CleaningRemovesOnlyOldClipFilesOfTheFolder)
{
    writeBytes(root / "old.mid", "");
    writeBytes(root / "new.mid", "");
    writeBytes(root / "b.MID", "");
    writeBytes(root / "c.midi", "");
    writeBytes(root / "target.dat", "");
    fs::create_symlink(root / "target.dat", root / "link.mid");
    fs::create_directory(root / "folder.mid");
    fs::create_directory(root / "sub");
    writeBytes(root / "sub" / "deep.mid", "");
    for (const char* name : {"old.mid", "b.MID", "c.midi", "target.dat", "folder.mid", "sub/deep.mid"})
        age(root / name, 25);
    age(root / "new.mid", 23);

    EXPECT_EQ(2, cleanDragFolder(root, 24));

    EXPECT_FALSE(fs::exists(root / "old.mid"));
    EXPECT_FALSE(fs::is_symlink(root / "link.mid"));
    for (const char* kept : {"new.mid", "b.MID", "c.midi", "target.dat", "folder.mid", "sub/deep.mid"})
        EXPECT_TRUE(fs::exists(root / kept)) << kept;
    EXPECT_EQ(0, cleanDragFolder(root / "missing", 24));
}

TEST_F(DragFolderTest, WritesTheBytesAfterRemovingOldClips)
{
    const fs::path folder = root / "Clatterpine" / "drag";
    fs::create_directories(folder);
    writeBytes(folder / "stale.mid", "");
    age(folder / "stale.mid", 25);

    const std::string path = writeDragFile(folder, "Intro", {'M', 'T', 0, 0xFF});

    ASSERT_FALSE(path.empty());
    EXPECT_EQ(folder, fs::path(path).parent_path());
    EXPECT_EQ(0u, fs::path(path).filename().string().rfind("Clatterpine Intro ", 0));
    EXPECT_EQ(std::string("MT\0\xFF", 4), readBytes(path));
    EXPECT_FALSE(fs::exists(folder / "stale.mid"));
}

TEST_F(DragFolderTest, CreatesMissingFolders)
{
    EXPECT_FALSE(writeDragFile(root / "a" / "b", "", {1}).empty());
}

TEST_F(DragFolderTest, FailsWhenAFileStandsInTheFoldersPlace)
{
    writeBytes(root / "drag", "keep");
    EXPECT_EQ("", writeDragFile(root / "drag", "Intro", {1, 2}));
    EXPECT_EQ("keep", readBytes(root / "drag"));
}

TEST_F(DragFolderTest, TakenNamesAreSkippedAndLeftAlone)
{
    const uint64_t next = nextNumber(root);
    const fs::path taken = root / dragFileName("Fill", next);
    writeBytes(taken, "theirs");
    // A dangling link counts as taken too: writing through it would create its target.
    fs::create_symlink(root / "elsewhere", root / dragFileName("Fill", next + 1));

    const std::string path = writeDragFile(root, "Fill", {7});

    EXPECT_EQ((root / dragFileName("Fill", next + 2)).string(), path);
    EXPECT_EQ("theirs", readBytes(taken));
    EXPECT_FALSE(fs::exists(root / "elsewhere"));
}

TEST_F(DragFolderTest, GivesUpAfterAThousandTakenNames)
{
    const uint64_t next = nextNumber(root);
    for (uint64_t n = next; n < next + 1000; ++n)
        writeBytes(root / dragFileName("Loop", n), "");

    EXPECT_EQ("", writeDragFile(root, "Loop", {1}));
    EXPECT_EQ((root / dragFileName("Loop", next + 1000)).string(), writeDragFile(root, "Loop", {1}));
}

TEST_F(DragFolderTest, FolderUnderTheTemporaryFolder)
{
    const char* saved = std::getenv("TMPDIR");
    const std::string before = saved ? saved : "";
    setenv("TMPDIR", root.c_str(), 1);
    EXPECT_EQ(root / "Clatterpine" / "drag", dragFolder());
    setenv("TMPDIR", (root / "missing").c_str(), 1);
    EXPECT_EQ(fs::path(".") / "Clatterpine" / "drag", dragFolder());
    if (saved)
        setenv("TMPDIR", before.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

} // namespace
} // namespace cpn
