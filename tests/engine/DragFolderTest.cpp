/*
 * Checks how dragged clips are named, where they are written and which old clips are cleaned away.
 * Names are tested as plain strings, while the folder tests work in scratch folders with files
 * whose write times are set back. Clip numbers run on from one file to the next, so a test that
 * needs an exact name first writes a probe clip to learn the number. The later tests put links,
 * files, open folders and another user's folders in the way, then check that the drag leaves them
 * alone and either fails with an empty path or moves to a fresh folder.
 */
#include "engine/DragFolder.h"
#include "tests/model/ScopedEnvironment.h"
#include "tests/model/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <unistd.h>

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
    // Each reserved character or control byte becomes one dash, so "Kick/Snare: 1?" gives
    // "Kick-Snare- 1-". Dots and blanks are trimmed from the end in any mixture, so "a. ." gives
    // "a". When nothing is left of the name, its separating blank goes too. The last row also
    // carries the largest 64-bit number, which must print in full.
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
    // With the number 42 the fixed parts take 12 bytes in front and these 7 behind, which leaves
    // 255 - 12 - 7 = 236 bytes for the name. The limit counts bytes, not characters: 118 two-byte
    // characters fill it, but after one "a" only 117 fit (235 bytes), because half a character
    // must not stay. After "ab", 58 four-byte characters make 234 bytes and one more would make
    // 238. Trimming comes after the cut, so a blank that lands on byte 236 is dropped.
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
        // Checked apart from the exact name, because 255 bytes is the usual limit for one file
        // name on Linux file systems.
        EXPECT_LE(file.size(), 255u) << c.what;
    }
}

// Gives each test its own scratch folder, so clips and links left by one test can't be seen by the
// next.
class DragFolderTest : public ::testing::Test {
protected:
    // Sets the write time back by this many hours. It must run after the last write to the file,
    // since a write sets the time to now again. On a link it changes the target.
    static void age(const fs::path& path, int hours)
    {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hours));
    }
    // The number that the next clip file will take.
    uint64_t nextNumber(const fs::path& folder)
    {
        // Writes a real clip and reads the digits behind the last blank of its name: "Clatterpine
        // Probe 12" gives 13. The probe stays in the folder and uses up its number, and the folder
        // is created if it was missing. The result holds only until the next clip is written.
        const std::string probe = writeDragFile(folder, "Probe", {});
        const std::string stem = fs::path(probe).stem().string();
        return std::stoull(stem.substr(stem.rfind(' ') + 1)) + 1;
    }

    // Must be declared before root, which is initialised from it, and root before drag: members
    // are initialised in the order of their declaration.
    testing_support::ScratchFolder scratch;
    const fs::path root = scratch.path;
    // The scratch folder is private, so it can be the folder above drag.
    const fs::path drag = root / "drag";
};

TEST_F(DragFolderTest, CleaningRemovesOnlyOldClipFilesOfTheFolder)
{
    // One entry for each reason to keep a file: too new, an extension in capitals, a longer
    // extension, another type, a folder with a clip's name, a file one level down, and a link to a
    // folder.
    writeBytes(root / "old.mid", "");
    writeBytes(root / "new.mid", "");
    writeBytes(root / "b.MID", "");
    writeBytes(root / "c.midi", "");
    writeBytes(root / "target.dat", "");
    // Only the target is aged, as the link itself has just been made. That link.mid is still
    // removed shows that the age of a linked file is read through the link, while the removal
    // takes the link and leaves target.dat.
    fs::create_symlink(root / "target.dat", root / "link.mid");
    fs::create_directory(root / "folder.mid");
    fs::create_directory(root / "sub");
    writeBytes(root / "sub" / "deep.mid", "");
    fs::create_directory_symlink(root / "sub", root / "linked.mid");
    for (const char* name : {"old.mid", "b.MID", "c.midi", "target.dat", "folder.mid", "sub/deep.mid"})
        age(root / name, 25);
    age(root / "new.mid", 23);

    // The two are old.mid and link.mid.
    EXPECT_EQ(2, cleanDragFolder(root, 24));

    EXPECT_FALSE(fs::exists(root / "old.mid"));
    // Asks about the link itself, where exists would follow it to its target.
    EXPECT_FALSE(fs::is_symlink(root / "link.mid"));
    for (const char* kept : {"new.mid", "b.MID", "c.midi", "target.dat", "folder.mid", "sub/deep.mid", "linked.mid"})
        EXPECT_TRUE(fs::exists(root / kept)) << kept;
    // A missing folder counts as nothing to clean, not as an error.
    EXPECT_EQ(0, cleanDragFolder(root / "missing", 24));
}

