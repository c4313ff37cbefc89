/*
 * Checks the text form of a Document's history: what saveHistory writes, and what loadHistory, or
 * readHistory followed by adoptHistory, takes back. Expected texts are put together by
 * historyText, often from the rebuilt projects, and compared byte for byte. A text is accepted
 * only if its current entry matches the project the document already holds, so a test loads or
 * sets that project before the history. Entries share pattern objects, and some tests compare
 * those pointers, not just the values.
 */
#include "model/Document.h"
#include "model/ProjectTextWriter.h"
#include "model/json/Parse.h"
#include "tests/model/PythonCheck.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace cpn {
namespace {

// n and p go in as raw JSON without quoting, so a test can pass 1.5, -1 or a quoted string to get
// an entry that must be refused.
std::string edit(const std::string& n, const std::string& p)
{
    return "{\"n\":" + n + ",\"p\":" + p + "}";
}

// Uses the layout of saveHistory, without white space, so the result can stand as the expected
// bytes. current and next are raw JSON too.
std::string historyText(const std::string& current, const std::string& next, const std::vector<std::string>& edits)
{
    std::string text = "{\"current\":" + current + ",\"next\":" + next + ",\"edits\":[";
    for (size_t i = 0; i < edits.size(); ++i)
        text += (i ? "," : "") + edits[i];
    return text + "]}";
}

std::vector<uint32_t> idsOf(const Document& document)
{
    std::vector<uint32_t> ids;
    for (const auto& [id, entry] : document.history)
        ids.push_back(id);
    return ids;
}

std::vector<double> savedIds(const std::string& text)
{
    json::Tree tree;
    EXPECT_TRUE(json::parse(text, tree));
    // An entry without an id counts as -1 and a missing list as no ids, so a broken text fails the
    // caller's comparison and does not crash this helper.
    std::vector<double> ids;
    if (const json::Value* edits = tree.root().find("edits"))
        for (const json::Value& entry : edits->array())
            ids.push_back(entry.find("n") ? entry.find("n")->number() : -1);
    return ids;
}

// A document with entries 0 to 3, each edit changing something else, showing entry 2.
Document editedDocument()
{
    // The edits become entries 1, 2 and 3: a step in the default pattern 60, the swing, then the
    // name of lane 1. Restoring entry 2 leaves 3 in place, so current is 2 while next is 4.
    Document document;
    document.setStepOn(0, 4, true, 99);
    document.commitEdit();
    document.setSwing(35);
    document.commitEdit();
    document.setShownPattern(70);
    document.setLaneName(1, "Sn");
    document.commitEdit();
    document.restoreEdit(2);
    return document;
}

TEST(HistoryText, DefaultDocumentText)
{
    // Written out by hand to pin the member order and the lack of white space. A new document
    // holds entry 0 and gives its first edit the id 1.
    EXPECT_EQ("{\"current\":0,\"next\":1,\"edits\":[{\"n\":0,\"p\":" + saveProjectText(Project{}) + "}]}",
        Document().saveHistory(200));
}

TEST(HistoryText, SavesTheNewestEntriesAndTheCurrentOne)
{
    Document document;
    for (int i = 1; i <= 5; ++i) {
        document.setSwing(i);
        document.commitEdit();
    }
    ASSERT_TRUE(document.restoreEdit(1));
    // The current entry comes on top of the count: with limit 2 the newest are 4 and 5, and 1 is
    // added in id order, while limit 0 leaves 1 alone. Once 5 is current it is among the two and
    // nothing is added.
    EXPECT_EQ((std::vector<double>{1, 4, 5}), savedIds(document.saveHistory(2)));
    EXPECT_EQ((std::vector<double>{1}), savedIds(document.saveHistory(0)));
    EXPECT_EQ((std::vector<double>{0, 1, 2, 3, 4, 5}),
        savedIds(document.saveHistory(std::numeric_limits<uint64_t>::max())));
    ASSERT_TRUE(document.restoreEdit(5));
    EXPECT_EQ((std::vector<double>{4, 5}), savedIds(document.saveHistory(2)));
}

// Each entry written as its whole project text, as a reader of the text sees it.
std::string entriesWrittenWhole(const Document& document, const std::vector<uint32_t>& ids)
{
    std::vector<std::string> edits;
    for (const uint32_t id : ids)
        edits.push_back(edit(std::to_string(id), saveProjectText(Document::rebuild(document.history.at(id)))));
    return historyText(std::to_string(document.currentId), std::to_string(document.nextId), edits);
}

// Texts of shared patterns are written once and used again: the bytes must be those of every entry's
// project written whole.
TEST(HistoryText, EntriesSharingPatternsWriteEveryProjectWhole)
{
    // The new edits start from entry 2 but are stored as 4 and 5, so entry 4 follows entry 3 in
    // the text without building on it.
    Document document = editedDocument();
    document.setShownPattern(3);
    document.setPatternName("Fill");
    document.setStepOn(2, 7, true, 40);
    document.commitEdit();
    document.setShownPattern(70);
    document.setStepOn(0, 0, true, 10);
    document.commitEdit();
    EXPECT_EQ(entriesWrittenWhole(document, {0, 1, 2, 3, 4, 5}), document.saveHistory(200));
}

// Each shared pattern keeps its text from one save to the next: what is written after further edits, a branch
// from an older entry and patterns shared as a reader may share them is still every project written whole.
TEST(HistoryText, KeptPatternTextsFollowEveryChange)
{
    Document document = editedDocument();
    // Captures by reference, so each call rebuilds the expected text from the document as it then
    // is.
    const auto writtenWhole = [&document] { return entriesWrittenWhole(document, idsOf(document)); };
    // Saving between the edits matters: a kept text can be out of date later only if an earlier
    // save has made it.
    EXPECT_EQ(writtenWhole(), document.saveHistory(200));

    document.setShownPattern(70);
    document.setStepOn(3, 9, true, 77);
    document.commitEdit();
    EXPECT_EQ(writtenWhole(), document.saveHistory(200));

    document.restoreEdit(1);
    document.setStepOn(0, 4, false, 99);
    document.commitEdit();
    EXPECT_EQ(writtenWhole(), document.saveHistory(200));

    // One default pattern object at every place but two, which hold one other object.
    Pattern changed;
    changed.name = "Both";
    changed.lanes[2].steps[5].on = 1;
    Document::HistoryEntry entry{document.history.at(document.currentId).project, {}};
    // One pointer is repeated for all patterns and then replaced at 3 and 5, so places within a
    // single entry share an object, which the edits above do not bring about on purpose.
    entry.sharedPatterns.assign(size_t(kNumPatterns), std::make_shared<const HistoryPattern>());
    entry.sharedPatterns[3] = entry.sharedPatterns[5] = std::make_shared<const HistoryPattern>(changed);
    // nextId++ hands over the old value as the entry's id and leaves next above it, as the text
    // requires.
    document.storeEntry(document.nextId++, entry);
    EXPECT_EQ(writtenWhole(), document.saveHistory(200));
}

// Entries from the newest down while the text stays within the limit, and the current one always.
TEST(HistoryText, AByteLimitKeepsTheNewestEntriesThatFit)
{
    Document document;
    for (int i = 1; i <= 5; ++i) {
        document.setStepOn(i, i, true, 99);
        document.commitEdit();
    }
    document.restoreEdit(2);
    // The limit is inclusive: a text of exactly this size still holds 2, 4 and 5, and one byte
    // less drops entry 4. With limit 0 the current entry 2 is written although it does not fit, so
    // the size is checked just for rows with more than one entry.
    const size_t whole = entriesWrittenWhole(document, {2, 4, 5}).size();
    struct Case {
        size_t limit;
        std::vector<uint32_t> ids;
    };
    const Case cases[] = {
        {std::numeric_limits<size_t>::max(), {0, 1, 2, 3, 4, 5}},
        {whole, {2, 4, 5}},
        {whole - 1, {2, 5}},
        {0, {2}},
    };
    for (const Case& c : cases) {
        const std::string text = document.saveHistory(200, c.limit);
        EXPECT_EQ(entriesWrittenWhole(document, c.ids), text) << c.limit;
        if (c.ids.size() > 1) {
            EXPECT_LE(text.size(), c.limit);
        }
    }
}

// A written history in which every entry lists patterns, each entry sharing all but one with the entry before.
Document listingDocument()
{
    Document document;
    document.setStepOn(0, 0, true, 99);
    document.setShownPattern(5);
    document.setStepOn(1, 1, true, 98);
    // Restarting makes the project with patterns 60 and 5 changed into entry 0. Each round below
    // changes one more pattern, 6, 7 and 8, so entries 0 to 3 list 2, 3, 4 and 5 patterns.
    document.restartHistory(0);
    for (int i = 1; i <= 3; ++i) {
        document.setShownPattern(5 + i);
        document.setStepOn(i, i, true, 90);
        document.commitEdit();
    }
    return document;
}

// nth counts from 0. If there is no such match the test fails, so a row cannot pass by trying an
// unaltered text.
std::string replaced(std::string text, const std::string& from, const std::string& to, size_t nth = 0)
{
    size_t at = text.find(from);
    for (size_t i = 0; i < nth && at != std::string::npos; ++i)
        at = text.find(from, at + 1);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Texts in the written layout are read piece by piece, all others whole; both must accept and refuse alike.
TEST(HistoryText, EveryLayoutIsAcceptedOrRefusedAlike)
{
    const Document saved = listingDocument();
    const std::string text = saved.saveHistory(200);
    // Pattern 5 is listed once in each entry, so match nth of this text lies in entry nth.
    const std::string firstPattern = "{\"id\":5,";
    // An unknown member whose arrays nest to the given depth: 10 levels are read over, 60 are
    // refused.
    const auto nested = [](int depth) { return "\"x\":" + std::string(size_t(depth), '[') + std::string(size_t(depth), ']') + ","; };
    struct Case {
        std::string name;
        std::string text;
        bool accepted;
    };
    // Entries 0 and 1 list 2 and 3 patterns, so match 2 * 2 + 1 = 5 of the master text, counted
    // from 0, is the first pattern of the third entry. Of two members with one key the first
    // counts: the escaped key spells patterns and its bad list refuses the text, while an empty
    // list after the real one is passed over.
    const Case cases[] = {
        {"as written", text, true},
        {"white space", replaced(text, ",\"edits\":[", ", \"edits\" : [ "), true},
        {"a pattern refused in the third entry", replaced(text, "\"master\":0", "\"master\":999", 2 * 2 + 1), false},
        {"one pattern listed twice", replaced(text, firstPattern, firstPattern.substr(0, firstPattern.size() - 1)
            + "}," + firstPattern, 1), false},
        {"nesting the reader takes", replaced(text, firstPattern, firstPattern + nested(10), 2), true},
        {"nesting deeper than the reader takes", replaced(text, firstPattern, firstPattern + nested(60), 2), false},
        {"an escaped pattern list first", replaced(text, "\"patterns\":[", "\"p\\u0061tterns\":[{}],\"patterns\":[", 1),
            false},
        {"a second, empty pattern list", replaced(text, "]}}", "],\"patterns\":[]}}", 3), true},
        {"an id with a leading zero", replaced(text, "{\"n\":1,", "{\"n\":01,"), false},
        {"an id beyond 2^31 - 1", replaced(text, "{\"n\":3,", "{\"n\":2147483648,"), false},
        {"the older project layout", replaced(text, "{\"version\":1,", "{", 1), false},
    };
    for (const Case& c : cases) {
        Document loaded;
        // The project has to be loaded first, as the history's current entry must match it.
        ASSERT_TRUE(loaded.load(saved.save()));
        EXPECT_EQ(loaded.loadHistory(c.text), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(idsOf(loaded), idsOf(saved)) << c.name;
            for (const auto& [id, entry] : saved.history)
                EXPECT_TRUE(Document::rebuild(loaded.history.at(id)) == Document::rebuild(entry)) << c.name << " " << id;
        }
    }
}

// Patterns read again from the same text are the same objects, as recording shares them.
TEST(HistoryText, UnchangedPatternsAreSharedAfterAReload)
{
    const Document saved = listingDocument();
    Document loaded;
    ASSERT_TRUE(loaded.load(saved.save()));
    ASSERT_TRUE(loaded.loadHistory(saved.saveHistory(200)));
    for (uint32_t id = 1; id <= 3; ++id) {
        for (size_t p = 0; p < 128; ++p) {
            const bool same = loaded.history.at(id).sharedPatterns[p] == loaded.history.at(id - 1).sharedPatterns[p];
            // Entry id changed pattern 5 + id alone: between entries 0 and 1 just pattern 6 is a
            // different object.
            EXPECT_EQ(same, p != 5 + id) << id << " " << p;
        }
    }
}

TEST(HistoryText, IsJsonWithTheMembersInOrder)
{
    // The hook turns objects into lists of pairs, which keeps the order of members and would show
    // a repeated key that a dict hides.
    EXPECT_TRUE(testing_support::runPython(R"(
import json, sys
root = json.loads(sys.stdin.read(), object_pairs_hook=lambda pairs: pairs)
assert [k for k, _ in root] == ["current", "next", "edits"]
edits = dict(root)["edits"]
assert [dict(e)["n"] for e in edits] == [0, 1, 2, 3]
assert all([k for k, _ in e] == ["n", "p"] for e in edits)
assert dict(root)["current"] == 2 and dict(root)["next"] == 4
)",
        editedDocument().saveHistory(200)));
}

TEST(HistoryText, ReadsBackIdsProjectsAndSharing)
{
    const Document saved = editedDocument();
    Document loaded;
    ASSERT_TRUE(loaded.load(saved.save()));
    ASSERT_TRUE(loaded.loadHistory(saved.saveHistory(200)));

    EXPECT_EQ(idsOf(saved), idsOf(loaded));
    EXPECT_EQ(2u, loaded.currentId);
    EXPECT_EQ(4u, loaded.nextId);
    EXPECT_TRUE(loaded.project == saved.project);
    for (const auto& [id, entry] : saved.history) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Document::rebuild(loaded.history.at(id)) == Document::rebuild(entry));
        if (id > 0) {
            // Pattern 50 is never edited, so neighbouring entries must hold the same object; equal
            // copies would not do.
            EXPECT_EQ(loaded.history.at(id - 1).sharedPatterns[50], loaded.history.at(id).sharedPatterns[50]);
        }
    }
    // The first edit turned on a step in pattern 60, so here the objects must differ.
    EXPECT_NE(loaded.history.at(0).sharedPatterns[60], loaded.history.at(1).sharedPatterns[60]);
    ASSERT_TRUE(loaded.restoreEdit(0));
    EXPECT_TRUE(loaded.project == Project{});
}

