/*
 * Checks queries that answer from a list with a value, an index, a new list or a map. Besides
 * results, the tests pin effects a caller can observe: the order in which predicates run, how
 * often key selectors are called, and how many random draws are made with which bounds. Lambdas
 * that record their arguments reveal the first two, and a ScriptedRandom installed by
 * ScopedGlobalRandom reveals the last, unless a provider is passed explicitly. Several tests also
 * confirm that the source list is unchanged.
 */
#include "foundation/collections/list_queries.h"
#include "foundation/values/decimal.h"

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "support/scripted_random.h"

namespace fernwake::foundation {
namespace {

using testing::ScopedGlobalRandom;
using testing::ScriptedRandom;
using Ints = std::vector<int>;

// Elements that share a key but differ in tag show which of them a query chose. The defaulted
// equality compares both fields, so expected lists check the tags too.
struct Item {
  int key = 0;
  char tag = 0;
  bool operator==(const Item&) const = default;
};

// All and None both hold for an empty list, as no element can break either. Queries that return an
// element fall back to a default-constructed one: an empty string, a null pointer or 0.
TEST(ListQueries, EmptyListAnswersDefaultsAndDrawsNothing) {
  ScriptedRandom scripted;
  ScopedGlobalRandom scope(scripted);
  const Ints empty;
  const std::vector<std::string> noTexts;
  const std::vector<std::shared_ptr<int>> noPointers;
  // Accepting everything ensures that a false or -1 below comes from the lack of elements and not
  // from the predicate.
  auto always = [](const auto&) { return true; };
  EXPECT_TRUE(All(empty, always));
  EXPECT_TRUE(None(empty, always));
  EXPECT_FALSE(Any(empty, always));
  EXPECT_FALSE(Exists(empty, always));
  EXPECT_FALSE(Contains(empty, 1));
  EXPECT_EQ(Count(empty, always), 0);
  EXPECT_EQ(IndexOf(empty, 1), -1);
  EXPECT_EQ(FindIndex(empty, always), -1);
  EXPECT_EQ(First(noTexts), "");
  EXPECT_EQ(Last(noTexts), "");
  EXPECT_EQ(First(noPointers, always), nullptr);
  EXPECT_EQ(Last(noPointers, always), nullptr);
  EXPECT_EQ(Find(empty, always), 0);
  EXPECT_EQ(GetElementClamped(noTexts, 3), "");
  EXPECT_EQ(Max(empty, [](int v) { return v; }), 0);
  EXPECT_EQ(Min(noTexts, [](const std::string& s) { return s; }), "");
  EXPECT_EQ(MaxElement(noPointers, [](const auto&) { return 1; }), nullptr);
  EXPECT_EQ(MinElement(empty, [](int v) { return v; }), 0);
  EXPECT_EQ(PickRandom(noTexts), "");
  EXPECT_EQ(PickWeightedRandom(noTexts, [](const std::string&) { return 1.0f; }), "");
  EXPECT_EQ(Sum(empty), 0);
  EXPECT_EQ(Sum(empty, [](int v) { return static_cast<double>(v); }), 0.0);
  EXPECT_TRUE(Where(empty, always).empty());
  EXPECT_TRUE(Shuffle(empty).empty());
  EXPECT_TRUE(WeightedShuffle(empty, [](int) { return 1.0f; }).empty());
  // None of the picks or shuffles above may touch the random source when there is nothing to
  // choose from.
  EXPECT_EQ(scripted.DrawCount(), 0u);
}

TEST(ListQueries, SingleElementSearches) {
  const std::vector<char> abc{'a', 'b', 'c'};
  // An index below zero becomes 0 and one past the end becomes the last index, here 2.
  EXPECT_EQ(GetElementClamped(abc, -5), 'a');
  EXPECT_EQ(GetElementClamped(abc, 1), 'b');
  EXPECT_EQ(GetElementClamped(abc, 7), 'c');

  const Ints values{1, 2, 3, 2};
  EXPECT_EQ(FindIndex(values, [](int v) { return v == 2; }), 1);
  EXPECT_EQ(IndexOf(values, 2), 1);
  // Last walks from the end: the match met first is the element at index 3.
  std::vector<Item> items{{1, 'a'}, {2, 'b'}, {3, 'c'}, {2, 'd'}};
  EXPECT_EQ(Last(items, [](const Item& i) { return i.key == 2; }).tag, 'd');
  EXPECT_EQ(First(items, [](const Item& i) { return i.key == 2; }).tag, 'b');
}

// A later element replaces the current best only if its key is strictly better, so 'b' wins over
// 'c' in both lists.
TEST(ListQueries, ExtremesKeepTheEarliestOfEqualKeys) {
  const std::vector<Item> maxCase{{3, 'a'}, {5, 'b'}, {5, 'c'}, {1, 'd'}};
  const std::vector<Item> minCase{{2, 'a'}, {1, 'b'}, {1, 'c'}};
  int calls = 0;
  auto key = [&](const Item& i) {
    ++calls;
    return i.key;
  };
  EXPECT_EQ(MaxElement(maxCase, key).tag, 'b');
  // The selector runs once for each of the four elements, so the best key is kept and not computed
  // again for every comparison.
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(MinElement(minCase, key).tag, 'b');
  // Max and Min return the winning key itself, whereas MaxElement and MinElement return the
  // element that has it.
  EXPECT_EQ(Max(maxCase, key), 5);
  EXPECT_EQ(Min(minCase, key), 1);
}

TEST(ListQueries, SumsWrapAndKeepListOrder) {
  // Overflow must wrap to the lowest value. Plain signed addition would be undefined behaviour in
  // C++, so the sum cannot simply use + on int.
  EXPECT_EQ(Sum(Ints{INT_MAX, 1}), INT_MIN);
  EXPECT_EQ(Sum(std::vector<int64_t>{INT64_MAX, 1}), INT64_MIN);
  EXPECT_EQ(Sum(Ints{INT_MAX, 1}, [](int v) { return v; }), INT_MIN);
  // Single precision, strictly in order: 1e8 + 1 + 1 stays 1e8 in float.
  EXPECT_EQ(Sum(std::vector<float>{1e8f, 1.0f, 1.0f}), 1e8f);
  EXPECT_EQ(Sum(std::vector<float>{1.0f, 1.0f, 1e8f}), 1e8f + 2.0f);
}

TEST(ListQueries, DecimalSumsAndExtremes) {
  const std::vector<decimal> amounts{decimal(3), decimal(-5), decimal(10)};
  EXPECT_EQ(Sum(amounts), decimal(8));
  // The selector is applied before adding: 4 - 4 + 11 gives 11.
  EXPECT_EQ(Sum(amounts, [](const decimal& d) { return d + decimal(1); }), decimal(11));
  EXPECT_EQ(Max(amounts, [](const decimal& d) { return d; }), decimal(10));
  EXPECT_EQ(Sum(std::vector<decimal>{}), decimal(0));
}

// A negative take counts from the end: -1 of three leaves the first two, and -3 leaves none. A
// negative skip removes nothing.
TEST(ListQueries, SkipAndTake) {
  const std::vector<char> abc{'a', 'b', 'c'};
  struct Case {
    int count;
    std::vector<char> skip;
    std::vector<char> take;
  };
  const Case cases[] = {
      {-3, {'a', 'b', 'c'}, {}},      {-1, {'a', 'b', 'c'}, {'a', 'b'}}, {0, {'a', 'b', 'c'}, {}},
      {1, {'b', 'c'}, {'a'}},         {3, {}, {'a', 'b', 'c'}},          {5, {}, {'a', 'b', 'c'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Skip(abc, c.count), c.skip) << c.count;
    EXPECT_EQ(Take(abc, c.count), c.take) << c.count;
  }
  EXPECT_TRUE(Take(abc, -3).empty());
  // One past the -3 boundary is an error. The exception type differs from TakeNonAlloc, which
  // throws std::invalid_argument, so callers cannot swap one for the other blindly.
  EXPECT_THROW(Take(abc, -4), std::out_of_range);
}

// Where tests elements from the last to the first yet returns matches in list order, while FindAll
// tests them from the front. The difference matters only to predicates with side effects.
TEST(ListQueries, WhereCallsThePredicateFromTheEnd) {
  const Ints values{1, 2, 3, 4};
  Ints seen;
  EXPECT_EQ(Where(values,
                  [&](int v) {
                    seen.push_back(v);
                    return v % 2 == 0;
                  }),
            (Ints{2, 4}));
  EXPECT_EQ(seen, (Ints{4, 3, 2, 1}));
  seen.clear();
  EXPECT_EQ(FindAll(values,
                    [&](int v) {
                      seen.push_back(v);
                      return v % 2 == 0;
                    }),
            (Ints{2, 4}));
  EXPECT_EQ(seen, (Ints{1, 2, 3, 4}));
  // Without a predicate the result is a full copy.
  EXPECT_EQ(Where(values, nullptr), values);
  EXPECT_EQ(Where(values, std::function<bool(int)>{}), values);
}

TEST(ListQueries, SetOperations) {
  struct Case {
    const char* name;
    std::function<std::vector<char>(const std::vector<char>&, const std::vector<char>&)> op;
    std::vector<char> first, second, expected;
  };
  // A template name alone cannot be stored in std::function, so each operation is wrapped in a
  // lambda that picks the types when called.
  auto unite = [](const auto& a, const auto& b) { return Union(a, b); };
  auto except = [](const auto& a, const auto& b) { return Except(a, b); };
  auto intersect = [](const auto& a, const auto& b) { return Intersect(a, b); };
  // Repeats are kept on purpose. Union leaves first as it is and adds each element of second that
  // first lacks, so 'c' arrives twice. Intersect keeps every copy in first that has a match.
  const Case cases[] = {
      {"union keeps repeats of second", unite, {'a', 'b'}, {'b', 'c', 'c'}, {'a', 'b', 'c', 'c'}},
      {"union keeps repeats of first", unite, {'a', 'a'}, {}, {'a', 'a'}},
      {"except removes every copy", except, {'a', 'b', 'a', 'c'}, {'a'}, {'b', 'c'}},
      {"except with empty second", except, {'a', 'a'}, {}, {'a', 'a'}},
      {"intersect keeps repeats", intersect, {'a', 'b', 'a'}, {'a'}, {'a', 'a'}},
      {"intersect with empty second", intersect, {'a', 'b'}, {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.op(c.first, c.second), c.expected) << c.name;
  // The 2s remain doubled, because Except filters without also making the result distinct.
  EXPECT_EQ(Except(Ints{1, 2, 2, 3}, Ints{3, 4, 4}), (Ints{1, 2, 2}));
  EXPECT_EQ(Distinct(std::vector<char>{'a', 'b', 'a', 'c', 'b'}), (std::vector<char>{'a', 'b', 'c'}));
}

TEST(ListQueries, SetOperationComparerGetsFirstThenSecond) {
  const std::vector<Item> first{{1, 'a'}, {2, 'b'}};
  const Ints second{2};
  // Item and int cannot be exchanged, so this compiles only if the comparer receives the element
  // of first before that of second.
  auto sameKey = [](const Item& x, int y) { return x.key == y; };
  EXPECT_EQ(Except(first, second, sameKey), (std::vector<Item>{{1, 'a'}}));
  EXPECT_EQ(Intersect(first, second, sameKey), (std::vector<Item>{{2, 'b'}}));
  // Distinct by a custom test keeps the first of each group.
  const std::vector<Item> repeated{{1, 'a'}, {1, 'b'}, {2, 'c'}};
  EXPECT_EQ(Distinct(repeated, [](const Item& a, const Item& b) { return a.key == b.key; }),
            (std::vector<Item>{{1, 'a'}, {2, 'c'}}));
}

// Pointers are compared by address, with null equal to null, so each of the two values appears
// once, in order of first appearance.
TEST(ListQueries, DistinctTreatsNullsAsEqual) {
  int x = 1;
  const std::vector<int*> pointers{nullptr, &x, nullptr, &x};
  EXPECT_EQ(Distinct(pointers), (std::vector<int*>{nullptr, &x}));
}

TEST(ListQueries, OrderingsByOneToThreeKeys) {
  const std::vector<Item> items{{2, 'b'}, {1, 'a'}, {2, 'a'}, {3, 'c'}};
  EXPECT_EQ(OrderBy(items, [](const Item& i) { return i.key; })[0], (Item{1, 'a'}));
  EXPECT_EQ(OrderByDescending(items, [](const Item& i) { return i.key; })[0], (Item{3, 'c'}));
  // The flag after each selector is true for ascending. Here keys run 3, 2, 2, 1, and the tie
  // between the 2s is settled by tag upwards: 'a', then 'b'.
  EXPECT_EQ(OrderBy(items, [](const Item& i) { return i.key; }, false, [](const Item& i) { return i.tag; }, true),
            (std::vector<Item>{{3, 'c'}, {2, 'a'}, {2, 'b'}, {1, 'a'}}));
  // A constant first key ties everything, so the tag decides downwards: c, b, a, a. The third key
  // then puts {1, 'a'} before {2, 'a'}.
  EXPECT_EQ(OrderBy(
                items, [](const Item&) { return 0; }, true, [](const Item& i) { return i.tag; }, false,
                [](const Item& i) { return i.key; }, true),
            (std::vector<Item>{{3, 'c'}, {2, 'b'}, {1, 'a'}, {2, 'a'}}));
  // A comparer returns a negative number when its first argument goes first, so b - a sorts
  // downwards. A null comparer falls back to natural ascending order.
  EXPECT_EQ(OrderBy(Ints{3, 1, 2}, [](int a, int b) { return b - a; }), (Ints{3, 2, 1}));
  EXPECT_EQ(OrderBy(Ints{3, 1, 2}, nullptr), (Ints{1, 2, 3}));
  EXPECT_EQ(OrderAscending(std::vector<std::string>{"b", "c", "a"}), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(OrderDescending(Ints{1, 3, 2}), (Ints{3, 2, 1}));
  // The receiver is left as it was.
  EXPECT_EQ(items[0], (Item{2, 'b'}));
}

TEST(ListQueries, OrderingKeysAreNotCached) {
  int calls = 0;
  OrderBy(Ints{2, 1}, [&](int v) {
    ++calls;
    return v;
  });
  // Each comparison runs the selector on both of its elements, which makes the count even, and two
  // elements need at least one comparison. The exact number is left open, so selectors should be
  // cheap and free of side effects.
  EXPECT_EQ(calls % 2, 0);
  EXPECT_GE(calls, 2);
}

TEST(ListQueries, ProjectionsAndCopies) {
  const Ints values{1, 2, 3};
  std::vector<int> indices;
  EXPECT_EQ(Select(values,
                   [&](int v, int i) {
                     indices.push_back(i);
                     return v * 10;
                   }),
            (Ints{10, 20, 30}));
  EXPECT_EQ(indices, (Ints{0, 1, 2}));
  int a = 1, c = 3;
  // The value 2 maps to null and is left out, so the result can be shorter than the input.
  const std::vector<int*> selected = SelectIfNotNull(values, [&](int v) -> int* {
    return v == 1 ? &a : (v == 3 ? &c : nullptr);
  });
  EXPECT_EQ(selected, (std::vector<int*>{&a, &c}));
  Ints order;
  EXPECT_EQ(SelectMany(values,
                       [&](int v) {
                         order.push_back(v);
                         // Parentheses select the size-and-value constructor: 3 becomes {3, 3, 3}.
                         // The pieces are joined in source order.
                         return Ints(static_cast<std::size_t>(v), v);
                       }),
            (Ints{1, 2, 2, 3, 3, 3}));
  EXPECT_EQ(order, (Ints{1, 2, 3}));
  EXPECT_EQ(Concat(values, Ints{4}), (Ints{1, 2, 3, 4}));
  EXPECT_EQ(Reverse(values), (Ints{3, 2, 1}));
  const std::array<int, 3> fixed{4, 5, 6};
  EXPECT_EQ(Copy(std::span<const int>(fixed)), (Ints{4, 5, 6}));
  EXPECT_EQ(FindNotNull(std::vector<int*>{nullptr, &a}), (std::vector<int*>{&a}));
}

TEST(ListQueries, ForEachHandsBackTheReceiver) {
  Ints values{1, 2};
  int total = 0;
  Ints& returned = ForEach(values, [&](int v) { total += v; });
  EXPECT_EQ(&returned, &values);
  EXPECT_EQ(total, 3);
  // Elements appended during the walk are not visited.
  Ints visited;
  ForEach(values, [&](int v) {
    visited.push_back(v);
    // The append may reallocate the vector in the middle of the walk, so ForEach cannot rely on
    // iterators taken at the start. The parameter v is a copy and stays valid.
    values.push_back(v * 10);
  });
  EXPECT_EQ(visited, (Ints{1, 2}));
  EXPECT_EQ(values, (Ints{1, 2, 10, 20}));
}

// The count is fixed at the start, but each access is checked. After the first call two elements
// are left and index 1 still works; after the second only one is left, so index 2 throws instead
// of reading past the end.
TEST(ListQueries, ShrinkingTheListDuringAWalkFailsCleanly) {
  Ints values{1, 2, 3};
  EXPECT_THROW(Count(values,
                     [&](int) {
                       values.pop_back();
                       return true;
                     }),
               std::out_of_range);
}

TEST(ListQueries, GroupByAndToDictionary) {
  const std::vector<std::string> words{"a1", "b1", "a2"};
  auto groups = GroupBy(words, [](const std::string& w) { return w[0]; });
  // ASSERT stops the test here, since begin() is dereferenced next and would be invalid on an
  // empty map.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups.begin()->first, 'a');
  EXPECT_EQ(groups.at('a'), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(groups.at('b'), (std::vector<std::string>{"b1"}));

  auto lengths = ToDictionary(
      words, [](const std::string& w) { return w; }, [](const std::string& w) { return w.size(); });
  EXPECT_EQ(lengths.size(), 3u);
  EXPECT_EQ(lengths.begin()->first, "a1");
  // The first letters are a, b, a. A repeated key is an error and does not overwrite the earlier
  // entry.
  EXPECT_THROW(ToDictionary(
                   words, [](const std::string& w) { return w[0]; }, [](const std::string& w) { return w; }),
               std::invalid_argument);
}

TEST(ListQueries, RandomPicksFollowTheirDraws) {
  ScriptedRandom scripted;
  // One whole-number draw serves PickRandom, and the three floats serve the weighted picks in the
  // order they are made.
  scripted.Ints({2}).Floats({0.0f, 0.5f, 1.0f});
  ScopedGlobalRandom scope(scripted);
  const std::vector<char> abc{'a', 'b', 'c'};
  EXPECT_EQ(PickRandom(abc), 'c');
  EXPECT_EQ(scripted.IntUpperBounds(), (Ints{3}));
  const std::vector<float> zeros{0, 0, 0};
  // A draw of 0 is not below a total of 0, so no element is hit and the last one is returned.
  EXPECT_EQ(PickWeightedRandom(abc, [&](char ch) { return zeros[static_cast<std::size_t>(ch - 'a')]; }), 'c');
  const std::vector<float> firstOnly{1, 0, 0};
  auto weight = [&](char ch) { return firstOnly[static_cast<std::size_t>(ch - 'a')]; };
  // The running totals are 1, 1, 1. A draw of 0.5 is below the first and gives 'a'; 1.0 is below
  // none and gives 'c', despite its zero weight.
  EXPECT_EQ(PickWeightedRandom(abc, weight), 'a');
  EXPECT_EQ(PickWeightedRandom(abc, weight), 'c');  // a draw exactly at the total
}

TEST(ListQueries, ShuffleDrawsDownFromTheCount) {
  ScriptedRandom scripted;
  scripted.Ints({0, 0});
  ScopedGlobalRandom scope(scripted);
  const std::vector<char> abc{'a', 'b', 'c'};
  // k=0 swaps 0 and 2: c b a; then k=0 swaps 0 and 1: b c a.
  EXPECT_EQ(Shuffle(abc), (std::vector<char>{'b', 'c', 'a'}));
  EXPECT_EQ(scripted.IntUpperBounds(), (Ints{3, 2}));
  // A single element needs no draw, so the recorded bounds stay as they were.
  EXPECT_EQ(Shuffle(std::vector<char>{'x'}), (std::vector<char>{'x'}));
  EXPECT_EQ(scripted.IntUpperBounds(), (Ints{3, 2}));
  EXPECT_EQ(abc, (std::vector<char>{'a', 'b', 'c'}));
}

TEST(ListQueries, WeightedShuffleLeavesZeroWeightsLastInReverse) {
  ScriptedRandom scripted;
  // Weights 0, 2, 0, 1: total 3, 2.5 falls on index 3; total 2, 1 falls on index 1; then zeros.
  scripted.Floats({2.5f, 1.0f, 0.0f, 0.0f});
  ScopedGlobalRandom scope(scripted);
  const std::vector<Item> items{{0, 'a'}, {2, 'b'}, {0, 'c'}, {1, 'd'}};
  const auto shuffled = WeightedShuffle(items, [](const Item& i) { return static_cast<float>(i.key); });
  // Once only 'a' and 'c' remain, the total is 0 and each draw falls through to the last one left.
  // That is why 'c' precedes 'a'.
  EXPECT_EQ(shuffled, (std::vector<Item>{{1, 'd'}, {2, 'b'}, {0, 'c'}, {0, 'a'}}));
  std::vector<float> totals;
  // The upper limit of each draw is the weight still in play: 3, then 2 once 'd' is gone, then 0
  // twice. Four elements cost four draws, so unlike Shuffle, even the final one uses a draw.
  for (const auto& draw : scripted.Draws()) totals.push_back(draw.max);
  EXPECT_EQ(totals, (std::vector<float>{3, 2, 0, 0}));
}

TEST(ListQueries, ExplicitProviderIsUsedInsteadOfTheGlobalOne) {
  ScriptedRandom global;
  ScopedGlobalRandom scope(global);
  // Shuffling advances the generator, so comparing two runs takes two providers with the same
  // seed; reusing one would continue its sequence.
  SystemRandomProvider seeded(5), same(5);
  const Ints values{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(Shuffle(values, &seeded), Shuffle(values, &same));
  EXPECT_EQ(global.DrawCount(), 0u);
}

TEST(ListQueries, UntypedListsAndPairs) {
  const std::vector<std::any> mixed{std::any(std::string("x")), std::any(), std::any(3), std::any(std::string("y"))};
  // OfType skips both the empty entry and the int, whereas Cast must convert every entry and
  // throws on this list.
  EXPECT_EQ(OfType<std::string>(mixed), (std::vector<std::string>{"x", "y"}));
  EXPECT_THROW(Cast<std::string>(mixed), std::bad_any_cast);
  const std::vector<std::any> pointers{std::any(static_cast<int*>(nullptr)), std::any()};
  // For a pointer type, Cast turns an empty entry into a null pointer. OfType drops it, and drops
  // the stored null pointer as well.
  EXPECT_EQ(Cast<int*>(pointers), (std::vector<int*>{nullptr, nullptr}));
  EXPECT_TRUE(OfType<int*>(pointers).empty());
  std::string key;
  int value = 0;
  Deconstruct(std::pair<std::string, int>("k", 4), key, value);
  EXPECT_EQ(key, "k");
  EXPECT_EQ(value, 4);
}

}  // namespace
}  // namespace fernwake::foundation
