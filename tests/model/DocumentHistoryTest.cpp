/*
 * Exercises the undo history of Document, a map from edit id to entry. An entry keeps its patterns
 * as shared pointers and the rest of the project separately, so a complete project comes only from
 * Document::rebuild. Edits change document.project alone; commitEdit then records it under nextId,
 * record does so under a given id, and restoreEdit loads an entry back and moves currentId. Tests
 * therefore edit first, commit next and look at the entries last.
 */
#include "model/Document.h"

#include <gtest/gtest.h>

namespace cpn {
namespace {

// The bare pointer serves for identity checks and does not keep the pattern alive. The at() calls
// throw on a missing id or index instead of reading out of bounds.
const Pattern* sharedPattern(const Document& document, uint32_t id, int pattern)
{
    return document.history.at(id).sharedPatterns.at(size_t(pattern)).get();
}

// Counts positions where both entries hold the same object. Equal patterns stored twice do not
// count.
int patternsSharedBetween(const Document& document, uint32_t a, uint32_t b)
{
    int shared = 0;
    for (int i = 0; i < kNumPatterns; ++i)
        shared += sharedPattern(document, a, i) == sharedPattern(document, b, i);
    return shared;
}

TEST(DocumentHistory, NewDocumentHoldsEntryZero)
{
    const Document document;
    ASSERT_EQ(1u, document.history.size());
    EXPECT_EQ(0u, document.history.begin()->first);
    EXPECT_EQ(0u, document.currentId);
    EXPECT_EQ(1u, document.nextId);
    const Document::HistoryEntry& entry = document.history.at(0);
    // The patterns are held in sharedPatterns only, so reading entry.project directly would find
    // none.
    EXPECT_TRUE(entry.project.patterns.empty());
    EXPECT_EQ(size_t(kNumPatterns), entry.sharedPatterns.size());
    EXPECT_TRUE(Document::rebuild(entry) == Project{});
}

TEST(DocumentHistory, KeepsTheNewestThousandEntries)
{
    Document document;
    // With entry 0 this makes 1006 entries. The limit of 1000 drops ids 0 to 5, which leaves 6 as
    // the oldest. The remainder by 101 keeps swing within the accepted 0 to 100.
    for (int i = 1; i <= 1005; ++i) {
        document.setSwing(i % 101);
        EXPECT_EQ(uint32_t(i), document.commitEdit());
    }
    ASSERT_EQ(1000u, document.history.size());
    EXPECT_EQ(6u, document.history.begin()->first);
    EXPECT_EQ(1005u, document.history.rbegin()->first);
    EXPECT_EQ(1005u, document.currentId);
    EXPECT_EQ(1006u, document.nextId);
}

TEST(DocumentHistory, TrimmingStopsAtTheCurrentEntry)
{
    Document document;
    document.restartHistory(1);
    for (uint32_t id = 2; id <= 1000; ++id)
        document.record(id);
    ASSERT_EQ(1000u, document.history.size());

    // Id 0 is both the lowest and the current one. Trimming starts at the lowest id and may not
    // remove the current entry, so 1001 entries remain.
    document.record(0);
    EXPECT_EQ(1001u, document.history.size());
    EXPECT_EQ(0u, document.history.begin()->first);
    EXPECT_EQ(0u, document.currentId);

    // The current entry is now the highest, so trimming can go on: of 1002 entries, 0 and 1 are
    // dropped.
    document.record(5000);
    EXPECT_EQ(1000u, document.history.size());
    EXPECT_EQ(2u, document.history.begin()->first);
}

TEST(DocumentHistory, EntriesShareUnchangedPatterns)
{
    Document document;
    document.setStepOn(0, 0, true, 100);
    document.commitEdit();
    // The step edit touched pattern 60 alone, so the other 127 pointers carry over.
    EXPECT_EQ(127, patternsSharedBetween(document, 0, 1));
    EXPECT_NE(sharedPattern(document, 0, 60), sharedPattern(document, 1, 60));

    document.setSwing(30);
    document.commitEdit();
    // Swing is stored outside the patterns, so this commit copies none of them.
    EXPECT_EQ(128, patternsSharedBetween(document, 1, 2));

    // After a host undo the next edit shares with the entry shown, not with the newest one.
    document.setShownPattern(61);
    document.setStepOn(0, 0, true, 100);
    document.commitEdit();
    // Entry 1 was recorded with pattern 60 shown, so the rename below hits pattern 60. Pattern 61
    // must then share with entry 1, as entry 3 holds its own changed copy.
    ASSERT_TRUE(document.restoreEdit(1));
    document.setPatternName("B");
    document.commitEdit();
    EXPECT_EQ(sharedPattern(document, 1, 61), sharedPattern(document, 4, 61));
    EXPECT_EQ(127, patternsSharedBetween(document, 1, 4));
}

TEST(DocumentHistory, APatternIsFreedWithTheLastEntryHoldingIt)
{
    Document document;
    // A weak pointer watches the pattern without keeping it alive, so expired() tells whether the
    // history has let go of it.
    const std::weak_ptr<const Pattern> first = document.history.at(0).sharedPatterns[60];
    document.setStepOn(0, 0, true, 100);
    document.commitEdit();
    // Only entry 0 still held the old pattern 60, since entry 1 got a new one. Restarting drops
    // both entries.
    document.restartHistory(10);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(Document::rebuild(document.history.at(10)) == document.project);
}

TEST(DocumentHistory, RestoreGivesBackExactlyThatProject)
{
    Document document;
    const Project original = document.project;
    document.setStepOn(3, 7, true, 64);
    document.setVisibleLanes(9);
    document.setSwing(25);
    document.setLaneMuted(2, true);
    document.commitEdit();
    const Project edited = document.project;
    document.setShownPattern(20);
    document.setLaneName(0, "Bd");
    document.commitEdit();

    ASSERT_TRUE(document.restoreEdit(0));
    EXPECT_TRUE(document.project == original);
    EXPECT_EQ(0u, document.currentId);
    // Restoring moves currentId but leaves nextId alone, so later ids are not handed out twice.
    EXPECT_EQ(3u, document.nextId);
    ASSERT_TRUE(document.restoreEdit(1));
    EXPECT_TRUE(document.project == edited);
    EXPECT_EQ(3u, document.history.size());
}

TEST(DocumentHistory, RestoreOfTheCurrentOrAMissingId)
{
    Document document;
    document.setSwing(5);
    document.commitEdit();
    // Left uncommitted on purpose: restoring the id that is already current succeeds without
    // reloading, so this change survives.
    document.setSwing(9);
    const Project unrecorded = document.project;

    EXPECT_TRUE(document.restoreEdit(1));
    EXPECT_TRUE(document.project == unrecorded);
    EXPECT_FALSE(document.restoreEdit(7));
    EXPECT_TRUE(document.project == unrecorded);
    EXPECT_EQ(1u, document.currentId);
}

TEST(DocumentHistory, AnEditAfterRestoringGetsANewIdAndKeepsTheLaterEntries)
{
    Document document;
    for (int i = 0; i < 3; ++i) {
        document.setSwing(10 + i);
        document.commitEdit();
    }
    ASSERT_TRUE(document.restoreEdit(1));
    document.setSwing(50);
    // Ids 1 to 3 hold swing 10, 11 and 12. The edit made from entry 1 becomes 4, not 2, and the
    // entries after 1 stay restorable.
    EXPECT_EQ(4u, document.commitEdit());
    EXPECT_EQ(5u, document.history.size());
    EXPECT_EQ(12, Document::rebuild(document.history.at(3)).swing);
    EXPECT_EQ(50, Document::rebuild(document.history.at(4)).swing);
}

TEST(DocumentHistory, RecordingAnExistingIdReplacesIt)
{
    Document document;
    document.setSwing(5);
    document.commitEdit();
    document.setSwing(6);
    // Overwrites entry 1 with the present project. As the id is not new, nextId stays at 2.
    document.record(1);
    EXPECT_EQ(2u, document.history.size());
    EXPECT_EQ(6, Document::rebuild(document.history.at(1)).swing);
    EXPECT_EQ(2u, document.nextId);
}

TEST(DocumentHistory, RestartHistory)
{
    Document document;
    document.setSwing(5);
    document.commitEdit();
    document.commitEdit();
    // Drops the earlier entries and keeps the present project as the single entry 42, so numbering
    // goes on at 43.
    document.restartHistory(42);
    ASSERT_EQ(1u, document.history.size());
    EXPECT_EQ(42u, document.history.begin()->first);
    EXPECT_EQ(42u, document.currentId);
    EXPECT_EQ(43u, document.nextId);
    EXPECT_TRUE(Document::rebuild(document.history.at(42)) == document.project);
}

} // namespace
} // namespace cpn
