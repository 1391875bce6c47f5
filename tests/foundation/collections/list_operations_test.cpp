/*
 * Exercises helpers that change a caller's list in place, checking the contents left behind and,
 * for many of them, that the returned reference is the very list passed in. Random helpers run
 * against a ScriptedRandom that ScopedGlobalRandom puts in place of the global source, so a test
 * queues its draws, opens the scope, makes the call and can then read back the bounds it asked
 * for. Table-driven tests start each row from a fresh list, because the operation under test
 * alters it.
 */
#include "foundation/collections/list_operations.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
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

TEST(ListOperations, AddIfNotNullSkipsOnlyNulls) {
  std::vector<std::shared_ptr<int>> pointers;
  EXPECT_FALSE(AddIfNotNull(pointers, std::shared_ptr<int>()));
  EXPECT_TRUE(pointers.empty());
  EXPECT_TRUE(AddIfNotNull(pointers, std::make_shared<int>(1)));
  EXPECT_EQ(pointers.size(), 1u);
  Ints values;
  // An int has no null state, so 0 counts as a value and is appended.
  EXPECT_TRUE(AddIfNotNull(values, 0));
  EXPECT_EQ(&Append(values, 5), &values);
  EXPECT_EQ(values, (Ints{0, 5}));
}

// An index of -1 or one equal to the size, like a pop from an empty list, yields a default
// element, here 0, and no exception. The after column proves that such a miss removes nothing.
TEST(ListOperations, PopFamilyNeverFails) {
  struct Case {
    const char* name;
    std::function<int(Ints&)> pop;
    Ints start;
    int expected;
    Ints after;
  };
  const Case cases[] = {
      {"index -1", [](Ints& l) { return Pop(l, -1); }, {1, 2}, 0, {1, 2}},
      {"index count", [](Ints& l) { return Pop(l, 2); }, {1, 2}, 0, {1, 2}},
      {"index 0", [](Ints& l) { return Pop(l, 0); }, {1, 2}, 1, {2}},
      {"first of empty", [](Ints& l) { return PopFirst(l); }, {}, 0, {}},
      {"last of empty", [](Ints& l) { return PopLast(l); }, {}, 0, {}},
      {"last", [](Ints& l) { return PopLast(l); }, {1, 2, 3}, 3, {1, 2}},
  };
  for (const Case& c : cases) {
    Ints list = c.start;
    EXPECT_EQ(c.pop(list), c.expected) << c.name;
    EXPECT_EQ(list, c.after) << c.name;
  }
}

TEST(ListOperations, PopRandomDrawsEvenWhenEmpty) {
  ScriptedRandom scripted;
  // Two draws are queued because the first call consumes one even though its list is empty.
  scripted.Ints({0, 0});
  ScopedGlobalRandom scope(scripted);
  std::vector<std::string> list;
  EXPECT_EQ(PopRandom(list), "");
  list.push_back("only");
  EXPECT_EQ(PopRandom(list), "only");
  EXPECT_TRUE(list.empty());
  // The upper bound is the list size at the time of each call: 0, then 1.
  EXPECT_EQ(scripted.IntUpperBounds(), (Ints{0, 1}));
}

