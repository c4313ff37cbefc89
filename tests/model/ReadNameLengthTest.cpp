/*
 * Checks that over-long names are cut when a text is read, whichever way it comes in: kit file,
 * project text or history, in today's layout or the older one. Each reader turns the written names
 * into such a text, loads it into a fresh Document and hands back the Project, or nullopt when
 * loading fails. The one test runs for every reader and compares lane 0 and pattern 60, the two
 * places where the names were put.
 */
#include "model/Document.h"
#include "model/ProjectTextWriter.h"
#include "model/json/Write.h"
#include "tests/model/NamedCase.h"
#include "tests/model/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace cpn {
namespace {

// Names as another program may write them, on kit lane 0 and on pattern 60, the shown one.
struct Names {
    std::string lane;
    std::string pattern;
};

Project namedProject(const Names& names)
{
    Project project;
    project.lanes[0].name = names.lane;
    project.patterns[60].name = names.pattern;
    return project;
}

// The older layout numbers patterns 12 below today's.
std::string olderProjectText(const Names& names)
{
    std::string laneNames = json::quote(names.lane);
    for (int i = 1; i < kNumLanes; ++i)
        laneNames += ",\"\"";
    // Pattern id 48 here becomes 48 + 12 = 60 once read, the index that the test looks at.
    return R"({"currentPattern":48,"numOfLanes":6,"swing":0,"soloed":0,"muted":0,)"
           R"("notes":[36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51],"laneNames":[)"
        + laneNames + R"(],"shifts":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"name":"kit","patterns":[{"id":48,"name":)"
        + json::quote(names.pattern) + R"(,"lanes":[]}]})";
}

std::optional<Project> openedKit(const std::string& text)
{
    testing_support::ScratchFolder folder;
    testing_support::writeBytes(folder.file("kit.cpk"), text);
    Document document;
    if (!document.openFile(folder.file("kit.cpk")))
        return std::nullopt;
    return document.project;
}

std::optional<Project> loaded(const std::string& text)
{
    Document document;
    if (!document.load(text))
        return std::nullopt;
    return document.project;
}

// The entry that recorded the names, read back from a history text that edit(text) may change.
std::optional<Project> historyEntry(const Names& names, const std::function<std::string(std::string)>& edit)
{
    Document saved;
    saved.project = namedProject(names);
    saved.commitEdit();
    Document document;
    if (!document.load(saved.save()) || !document.loadHistory(edit(saved.saveHistory(200))))
        return std::nullopt;
    // A new Document already holds one history entry, so the single commitEdit above made entry 1.
    return Document::rebuild(document.history.at(1));
}

struct NameReader : testing_support::NamedCase {
    std::function<std::optional<Project>(const Names&)> read;
};

class ReadNames : public testing::TestWithParam<NameReader> {};

TEST_P(ReadNames, AreCutAsTypedNamesAre)
{
    struct Case {
        Names written;
        Names read;
    };
    // The limits count bytes, 12 for a lane and 16 for a pattern, and no character is split. In
    // the second row the two-byte é would fill bytes 12 and 13 of the lane name, so it is dropped
    // whole and 11 bytes remain; in the third it ends at byte 12 and stays, as the three-byte euro
    // sign does at byte 16.
    const Case cases[] = {
        {{"Kick drum, left", "Verse groove, take 2"}, {"Kick drum, l", "Verse groove, ta"}},
        {{"Floor tom 1\xC3\xA9", "Verse groove 12\xC3\xA9"}, {"Floor tom 1", "Verse groove 12"}},
        {{"Floor tom \xC3\xA9", "Verse groove \xE2\x82\xAC"}, {"Floor tom \xC3\xA9", "Verse groove \xE2\x82\xAC"}},
    };
    for (const Case& c : cases) {
        const std::optional<Project> project = GetParam().read(c.written);
        // Ends the test on a failed load, because the lines below dereference the optional.
        ASSERT_TRUE(project) << c.written.lane;
        EXPECT_EQ(c.read.lane, project->lanes[0].name);
        EXPECT_EQ(c.read.pattern, project->patterns[60].name);
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, ReadNames,
    testing::Values(NameReader{"KitFile", [](const Names& n) { return openedKit(saveProjectText(namedProject(n))); }},
        NameReader{"OlderKitFile", [](const Names& n) { return openedKit(olderProjectText(n)); }},
        NameReader{"ProjectText", [](const Names& n) { return loaded(saveProjectText(namedProject(n))); }},
        NameReader{"OlderProjectText", [](const Names& n) { return loaded(olderProjectText(n)); }},
        NameReader{"HistoryText", [](const Names& n) { return historyEntry(n, [](std::string t) { return t; }); }},
        // White space sends the text to the reader of any layout.
        NameReader{"HistoryTextOfAnyLayout",
            [](const Names& n) { return historyEntry(n, [](std::string t) { return t.insert(1, " "); }); }}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace cpn
