#pragma once
// Read-only queries over lists: anything counted and indexed (std::vector, std::span, std::array).
// They never change their receiver; builders return a new std::vector that belongs to the caller;
// single-element queries answer the value-initialised element when the list is empty or nothing
// matches. The count is read once before a walk and every read re-checks it, so a callback that
// shrinks the list makes the walk fail with std::out_of_range instead of reading past the end.

#include <any>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/collections/list_operations.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/collections/query_support.h"
#include "foundation/collections/random_provider.h"

namespace fernwake::foundation {

namespace detail {

template <ReadOnlyList L>
std::size_t CountOf(const L& list) {
  return static_cast<std::size_t>(list.size());
}

template <ReadOnlyList L>
std::vector<ElementOf<L>> CopyOf(const L& list) {
  const std::size_t n = CountOf(list);
  std::vector<ElementOf<L>> result;
  result.reserve(n);
  for (std::size_t i = 0; i < n; ++i) result.push_back(At(list, i));
  return result;
}

// Wrapping addition for the integer sums (overflow is defined as two's complement).
template <class R>
R SumAdd(R acc, R value) {
  if constexpr (std::is_integral_v<R> && std::is_signed_v<R>) {
    using U = std::make_unsigned_t<R>;
    return static_cast<R>(static_cast<U>(acc) + static_cast<U>(value));
  } else {
    return acc + value;
  }
}

}  // namespace detail

// --- Tests and searches ---------------------------------------------------------------------

template <ReadOnlyList L, class Predicate>
bool All(const L& list, Predicate&& predicate) {
  const std::size_t n = detail::CountOf(list);
  if (n > 0) detail::RequireCallable(predicate, "predicate");
  for (std::size_t i = 0; i < n; ++i) {
    if (!predicate(detail::At(list, i))) return false;
  }
  return true;
}

// Any sequence (lists included): true at the first match, which ends the walk.
template <std::ranges::input_range Seq, class Predicate>
  requires(!MapLike<Seq>)
bool Any(const Seq& list, Predicate&& predicate) {
  detail::RequireCallable(predicate, "predicate");
  if constexpr (ReadOnlyList<Seq>) {
    const std::size_t n = detail::CountOf(list);
    for (std::size_t i = 0; i < n; ++i) {
      if (predicate(detail::At(list, i))) return true;
    }
  } else {
    for (const auto& element : list) {
      if (predicate(element)) return true;
    }
  }
  return false;
}

template <ReadOnlyList L, class Predicate>
bool Exists(const L& list, Predicate&& predicate) {
  return Any(list, std::forward<Predicate>(predicate));
}

template <ReadOnlyList L, class Predicate>
bool None(const L& list, Predicate&& predicate) {
  return !Any(list, std::forward<Predicate>(predicate));
}

template <ReadOnlyList L, class Predicate>
int Count(const L& list, Predicate&& predicate) {
  const std::size_t n = detail::CountOf(list);
  if (n > 0) detail::RequireCallable(predicate, "predicate");
  int count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (predicate(detail::At(list, i))) ++count;
  }
  return count;
}

template <ReadOnlyList L, class V>
bool Contains(const L& list, const V& value) {
  const std::size_t n = detail::CountOf(list);
  for (std::size_t i = 0; i < n; ++i) {
    if (detail::At(list, i) == value) return true;
  }
  return false;
}

template <ReadOnlyList L, class V>
int IndexOf(const L& list, const V& element) {
  const std::size_t n = detail::CountOf(list);
  for (std::size_t i = 0; i < n; ++i) {
    if (detail::At(list, i) == element) return static_cast<int>(i);
  }
  return -1;
}

template <ReadOnlyList L, class Predicate>
int FindIndex(const L& list, Predicate&& predicate) {
  const std::size_t n = detail::CountOf(list);
  if (n > 0) detail::RequireCallable(predicate, "predicate");
  for (std::size_t i = 0; i < n; ++i) {
    if (predicate(detail::At(list, i))) return static_cast<int>(i);
  }
  return -1;
}

template <ReadOnlyList L, class Predicate>
ElementOf<L> Find(const L& list, Predicate&& predicate) {
  const int index = FindIndex(list, std::forward<Predicate>(predicate));
  return index < 0 ? ElementOf<L>{} : ElementOf<L>(detail::At(list, static_cast<std::size_t>(index)));
}

