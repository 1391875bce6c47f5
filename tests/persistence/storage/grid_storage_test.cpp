/*
 * Round-trips a GridIndex through a StorageDictionary: (3, 4) is stored as exactly two int32_t
 * entries, U = 3 and V = 4, while an empty dictionary reads as (-1, -1), the invalid index.
 */
#include "persistence/storage/grid_storage.h"

#include <gtest/gtest.h>

namespace fernwake::persistence::testing {
namespace {

using foundation::GridIndex;

TEST(GridStorageTest, WritesExactlyUAndVAndReadsMissingAsInvalid) {
  const StorageDictionary stored = SerializeGridIndex({3, 4});
  EXPECT_EQ(stored.InternalDictionary()->size(), 2u);
  EXPECT_EQ(stored.Get<int32_t>("U", 0), 3);
  EXPECT_EQ(stored.Get<int32_t>("V", 0), 4);
  EXPECT_EQ(ReadGridIndex(stored), GridIndex(3, 4));

  const GridIndex missing = ReadGridIndex(StorageDictionary());
  EXPECT_EQ(missing, GridIndex(-1, -1));
  EXPECT_TRUE(missing.IsInvalid());
}

}  // namespace
}  // namespace fernwake::persistence::testing
