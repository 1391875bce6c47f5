#pragma once
// Building blocks shared by the collection queries: what counts as a list or a map, what counts as
// null, how keys compare, and the in-place unstable sort every ordering query uses.

#include <algorithm>
#include <any>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace fernwake::foundation {

// Anything counted and indexed from 0 (vectors, spans, arrays); maps are excluded.
template <class L>
concept ReadOnlyList = requires(const L& list, std::size_t i) {
  typename std::remove_cvref_t<L>::value_type;
  { list.size() } -> std::convertible_to<std::size_t>;
  list[i];
} && !requires { typename std::remove_cvref_t<L>::key_type; };

// Any key-value map that iterates its entries.
template <class M>
concept MapLike = requires(const M& map) {
  typename std::remove_cvref_t<M>::key_type;
  typename std::remove_cvref_t<M>::mapped_type;
  map.begin();
  map.end();
  map.size();
};

template <ReadOnlyList L>
using ElementOf = std::remove_cv_t<typename std::remove_cvref_t<L>::value_type>;

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsNullableHandle : std::false_type {};
template <class T>
struct IsNullableHandle<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsNullableHandle<std::unique_ptr<T, D>> : std::true_type {};
template <class Sig>
struct IsNullableHandle<std::function<Sig>> : std::true_type {};

// The types whose values can be null: raw and smart pointers, optionals, functions, std::any.
template <class T>
concept NullComparable = std::is_pointer_v<T> || std::is_same_v<T, std::nullptr_t> ||
                         std::is_member_pointer_v<T> || IsOptional<T>::value ||
                         IsNullableHandle<T>::value || std::is_same_v<T, std::any>;

// A callable argument that may be absent (nullptr, an empty std::function, a null pointer).
template <class F>
bool IsNullCallable(const F& f) {
  if constexpr (std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t>) {
    return true;
  } else if constexpr (std::is_pointer_v<std::remove_cvref_t<F>> ||
                       std::is_member_pointer_v<std::remove_cvref_t<F>>) {
    return f == nullptr;
  } else if constexpr (IsNullableHandle<std::remove_cvref_t<F>>::value) {
    return !static_cast<bool>(f);
  } else {
    return false;  // lambdas and function objects are never null
  }
}

// Calling an absent callback is a caller fault: fail with an argument error instead of crashing.
template <class F>
void RequireCallable(const F& f, const char* name) {
  if (IsNullCallable(f)) throw std::invalid_argument(std::string("null argument: ") + name);
}

// Indexed read that re-checks the bound, since a callback may have shrunk the list.
template <ReadOnlyList L>
decltype(auto) At(const L& list, std::size_t i) {
  if (i >= static_cast<std::size_t>(list.size())) throw std::out_of_range("index out of range");
  return list[i];
}

}  // namespace detail

// True for an empty object reference: a null pointer, an empty smart pointer, an empty optional.
// Plain values are never null.
template <class T>
bool IsNull(const T& value) {
  if constexpr (detail::IsOptional<T>::value) {
    return !value.has_value();
  } else if constexpr (std::is_same_v<T, std::any>) {
    return !value.has_value();
  } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
    return true;
  } else if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T>) {
    return value == nullptr;
  } else if constexpr (detail::IsNullableHandle<T>::value) {
    return !static_cast<bool>(value);
  } else {
    return false;
  }
}

// How text keys are ordered. Text keys follow the current culture's comparison; the localization
// installs it when the culture changes. Until then (and in tests) texts compare ordinally.
using TextComparison = std::function<int(std::string_view, std::string_view)>;
void SetTextKeyComparison(TextComparison comparison);
int CompareTextKeys(std::string_view left, std::string_view right);

// The typed three-way comparison of two keys: negative, zero or positive.
template <class K>
int CompareKeys(const K& left, const K& right) {
  if constexpr (std::is_convertible_v<const K&, std::string_view>) {
    return CompareTextKeys(std::string_view(left), std::string_view(right));
  } else if constexpr (std::is_floating_point_v<K>) {
    // A total order with NaN below every number, so a NaN key cannot break the sort's ordering.
    const bool ln = left != left, rn = right != right;
    if (ln || rn) return ln == rn ? 0 : (ln ? -1 : 1);
    return left < right ? -1 : (right < left ? 1 : 0);
  } else if constexpr (requires { left.CompareTo(right); }) {
    const auto c = left.CompareTo(right);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  } else if constexpr (std::three_way_comparable<K>) {
    const auto c = left <=> right;
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  } else {
    return left < right ? -1 : (right < left ? 1 : 0);
  }
}