template <ReadOnlyList L, class Predicate>
ElementOf<L> First(const L& list, Predicate&& predicate) {
  return Find(list, std::forward<Predicate>(predicate));
}

template <ReadOnlyList L>
ElementOf<L> First(const L& list) {
  return detail::CountOf(list) < 1 ? ElementOf<L>{} : ElementOf<L>(list[0]);
}

template <ReadOnlyList L>
ElementOf<L> Last(const L& list) {
  const std::size_t n = detail::CountOf(list);
  return n < 1 ? ElementOf<L>{} : ElementOf<L>(list[n - 1]);
}

// Walks from the last element down and answers the first match met.
template <ReadOnlyList L, class Predicate>
ElementOf<L> Last(const L& list, Predicate&& predicate) {
  const std::size_t n = detail::CountOf(list);
  if (n > 0) detail::RequireCallable(predicate, "predicate");
  for (std::size_t i = n; i-- > 0;) {
    if (predicate(detail::At(list, i))) return detail::At(list, i);
  }
  return ElementOf<L>{};
}

// The element at index clamped into the list; the default value for an empty list.
template <ReadOnlyList L>
ElementOf<L> GetElementClamped(const L& list, int index) {
  const std::size_t n = detail::CountOf(list);
  if (n == 0) return ElementOf<L>{};
  if (index < 0) return list[0];
  if (static_cast<std::size_t>(index) >= n) return list[n - 1];
  return list[static_cast<std::size_t>(index)];
}

// --- Extremes and sums ----------------------------------------------------------------------

namespace detail {

// Index of the extreme element; the earliest wins among equal keys; one selector call each.
template <ReadOnlyList L, class Selector, class Result>
std::size_t ExtremeIndex(const L& list, Selector& selector, bool largest, Result& best) {
  const std::size_t n = CountOf(list);
  std::size_t bestIndex = 0;
  best = selector(At(list, 0));
  for (std::size_t i = 1; i < n; ++i) {
    Result key = selector(At(list, i));
    const int c = CompareKeys(key, best);
    if (largest ? c > 0 : c < 0) {
      best = std::move(key);
      bestIndex = i;
    }
  }
  return bestIndex;
}

template <class L, class Selector>
using SelectedOf = std::remove_cvref_t<std::invoke_result_t<Selector&, const ElementOf<L>&>>;

}  // namespace detail

template <ReadOnlyList L, class Selector>
auto Max(const L& list, Selector&& selector) {
  using R = detail::SelectedOf<L, Selector>;
  R best{};
  if (detail::CountOf(list) == 0) return best;
  detail::RequireCallable(selector, "selector");
  detail::ExtremeIndex(list, selector, true, best);
  return best;
}

template <ReadOnlyList L, class Selector>
auto Min(const L& list, Selector&& selector) {
  using R = detail::SelectedOf<L, Selector>;
  R best{};
  if (detail::CountOf(list) == 0) return best;
  detail::RequireCallable(selector, "selector");
  detail::ExtremeIndex(list, selector, false, best);
  return best;
}

template <ReadOnlyList L, class Selector>
ElementOf<L> MaxElement(const L& list, Selector&& selector) {
  if (detail::CountOf(list) == 0) return ElementOf<L>{};
  detail::RequireCallable(selector, "selector");
  detail::SelectedOf<L, Selector> best{};
  return detail::At(list, detail::ExtremeIndex(list, selector, true, best));
}

template <ReadOnlyList L, class Selector>
ElementOf<L> MinElement(const L& list, Selector&& selector) {
  if (detail::CountOf(list) == 0) return ElementOf<L>{};
  detail::RequireCallable(selector, "selector");
  detail::SelectedOf<L, Selector> best{};
  return detail::At(list, detail::ExtremeIndex(list, selector, false, best));
}

// The selected values added from the first element to the last; integer sums wrap around.
template <ReadOnlyList L, class Selector>
auto Sum(const L& list, Selector&& selector) {
  using R = detail::SelectedOf<L, Selector>;
  R acc{};
  const std::size_t n = detail::CountOf(list);
  if (n > 0) detail::RequireCallable(selector, "selector");
  for (std::size_t i = 0; i < n; ++i) acc = detail::SumAdd<R>(acc, selector(detail::At(list, i)));
  return acc;
}

