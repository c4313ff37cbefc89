/*
 * Tests the settings from their JSON text up to the file on disk, and the note name flag that
 * threads share. The text tests fix the exact output and what is accepted; the file tests cover
 * the choice of folder, the size cap and failing reads and writes. The two readers differ on
 * failure: loadSettings leaves its target as it was, while readSettingsFile sets it to the
 * defaults. Most tests therefore start from settings that differ from the defaults in every
 * member.
 */
#include "model/NoteNameConvention.h"
#include "model/Settings.h"
#include "tests/model/FileSizeLimit.h"
#include "tests/model/PythonCheck.h"
#include "tests/model/ScopedEnvironment.h"
#include "tests/model/ScratchFolder.h"
#include "tests/model/WatchedFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace cpn {
namespace {

using testing_support::readBytes;
using testing_support::ScratchFolder;
using testing_support::writeBytes;

// A member added to Settings has to be compared here too, or these tests will not notice when it
// is lost.
bool operator==(const Settings& a, const Settings& b)
{
    return a.noteNamesC3 == b.noteNamesC3 && a.hints == b.hints && a.defaultZoom == b.defaultZoom;
}

Settings c3HintsOffZoom150()
{
    return Settings{true, false, 150};
}

using Environment = testing_support::ScopedEnvironment;

TEST(SettingsText, WritesTheThreeMembersInOrder)
{
    EXPECT_EQ("{\"noteNames\":\"c4\",\"hints\":true,\"defaultZoom\":100}", saveSettings(Settings{}));
    const std::string text = saveSettings(c3HintsOffZoom150());
    EXPECT_EQ("{\"noteNames\":\"c3\",\"hints\":false,\"defaultZoom\":150}", text);
    Settings read;
    ASSERT_TRUE(loadSettings(text, read));
    EXPECT_TRUE(read == c3HintsOffZoom150());
    // The pairs hook keeps the members as an ordered list; a plain dict would compare equal in any
    // order.
    EXPECT_TRUE(testing_support::runPython(R"(
import json, sys
pairs = json.loads(sys.stdin.read(), object_pairs_hook=lambda p: p)
assert pairs == [("noteNames", "c3"), ("hints", False), ("defaultZoom", 150)], pairs
)",
        text));
}

TEST(SettingsText, ReadingTable)
{
    struct Case {
        const char* text;
        std::optional<Settings> read;
    };
    // Absent members get their defaults, not the target's earlier values. Zoom runs from 75 to 200
    // inclusive and must be a whole number, though 75.0 and 2e2 count as such. Of a repeated
    // member the first wins, so 120 stands and the 74 after it, out of range by itself, does no
    // harm. Unknown members are skipped.
    const std::vector<Case> cases = {
        {"{}", Settings{}},
        {" { \"noteNames\" : \"c3\" } ", Settings{true, true, 100}},
        {"{\"noteNames\":\"c4\",\"hints\":false}", Settings{false, false, 100}},
        {"{\"defaultZoom\":75.0}", Settings{false, true, 75}},
        {"{\"defaultZoom\":2e2}", Settings{false, true, 200}},
        {"{\"defaultZoom\":120,\"defaultZoom\":74}", Settings{false, true, 120}},
        {"{\"theme\":\"dark\",\"hints\":true}", Settings{}},
        {"{\"noteNames\":\"C3\"}", std::nullopt},
        {"{\"noteNames\":3}", std::nullopt},
        {"{\"hints\":0}", std::nullopt},
        {"{\"defaultZoom\":74}", std::nullopt},
        {"{\"defaultZoom\":201}", std::nullopt},
        {"{\"defaultZoom\":100.5}", std::nullopt},
        {"{\"defaultZoom\":\"100\"}", std::nullopt},
        {"{\"noteNames\":\"c3\",\"defaultZoom\":74}", std::nullopt},
        {"[]", std::nullopt},
        {"", std::nullopt},
        {"{", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings settings = c3HintsOffZoom150();
        EXPECT_EQ(c.read.has_value(), loadSettings(c.text, settings));
        // For a refused text this expects the starting values, so a valid c3 ahead of a bad zoom
        // must not get through.
        EXPECT_TRUE(settings == c.read.value_or(c3HintsOffZoom150()));
    }
}

TEST(SettingsFile, FolderPrecedence)
{
    using Value = std::optional<std::string>;
    struct Case {
        Value settingsDir, appData, home;
        std::string folder;
        std::string file;
    };
    // The first variable that is neither unset nor empty wins. CPN_SETTINGS_DIR is used as it
    // stands, while the other two get a subfolder. A trailing slash is not doubled in the file
    // path, and no folder gives an empty path rather than /settings.json.
    const std::vector<Case> cases = {
        {"/s", "/a", "/h", "/s", "/s/settings.json"},
        {"/s/", "/a", "/h", "/s/", "/s/settings.json"},
        {"", "/a", "/h", "/a\\Clatterpine", "/a\\Clatterpine/settings.json"},
        {std::nullopt, "", "/h", "/h/Library/Application Support/Clatterpine",
         "/h/Library/Application Support/Clatterpine/settings.json"},
        {"", "", "", "", ""},
        {std::nullopt, std::nullopt, std::nullopt, "", ""},
    };
    Environment environment;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // All three are set for each case, so nothing carries over from the case before.
        environment.set("CPN_SETTINGS_DIR", c.settingsDir);
        environment.set("APPDATA", c.appData);
        environment.set("HOME", c.home);
        EXPECT_EQ(c.folder, settingsFolder());
        EXPECT_EQ(c.file, settingsFilePath());
    }
}