// Showing another pattern is no edit, so a saved project usually shows another pattern than its entry.
TEST(HistoryText, SurvivesAReloadAfterShowingAnotherPattern)
{
    Document saved = editedDocument();
    ASSERT_TRUE(saved.setShownPattern(12));
    Document loaded;
    ASSERT_TRUE(loaded.load(saved.save()));

    ASSERT_TRUE(loaded.loadHistory(saved.saveHistory(200)));
    // The document keeps the pattern it shows; the one stored in the current entry does not
    // replace it.
    EXPECT_EQ(12, loaded.project.shownPattern);
    EXPECT_EQ(2u, loaded.currentId);
    EXPECT_EQ(idsOf(saved), idsOf(loaded));
}

TEST(HistoryText, LoadingKeepsTheNewestThousandEntries)
{
    const std::string p = saveProjectText(Project{});
    std::vector<std::string> edits;
    for (int id = 0; id <= 1000; ++id)
        edits.push_back(edit(std::to_string(id), p));

    Document newest;
    ASSERT_TRUE(newest.loadHistory(historyText("1000", "1001", edits)));
    EXPECT_EQ(1000u, newest.history.size());
    EXPECT_EQ(1u, newest.history.begin()->first);

    // Entry 0 is dropped while loading, so a text showing it no longer fits.
    Document oldest;
    EXPECT_FALSE(oldest.loadHistory(historyText("0", "1001", edits)));
    // The refused load leaves the document with the entry 0 it started with.
    EXPECT_EQ((std::vector<uint32_t>{0}), idsOf(oldest));
}

