/*
 * Checks saving a project to a kit file and opening it again, on real files in a scratch folder. A
 * saved file must hold exactly the project's text, and a failed save must leave the old file and
 * no stray ones behind. Opening replaces the project but not the edit history, and a refused file
 * changes nothing. Besides file contents, the tests cover links, permissions, size limits and
 * paths that are no regular files.
 */
#include "model/Document.h"
#include "model/ProjectTextWriter.h"
#include "tests/model/FileSizeLimit.h"
#include "tests/model/FullProject.h"
#include "tests/model/ScratchFolder.h"
#include "tests/model/WatchedFifo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <sys/stat.h>

namespace cpn {
namespace {

using testing_support::FileSizeLimit;
using testing_support::readBytes;
using testing_support::ScratchFolder;
using testing_support::writeBytes;

TEST(KitFile, SavedKitOpensAsAnEqualProjectAndKeepsTheHistory)
{
    ScratchFolder folder;
    Document saved;
    saved.project = testing_support::fullProject(7);
    const std::string path = folder.file("My Kit.cpk");
    ASSERT_TRUE(saved.saveFile(path));
    EXPECT_EQ(saveProjectText(saved.project), readBytes(path));
    // The kit is the only entry, so saving leaves no helper file behind.
    EXPECT_EQ(1u, folder.entries());

    Document opened;
    opened.setSwing(3);
    opened.commitEdit();
    ASSERT_TRUE(opened.openFile(path));
    EXPECT_TRUE(opened.project == saved.project);
    // The entry made before opening is still there and still current: openFile changes the project
    // without recording an edit.
    EXPECT_EQ(2u, opened.history.size());
    EXPECT_EQ(1u, opened.currentId);
    EXPECT_EQ(2u, opened.nextId);
}

TEST(KitFile, SavingReplacesAnOlderFile)
{
    ScratchFolder folder;
    const std::string path = folder.file("kit.cpk");
    // The old content is long, so a save that wrote over it without cutting the rest would leave
    // x's behind.
    writeBytes(path, std::string(100000, 'x'));
    Document document;
    ASSERT_TRUE(document.saveFile(path));
    EXPECT_EQ(document.save(), readBytes(path));
    EXPECT_EQ(1u, folder.entries());
}

TEST(KitFile, AFailedWriteLeavesTheOldFileWhole)
{
    ScratchFolder folder;
    const std::string path = folder.file("kit.cpk");
    const std::string old = "old kit";
    writeBytes(path, old);
    Document document;
    // The text must be longer than the limit below, or the write would succeed and test nothing.
    ASSERT_GT(document.save().size(), 100u);
    {
        // The limit holds only within this block, so the checks after it run without it.
        const FileSizeLimit limit(100);
        ASSERT_TRUE(limit.applied);
        EXPECT_FALSE(document.saveFile(path));
    }
    EXPECT_EQ(old, readBytes(path));
    EXPECT_EQ(1u, folder.entries());
}

TEST(KitFile, SavingWhereNoFileCanBeMadeFails)
{
    ScratchFolder folder;
    writeBytes(folder.file("plain"), "x");
    const Document document;
    // In turn: a folder that does not exist, a plain file used as a folder, a path that is itself
    // a folder, and an empty path.
    EXPECT_FALSE(document.saveFile(folder.file("missing/kit.cpk")));
    EXPECT_FALSE(document.saveFile(folder.file("plain/kit.cpk")));
    EXPECT_FALSE(document.saveFile(folder.path.string()));
    EXPECT_FALSE(document.saveFile(""));
    EXPECT_EQ(1u, folder.entries());
}

TEST(KitFile, RefusedFilesChangeNothing)
{
    ScratchFolder folder;
    const std::string text = saveProjectText(testing_support::fullProject(3));
    // 16 << 20 is 16777216 bytes. The last case pads a valid project with spaces to one byte more,
    // so only its length can be the reason to refuse it.
    const size_t limit = size_t(16) << 20;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"not a project", "{\"version\":1}"},
        {"not JSON", "kit"},
        {"empty", ""},
        {"byte-order mark", "\xEF\xBB\xBF" + text},
        {"longer than 16 MiB", text + std::string(limit - text.size() + 1, ' ')},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        writeBytes(folder.file("kit.cpk"), bytes);
        Document document;
        // Moves the project away from its default, so a refusal that reset it would be seen.
        document.setSwing(9);
        const Project before = document.project;
        EXPECT_FALSE(document.openFile(folder.file("kit.cpk")));
        EXPECT_TRUE(document.project == before);
    }
    // Opening a FIFO for reading normally waits for a writer, so openFile has to turn it down
    // without getting stuck.
    testing_support::WatchedFifo fifo(folder.file("fifo.cpk"));
    ASSERT_TRUE(fifo.made);
    Document document;
    EXPECT_FALSE(document.openFile(folder.file("missing.cpk")));
    EXPECT_FALSE(document.openFile(folder.path.string()));
    EXPECT_FALSE(document.openFile(folder.file("fifo.cpk")));
    EXPECT_TRUE(document.project == Project{});
    EXPECT_FALSE(fifo.readerBlocked());
}

