#pragma once
// A stable sort for the short lists a frame sorts (raycast hits under a pointer, the canvas
// elements waiting for a layout): std::stable_sort asks the heap for a buffer of half the range on
// every call, even for two elements, so a steady frame would allocate. Short ranges are sorted in
// place by insertion; long ones (a scene being built) still go to std::stable_sort.

#include <algorithm>
#include <iterator>
#include <utility>

namespace host {

template <class It, class Less>
void FrameStableSort(It first, It last, Less less) {
  constexpr std::ptrdiff_t kInPlace = 32;
  const auto n = std::distance(first, last);
  if (n < 2) return;
  if (n > kInPlace) {
    std::stable_sort(first, last, less);
    return;
  }
  for (It i = std::next(first); i != last; ++i) {
    // Moved left past every element that must come after it; equal elements keep their order.
    for (It j = i; j != first && less(*j, *std::prev(j)); --j) std::iter_swap(j, std::prev(j));
  }
}

}  // namespace host