// A history text holds ids up to 2^31 - 1 with "next" above every entry; an edit that would need more starts the
// history again as one entry of the edited project, and every text saved on the way reads back.
TEST(HistoryText, IdsNearTheirLimitStillSaveATextThatReads)
{
    // From 2^31 - 2 the edit still fits: it takes that id beside entry 0, and next becomes 2^31 -
    // 1, the highest allowed. From 2^31 - 1 next would have to be 2^31, so the history restarts
    // with the single entry 1000001 and next 1000002.
    const struct {
        uint32_t nextId;
        uint32_t committed;
        uint32_t next;
        size_t entries;
    } cases[] = {
        {2147483646u, 2147483646u, 2147483647u, 2},
        {2147483647u, 1000001u, 1000002u, 1},
    };
    for (const auto& c : cases) {
        Document document;
        document.nextId = c.nextId;
        document.setSwing(40);
        EXPECT_EQ(c.committed, document.commitEdit()) << c.nextId;
        EXPECT_EQ(c.committed, document.currentId) << c.nextId;
        EXPECT_EQ(c.next, document.nextId) << c.nextId;
        EXPECT_EQ(c.entries, document.history.size()) << c.nextId;

        Document reopened;
        reopened.project = document.project;
        ASSERT_TRUE(reopened.loadHistory(document.saveHistory(200))) << c.nextId;
        EXPECT_EQ(idsOf(document), idsOf(reopened)) << c.nextId;
        EXPECT_EQ(c.next, reopened.nextId) << c.nextId;
        EXPECT_TRUE(Document::rebuild(reopened.history.at(c.committed)) == document.project) << c.nextId;
    }
}

