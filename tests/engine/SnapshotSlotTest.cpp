/*
 * Follows a slot that hands snapshots from a publisher to a reader, using a count of live objects
 * to show when each replaced snapshot is freed and that the one announced by acquire() outlives
 * later publishes.
 */
#include "engine/SnapshotSlot.h"
#include "tests/engine/CountedSnapshot.h"

#include <gtest/gtest.h>

#include <memory>

namespace cpn {
namespace {

using test::CountedSnapshot;

TEST(SnapshotSlot, KeepsTheAnnouncedSnapshotUntilItIsReleased)
{
    CountedSnapshot::live = 0;
    {
        SnapshotSlot<CountedSnapshot> slot;
        slot.publish(std::make_unique<CountedSnapshot>(1));
        const CountedSnapshot* inBlock = slot.acquire();
        EXPECT_EQ(1, inBlock->value);

        slot.publish(std::make_unique<CountedSnapshot>(2));
        slot.publish(std::make_unique<CountedSnapshot>(3));
        EXPECT_EQ(1u, slot.waiting()) << "only the announced snapshot waits";
        // Snapshot 1, still announced, and 3, the current one, are left; 2 was freed when 3
        // replaced it.
        EXPECT_EQ(2, CountedSnapshot::live);
        EXPECT_EQ(1, inBlock->value);

        slot.release();
        EXPECT_EQ(3, slot.acquire()->value);
        slot.release();
        slot.publish(std::make_unique<CountedSnapshot>(4));
        EXPECT_EQ(0u, slot.waiting()) << "the next publish frees it";
        EXPECT_EQ(1, CountedSnapshot::live);

        // Destroyed with a published, a retired and an announced snapshot.
        slot.acquire();
        slot.publish(std::make_unique<CountedSnapshot>(5));
        // 4 is announced and retired, 5 is published; the slot's destructor must free both without
        // a release().
        EXPECT_EQ(2, CountedSnapshot::live);
    }
    EXPECT_EQ(0, CountedSnapshot::live);
}

TEST(SnapshotSlot, EmptyUntilTheFirstPublish)
{
    SnapshotSlot<CountedSnapshot> slot;
    EXPECT_EQ(nullptr, slot.acquire());
    slot.release();
}

} // namespace
} // namespace cpn