template <ReadOnlyList L>
ElementOf<L> Sum(const L& list) {
  using R = ElementOf<L>;
  R acc{};
  const std::size_t n = detail::CountOf(list);
  for (std::size_t i = 0; i < n; ++i) acc = detail::SumAdd<R>(acc, detail::At(list, i));
  return acc;
}

// --- Copies and projections -----------------------------------------------------------------

template <ReadOnlyList L>
std::vector<ElementOf<L>> Copy(const L& list) {
  return detail::CopyOf(list);
}

// Any sized sequence (lists, linked lists, sets, maps as entries) into a new array, in walk order.
template <std::ranges::input_range Seq>
auto ToArray(const Seq& collection) {
  using T = std::remove_cv_t<std::ranges::range_value_t<Seq>>;
  std::vector<T> result;
  if constexpr (std::ranges::sized_range<Seq>) result.reserve(std::ranges::size(collection));
  if constexpr (ReadOnlyList<Seq>) {
    const std::size_t n = detail::CountOf(collection);
    for (std::size_t i = 0; i < n; ++i) result.push_back(detail::At(collection, i));
  } else {
    for (const auto& element : collection) result.push_back(element);
  }
  return result;
}

// Any sequence into a new list, in walk order.
template <std::ranges::input_range Seq>
auto ToList(const Seq& list) {
  return ToArray(list);
}

template <ReadOnlyList L1, ReadOnlyList L2>
std::vector<ElementOf<L1>> Concat(const L1& first, const L2& second) {
  const std::size_t n1 = detail::CountOf(first), n2 = detail::CountOf(second);
  std::vector<ElementOf<L1>> result;
  result.reserve(n1 + n2);
  for (std::size_t i = 0; i < n1; ++i) result.push_back(detail::At(first, i));
  for (std::size_t i = 0; i < n2; ++i) result.push_back(detail::At(second, i));
  return result;
}

// One selected value per element; a selector of (element, index) also gets the index.
template <ReadOnlyList L, class Selector>
auto Select(const L& list, Selector&& selector) {
  using T = ElementOf<L>;
  const std::size_t n = detail::CountOf(list);
  if (n > 0) detail::RequireCallable(selector, "selector");
  if constexpr (std::is_invocable_v<Selector&, const T&, int>) {
    using R = std::remove_cvref_t<std::invoke_result_t<Selector&, const T&, int>>;
    std::vector<R> result;
    result.reserve(n);
    for (std::size_t i = 0; i < n; ++i) result.push_back(selector(detail::At(list, i), static_cast<int>(i)));
    return result;
  } else {
    using R = std::remove_cvref_t<std::invoke_result_t<Selector&, const T&>>;
    std::vector<R> result;
    result.reserve(n);
    for (std::size_t i = 0; i < n; ++i) result.push_back(selector(detail::At(list, i)));
    return result;
  }
}

template <ReadOnlyList L, class Converter>
auto ConvertAll(const L& list, Converter&& converter) {
  return Select(list, std::forward<Converter>(converter));
}

// The selected values that are not null (plain values never are).
template <ReadOnlyList L, class Selector>
auto SelectIfNotNull(const L& list, Selector&& selector) {
  auto all = Select(list, std::forward<Selector>(selector));
  decltype(all) result;
  for (auto& value : all) {
    if (!IsNull(value)) result.push_back(std::move(value));
  }
  return result;
}

// Calls the selector for every element first, then appends the returned lists in element order.
template <ReadOnlyList L, class Selector>
auto SelectMany(const L& list, Selector&& selector) {
  using Inner = std::remove_cvref_t<std::invoke_result_t<Selector&, const ElementOf<L>&>>;
  using R = ElementOf<Inner>;
  const std::size_t n = detail::CountOf(list);
  if (n > 0) detail::RequireCallable(selector, "selector");
  std::vector<Inner> parts;
  parts.reserve(n);
  std::size_t total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    parts.push_back(selector(detail::At(list, i)));
    total += detail::CountOf(parts.back());
  }
  std::vector<R> result;
  result.reserve(total);
  for (const Inner& part : parts) {
    for (std::size_t j = 0; j < detail::CountOf(part); ++j) result.push_back(part[j]);
  }
  return result;
}

template <ReadOnlyList L>
std::vector<ElementOf<L>> Reverse(const L& list) {
  auto result = detail::CopyOf(list);
  return ReverseNonAlloc(result);
}