TEST(HistoryText, RefusedTextsChangeNothing)
{
    // Each of these differs from the default project in one value. An older entry may hold such a
    // project, but the current entry may not, since it must match the document's.
    Project differentVelocity;
    differentVelocity.patterns[60].lanes[0].steps[0].velocity = 126;
    Project moreLanes;
    moreLanes.visibleLanes = 7;
    const std::string p = saveProjectText(Project{});
    const std::string q = saveProjectText(differentVelocity);

    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    // Ids must rise, lie below next and include current, and numbers must be whole and within 0 to
    // 2^31 - 1. One bad entry refuses the whole text, even when the current entry is good. The
    // older layout has no version member and is accepted when it gives the same project.
    const std::vector<Case> cases = {
        {"accepted base", historyText("4", "9", {edit("1", q), edit("4", p)}), true},
        {"accepted older project layout",
         historyText("4", "9",
             {edit("4", "{\"currentPattern\":48,\"numOfLanes\":6,\"swing\":0,\"soloed\":0,\"muted\":0,"
                        "\"notes\":[36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51],"
                        "\"laneNames\":[\"Kick\",\"Snare\",\"Clap\",\"CH\",\"OH\",\"Tom\",\"\",\"\",\"\",\"\",\"\","
                        "\"\",\"\",\"\",\"\",\"\"],\"shifts\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],\"patterns\":[],"
                        "\"name\":\"\"}")}),
         true},
        {"not JSON", "{\"current\":4", false},
        {"an array", "[]", false},
        {"no edits", "{\"current\":4,\"next\":9}", false},
        {"edits not an array", "{\"current\":4,\"next\":9,\"edits\":{}}", false},
        {"empty edits", historyText("4", "9", {}), false},
        {"an id twice", historyText("4", "9", {edit("4", p), edit("4", p)}), false},
        {"ids falling", historyText("4", "9", {edit("4", p), edit("1", q)}), false},
        {"last id not below next", historyText("4", "4", {edit("1", q), edit("4", p)}), false},
        {"current not among the ids", historyText("3", "9", {edit("1", q), edit("4", p)}), false},
        {"current without entry 0", historyText("0", "9", {edit("4", p)}), false},
        {"current project differs in one velocity", historyText("4", "9", {edit("1", p), edit("4", q)}), false},
        {"current project differs in its lane count",
         historyText("4", "9", {edit("4", saveProjectText(moreLanes))}), false},
        {"current 3.5", historyText("3.5", "9", {edit("4", p)}), false},
        {"current -1", historyText("-1", "9", {edit("4", p)}), false},
        {"current 2^31", historyText("2147483648", "9", {edit("4", p)}), false},
        {"current as a string", historyText("\"4\"", "9", {edit("4", p)}), false},
        {"next 0", historyText("0", "0", {edit("0", p)}), false},
        {"next 2^31", historyText("4", "2147483648", {edit("4", p)}), false},
        {"id 1.5", historyText("4", "9", {edit("1.5", q), edit("4", p)}), false},
        {"id -1", historyText("4", "9", {edit("-1", q), edit("4", p)}), false},
        {"an entry without p", historyText("4", "9", {"{\"n\":4}"}), false},
        {"an entry that is no object", historyText("4", "9", {"4"}), false},
        {"p no project", historyText("4", "9", {edit("4", "{}")}), false},
        {"p a string", historyText("4", "9", {edit("4", "\"x\"")}), false},
        {"p a refused project among others", historyText("4", "9", {edit("1", "{\"version\":2}"), edit("4", p)}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document document;
        // Commits without a change still add entries, giving ids 0 to 2 with 1 current and 3 next.
        // This differs from a new document and from the texts, so a partly applied load would
        // show.
        document.commitEdit();
        document.commitEdit();
        document.restoreEdit(1);
        EXPECT_EQ(c.accepted, document.loadHistory(c.text));
        if (c.accepted) {
            EXPECT_EQ(4u, document.currentId);
            EXPECT_EQ(9u, document.nextId);
            continue;
        }
        EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), idsOf(document));
        EXPECT_EQ(1u, document.currentId);
        EXPECT_EQ(3u, document.nextId);
        EXPECT_TRUE(document.project == Project{});
    }
}

