#pragma once
// Queries over fixed-length arrays (std::vector used as an array). Call them qualified,
// ArrayExtensions::Except(...): where an array query differs from the read-only-list query of the
// same name (Except, Where, FindAll), the array form is the one in this namespace. The queries
// that behave the same are brought in by name so that a call site can use one namespace for arrays.

#include <any>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/collections/list_operations.h"
#include "foundation/collections/list_queries.h"
#include "foundation/collections/query_support.h"

namespace fernwake::foundation::ArrayExtensions {

using foundation::Concat;
using foundation::ConvertAll;
using foundation::Copy;
using foundation::FindNotNull;
using foundation::Intersect;
using foundation::OrderAscending;
using foundation::OrderAscendingNonAlloc;
using foundation::OrderBy;
using foundation::OrderByDescending;
using foundation::OrderByDescendingNonAlloc;
using foundation::OrderByNonAlloc;
using foundation::OrderDescending;
using foundation::OrderDescendingNonAlloc;
using foundation::Reverse;
using foundation::ReverseNonAlloc;
using foundation::Select;
using foundation::SelectIfNotNull;
using foundation::SelectMany;
using foundation::Shuffle;
using foundation::ShuffleNonAlloc;
using foundation::ToArray;
using foundation::Union;

// The action on each element in index order; hands back the array. An array does not grow, so the
// action gets a reference to the element itself.
template <ReadOnlyList L, class Action>
L& ForEach(L& array, Action&& action) {
  const std::size_t n = detail::CountOf(array);
  if (n > 0) detail::RequireCallable(action, "action");
  for (std::size_t i = 0; i < n; ++i) action(detail::At(std::as_const(array), i));
  return array;
}

// Elements index .. index + count - 1. A negative count fails with std::overflow_error, a range
// that leaves the array with std::out_of_range; no partial result.
template <class T>
std::vector<T> GetRange(const std::vector<T>& array, int index, int count) {
  if (count < 0) throw std::overflow_error("GetRange: negative count");
  if (index < 0 || static_cast<int64_t>(index) + count > static_cast<int64_t>(array.size())) {
    throw std::out_of_range("GetRange: the range leaves the array");
  }
  return std::vector<T>(array.begin() + index, array.begin() + index + count);
}

template <class TResult>
std::vector<TResult> CastAsArray(const std::vector<std::any>& array) {
  return foundation::Cast<TResult>(array);
}

template <class TResult>
std::vector<TResult> OfTypeAsArray(const std::vector<std::any>& array) {
  return foundation::OfType<TResult>(array);
}

// Without a predicate the array itself is handed back, not a copy.
template <class T>
std::vector<T>& Where(std::vector<T>& array, std::nullptr_t) {
  return array;
}

template <class T>
const std::vector<T>& Where(const std::vector<T>& array, std::nullptr_t) {
  return array;
}

// The elements the predicate holds for, tested from the first to the last. A predicate that is
// null at run time (an empty std::function) gives the whole array; a copy, since a new array is
// returned here.
template <ReadOnlyList L, class Predicate>
  requires(!std::is_same_v<std::remove_cvref_t<Predicate>, std::nullptr_t>)
std::vector<ElementOf<L>> Where(const L& array, Predicate&& predicate) {
  if (detail::IsNullCallable(predicate)) return detail::CopyOf(array);
  std::vector<ElementOf<L>> result;
  const std::size_t n = detail::CountOf(array);
  for (std::size_t i = 0; i < n; ++i) {
    if (predicate(detail::At(array, i))) result.push_back(detail::At(array, i));
  }
  return result;
}

// As the read-only FindAll, but a null predicate fails with std::invalid_argument even when empty.
template <ReadOnlyList L, class Predicate>
std::vector<ElementOf<L>> FindAll(const L& array, Predicate&& predicate) {
  detail::RequireCallable(predicate, "predicate");
  return foundation::FindAll(array, std::forward<Predicate>(predicate));
}

// Symmetric difference: the elements of first that match nothing in second, then the elements of
// second that match nothing in first. The test always gets (element of first, element of second).
template <ReadOnlyList L1, ReadOnlyList L2, class Comparer = detail::TypedEquals>
std::vector<ElementOf<L1>> Except(const L1& first, const L2& second, Comparer comparer = {}) {
  detail::RequireCallable(comparer, "comparer");
  std::vector<ElementOf<L1>> result;
  const std::size_t n1 = detail::CountOf(first), n2 = detail::CountOf(second);
  for (std::size_t i = 0; i < n1; ++i) {
    bool found = false;
    for (std::size_t j = 0; j < n2 && !found; ++j) found = comparer(detail::At(first, i), detail::At(second, j));
    if (!found) result.push_back(detail::At(first, i));
  }
  for (std::size_t j = 0; j < n2; ++j) {
    bool found = false;
    for (std::size_t i = 0; i < n1 && !found; ++i) found = comparer(detail::At(first, i), detail::At(second, j));
    if (!found) result.push_back(detail::At(second, j));
  }
  return result;
}

}  // namespace fernwake::foundation::ArrayExtensions