TEST_F(DragFolderTest, WritesTheBytesAfterRemovingOldClips)
{
    const fs::path folder = root / "Clatterpine" / "drag";
    fs::create_directories(folder);
    // create_directories leaves the rights to the umask, which often lets others read. A folder
    // open to others is refused, so both levels are narrowed to the owner before the drag uses
    // them.
    fs::permissions(folder.parent_path(), fs::perms::owner_all);
    fs::permissions(folder, fs::perms::owner_all);
    writeBytes(folder / "stale.mid", "");
    age(folder / "stale.mid", 25);

    const std::string path = writeDragFile(folder, "Intro", {'M', 'T', 0, 0xFF});

    ASSERT_FALSE(path.empty());
    EXPECT_EQ(folder, fs::path(path).parent_path());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The number behind it depends on the clips written before and is left out.
    EXPECT_EQ(0u, fs::path(path).filename().string().rfind("Clatterpine Intro ", 0));
    // The length is given because the data holds a zero byte, where a plain literal would end.
    EXPECT_EQ(std::string("MT\0\xFF", 4), readBytes(path));
    EXPECT_FALSE(fs::exists(folder / "stale.mid"));
}

TEST_F(DragFolderTest, CreatesMissingFolders)
{
    // Two levels are missing here, and the empty clip name must not stop the write either.
    EXPECT_FALSE(writeDragFile(root / "a" / "b", "", {1}).empty());
}

TEST_F(DragFolderTest, FailsWhenAFileStandsInTheFoldersPlace)
{
    writeBytes(root / "drag", "keep");
    // Failure is reported as an empty path, and the file in the way keeps its content.
    EXPECT_EQ("", writeDragFile(root / "drag", "Intro", {1, 2}));
    EXPECT_EQ("keep", readBytes(root / "drag"));
}

TEST_F(DragFolderTest, TakenNamesAreSkippedAndLeftAlone)
{
    const uint64_t next = nextNumber(drag);
    // The probe and this name differ in their text but share one counter, so "Fill" with this
    // number is exactly what the next write tries first.
    const fs::path taken = drag / dragFileName("Fill", next);
    writeBytes(taken, "theirs");
    // A dangling link counts as taken too: writing through it would create its target.
    fs::create_symlink(root / "elsewhere", drag / dragFileName("Fill", next + 1));

    const std::string path = writeDragFile(drag, "Fill", {7});

    // Two names are taken, next by a file and next + 1 by the link, so the clip gets next + 2.
    EXPECT_EQ((drag / dragFileName("Fill", next + 2)).string(), path);
    EXPECT_EQ("theirs", readBytes(taken));
    EXPECT_FALSE(fs::exists(root / "elsewhere"));
}

TEST_F(DragFolderTest, GivesUpAfterAThousandTakenNames)
{
    const uint64_t next = nextNumber(drag);
    // Takes the numbers from next to next + 999. If next is 5, these are 5 to 1004.
    for (uint64_t n = next; n < next + 1000; ++n)
        writeBytes(drag / dragFileName("Loop", n), "");

    // The failed call uses up the thousand numbers it tried. The second call therefore starts at
    // next + 1000, which is free, instead of failing on the same names again.
    EXPECT_EQ("", writeDragFile(drag, "Loop", {1}));
    EXPECT_EQ((drag / dragFileName("Loop", next + 1000)).string(), writeDragFile(drag, "Loop", {1}));
}

// One setting of the two environment variables with the folder expected from it. An empty optional
// means that the variable is not set, which differs from set but empty; base is relative to the
// test's root.
struct PlaceCase {
    const char* what;
    std::optional<std::string> runtime;
    std::optional<std::string> temporary;
    std::string base;
};

// The folder above drag is made private to its user, in the user's runtime folder when there is one.
TEST_F(DragFolderTest, FolderIsPrivateToItsUser)
{
    // The shared temporary folder serves several users, so the name there carries the effective
    // user id. In the runtime folder the plain name is enough.
    const std::string own = "Clatterpine-" + std::to_string(geteuid());
    fs::create_directory(root / "run");
    // The last three rows lead to the same base, so after the first of them the folder already
    // exists and must be accepted again. In the last row no usable temporary folder is left and
    // the current folder takes its place.
    const PlaceCase cases[] = {
        {"runtime folder", (root / "run").string(), (root / "missing").string(), "run/Clatterpine"},
        {"runtime folder empty", "", root.string(), own},
        {"no runtime folder", std::nullopt, root.string(), own},
        {"no temporary folder", std::nullopt, (root / "missing").string(), own},
    };
    const fs::path before = fs::current_path();
    // Makes the fallback to the current folder land in the scratch folder. The current folder
    // belongs to the whole process, so it is put back at the end.
    fs::current_path(root);
    for (const PlaceCase& c : cases) {
        testing_support::ScopedEnvironment environment;
        environment.set("XDG_RUNTIME_DIR", c.runtime);
        environment.set("TMPDIR", c.temporary);
        const fs::path folder = dragFolder();
        // The result may be relative, and drag may not exist yet. weakly_canonical copes with both
        // and makes the two sides comparable.
        EXPECT_EQ(fs::weakly_canonical(root / c.base / "drag"), fs::weakly_canonical(folder)) << c.what;
        // Checked before any clip is written: the base must already be private when dragFolder
        // returns.
        EXPECT_EQ(fs::perms::owner_all, fs::status(root / c.base).permissions()) << c.what;
        EXPECT_FALSE(writeDragFile(folder, "Intro", {1}).empty()) << c.what;
        EXPECT_EQ(fs::perms::owner_all, fs::status(folder).permissions()) << c.what;
    }
    fs::current_path(before);
}