// Calls the action on every element and hands back the receiver itself, for chaining. The action
// may append to the list (those elements are not visited), so it gets a copy of each element: a
// reference into the list would dangle once an append moves the storage.
template <ReadOnlyList L, class Action>
L& ForEach(L& list, Action&& action) {
  const std::size_t n = detail::CountOf(list);
  if (n > 0) detail::RequireCallable(action, "action");
  for (std::size_t i = 0; i < n; ++i) {
    const ElementOf<L> element = detail::At(std::as_const(list), i);
    action(element);
  }
  return list;
}

// --- Filters and slices ---------------------------------------------------------------------

template <ReadOnlyList L, class Predicate>
std::vector<ElementOf<L>> FindAll(const L& list, Predicate&& predicate) {
  const std::size_t n = detail::CountOf(list);
  if (n > 0) detail::RequireCallable(predicate, "predicate");
  std::vector<ElementOf<L>> result;
  for (std::size_t i = 0; i < n; ++i) {
    if (predicate(detail::At(list, i))) result.push_back(detail::At(list, i));
  }
  return result;
}

// FindAll's elements, but the predicate is called from the last element to the first; a null
// predicate gives a copy of every element.
template <ReadOnlyList L, class Predicate>
std::vector<ElementOf<L>> Where(const L& list, Predicate&& predicate) {
  auto result = detail::CopyOf(list);
  return std::move(WhereNonAlloc(result, predicate));
}

template <ReadOnlyList L>
std::vector<ElementOf<L>> FindNotNull(const L& list) {
  std::vector<ElementOf<L>> result;
  const std::size_t n = detail::CountOf(list);
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsNull(detail::At(list, i))) result.push_back(detail::At(list, i));
  }
  return result;
}

template <ReadOnlyList L>
std::vector<ElementOf<L>> Skip(const L& list, int skip) {
  const std::size_t n = detail::CountOf(list);
  std::vector<ElementOf<L>> result;
  const std::size_t from = skip < 1 ? 0 : static_cast<std::size_t>(skip);
  if (from >= n) return result;
  result.reserve(n - from);
  for (std::size_t i = from; i < n; ++i) result.push_back(list[i]);
  return result;
}

// A negative take keeps all but the last -take elements; -take above the count fails.
template <ReadOnlyList L>
std::vector<ElementOf<L>> Take(const L& list, int take) {
  const int64_t n = static_cast<int64_t>(detail::CountOf(list));
  int64_t keep = 0;
  if (take > 0) {
    keep = take < n ? take : n;
  } else if (take < 0) {
    keep = n + take;
    if (keep < 0) throw std::out_of_range("take: more elements dropped than the list holds");
  }
  std::vector<ElementOf<L>> result;
  result.reserve(static_cast<std::size_t>(keep));
  for (int64_t i = 0; i < keep; ++i) result.push_back(list[static_cast<std::size_t>(i)]);
  return result;
}

// --- Set operations (pairwise comparisons, never hashing) -----------------------------------

template <ReadOnlyList L>
std::vector<ElementOf<L>> Distinct(const L& list) {
  auto result = detail::CopyOf(list);
  return std::move(DistinctNonAlloc(result));
}

template <ReadOnlyList L, class EqualityComparer>
std::vector<ElementOf<L>> Distinct(const L& list, EqualityComparer&& equalityComparer) {
  auto result = detail::CopyOf(list);
  return std::move(DistinctNonAlloc(result, equalityComparer));
}

// first minus second: the elements of first that equal no element of second.
template <ReadOnlyList L1, ReadOnlyList L2, class Comparer = detail::TypedEquals>
std::vector<ElementOf<L1>> Except(const L1& first, const L2& second, Comparer comparer = {}) {
  auto result = detail::CopyOf(first);
  return std::move(ExceptNonAlloc(result, second, comparer));
}

template <ReadOnlyList L1, ReadOnlyList L2, class Comparer = detail::TypedEquals>
std::vector<ElementOf<L1>> Intersect(const L1& first, const L2& second, Comparer comparer = {}) {
  auto result = detail::CopyOf(first);
  return std::move(IntersectNonAlloc(result, second, comparer));
}

template <ReadOnlyList L1, ReadOnlyList L2, class Comparer = detail::TypedEquals>
std::vector<ElementOf<L1>> Union(const L1& first, const L2& second, Comparer comparer = {}) {
  auto result = detail::CopyOf(first);
  return std::move(UnionNonAlloc(result, second, comparer));
}