TEST(SettingsFile, WritingCreatesTheFolderAndReadsBack)
{
    ScratchFolder scratch;
    const std::string path = scratch.file("a/b/settings.json");
    ASSERT_TRUE(writeSettingsFile(path, c3HintsOffZoom150()));
    EXPECT_EQ(saveSettings(c3HintsOffZoom150()), readBytes(path));
    Settings read;
    EXPECT_TRUE(readSettingsFile(path, read));
    EXPECT_TRUE(read == c3HintsOffZoom150());
    // A single entry means that the write left no temporary file beside the settings.
    EXPECT_EQ(1u, testing_support::ScratchFolder::entriesOf(scratch.path / "a/b"));
}

TEST(SettingsFile, WithoutAFolderNothingIsReadOrWritten)
{
    Environment environment;
    environment.set("CPN_SETTINGS_DIR", std::nullopt);
    environment.set("APPDATA", std::nullopt);
    environment.set("HOME", std::nullopt);
    Settings settings = c3HintsOffZoom150();
    EXPECT_FALSE(readSettingsFile(settingsFilePath(), settings));
    EXPECT_TRUE(settings == Settings{});
    EXPECT_FALSE(writeSettingsFile(settingsFilePath(), c3HintsOffZoom150()));
}

TEST(SettingsFile, UnreadableFilesGiveTheDefaults)
{
    ScratchFolder scratch;
    // The last text is valid JSON followed by spaces up to 65537 bytes, so its size alone is the
    // reason to refuse it.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"invalid", "{\"defaultZoom\":300}"},
        {"not JSON", "zoom=150"},
        {"one byte over 64 KiB", saveSettings(Settings{}) + std::string(65537 - saveSettings(Settings{}).size(), ' ')},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        writeBytes(scratch.file("settings.json"), bytes);
        Settings settings = c3HintsOffZoom150();
        EXPECT_FALSE(readSettingsFile(scratch.file("settings.json"), settings));
        EXPECT_TRUE(settings == Settings{});
    }
    // Opening a FIFO that has no writer normally blocks, so a reader has to avoid waiting on it.
    testing_support::WatchedFifo fifo(scratch.file("fifo.json"));
    ASSERT_TRUE(fifo.made);
    for (const std::string& path : {scratch.file("missing.json"), scratch.file("fifo.json"), scratch.path.string()}) {
        Settings settings = c3HintsOffZoom150();
        EXPECT_FALSE(readSettingsFile(path, settings)) << path;
        EXPECT_TRUE(settings == Settings{}) << path;
    }
    // Asked only after the reads, because the call stops the watchdog that would free a blocked
    // reader.
    EXPECT_FALSE(fifo.readerBlocked());
}

TEST(SettingsFile, AFileOf64KiBIsRead)
{
    ScratchFolder scratch;
    const std::string text = saveSettings(c3HintsOffZoom150());
    writeBytes(scratch.file("settings.json"), text + std::string(65536 - text.size(), ' '));
    Settings settings;
    EXPECT_TRUE(readSettingsFile(scratch.file("settings.json"), settings));
    EXPECT_TRUE(settings == c3HintsOffZoom150());
}

TEST(SettingsFile, AFailedWriteLeavesTheOldFileWhole)
{
    ScratchFolder scratch;
    const std::string path = scratch.file("settings.json");
    writeBytes(path, "{}");
    {
        // The new text is 50 bytes long and cannot fit in 10. The block ends the limit before the
        // checks that follow.
        const testing_support::FileSizeLimit limit(10);
        ASSERT_TRUE(limit.applied);
        EXPECT_FALSE(writeSettingsFile(path, c3HintsOffZoom150()));
    }
    EXPECT_EQ("{}", readBytes(path));
    EXPECT_EQ(1u, scratch.entries());
    EXPECT_FALSE(writeSettingsFile(scratch.path.string(), Settings{}));
}

TEST(NoteNameConvention, OneFlagSharedByEveryThread)
{
    setNoteNamesC3(true);
    bool seen = false;
    // The join comes before seen is read, so a plain bool is enough.
    std::thread([&] { seen = noteNamesC3(); }).join();
    EXPECT_TRUE(seen);

    std::atomic<bool> stored{false};
    std::thread writer([&] {
        setNoteNamesC3(false);
        stored = true;
    });
    // Waiting on the atomic instead of joining shows that the new flag is visible while the writer
    // may still be running: stored turns true only after the flag was set.
    while (!stored)
        std::this_thread::yield();
    EXPECT_FALSE(noteNamesC3());
    writer.join();
}

} // namespace
} // namespace cpn