// One way to spoil the folder. arrange receives the path that the drag will use and a second
// folder, with an old clip in it, that a link can lead to.
struct RefusedFolder {
    const char* what;
    std::function<void(const fs::path& folder, const fs::path& elsewhere)> arrange;
    // Handing a folder to another user takes root, as the tests run here.
    bool asRoot = false;
};

// What another user could have put in the way: the drag writes nothing there and removes nothing there.
TEST_F(DragFolderTest, RefusesAFolderThatIsNotPrivate)
{
    const RefusedFolder cases[] = {
        {"link to a private folder", [](const fs::path& folder, const fs::path& elsewhere) {
             fs::create_directory_symlink(elsewhere, folder);
         }},
        {"open to others", [](const fs::path& folder, const fs::path&) {
             fs::create_directory(folder);
             // A single right for others is enough to have the folder refused, even without leave
             // to read or write.
             fs::permissions(folder, fs::perms::owner_all | fs::perms::others_exec);
         }},
        {"open to the group", [](const fs::path& folder, const fs::path&) {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
         }},
        {"owned by nobody",
            [](const fs::path& folder, const fs::path&) {
                fs::create_directory(folder);
                fs::permissions(folder, fs::perms::owner_all);
                EXPECT_EQ(0, chown(folder.c_str(), 65534, 65534));
            },
            true},
    };
    for (const RefusedFolder& c : cases) {
        if (c.asRoot && geteuid() != 0)
            continue;
        // Hides the fixture's scratch folder, so every case starts with nothing at the folder's
        // path.
        testing_support::ScratchFolder scratch;
        const fs::path elsewhere = scratch.path / "music";
        fs::create_directory(elsewhere);
        writeBytes(elsewhere / "song.mid", "");
        // Old enough to be cleaned away, so if the drag followed the link, the clip would vanish
        // and the test would notice.
        age(elsewhere / "song.mid", 25);
        const fs::path folder = scratch.path / "drag";
        c.arrange(folder, elsewhere);

        EXPECT_FALSE(makePrivateFolder(folder)) << c.what;
        EXPECT_EQ("", writeDragFile(folder, "Intro", {1})) << c.what;
        EXPECT_TRUE(fs::exists(elsewhere / "song.mid")) << c.what;
        EXPECT_EQ(1u, testing_support::ScratchFolder::entriesOf(elsewhere)) << c.what;
        // For a link the count would be that of elsewhere, which was checked just above. A real
        // folder must still be empty.
        EXPECT_EQ(0u, fs::is_symlink(folder) ? 0u : testing_support::ScratchFolder::entriesOf(folder)) << c.what;
    }
}

// Another user's folder, made for real when the tests run as root.
void giveToAnotherUser(const fs::path& folder)
{
    // Only root may hand a folder to another user. Other runs name the folder to the engine as a
    // stranger's, and the caller has to withdraw that with an empty path when the case is done.
    if (geteuid() == 0)
        EXPECT_EQ(0, chown(folder.c_str(), 65534, 65534));
    else
        countAsAnotherUsersFolder(folder);
}