TEST(ListOperations, PopWeightedRandomTakesWhereTheDrawFalls) {
  struct Case {
    const char* name;
    Ints weights;
    float draw;
    int expected;  // the weight list doubles as the elements: the value taken
    Ints after;
  };
  // The pick is the first element whose running weight total is above the draw. Weights 1, 0, 3
  // give totals 1, 1, 4, so a draw of 1.0 passes the first two and lands on the 3. A draw above
  // which no total lies falls back to the last element, which covers 4.0 here and the all-zero
  // list.
  const Case cases[] = {
      {"1.0 is not below 1.0, zero weight never hit", {1, 0, 3}, 1.0f, 3, {1, 0}},
      {"below the first weight", {1, 0, 3}, 0.5f, 1, {0, 3}},
      {"draw at the total takes the last", {1, 0, 3}, 4.0f, 3, {1, 0}},
      {"all zero takes the last", {0, 0}, 0.0f, 0, {0}},
  };
  for (const Case& c : cases) {
    ScriptedRandom scripted;
    scripted.Floats({c.draw});
    ScopedGlobalRandom scope(scripted);
    Ints list = c.weights;
    EXPECT_EQ(PopWeightedRandom(list, [](int w) { return static_cast<float>(w); }), c.expected) << c.name;
    EXPECT_EQ(list, c.after) << c.name;
  }
  // With no draws queued, this shows that an empty list returns before any weight is computed or
  // any number drawn. PopRandom differs: it draws even then.
  ScriptedRandom none;
  ScopedGlobalRandom scope(none);
  Ints empty;
  int calls = 0;
  EXPECT_EQ(PopWeightedRandom(empty, [&](int) {
              ++calls;
              return 1.0f;
            }),
            0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(none.DrawCount(), 0u);
}

// Walking from the end means a removal shifts only elements already visited. The order is visible
// to predicates with side effects, so it is pinned through seen.
TEST(ListOperations, WhereNonAllocWalksBackwardsInPlace) {
  Ints list{1, 2, 3, 4};
  Ints seen;
  Ints& same = WhereNonAlloc(list, [&](int v) {
    seen.push_back(v);
    return v != 2;
  });
  EXPECT_EQ(&same, &list);
  EXPECT_EQ(list, (Ints{1, 3, 4}));
  EXPECT_EQ(seen, (Ints{4, 3, 2, 1}));
  // A nullptr predicate and an empty std::function both mean no filter, so the list stays whole.
  EXPECT_EQ(WhereNonAlloc(list, nullptr), (Ints{1, 3, 4}));
  EXPECT_EQ(WhereNonAlloc(list, std::function<bool(int)>{}), (Ints{1, 3, 4}));
}

TEST(ListOperations, SetOperationsInPlace) {
  struct Case {
    const char* name;
    std::function<Ints&(Ints&, const Ints&)> op;
    Ints first, second, expected;
  };
  // The explicit Ints& return type is needed here: a deduced one would drop the reference, and the
  // lambda would no longer fit the std::function in Case.
  auto except = [](Ints& a, const Ints& b) -> Ints& { return ExceptNonAlloc(a, b); };
  auto intersect = [](Ints& a, const Ints& b) -> Ints& { return IntersectNonAlloc(a, b); };
  auto unite = [](Ints& a, const Ints& b) -> Ints& { return UnionNonAlloc(a, b); };
  auto concat = [](Ints& a, const Ints& b) -> Ints& { return ConcatNonAlloc(a, b); };
  // These are not strict mathematical sets, since repeats survive. In the union row, 2 is dropped
  // because first already holds it, but both 3s are added, so second is compared with the original
  // first and not with the growing result.
  const Case cases[] = {
      {"except", except, {1, 2, 2, 3}, {2}, {1, 3}},
      {"except empty second", except, {1, 2}, {}, {1, 2}},
      {"intersect", intersect, {1, 2, 2, 3}, {2, 5}, {2, 2}},
      {"intersect empty second", intersect, {1, 2}, {}, {}},
      {"union", unite, {1, 2}, {2, 3, 3}, {1, 2, 3, 3}},
      {"concat", concat, {1}, {2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    Ints list = c.first;
    Ints& result = c.op(list, c.second);
    EXPECT_EQ(&result, &list) << c.name;
    EXPECT_EQ(list, c.expected) << c.name;
  }
}

// The second input shares storage with the list being edited, and the result must be as if it had
// been read before any change. Concat, for instance, goes from 3 to 6 elements and stops, though
// its source grows as it is appended to.
TEST(ListOperations, SameListAsBothInputs) {
  struct Case {
    const char* name;
    std::function<Ints&(Ints&)> op;
    Ints expected;
  };
  const Case cases[] = {
      {"except empties", [](Ints& l) -> Ints& { return ExceptNonAlloc(l, l); }, {}},
      {"intersect keeps", [](Ints& l) -> Ints& { return IntersectNonAlloc(l, l); }, {1, 2, 2}},
      {"union keeps", [](Ints& l) -> Ints& { return UnionNonAlloc(l, l); }, {1, 2, 2}},
      {"concat doubles", [](Ints& l) -> Ints& { return ConcatNonAlloc(l, l); }, {1, 2, 2, 1, 2, 2}},
      {"except through a view", [](Ints& l) -> Ints& { return ExceptNonAlloc(l, std::span<const int>(l)); }, {}},
      {"intersect through a view of a part",
       [](Ints& l) -> Ints& { return IntersectNonAlloc(l, std::span<const int>(l).subspan(1)); }, {2, 2}},
  };
  for (const Case& c : cases) {
    Ints list{1, 2, 2};
    EXPECT_EQ(c.op(list), c.expected) << c.name;
  }
}

// The element types differ, so a comparer called with its arguments swapped would not compile.
// Only "apple", with 5 letters, has no match in {3}.
TEST(ListOperations, SetComparerGetsFirstThenSecond) {
  std::vector<std::string> words{"apple", "bob", "cat"};
  const Ints lengths{3};
  ExceptNonAlloc(words, lengths, [](const std::string& w, int n) { return static_cast<int>(w.size()) == n; });
  EXPECT_EQ(words, (std::vector<std::string>{"apple"}));
}

TEST(ListOperations, DistinctNonAlloc) {
  Ints list{3, 1, 3, 2, 1};
  EXPECT_EQ(DistinctNonAlloc(list), (Ints{3, 1, 2}));
  int x = 0;
  std::vector<int*> pointers{nullptr, &x, nullptr};
  EXPECT_EQ(DistinctNonAlloc(pointers), (std::vector<int*>{nullptr, &x}));
  // Modulo 3, the values 1, 4 and 7 form one group and 2 another; the first of each stays.
  Ints mod{1, 4, 2, 7};
  EXPECT_EQ(DistinctNonAlloc(mod, [](int a, int b) { return a % 3 == b % 3; }), (Ints{1, 2}));
}

// A negative count means different things to the two calls: skip removes nothing, while take drops
// that many from the end, so -2 of five leaves 1, 2, 3.
TEST(ListOperations, SkipAndTakeInPlace) {
  struct Case {
    int count;
    Ints skip;
    Ints take;
  };
  const Case cases[] = {
      {-6, {1, 2, 3, 4, 5}, {}},  // take fails for this one, checked below
      {-5, {1, 2, 3, 4, 5}, {}},       {-2, {1, 2, 3, 4, 5}, {1, 2, 3}}, {0, {1, 2, 3, 4, 5}, {}},
      {2, {3, 4, 5}, {1, 2}},          {5, {}, {1, 2, 3, 4, 5}},         {9, {}, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    Ints skipped{1, 2, 3, 4, 5};
    EXPECT_EQ(&SkipNonAlloc(skipped, c.count), &skipped);
    EXPECT_EQ(skipped, c.skip) << "skip " << c.count;
    Ints taken{1, 2, 3, 4, 5};
    // Dropping more than the five elements present is an error, and the list must be untouched
    // after the throw.
    if (c.count < -5) {
      EXPECT_THROW(TakeNonAlloc(taken, c.count), std::invalid_argument);
      EXPECT_EQ(taken, (Ints{1, 2, 3, 4, 5}));
    } else {
      EXPECT_EQ(TakeNonAlloc(taken, c.count), c.take) << "take " << c.count;
    }
  }
}

TEST(ListOperations, ShuffleNonAllocDrawCounts) {
  ScriptedRandom scripted;
  scripted.Ints({3, 0, 1});
  ScopedGlobalRandom scope(scripted);
  Ints list{1, 2, 3, 4};
  // k=3 with n=3: no change; k=0 with n=2: 3 2 1 4; k=1 with n=1: 3 2 1 4.
  EXPECT_EQ(&ShuffleNonAlloc(list), &list);
  EXPECT_EQ(list, (Ints{3, 2, 1, 4}));
  // Each bound is the number of elements not yet placed, and the last one left needs no draw, so
  // four elements cost three.
  EXPECT_EQ(scripted.IntUpperBounds(), (Ints{4, 3, 2}));
  Ints one{9};
  ShuffleNonAlloc(one);
  EXPECT_EQ(scripted.IntUpperBounds().size(), 3u);
}

// The drawn index is checked before the swap, so a bad source causes an exception and leaves the
// order intact.
TEST(ListOperations, ShuffleRejectsADrawOutsideTheList) {
  ScriptedRandom scripted;
  scripted.Ints({7});
  ScopedGlobalRandom scope(scripted);
  Ints list{1, 2};
  EXPECT_THROW(ShuffleNonAlloc(list), std::out_of_range);
  EXPECT_EQ(list, (Ints{1, 2}));
}

TEST(ListOperations, ReverseAndSortInPlace) {
  Ints list{1, 2, 3, 4, 5};
  EXPECT_EQ(&ReverseNonAlloc(list), &list);
  EXPECT_EQ(list, (Ints{5, 4, 3, 2, 1}));
  Ints empty;
  EXPECT_TRUE(ReverseNonAlloc(empty).empty());
  EXPECT_EQ(&OrderAscendingNonAlloc(list), &list);
  EXPECT_EQ(list, (Ints{1, 2, 3, 4, 5}));
  // The keys of 1 to 5 are 1, 2, 0, 1, 2. Both 2 and 5 share the top key and either may lead, so
  // only the key of the front is checked.
  EXPECT_EQ(OrderByDescendingNonAlloc(list, [](int v) { return v % 3; }).front() % 3, 2);
}

TEST(LinkedListOperations, PopAndRemoveAll) {
  std::list<std::string> one{"a"};
  EXPECT_EQ(PopFirst(one), "a");
  EXPECT_TRUE(one.empty());
  EXPECT_EQ(PopFirst(one), "");
  EXPECT_EQ(PopLast(one), "");
  std::list<int> values{1, 2, 3, 4};
  EXPECT_EQ(PopLast(values), 4);
  // PopLast has already taken 4, so the odd values 1 and 3 go and the return value is the number
  // removed.
  EXPECT_EQ(RemoveAll(values, [](int v) { return v % 2 == 1; }), 2);
  EXPECT_EQ(values, (std::list<int>{2}));
  // Adjacent matches up to the last node check that the walk survives erasing the node it stands
  // on.
  std::list<int> all{5, 5, 5};
  EXPECT_EQ(RemoveAll(all, [](int) { return true; }), 3);
  EXPECT_TRUE(all.empty());
}

}  // namespace
}  // namespace fernwake::foundation
