/*
 * Checks a memory resource that lends one block from storage inside itself and takes other
 * requests from the heap. One test drives it through a pmr vector that grows, the other by direct
 * allocate and deallocate calls. Both learn where a block lies by comparing its address with the
 * bytes of the room object.
 */
#include "host/core/inline_room.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <vector>

namespace host {
namespace {

// Compares addresses as integers, because < between pointers into unrelated objects has no
// specified result. The end is exclusive.
bool InsideOf(const void* p, const void* owner, size_t size) {
  auto a = reinterpret_cast<uintptr_t>(p);
  auto o = reinterpret_cast<uintptr_t>(owner);
  return a >= o && a < o + size;
}

TEST(InlineRoom, AListKeepsItsFirstBlockInTheRoomAndMovesOutWhenItGrows) {
  InlineRoom<4 * sizeof(std::string), alignof(std::string)> room;
  std::pmr::vector<std::string> list(&room);
  list.reserve(4);
  EXPECT_TRUE(room.InUse());
  EXPECT_TRUE(InsideOf(list.data(), &room, sizeof room));
  // Longer than the small-string buffer: the moves must carry the texts' own blocks along.
  for (int i = 0; i < 4; ++i) list.push_back("entry number " + std::to_string(i) + " of the list");
  EXPECT_TRUE(InsideOf(list.data(), &room, sizeof room));

  // The fifth string needs a larger block, which the vector takes while the old one is still lent.
  list.push_back("entry number 4 of the list");
  EXPECT_FALSE(InsideOf(list.data(), &room, sizeof room));
  EXPECT_FALSE(room.InUse());  // given back as the list moved out
  ASSERT_EQ(list.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list[i], "entry number " + std::to_string(i) + " of the list");

  // The room serves the next block that fits once it is free again.
  std::pmr::vector<std::string> other(&room);
  other.reserve(2);
  EXPECT_TRUE(InsideOf(other.data(), &room, sizeof room));
  EXPECT_TRUE(room.InUse());
}

TEST(InlineRoom, LendsOneBlockAtATimeAndSendsTheRestToTheHeap) {
  InlineRoom<64, 16> room;
  std::pmr::memory_resource& r = room;
  struct Case {
    const char* what;
    size_t bytes, alignment;
    bool fromRoom;
  } cases[] = {
      {"a block that fits, while the room is free", 48, 8, true},
      {"a second block that fits, while the room is lent", 16, 8, false},
  };
  std::vector<void*> blocks;
  for (const Case& c : cases) {
    void* p = r.allocate(c.bytes, c.alignment);
    EXPECT_EQ(InsideOf(p, &room, sizeof room), c.fromRoom) << c.what;
    blocks.push_back(p);
  }
  // The heap block goes back first: its return must not free the room while the room's own block
  // is out.
  r.deallocate(blocks[1], 16, 8);
  EXPECT_TRUE(room.InUse());
  r.deallocate(blocks[0], 48, 8);
  EXPECT_FALSE(room.InUse());

  // 65 is one byte over the room's 64; the 16 bytes would fit, but not at an alignment above 16.
  struct Outside {
    const char* what;
    size_t bytes, alignment;
  } outside[] = {{"larger than the room", 65, 8}, {"aligned more strictly than the room", 16, 64}};
  for (const Outside& c : outside) {
    void* p = r.allocate(c.bytes, c.alignment);
    EXPECT_FALSE(InsideOf(p, &room, sizeof room)) << c.what;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.alignment, 0u) << c.what;
    EXPECT_FALSE(room.InUse()) << c.what;
    r.deallocate(p, c.bytes, c.alignment);
  }
}

}  // namespace
}  // namespace host