// The user's own link keeps pointing at the kit, which takes the new text and stays private.
TEST(KitFile, SavingThroughALinkUpdatesItsTargetAndKeepsItsMode)
{
    ScratchFolder folder;
    const std::string kit = folder.file("kit.cpk");
    writeBytes(kit, "old kit");
    // Only the owner may read or write the kit; a save that put a new file with default
    // permissions in its place would lose this.
    ASSERT_EQ(0, chmod(kit.c_str(), 0600));
    std::filesystem::create_symlink(kit, folder.file("link.cpk"));
    Document document;
    document.project = testing_support::fullProject(4);
    ASSERT_TRUE(document.saveFile(folder.file("link.cpk")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.cpk")));
    EXPECT_EQ(saveProjectText(document.project), readBytes(kit));
    struct stat status {};
    // stat() is given the kit's own path, and the mask leaves only the permission bits to compare.
    ASSERT_EQ(0, stat(kit.c_str(), &status));
    EXPECT_EQ(0600u, status.st_mode & 0777);
}

TEST(KitFile, AnyLayoutAndFormattingIsRead)
{
    ScratchFolder folder;
    const std::string path = folder.file("kit.cpk");
    const std::string text = saveProjectText(testing_support::fullProject(5));
    const size_t limit = size_t(16) << 20;
    // Three bytes of white space in front and the padding behind bring the file to exactly 16 MiB,
    // the largest size still read.
    writeBytes(path, "\n\t " + text + std::string(limit - text.size() - 3, ' '));
    Document document;
    ASSERT_TRUE(document.openFile(path));
    EXPECT_TRUE(document.project == testing_support::fullProject(5));

    // The older layout has no version and counts its patterns differently: its pattern 0 is shown
    // as pattern 12.
    writeBytes(path, "{\"currentPattern\":0,\"numOfLanes\":3,\"swing\":10,\"soloed\":0,\"muted\":0,"
                     "\"notes\":[36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51],"
                     "\"laneNames\":[\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"],"
                     "\"shifts\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],\"patterns\":[],\"name\":\"old\"}");
    ASSERT_TRUE(document.openFile(path));
    EXPECT_EQ(3, document.project.visibleLanes);
    EXPECT_EQ(12, document.project.shownPattern);
}

TEST(KitFile, KitNameIsTheFileNameWithoutFolderAndExtension)
{
    // Only the last extension is cut, so "a.b.cpk" keeps "a.b". A name that starts with its only
    // dot has no extension and stays whole.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/kits/My Kit.cpk", "My Kit"},
        {"My Kit.cpk", "My Kit"},
        {"/kits/a.b.cpk", "a.b"},
        {"/kits/.cpk", ".cpk"},
        {"/kits/plain", "plain"},
        {"", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(name, Document::kitNameOf(path)) << path;
}

} // namespace
} // namespace cpn
