// The in-place sort behind every ordering query: it orders correctly, and with a comparer that is
// not a strict weak order it still gives a permutation of its input without leaving the array
// (run under the sanitizer build to see the latter).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <cctype>
#include <vector>

#include "foundation/collections/list_queries.h"

namespace fernwake::foundation {
namespace {

using Ints = std::vector<int>;

// Builds five shapes for each size: random, few distinct values, ascending, descending and all
// equal. The fixed seed makes every call return the same lists, so a failure can be repeated.
std::vector<Ints> Inputs() {
  std::mt19937 rng(42);
  std::vector<Ints> inputs;
  for (int n : {0, 1, 2, 3, 15, 16, 17, 40, 257, 2000}) {
    Ints random(static_cast<std::size_t>(n)), few(static_cast<std::size_t>(n)), ascending, descending;
    for (int i = 0; i < n; ++i) {
      random[static_cast<std::size_t>(i)] = static_cast<int>(rng() % 100000);
      few[static_cast<std::size_t>(i)] = static_cast<int>(rng() % 3);
      ascending.push_back(i);
      descending.push_back(n - i);
    }
    inputs.insert(inputs.end(), {random, few, ascending, descending, Ints(static_cast<std::size_t>(n), 7)});
  }
  return inputs;
}

// Equal ints cannot be told apart, so the result of an unstable sort can still be compared exactly
// with std::sort.
TEST(UnstableSort, OrdersEveryShapeOfInput) {
  for (const Ints& input : Inputs()) {
    Ints up = input, down = input;
    OrderAscendingNonAlloc(up);
    OrderDescendingNonAlloc(down);
    Ints expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(up, expected) << "size " << input.size();
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(down, expected) << "size " << input.size();
  }
}

TEST(UnstableSort, BrokenComparersStillGiveAPermutation) {
  std::mt19937 rng(7);
  const std::vector<std::pair<const char*, std::function<int(int, int)>>> comparers = {
      {"always less", [](int, int) { return -1; }},
      {"always greater", [](int, int) { return 1; }},
      {"coin flip", [&](int, int) { return static_cast<int>(rng() % 3) - 1; }},
      {"not transitive", [](int a, int b) { return ((a - b) % 3 + 3) % 3 == 1 ? -1 : 1; }},
  };
  for (const auto& [name, comparer] : comparers) {
    for (const Ints& input : Inputs()) {
      Ints list = input;
      OrderByNonAlloc(list, comparer);
      // The order left by a broken comparer is unspecified, so both lists are sorted properly
      // before comparison. They match only if no element was lost or duplicated.
      Ints sortedResult = list, sortedInput = input;
      std::sort(sortedResult.begin(), sortedResult.end());
      std::sort(sortedInput.begin(), sortedInput.end());
      EXPECT_EQ(sortedResult, sortedInput) << name << " size " << input.size();
    }
  }
}

// NaN sorts before every number. An ordinary < is false both ways for NaN, which would make it
// seem equal to everything and break the order of its neighbours.
TEST(UnstableSort, NaNKeysDoNotBreakTheOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> values{3.0, nan, 1.0, nan, 2.0};
  OrderAscendingNonAlloc(values);
  // NaN is the only double that differs from itself, so this is true just when the slot holds one.
  EXPECT_TRUE(values[0] != values[0]);
  EXPECT_TRUE(values[1] != values[1]);
  EXPECT_EQ((std::vector<double>{values[2], values[3], values[4]}), (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST(UnstableSort, TextKeysUseTheInstalledComparison) {
  std::vector<std::string> words{"b", "C", "a"};
  EXPECT_EQ(OrderAscending(words), (std::vector<std::string>{"C", "a", "b"}));  // ordinal
  // The installed comparison is shared state that affects later calls everywhere, including
  // OrderBy with text keys, until it is replaced.
  SetTextKeyComparison([](std::string_view l, std::string_view r) {
    auto lower = [](std::string_view s) {
      std::string out(s);
      // The cast to unsigned char is needed because std::tolower is undefined for negative values
      // other than EOF, and char may be signed.
      for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      return out;
    };
    return lower(l).compare(lower(r));
  });
  EXPECT_EQ(OrderAscending(words), (std::vector<std::string>{"a", "b", "C"}));
  EXPECT_EQ(OrderBy(words, [](const std::string& w) { return w; })[2], "C");
  // Passing nullptr brings back the ordinal order, in which uppercase letters precede lowercase
  // ones. Without this reset, later tests in the same process would sort text without regard to
  // case.
  SetTextKeyComparison(nullptr);
  EXPECT_EQ(OrderAscending(words).front(), "C");
}

}  // namespace
}  // namespace fernwake::foundation
