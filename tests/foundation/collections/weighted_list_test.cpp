/*
 * Pins down how WeightedList picks, shuffles and edits its entries. The tests that draw replace
 * the global random source with a ScriptedRandom through ScopedGlobalRandom, run the list, and
 * read back the recorded draws, so the range asked for is checked along with the item chosen.
 * Editing and indexing need no script and are checked by their results.
 */
#include "foundation/collections/weighted_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_random.h"

namespace fernwake::foundation {
namespace {

using testing::ScopedGlobalRandom;
using testing::ScriptedRandom;

TEST(WeightedList, EmptyPickAnswersDefaultWithoutDrawing) {
  ScriptedRandom scripted;
  ScopedGlobalRandom scope(scripted);
  WeightedList<std::string> list;
  EXPECT_EQ(list.PickRandom(), "");
  WeightedList<int*> pointers;
  EXPECT_EQ(pointers.PickRandom(), nullptr);
  // An empty list has to answer before it asks for a number, so the script stays untouched.
  EXPECT_EQ(scripted.DrawCount(), 0u);
}

TEST(WeightedList, PickFollowsTheRunningSum) {
  struct Case {
    const char* name;
    std::vector<std::pair<char, float>> entries;
    float draw;
    char expected;
    float total;
  };
  // An entry wins when the draw is strictly below the running sum. With weights 1 and 3, a draw of
  // 0.5 is below 1 and gives a, while 1.0 is not and moves on to b. When no sum exceeds the draw,
  // the last entry is taken, even at weight 0.
  const Case cases[] = {
      {"all zero picks last", {{'a', 0}, {'b', 0}}, 0.0f, 'b', 0.0f},
      {"zero weight is skipped", {{'a', 1}, {'b', 0}}, 0.999f, 'a', 1.0f},
      {"draw at the total picks last", {{'a', 1}, {'b', 0}}, 1.0f, 'b', 1.0f},
      {"below first weight", {{'a', 1}, {'b', 3}}, 0.5f, 'a', 4.0f},
      {"at first boundary", {{'a', 1}, {'b', 3}}, 1.0f, 'b', 4.0f},
      {"at the top end", {{'a', 1}, {'b', 3}}, 4.0f, 'b', 4.0f},
  };
  for (const Case& c : cases) {
    ScriptedRandom scripted;
    scripted.Floats({c.draw});
    ScopedGlobalRandom scope(scripted);
    WeightedList<char> list;
    for (const auto& [item, weight] : c.entries) list.Add(item, weight);
    EXPECT_EQ(list.PickRandom(), c.expected) << c.name;
    ASSERT_EQ(scripted.DrawCount(), 1u) << c.name;
    // One pick costs one float draw between 0 and the sum of the weights.
    EXPECT_EQ(scripted.Draws()[0],
              (ScriptedRandom::Draw{ScriptedRandom::DrawKind::Float, 0.0f, c.total}))
        << c.name;
  }
}

TEST(WeightedList, DuplicatesAreSeparateEntries) {
  WeightedList<std::string> list;
  list.Add("x", 1);
  list.Add("y", 2);
  list.Add("x", 3);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetAllKeys(), (std::vector<std::string>{"x", "y", "x"}));
  EXPECT_TRUE(list.Contains("x"));
  // Both entries for x go at once, which leaves one of the three.
  list.RemoveAll("x");
  EXPECT_EQ(list.GetAllKeys(), (std::vector<std::string>{"y"}));
  EXPECT_FALSE(list.Contains("x"));
  EXPECT_EQ(list.Select([](const std::string& s) { return s.size(); }), (std::vector<std::size_t>{1}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.Contains("y"));
}

TEST(WeightedList, IndexerChecksThePosition) {
  WeightedList<int> list;
  list.Add(7, 1);
  list.Add(8, 1);
  EXPECT_EQ(list[1], 8);
  EXPECT_THROW(list[-1], std::out_of_range);
  EXPECT_THROW(list[2], std::out_of_range);
}

TEST(WeightedList, ShufflePutsZeroWeightsLastInReverseOrder) {
  ScriptedRandom scripted;
  // Totals: 3 (2.5 falls on c), then 1 (0.5 falls on b),
  // then all zero: the fallbacks take the last remaining each time.
  scripted.Floats({2.5f, 0.5f, 0.0f, 0.0f, 0.0f});
  ScopedGlobalRandom scope(scripted);
  WeightedList<char> list;
  list.Add('a', 0);
  list.Add('b', 1);
  list.Add('c', 2);
  list.Add('d', 0);
  list.Add('e', 0);
  list.Shuffle();
  // Each chosen entry leaves the pool before the next draw, so five entries cost five draws, the
  // last one included.
  EXPECT_EQ(list.GetAllKeys(), (std::vector<char>{'c', 'b', 'e', 'd', 'a'}));
  std::vector<float> totals;
  for (const auto& draw : scripted.Draws()) totals.push_back(draw.max);
  EXPECT_EQ(totals, (std::vector<float>{3, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace fernwake::foundation
