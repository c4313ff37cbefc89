/*
 * Checks how a Document turns its project into text and back, and what a load does to the edit
 * history. An accepted text replaces the project and leaves a history of one entry, from which the
 * project can be rebuilt. A refused text must leave the project, the history and both id counters
 * as they were.
 */
#include "model/Document.h"
#include "model/ProjectTextWriter.h"
#include "tests/model/FullProject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cpn {
namespace {

// A document with edits recorded, so that a load visibly restarts or keeps its history.
Document editedDocument()
{
    Document document;
    document.setSwing(30);
    document.commitEdit();
    document.setVisibleLanes(9);
    document.commitEdit();
    return document;
}

// Collects the keys in the history's own iteration order, so two results can be compared directly.
std::vector<uint32_t> historyIds(const Document& document)
{
    std::vector<uint32_t> ids;
    for (const auto& [id, entry] : document.history)
        ids.push_back(id);
    return ids;
}

TEST(DocumentText, SaveWritesTheProjectText)
{
    Document document = editedDocument();
    EXPECT_EQ(document.save(), saveProjectText(document.project));
}

TEST(DocumentText, LoadAdoptsTheProjectAndRestartsTheHistory)
{
    const Project full = testing_support::fullProject(9);
    // This text has fewer keys than a project has settings, and its pattern list is empty, yet it
    // must load. The bare currentPattern object in the next test is refused.
    const std::string older = R"({"currentPattern":0,"numOfLanes":3,"swing":5,"soloed":0,"muted":0,
        "notes":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16],"laneNames":["","","","","","","","","","","","","","","",""],
        "shifts":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"patterns":[],"name":"x"})";
    // Both texts must lead to the same fresh history: entry 0 is current and the next edit gets id
    // 1.
    for (const std::string& text : {saveProjectText(full), older}) {
        Document document = editedDocument();
        ASSERT_TRUE(document.load(text));
        EXPECT_EQ(document.currentId, 0u);
        EXPECT_EQ(document.nextId, 1u);
        ASSERT_EQ(historyIds(document), std::vector<uint32_t>{0});
        EXPECT_EQ(Document::rebuild(document.history.at(0)), document.project);
    }
    Document document;
    ASSERT_TRUE(document.load(saveProjectText(full)));
    EXPECT_EQ(document.project, full);
    EXPECT_EQ(document.save(), saveProjectText(full));
}

TEST(DocumentText, RefusedTextChangesNothing)
{
    // The last text is a complete project followed by one stray character, so the loader has to
    // check that nothing follows the closing brace.
    for (const std::string& text : std::vector<std::string>{"", "not json", "[]", R"({"version":2})", R"({"currentPattern":0})",
             saveProjectText(Project{}) + " x"}) {
        Document document = editedDocument();
        // The state is copied after the edits, when it differs from a new document, so a load that
        // reset anything before failing would show.
        const Project before = document.project;
        const std::vector<uint32_t> ids = historyIds(document);
        const uint32_t currentId = document.currentId;
        const uint32_t nextId = document.nextId;
        EXPECT_FALSE(document.load(text)) << text;
        EXPECT_EQ(document.project, before);
        EXPECT_EQ(historyIds(document), ids);
        EXPECT_EQ(document.currentId, currentId);
        EXPECT_EQ(document.nextId, nextId);
    }
}

} // namespace
} // namespace cpn