// Whoever made the user's folder in the shared temporary folder first, the drag writes its clip in a folder
// made afresh under a new name, for the rest of the process, and leaves theirs alone.
TEST_F(DragFolderTest, AFolderTakenBySomeoneElseGivesWayToAFreshOne)
{
    const std::string own = "Clatterpine-" + std::to_string(geteuid());
    const RefusedFolder cases[] = {
        {"another user's folder", [](const fs::path& folder, const fs::path&) {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::owner_all);
             fs::create_directory(folder / "drag");
             fs::permissions(folder / "drag", fs::perms::owner_all);
             // The contents are put in before the folder changes hands, as its owner still has the
             // right to write there.
             writeBytes(folder / "drag" / "song.mid", "");
             age(folder / "drag" / "song.mid", 25);
             giveToAnotherUser(folder);
         }},
        {"a link to their folder", [](const fs::path& folder, const fs::path& elsewhere) {
             fs::create_directory_symlink(elsewhere, folder);
         }},
        {"a file", [](const fs::path& folder, const fs::path&) { writeBytes(folder, "theirs"); }},
    };
    for (const RefusedFolder& c : cases) {
        testing_support::ScratchFolder scratch;
        testing_support::ScopedEnvironment environment;
        // Without a runtime folder dragFolder has to use the temporary one, where the expected
        // name is already taken.
        environment.set("XDG_RUNTIME_DIR", std::nullopt);
        environment.set("TMPDIR", scratch.path.string());
        const fs::path elsewhere = scratch.path / "theirs";
        fs::create_directories(elsewhere / "drag");
        fs::permissions(elsewhere, fs::perms::owner_all);
        fs::permissions(elsewhere / "drag", fs::perms::owner_all);
        writeBytes(elsewhere / "drag" / "song.mid", "");
        age(elsewhere / "drag" / "song.mid", 25);
        c.arrange(scratch.path / own, elsewhere);

        const fs::path folder = dragFolder();
        const fs::path base = folder.parent_path();
        EXPECT_EQ(scratch.path, base.parent_path()) << c.what;
        EXPECT_EQ(0u, base.filename().string().rfind(own + "-", 0)) << c.what;
        // The fresh name adds a dash and six characters: for user 1000 it is "Clatterpine-1000-"
        // and six more.
        EXPECT_EQ(own.size() + 7, base.filename().string().size()) << c.what;
        EXPECT_EQ(fs::perms::owner_all, fs::status(base).permissions()) << c.what;
        const std::string clip = writeDragFile(folder, "Intro", {1, 2});
        EXPECT_EQ(std::string("\x01\x02"), readBytes(clip)) << c.what;
        EXPECT_EQ(folder, dragFolder()) << c.what << ": the same folder for the next drag";

        EXPECT_TRUE(fs::exists(elsewhere / "drag" / "song.mid")) << c.what;
        EXPECT_EQ(1u, testing_support::ScratchFolder::entriesOf(elsewhere / "drag")) << c.what;
        // symlink_status doesn't follow links, so only the case with a real folder enters here.
        // The link's target was checked above.
        if (fs::is_directory(fs::symlink_status(scratch.path / own))) {
            EXPECT_TRUE(fs::exists(scratch.path / own / "drag" / "song.mid")) << c.what;
            EXPECT_EQ(1u, testing_support::ScratchFolder::entriesOf(scratch.path / own / "drag")) << c.what;
        }
        countAsAnotherUsersFolder({}); // the folder goes with the scratch folder, and its number may come back
    }
}

// Between two drags something may put a link in the place of the private base or of drag, to a folder that
// would pass the checks; the second drag writes nothing there and removes nothing there.
TEST_F(DragFolderTest, ALinkPlantedBetweenTwoDragsIsNotFollowed)
{
    testing_support::ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", std::nullopt);
    environment.set("TMPDIR", root.string());
    // Asked for once and used for both drags, so the checks made here are already out of date when
    // the second clip is written.
    const fs::path folder = dragFolder();
    const fs::path base = folder.parent_path();
    const struct {
        const char* what;
        fs::path replaced;
        fs::path linkTarget; // holds a private drag folder of its own, with an old clip in it
    } cases[] = {
        {"the private base", base, root / "music"},
        {"drag", folder, root / "music" / "drag"},
    };
    for (const auto& c : cases) {
        // This first drag also creates the base and drag again after the round before removed
        // them, so that there is something to move away.
        ASSERT_FALSE(writeDragFile(folder, "Intro", {1}).empty()) << c.what;
        const fs::path theirs = root / "music" / "drag";
        fs::create_directories(theirs);
        fs::permissions(theirs, fs::perms::owner_all);
        writeBytes(theirs / "song.mid", "");
        age(theirs / "song.mid", 25);
        // The real folder is moved aside, not emptied, so the link can take exactly its path.
        fs::rename(c.replaced, root / "moved");
        fs::create_directory_symlink(c.linkTarget, c.replaced);

        EXPECT_EQ("", writeDragFile(folder, "Intro", {1})) << c.what;
        EXPECT_TRUE(fs::exists(theirs / "song.mid")) << c.what;
        EXPECT_EQ(1u, testing_support::ScratchFolder::entriesOf(theirs)) << c.what;

        // remove deletes the link and not what it leads to. All three paths must be gone before
        // the next round builds them again.
        fs::remove(c.replaced);
        fs::remove_all(root / "moved");
        fs::remove_all(root / "music");
    }
}

} // namespace
} // namespace cpn