// --- Orderings (unstable) -------------------------------------------------------------------

template <ReadOnlyList L>
std::vector<ElementOf<L>> OrderAscending(const L& list) {
  auto result = detail::CopyOf(list);
  return std::move(OrderAscendingNonAlloc(result));
}

template <ReadOnlyList L>
std::vector<ElementOf<L>> OrderDescending(const L& list) {
  auto result = detail::CopyOf(list);
  return std::move(OrderDescendingNonAlloc(result));
}

// By a key selector, or by a comparer of two elements (nullptr: the element's own order).
template <ReadOnlyList L, class F>
std::vector<ElementOf<L>> OrderBy(const L& list, F&& keySelectorOrComparer) {
  auto result = detail::CopyOf(list);
  return std::move(OrderByNonAlloc(result, std::forward<F>(keySelectorOrComparer)));
}

template <ReadOnlyList L, class KeySelector>
std::vector<ElementOf<L>> OrderByDescending(const L& list, KeySelector&& keySelector) {
  auto result = detail::CopyOf(list);
  return std::move(OrderByDescendingNonAlloc(result, std::forward<KeySelector>(keySelector)));
}

template <ReadOnlyList L, class Primary, class Secondary>
std::vector<ElementOf<L>> OrderBy(const L& list, Primary&& primaryKeySelector, bool primaryKeyAscending,
                                  Secondary&& secondaryKeySelector, bool secondaryKeyAscending) {
  auto result = detail::CopyOf(list);
  return std::move(OrderByNonAlloc(result, primaryKeySelector, primaryKeyAscending, secondaryKeySelector,
                                   secondaryKeyAscending));
}

template <ReadOnlyList L, class Primary, class Secondary, class Tertiary>
std::vector<ElementOf<L>> OrderBy(const L& list, Primary&& primaryKeySelector, bool primaryKeyAscending,
                                  Secondary&& secondaryKeySelector, bool secondaryKeyAscending,
                                  Tertiary&& tertiaryKeySelector, bool tertiaryKeyAscending) {
  auto result = detail::CopyOf(list);
  return std::move(OrderByNonAlloc(result, primaryKeySelector, primaryKeyAscending, secondaryKeySelector,
                                   secondaryKeyAscending, tertiaryKeySelector, tertiaryKeyAscending));
}

// --- Grouping and maps ----------------------------------------------------------------------

namespace detail {

template <class Map, class K, class V>
void StrictAdd(Map& map, K&& key, V&& value) {
  if (IsNull(key)) throw std::invalid_argument("map key is null");
  if (!map.try_emplace(std::forward<K>(key), std::forward<V>(value)).second) {
    throw std::invalid_argument("an entry with the same key already exists");
  }
}

}  // namespace detail

// One group per distinct key, in the order keys first occur; elements keep list order.
template <ReadOnlyList L, class GetKey>
auto GroupBy(const L& list, GetKey&& getKey) {
  using T = ElementOf<L>;
  using K = std::remove_cvref_t<std::invoke_result_t<GetKey&, const T&>>;
  OrderedMap<K, std::vector<T>> groups;
  const std::size_t n = detail::CountOf(list);
  if (n > 0) detail::RequireCallable(getKey, "getKey");
  for (std::size_t i = 0; i < n; ++i) {
    K key = getKey(detail::At(list, i));
    if (IsNull(key)) throw std::invalid_argument("map key is null");
    groups[std::move(key)].push_back(detail::At(list, i));
  }
  return groups;
}

// A new map from each element's key to its value; a repeated key fails with std::invalid_argument.
// Works on lists and on any other sized sequence (maps have their own form).
template <std::ranges::input_range Seq, class KeySelector, class ValueSelector>
  requires(!MapLike<Seq>)
auto ToDictionary(const Seq& list, KeySelector&& keySelector, ValueSelector&& valueSelector) {
  using T = std::remove_cv_t<std::ranges::range_value_t<Seq>>;
  using K = std::remove_cvref_t<std::invoke_result_t<KeySelector&, const T&>>;
  using V = std::remove_cvref_t<std::invoke_result_t<ValueSelector&, const T&>>;
  OrderedMap<K, V> result;
  if constexpr (std::ranges::sized_range<Seq>) result.reserve(std::ranges::size(list));
  for (const auto& element : list) {
    detail::RequireCallable(keySelector, "keySelector");
    detail::RequireCallable(valueSelector, "valueSelector");
    K key = keySelector(element);
    V value = valueSelector(element);
    detail::StrictAdd(result, std::move(key), std::move(value));
  }
  return result;
}