// A history text read through a window of `windowBytes`, then adopted by a document holding `project`.
struct ReadThrough {
    bool accepted = false;
    Document document;
};

ReadThrough readThrough(std::string_view text, size_t windowBytes, const Project& project)
{
    // Hands out the text from front to back and drops what it gave. A request beyond the rest
    // would break remove_prefix, so the reader must not ask for more than text.size() bytes in
    // total. It refers to the local view and must not outlive this call.
    const TextSource source = [&text](char* into, size_t size) {
        text.copy(into, size);
        text.remove_prefix(size);
        return true;
    };
    ReadThrough read;
    read.document.project = project;
    Document::TextHistory history;
    // True says that the source delivered, not that the text is good. A refused text shows up in
    // adoptHistory, which compares with the project set above.
    EXPECT_TRUE(Document::readHistory(text.size(), source, history, windowBytes));
    read.accepted = read.document.adoptHistory(std::move(history));
    return read;
}

// Whether each pattern of each entry is the same object as the entry before's.
std::vector<bool> sharingOf(const Document& document)
{
    std::vector<bool> shared;
    const Document::HistoryEntry* before = nullptr;
    for (const auto& [id, entry] : document.history) {
        // The first entry has none before it and adds nothing; each later one adds one flag per
        // pattern.
        for (size_t p = 0; before && p < entry.sharedPatterns.size(); ++p)
            shared.push_back(entry.sharedPatterns[p] == before->sharedPatterns[p]);
        before = &entry;
    }
    return shared;
}

