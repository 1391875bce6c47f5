/*
 * Checks lookups, filters, projections and adds on a map that keeps insertion order. Most tests
 * start from one small sample map and compare keys, values or entries in that order. Searches that
 * find nothing return default values, strict adds throw on a key already present, and in-place
 * filters return the map they were given while the copying forms leave it alone.
 */
#include "foundation/collections/dictionary_queries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/collections/ordered_map.h"

namespace fernwake::foundation {
namespace {

using Amounts = OrderedMap<std::string, int>;
using Entry = std::pair<std::string, int>;

// Two entries share the value 5, so a search by value shows which one comes first; the zero and
// the negative value separate tests for non-zero from tests for positive.
Amounts Sample() { return Amounts{{"cash", 5}, {"gems", 0}, {"tickets", 5}, {"keys", -1}}; }

TEST(DictionaryQueries, EmptyMapAnswersDefaults) {
  const Amounts empty;
  // Accepts every entry, so each default below is due to the empty map and not to a failed match.
  auto any = [](const std::string&, int) { return true; };
  EXPECT_EQ(Count(empty, any), 0);
  EXPECT_FALSE(Exists(empty, any));
  EXPECT_EQ(Find(empty, any), (Entry{"", 0}));
  EXPECT_EQ(FindKey(empty, any), "");
  EXPECT_EQ(FindValue(empty, any), 0);
  EXPECT_EQ(GetKey(empty, 3), "");
  // Starts with a value to show that a failed lookup still overwrites the output with the default
  // key.
  std::string key = "stale";
  EXPECT_FALSE(TryGetKey(empty, 3, key));
  EXPECT_EQ(key, "");
  EXPECT_TRUE(FindAll(empty, any).empty());
  EXPECT_TRUE(FindAllKeys(empty, any).empty());
  EXPECT_TRUE(FindAllValues(empty, any).empty());
  EXPECT_TRUE(Select(empty, [](const std::string&, int v) { return v; }).empty());
  EXPECT_TRUE(ToList(empty).empty());
  EXPECT_EQ(ToArray(empty).size(), 0u);
}

TEST(DictionaryQueries, SearchesFollowInsertionOrder) {
  const Amounts amounts = Sample();
  auto five = [](const std::string&, int v) { return v == 5; };
  EXPECT_EQ(FindKey(amounts, five), "cash");
  // Predicates may take the entry as one pair or key and value apart. Ruling out "cash" here
  // leaves "tickets" as the first match.
  EXPECT_EQ(FindKey(amounts, [](const Entry& e) { return e.second == 5 && e.first != "cash"; }), "tickets");
  EXPECT_EQ(FindValue(amounts, [](const std::string& k, int) { return k == "keys"; }), -1);
  EXPECT_EQ(Find(amounts, five), (Entry{"cash", 5}));
  EXPECT_EQ(GetKey(amounts, 5), "cash");
  EXPECT_EQ(FindAllKeys(amounts, five), (std::vector<std::string>{"cash", "tickets"}));
  EXPECT_EQ(FindAllValues(amounts, [](const std::string&, int v) { return v != 0; }), (std::vector<int>{5, 5, -1}));
  EXPECT_EQ(ToList(amounts).back(), (Entry{"keys", -1}));
}

TEST(DictionaryQueries, ExistsStopsAtTheFirstMatchCountVisitsAll) {
  const Amounts amounts = Sample();
  int calls = 0;
  // The first entry already matches, so the predicate runs once; Count below has to visit all four
  // to find both matches.
  EXPECT_TRUE(Exists(amounts, [&](const std::string&, int v) {
    ++calls;
    return v == 5;
  }));
  EXPECT_EQ(calls, 1);
  calls = 0;
  EXPECT_EQ(Count(amounts,
                  [&](const std::string&, int v) {
                    ++calls;
                    return v == 5;
                  }),
            2);
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(Exists(amounts, [](const Entry& e) { return e.second < 0; }));
}

TEST(DictionaryQueries, StrictAddsStopAtADuplicateKey) {
  Amounts dest{{"b", 1}};
  const Amounts src{{"a", 10}, {"b", 20}, {"c", 30}};
  // Entries go in one at a time with no rollback: "a" is added, "b" throws, and "c" is not
  // reached. A caller that catches the exception is left with a partly filled map.
  EXPECT_THROW(AddRange(dest, src), std::invalid_argument);
  EXPECT_EQ(ToList(dest), (std::vector<Entry>{{"b", 1}, {"a", 10}}));
  // This key is present because the failed range add above left it behind.
  EXPECT_THROW(AddIfKeyNotNull(dest, std::string("a"), 2), std::invalid_argument);
  // The key selector gives 1 for each entry, so the second entry collides with the first.
  EXPECT_THROW(ToDictionary(
                   src, [](const std::string&, int) { return 1; }, [](const std::string&, int v) { return v; }),
               std::invalid_argument);
}

TEST(DictionaryQueries, AddIfNotNullForms) {
  OrderedMap<std::string, std::shared_ptr<int>> values;
  // A null value is skipped without an error, and the map still comes back by reference, so calls
  // can be chained.
  EXPECT_EQ(&AddIfValueNotNull(values, std::string("none"), std::shared_ptr<int>()), &values);
  EXPECT_TRUE(values.empty());
  AddIfValueNotNull(values, std::string("one"), std::make_shared<int>(1));
  EXPECT_EQ(values.size(), 1u);
  int key = 0;
  // Pointer keys let the key itself be null, which a string key cannot be.
  OrderedMap<const int*, int> byPointer;
  AddIfKeyNotNull(byPointer, static_cast<const int*>(nullptr), 1);
  EXPECT_TRUE(byPointer.empty());
  AddIfKeyNotNull(byPointer, static_cast<const int*>(&key), 1);
  EXPECT_EQ(byPointer.size(), 1u);
}

TEST(DictionaryQueries, InPlaceFiltersSeeTheWholeMapFirst) {
  Amounts amounts = Sample();
  std::vector<std::string> seen;
  Amounts& same = WhereNonAlloc(amounts, [&](const std::string& k, int v) {
    seen.push_back(k);
    return v != 0;
  });
  EXPECT_EQ(&same, &amounts);
  // The predicate meets all four entries in insertion order, including "gems", which it rejects;
  // removal neither skips nor repeats one.
  EXPECT_EQ(seen, (std::vector<std::string>{"cash", "gems", "tickets", "keys"}));
  EXPECT_EQ(ToList(amounts), (std::vector<Entry>{{"cash", 5}, {"tickets", 5}, {"keys", -1}}));
  // A missing predicate filters nothing, so the three remaining entries stay.
  EXPECT_EQ(&WhereNonAlloc(amounts, nullptr), &amounts);
  EXPECT_EQ(amounts.size(), 3u);
  // The sense is reversed here: true means remove, whereas in WhereNonAlloc true means keep.
  EXPECT_EQ(&RemoveAll(amounts, [](const std::string&, int) { return true; }), &amounts);
  EXPECT_TRUE(amounts.empty());
}

TEST(DictionaryQueries, WhereCopiesAndLeavesTheReceiver) {
  const Amounts amounts = Sample();
  auto positive = Where(amounts, [](const std::string&, int v) { return v > 0; });
  EXPECT_EQ(ToList(positive), (std::vector<Entry>{{"cash", 5}, {"tickets", 5}}));
  // With no predicate the result holds the same entries in full.
  EXPECT_EQ(Where(amounts, nullptr), amounts);
  EXPECT_EQ(amounts.size(), 4u);
}

TEST(DictionaryQueries, ProjectionsKeepOrderAndNulls) {
  const Amounts amounts = Sample();
  int x = 0;
  // A single selector gives a list with one slot per entry, so nulls stay in place and positions
  // still line up with the map.
  auto pointers = Select(amounts, [&](const std::string&, int v) { return v == 5 ? &x : nullptr; });
  EXPECT_EQ(pointers, (std::vector<int*>{&x, nullptr, &x, nullptr}));
  // Two selectors build a new map from new keys and new values: "keys" with -1 becomes "keys!"
  // with -2.
  auto doubled = Select(
      amounts, [](const std::string& k, int) { return k + "!"; }, [](const std::string&, int v) { return v * 2; });
  EXPECT_EQ(doubled.begin()->first, "cash!");
  EXPECT_EQ(doubled.at("keys!"), -2);
  EXPECT_EQ(ToDictionary(amounts), amounts);
  EXPECT_EQ(FindAll(amounts, [](const std::string&, int v) { return v == 5; }).size(), 2u);
}

}  // namespace
}  // namespace fernwake::foundation
