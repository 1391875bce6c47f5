#include "host/core/frame_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace host {
namespace {

// Short ranges take the in-place path, long ones std::stable_sort: both keep equal keys in order.
TEST(FrameStableSort, SortsLikeStableSortOnEitherSideOfTheInPlaceLength) {
  for (int n : {0, 1, 2, 3, 17, 32, 33, 100}) {
    std::vector<std::pair<int, int>> items;  // (key, original place)
    for (int i = 0; i < n; ++i) items.emplace_back((i * 7919) % 5, i);
    auto expected = items;
    const auto byKey = [](const auto& a, const auto& b) { return a.first > b.first; };
    std::stable_sort(expected.begin(), expected.end(), byKey);
    FrameStableSort(items.begin(), items.end(), byKey);
    EXPECT_EQ(items, expected) << n;
  }
}

}  // namespace
}  // namespace host