// A window smaller than the text drops the entries it has read; wherever the text leaves the written layout,
// the rest is read whole and the history is the one the text read whole gives, patterns shared alike.
TEST(HistoryText, AnyWindowReadsAsTheWholeText)
{
    const Document saved = listingDocument();
    const std::string text = saved.saveHistory(200);
    // The text without its closing ]}, so that rows can add an ending of their own.
    const std::string open = text.substr(0, text.size() - 2);
    const std::string p = saveProjectText(Project{});
    std::vector<std::string> thousandAndOne;
    for (int id = 0; id <= 1000; ++id)
        thousandAndOne.push_back(edit(std::to_string(id), p));
    // The space takes the last entry out of the written layout after 1,000 others in it; the limit
    // of 1,000 entries must hold across that change.
    thousandAndOne.back() = "{\"n\":1000, \"p\":" + p + "}";
    struct Case {
        std::string name;
        std::string text;
        Project project;
        bool accepted;
    };
    // In the row that names current again, the first value 3 has to count: entry 2 does not match
    // the project, so taking the second would refuse the text. White space may follow the end,
    // another byte may not.
    const Case cases[] = {
        {"as written", text, saved.project, true},
        {"white space after the head", replaced(text, "\"edits\":[{", "\"edits\":[ {"), saved.project, true},
        {"white space in the third entry", replaced(text, "{\"n\":2,", "{\"n\":2 ,"), saved.project, true},
        {"white space before the end", open + "] }", saved.project, true},
        {"white space after the end", text + " \n", saved.project, true},
        {"a byte after the end", text + "x", saved.project, false},
        {"a trailing comma and another list", open + ",],\"edits\":[" + edit("3", p) + "]}", saved.project, false},
        {"current again after the edits", replaced(open, "{\"n\":2,", "{\"n\":2 ,") + "],\"current\":2}",
            saved.project, true},
        {"a pattern refused in the third entry", replaced(text, "\"master\":0", "\"master\":999", 2 * 2 + 1),
            saved.project, false},
        {"ids falling in the last entry", replaced(text, "{\"n\":3,", "{\"n\":1,"), saved.project, false},
        {"1,001 entries, the last with white space", historyText("1000", "1001", thousandAndOne), Project{}, true},
    };
    for (const Case& c : cases) {
        // A window as large as the text gives the result that the smaller ones are measured
        // against.
        const ReadThrough whole = readThrough(c.text, c.text.size(), c.project);
        EXPECT_EQ(whole.accepted, c.accepted) << c.name;
        for (const size_t windowBytes : {size_t(1), size_t(100), size_t(5000)}) {
            SCOPED_TRACE(c.name + ", window " + std::to_string(windowBytes));
            const ReadThrough read = readThrough(c.text, windowBytes, c.project);
            ASSERT_EQ(read.accepted, c.accepted);
            if (!read.accepted)
                continue;
            EXPECT_EQ(idsOf(read.document), idsOf(whole.document));
            EXPECT_EQ(read.document.currentId, whole.document.currentId);
            EXPECT_EQ(read.document.nextId, whole.document.nextId);
            for (const auto& [id, entry] : whole.document.history)
                EXPECT_TRUE(Document::rebuild(read.document.history.at(id)) == Document::rebuild(entry)) << id;
            EXPECT_EQ(sharingOf(read.document), sharingOf(whole.document));
        }
    }
}

// A source that fails part way, as a host's stream may end early, is told apart from a refused text: the read
// fails and holds what it held before.
TEST(HistoryText, ASourceThatFailsPartWayReadsNothing)
{
    const std::string text = listingDocument().saveHistory(200);
    for (const size_t given : {size_t(0), size_t(30), text.size() / 2, text.size() - 1}) {
        SCOPED_TRACE(given);
        size_t done = 0;
        const TextSource source = [&done, &text, given](char* into, size_t size) {
            // Gives a request in full or not at all: with 30 bytes given, one that would pass byte
            // 30 fails and takes nothing.
            if (done + size > given)
                return false;
            text.copy(into, size, done);
            done += size;
            return true;
        };
        Document::TextHistory read;
        // A marker: the failed read must leave it standing and add no entries.
        read.current = 77;
        EXPECT_FALSE(Document::readHistory(text.size(), source, read, 64));
        EXPECT_EQ(read.current, 77u);
        EXPECT_TRUE(read.entries.empty());
    }
}

} // namespace
} // namespace cpn
