#include <gtest/gtest.h>

#include <cstdint>

#include "platform/OpenTable.h"

namespace norven {
namespace {

struct Slot {
  uint64_t key = 0;  // 0: free
  bool Free() const { return key == 0; }
};

// Entries whose hashes all land on the last slot: their paths run past the end and go on from the
// first slot, and each is found again behind the others.
TEST(OpenTable, PathsWrapAroundTheEnd) {
  OpenTable<Slot> table;
  table.Reset(5);
  const uint64_t last = table.SlotsCount() - 1;
  for (uint64_t key = 1; key <= 5; ++key) table.FreeSlot(last).key = key;
  EXPECT_EQ(table.Slots()[last].key, 1u);
  EXPECT_EQ(table.Slots()[0].key, 2u);
  for (uint64_t key = 1; key <= 5; ++key) {
    const Slot* found = table.Find(last, [key](const Slot& s) { return s.key == key; });
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->key, key);
  }
  EXPECT_EQ(table.Find(last, [](const Slot& s) { return s.key == 6; }), nullptr);
  EXPECT_TRUE(table.FindOrFree(last, [](const Slot& s) { return s.key == 6; }).Free());
  EXPECT_EQ(table.FindOrFree(last, [](const Slot& s) { return s.key == 3; }).key, 3u);
}

TEST(OpenTable, EmptyTableFindsNothing) {
  const OpenTable<Slot> table;
  EXPECT_TRUE(table.Empty());
  EXPECT_EQ(table.Find(7, [](const Slot&) { return true; }), nullptr);
  table.Prefetch(7);
}

}  // namespace
}  // namespace norven
