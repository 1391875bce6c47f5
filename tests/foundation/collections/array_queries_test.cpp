/*
 * Exercises the array helpers with small inputs and hand-worked results: set operations, filters,
 * ranges, sorting, shuffling and access to untyped elements. Two families run through the tests:
 * helpers that return a new array, and NonAlloc forms that change the receiver and return a
 * reference to it, which the tests confirm by comparing addresses. Shuffling draws from the global
 * random source, replaced here by a script.
 */
#include "foundation/collections/array_queries.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "support/scripted_random.h"

namespace fernwake::foundation {
namespace {

using testing::ScopedGlobalRandom;
using testing::ScriptedRandom;
using Ints = std::vector<int>;

TEST(ArrayQueries, SetOperationsDifferFromTheListForms) {
  struct Case {
    const char* name;
    std::function<Ints(const Ints&, const Ints&)> op;
    Ints first, second, expected;
  };
  // Repeats survive in all of these. The symmetric except drops 3, found on both sides, and joins
  // what is left of each: 1, 2, 2 and then 4, 4. Intersect filters the first array, so the two 3s
  // in the second yield one. Union takes the first array whole, then the elements of the second
  // that are not in the first, so its 2 is not added again.
  const Case cases[] = {
      {"except is symmetric", [](const Ints& a, const Ints& b) { return ArrayExtensions::Except(a, b); },
       {1, 2, 2, 3}, {3, 4, 4}, {1, 2, 2, 4, 4}},
      {"list except is first minus second", [](const Ints& a, const Ints& b) { return Except(a, b); },
       {1, 2, 2, 3}, {3, 4, 4}, {1, 2, 2}},
      {"intersect", [](const Ints& a, const Ints& b) { return ArrayExtensions::Intersect(a, b); },
       {1, 2, 2, 3}, {2, 3, 3}, {2, 2, 3}},
      {"union", [](const Ints& a, const Ints& b) { return ArrayExtensions::Union(a, b); },
       {1, 1, 2}, {2, 3, 3}, {1, 1, 2, 3, 3}},
      {"except of empties", [](const Ints& a, const Ints& b) { return ArrayExtensions::Except(a, b); },
       {}, {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.op(c.first, c.second), c.expected) << c.name;
}

// A comparer may treat its two parameters differently, so the argument order must hold even while
// the second array is the one being filtered.
TEST(ArrayQueries, ExceptComparerGetsFirstThenSecondInBothHalves) {
  const std::vector<std::string> first{"aa", "b"};
  const std::vector<std::string> second{"x", "yyy"};
  std::vector<std::pair<std::string, std::string>> calls;
  auto result = ArrayExtensions::Except(first, second, [&](const std::string& x, const std::string& y) {
    calls.emplace_back(x, y);
    // Equal length counts as a match: "b" and "x" cancel each other, while "aa" and "yyy" find no
    // partner.
    return x.size() == y.size();
  });
  EXPECT_EQ(result, (std::vector<std::string>{"aa", "yyy"}));
  for (const auto& [x, y] : calls) {
    EXPECT_TRUE(x == "aa" || x == "b") << x;
    EXPECT_TRUE(y == "x" || y == "yyy") << y;
  }
  // Second half: "x" is tested against "aa" and then "b"; "yyy" against both.
  EXPECT_EQ(calls.size(), 3u + 4u);
}

TEST(ArrayQueries, WhereWithoutPredicateIsTheSameArray) {
  Ints array{1, 2, 3};
  // The result is the receiver itself, not a copy, so a change made through it reaches the
  // original array.
  EXPECT_EQ(&ArrayExtensions::Where(array, nullptr), &array);
  Ints seen;
  EXPECT_EQ(ArrayExtensions::Where(array,
                                   [&](int v) {
                                     seen.push_back(v);
                                     return v != 2;
                                   }),
            (Ints{1, 3}));
  EXPECT_EQ(seen, (Ints{1, 2, 3}));
  EXPECT_TRUE(ArrayExtensions::Where(Ints{}, [](int) { return true; }).empty());
  // FindAll insists on a predicate and throws even for an empty array, unlike Where, which accepts
  // a missing one.
  EXPECT_THROW(ArrayExtensions::FindAll(Ints{}, std::function<bool(int)>{}), std::invalid_argument);
}

// The arguments are start and count: start 1 with count 2 gives the elements at 1 and 2. Start 3
// with count 2 would need five elements and throws. A negative count has an exception type of its
// own, so handlers for out_of_range do not catch it.
TEST(ArrayQueries, GetRange) {
  const Ints array{1, 2, 3, 4};
  EXPECT_TRUE(ArrayExtensions::GetRange(array, 2, 0).empty());
  EXPECT_EQ(ArrayExtensions::GetRange(array, 1, 2), (Ints{2, 3}));
  EXPECT_EQ(ArrayExtensions::GetRange(array, 0, 4), array);
  EXPECT_THROW(ArrayExtensions::GetRange(array, 3, 2), std::out_of_range);
  EXPECT_THROW(ArrayExtensions::GetRange(array, -1, 1), std::out_of_range);
  EXPECT_THROW(ArrayExtensions::GetRange(array, 0, -1), std::overflow_error);
}

TEST(ArrayQueries, SelectIfNotNullPassesSourceIndices) {
  const Ints array{10, 20, 30};
  int a = 0, c = 0;
  Ints indices;
  // The selector gets the position in the source, so the element after a dropped null still sees
  // index 2, not 1.
  auto result = ArrayExtensions::SelectIfNotNull(array, [&](int, int i) -> int* {
    indices.push_back(i);
    return i == 0 ? &a : (i == 2 ? &c : nullptr);
  });
  EXPECT_EQ(indices, (Ints{0, 1, 2}));
  EXPECT_EQ(result, (std::vector<int*>{&a, &c}));
}

TEST(ArrayQueries, SortsInPlaceAndByCopy) {
  struct Record {
    int number;
    char letter;
    bool operator==(const Record&) const = default;
  };
  std::vector<Record> records{{2, 'b'}, {1, 'a'}, {2, 'a'}};
  // Each key is followed by its own ascending flag: numbers fall, and the letters decide ties in
  // rising order, which puts {2, 'a'} before {2, 'b'}.
  const auto sorted = ArrayExtensions::OrderBy(
      records, [](const Record& r) { return r.number; }, false, [](const Record& r) { return r.letter; }, true);
  EXPECT_EQ(sorted, (std::vector<Record>{{2, 'a'}, {2, 'b'}, {1, 'a'}}));
  EXPECT_EQ(records[0], (Record{2, 'b'}));
  auto& same = ArrayExtensions::OrderByNonAlloc(records, [](const Record& r) { return r.number; });
  EXPECT_EQ(&same, &records);
  // Without a flag the order is ascending. Just the first number is checked, so the order of the
  // two records with number 2 is left open.
  EXPECT_EQ(records[0].number, 1);
}

TEST(ArrayQueries, ShuffleDrawsAndEmptyInputs) {
  ScriptedRandom scripted;
  scripted.Ints({0, 0, 0, 0});
  // Declared after the script, so it is destroyed first and never outlasts the object it refers
  // to.
  ScopedGlobalRandom scope(scripted);
  Ints array{1, 2, 3, 4, 5};
  EXPECT_EQ(&ArrayExtensions::ShuffleNonAlloc(array), &array);
  // The bound shrinks with the part still unshuffled; the last element has nowhere to go, so five
  // elements take four draws.
  EXPECT_EQ(scripted.IntUpperBounds(), (Ints{5, 4, 3, 2}));
  Ints empty;
  EXPECT_EQ(&ArrayExtensions::ShuffleNonAlloc(empty), &empty);
  EXPECT_EQ(&ArrayExtensions::ReverseNonAlloc(empty), &empty);
  EXPECT_EQ(&ArrayExtensions::OrderAscendingNonAlloc(empty), &empty);
  int calls = 0;
  EXPECT_EQ(&ArrayExtensions::ForEach(empty, [&](int) { ++calls; }), &empty);
  EXPECT_EQ(calls, 0);
  // Still four: shuffling the empty array drew nothing.
  EXPECT_EQ(scripted.DrawCount(), 4u);
}

TEST(ArrayQueries, UntypedArrays) {
  // The explicit std::string matters: an any made from a bare literal would hold a char pointer
  // and match no string request.
  const std::vector<std::any> mixed{std::any(std::string("x")), std::any(), std::any(2.5), std::any(std::string("y"))};
  EXPECT_EQ(ArrayExtensions::OfTypeAsArray<std::string>(mixed), (std::vector<std::string>{"x", "y"}));
  // The cast form does not skip what it cannot convert; the empty slot and the number make it
  // throw.
  EXPECT_THROW(ArrayExtensions::CastAsArray<std::string>(mixed), std::bad_any_cast);
}

}  // namespace
}  // namespace fernwake::foundation