// --- Random picks and shuffles --------------------------------------------------------------

template <ReadOnlyList L>
ElementOf<L> PickRandom(const L& list, IRandomProvider* randomProvider = nullptr) {
  const std::size_t n = detail::CountOf(list);
  if (n < 1) return ElementOf<L>{};
  const int k = ResolveRandomProvider(randomProvider).Range(0, static_cast<int>(n));
  if (k < 0 || static_cast<std::size_t>(k) >= n) return ElementOf<L>{};
  return list[static_cast<std::size_t>(k)];
}

namespace detail {

// The weighted walk: the first element whose running weight sum lies above r, else the last.
template <ReadOnlyList L, class WeightSelector>
std::size_t WeightedIndex(const L& list, WeightSelector& weightSelector, IRandomProvider& provider) {
  const std::size_t n = CountOf(list);
  float total = 0.0f;
  for (std::size_t i = 0; i < n; ++i) total += static_cast<float>(weightSelector(At(list, i)));
  const float r = provider.Range(0.0f, total);
  float running = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    running += static_cast<float>(weightSelector(At(list, i)));
    if (r < running) return i;
  }
  return n - 1;
}

}  // namespace detail

template <ReadOnlyList L, class WeightSelector>
ElementOf<L> PickWeightedRandom(const L& list, WeightSelector&& weightSelector,
                                IRandomProvider* randomProvider = nullptr) {
  if (detail::CountOf(list) < 1) return ElementOf<L>{};
  detail::RequireCallable(weightSelector, "weightSelector");
  const std::size_t index =
      detail::WeightedIndex(list, weightSelector, ResolveRandomProvider(randomProvider));
  return detail::At(list, index);
}

template <ReadOnlyList L>
std::vector<ElementOf<L>> Shuffle(const L& list, IRandomProvider* randomProvider = nullptr) {
  auto result = detail::CopyOf(list);
  return std::move(ShuffleNonAlloc(result, randomProvider));
}

// A copy in weighted random order: one float draw per element, each pick taken out of the pool.
template <ReadOnlyList L, class WeightSelector>
std::vector<ElementOf<L>> WeightedShuffle(const L& list, WeightSelector&& weightSelector,
                                          IRandomProvider* randomProvider = nullptr) {
  auto working = detail::CopyOf(list);
  std::vector<ElementOf<L>> result;
  result.reserve(working.size());
  if (working.empty()) return result;
  detail::RequireCallable(weightSelector, "weightSelector");
  IRandomProvider& provider = ResolveRandomProvider(randomProvider);
  while (!working.empty()) {
    const std::size_t index = detail::WeightedIndex(working, weightSelector, provider);
    result.push_back(std::move(working[index]));
    working.erase(working.begin() + static_cast<std::ptrdiff_t>(index));
  }
  return result;
}

// --- Untyped lists and pairs ----------------------------------------------------------------

// Every element converted to TResult; an element of another type fails with std::bad_any_cast,
// an empty element gives a null TResult where TResult can be null and fails otherwise.
template <class TResult>
std::vector<TResult> Cast(const std::vector<std::any>& list) {
  std::vector<TResult> result;
  result.reserve(list.size());
  for (const std::any& element : list) {
    if (!element.has_value()) {
      if constexpr (detail::NullComparable<TResult>) {
        result.push_back(TResult{});
        continue;
      } else {
        throw std::bad_any_cast();
      }
    }
    result.push_back(std::any_cast<const TResult&>(element));
  }
  return result;
}

// Only the elements that hold a TResult, in order; empty elements and other types are skipped.
template <class TResult>
std::vector<TResult> OfType(const std::vector<std::any>& list) {
  std::vector<TResult> result;
  for (const std::any& element : list) {
    if (const TResult* value = std::any_cast<TResult>(&element)) {
      if (!IsNull(*value)) result.push_back(*value);
    }
  }
  return result;
}

template <class K, class V>
void Deconstruct(const std::pair<K, V>& kvp, K& key, V& value) {
  key = kvp.first;
  value = kvp.second;
}

}  // namespace fernwake::foundation