// Default equality: null equals null and nothing else, otherwise the type's own equality.
template <class T>
bool DefaultEquals(const T& left, const T& right) {
  if constexpr (detail::NullComparable<T>) {
    const bool ln = IsNull(left), rn = IsNull(right);
    if (ln || rn) return ln == rn;
  }
  return left == right;
}

namespace detail {

// In-place unstable sort. An introspective sort whose partition loops check their bounds, so a
// comparer that is not a strict weak order gives some permutation of the input, never a read or
// write outside it (std::sort gives no such promise).
template <class T, class Compare>
void InsertionSort(std::vector<T>& a, std::ptrdiff_t lo, std::ptrdiff_t hi, Compare& cmp) {
  for (std::ptrdiff_t i = lo + 1; i <= hi; ++i) {
    for (std::ptrdiff_t j = i; j > lo && cmp(a[j], a[j - 1]) < 0; --j) {
      std::swap(a[j], a[j - 1]);
    }
  }
}

template <class T, class Compare>
void SiftDown(std::vector<T>& a, std::ptrdiff_t base, std::ptrdiff_t root, std::ptrdiff_t n, Compare& cmp) {
  for (;;) {
    std::ptrdiff_t child = 2 * root + 1;
    if (child >= n) return;
    if (child + 1 < n && cmp(a[base + child], a[base + child + 1]) < 0) ++child;
    if (!(cmp(a[base + root], a[base + child]) < 0)) return;
    std::swap(a[base + root], a[base + child]);
    root = child;
  }
}

template <class T, class Compare>
void HeapSort(std::vector<T>& a, std::ptrdiff_t lo, std::ptrdiff_t hi, Compare& cmp) {
  const std::ptrdiff_t n = hi - lo + 1;
  for (std::ptrdiff_t i = n / 2 - 1; i >= 0; --i) SiftDown(a, lo, i, n, cmp);
  for (std::ptrdiff_t end = n - 1; end > 0; --end) {
    std::swap(a[lo], a[lo + end]);
    SiftDown(a, lo, 0, end, cmp);
  }
}

template <class T, class Compare>
void IntroSortRange(std::vector<T>& a, std::ptrdiff_t lo, std::ptrdiff_t hi, int depth, Compare& cmp) {
  constexpr std::ptrdiff_t kInsertionLimit = 16;
  while (hi - lo + 1 > kInsertionLimit) {
    if (depth == 0) {
      HeapSort(a, lo, hi, cmp);
      return;
    }
    --depth;
    // Median of three moved to lo; the pivot stays there during the partition.
    const std::ptrdiff_t mid = lo + (hi - lo) / 2;
    if (cmp(a[mid], a[lo]) < 0) std::swap(a[mid], a[lo]);
    if (cmp(a[hi], a[lo]) < 0) std::swap(a[hi], a[lo]);
    if (cmp(a[hi], a[mid]) < 0) std::swap(a[hi], a[mid]);
    std::swap(a[lo], a[mid]);
    std::ptrdiff_t i = lo + 1;
    std::ptrdiff_t j = hi;
    for (;;) {
      while (i <= j && cmp(a[i], a[lo]) < 0) ++i;
      while (i <= j && cmp(a[lo], a[j]) < 0) --j;
      if (i >= j) break;
      std::swap(a[i], a[j]);
      ++i;
      --j;
    }
    // lo <= j <= hi holds whatever the comparer answers.
    std::swap(a[lo], a[j]);
    // Recurse into the smaller side, loop on the larger, so the stack stays logarithmic.
    if (j - lo < hi - j) {
      IntroSortRange(a, lo, j - 1, depth, cmp);
      lo = j + 1;
    } else {
      IntroSortRange(a, j + 1, hi, depth, cmp);
      hi = j - 1;
    }
  }
  if (hi > lo) InsertionSort(a, lo, hi, cmp);
}

// Sorts the whole vector by a three-way comparison (negative: left goes first).
template <class T, class Compare>
void UnstableSort(std::vector<T>& a, Compare cmp) {
  if (a.size() < 2) return;
  int depth = 0;
  for (std::size_t n = a.size(); n > 1; n >>= 1) depth += 2;
  IntroSortRange(a, 0, static_cast<std::ptrdiff_t>(a.size()) - 1, depth, cmp);
}

// Comparison of one key in one direction; the key selector runs on demand each time.
template <class Selector>
struct KeyComparison {
  Selector* selector;
  bool ascending;
  template <class T>
  int operator()(const T& left, const T& right) const {
    if (ascending) return CompareKeys((*selector)(left), (*selector)(right));
    return CompareKeys((*selector)(right), (*selector)(left));
  }
};

}  // namespace detail

}  // namespace fernwake::foundation
