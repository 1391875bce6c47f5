#pragma once
// In-place operations on growable lists (std::vector) and linked lists (std::list). The NonAlloc
// forms change the list they are given and hand it back, so calls chain; the copying queries are
// a copy followed by these, so orders, ties and random draws are the same for both.

#include <cstddef>
#include <cstdint>
#include <list>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/collections/query_support.h"
#include "foundation/collections/random_provider.h"

namespace fernwake::foundation {

// --- Adding ---------------------------------------------------------------------------------

// Appends a non-null element and answers true; answers false for null (plain values always go in).
template <class T, class U>
bool AddIfNotNull(std::vector<T>& list, U&& element) {
  if (IsNull(element)) return false;
  list.push_back(std::forward<U>(element));
  return true;
}

template <class T, class U>
std::vector<T>& Append(std::vector<T>& list, U&& element) {
  list.push_back(std::forward<U>(element));
  return list;
}

// Appends every element of second; a list appended to itself doubles.
template <class T, class Seq>
std::vector<T>& ConcatNonAlloc(std::vector<T>& first, const Seq& second) {
  if constexpr (std::is_same_v<std::remove_cvref_t<Seq>, std::vector<T>>) {
    if (&first == &second) {
      const std::size_t n = first.size();
      first.reserve(n * 2);
      for (std::size_t i = 0; i < n; ++i) first.push_back(first[i]);
      return first;
    }
  }
  for (const auto& element : second) first.push_back(element);
  return first;
}

// --- Taking out -----------------------------------------------------------------------------

// Removes and returns the element at index; the default value and no change outside the list.
template <class T>
T Pop(std::vector<T>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return T{};
  T element = std::move(list[static_cast<std::size_t>(index)]);
  list.erase(list.begin() + index);
  return element;
}

template <class T>
T PopFirst(std::vector<T>& list) {
  return Pop(list, 0);
}

template <class T>
T PopLast(std::vector<T>& list) {
  return Pop(list, static_cast<int>(list.size()) - 1);
}

// One integer draw over [0, count), made also for an empty list, then Pop at the drawn index.
template <class T>
T PopRandom(std::vector<T>& list, IRandomProvider* randomProvider = nullptr) {
  IRandomProvider& provider = ResolveRandomProvider(randomProvider);
  const int k = provider.Range(0, static_cast<int>(list.size()));
  return Pop(list, k);
}

// One float draw over [0, total weight]; takes the element the draw falls on, else the last one.
template <class T, class WeightSelector>
T PopWeightedRandom(std::vector<T>& list, WeightSelector&& weightSelector,
                    IRandomProvider* randomProvider = nullptr) {
  if (list.empty()) return T{};
  detail::RequireCallable(weightSelector, "weightSelector");
  float total = 0.0f;
  for (std::size_t i = 0; i < list.size(); ++i) total += static_cast<float>(weightSelector(list[i]));
  IRandomProvider& provider = ResolveRandomProvider(randomProvider);
  const float r = provider.Range(0.0f, total);
  float running = 0.0f;
  for (std::size_t i = 0; i < list.size(); ++i) {
    running += static_cast<float>(weightSelector(list[i]));
    if (r < running) return Pop(list, static_cast<int>(i));
  }
  return PopLast(list);
}

// --- Filtering, trimming, combining ---------------------------------------------------------

namespace detail {

template <class T, class Predicate>
void WhereNonAllocWalk(std::vector<T>& list, Predicate& predicate) {
  for (std::size_t i = list.size(); i-- > 0;) {
    if (i >= list.size()) continue;  // the predicate shrank the list
    if (!predicate(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace detail

// Keeps the elements the predicate holds for; walks from the last element to the first.
// A null predicate leaves the list unchanged.
template <class T, class Predicate>
std::vector<T>& WhereNonAlloc(std::vector<T>& list, Predicate&& predicate) {
  if constexpr (std::is_same_v<std::remove_cvref_t<Predicate>, std::nullptr_t>) {
    return list;
  } else {
    if (detail::IsNullCallable(predicate)) return list;
    detail::WhereNonAllocWalk(list, predicate);
    return list;
  }
}

namespace detail {

// Tests every element first, then closes the gaps, keeping the order of the rest. When the test
// reads the list itself (second is first), the answers are kept aside so that the list is not
// changed before every element has been tested; otherwise the gaps close as the walk goes.
template <class T, class Test>
void RemoveAllMatching(std::vector<T>& list, Test&& remove, bool testReadsList) {
  const std::size_t n = list.size();
  std::size_t out = 0;
  if (testReadsList) {
    std::vector<char> marks(n, 0);
    for (std::size_t i = 0; i < n; ++i) marks[i] = remove(At(list, i)) ? 1 : 0;
    if (list.size() != n) throw std::logic_error("list changed during the operation");
    for (std::size_t i = 0; i < n; ++i) {
      if (marks[i]) continue;
      if (out != i) list[out] = std::move(list[i]);
      ++out;
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      if (remove(At(list, i))) continue;
      if (out != i) list[out] = std::move(list[i]);
      ++out;
    }
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(out), list.end());
}

// Whether second shares storage with first (the same vector, or a view of it).
template <class T, class L>
bool SharesStorage(const std::vector<T>& first, const L& second) {
  if constexpr (requires { second.data(); }) {
    const void* begin = first.data();
    const void* end = first.data() + first.size();
    const void* other = second.data();
    return other != nullptr && std::less_equal<const void*>()(begin, other) && std::less<const void*>()(other, end);
  } else {
    return true;  // unknown: take the careful path
  }
}

template <class T, class L, class Comparer>
bool MatchesAny(const T& x, const L& second, Comparer& comparer) {
  for (std::size_t j = 0; j < static_cast<std::size_t>(second.size()); ++j) {
    if (comparer(x, second[j])) return true;
  }
  return false;
}

struct TypedEquals {
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return a == b;
  }
};

}  // namespace detail

// Removes every element of first that matches an element of second (x from first, y from second).
template <class T, ReadOnlyList L, class Comparer = detail::TypedEquals>
std::vector<T>& ExceptNonAlloc(std::vector<T>& first, const L& second, Comparer comparer = {}) {
  detail::RequireCallable(comparer, "comparer");
  detail::RemoveAllMatching(
      first, [&](const T& x) { return detail::MatchesAny(x, second, comparer); },
      detail::SharesStorage(first, second));
  return first;
}

// Removes every element of first that matches no element of second.
template <class T, ReadOnlyList L, class Comparer = detail::TypedEquals>
std::vector<T>& IntersectNonAlloc(std::vector<T>& first, const L& second, Comparer comparer = {}) {
  detail::RequireCallable(comparer, "comparer");
  detail::RemoveAllMatching(
      first, [&](const T& x) { return !detail::MatchesAny(x, second, comparer); },
      detail::SharesStorage(first, second));
  return first;
}

// Appends each element of second that matches none of the elements first held at the start.
template <class T, ReadOnlyList L, class Comparer = detail::TypedEquals>
std::vector<T>& UnionNonAlloc(std::vector<T>& first, const L& second, Comparer comparer = {}) {
  detail::RequireCallable(comparer, "comparer");
  const std::size_t c = first.size();
  const std::size_t m = static_cast<std::size_t>(second.size());
  for (std::size_t j = 0; j < m; ++j) {
    T y = detail::At(second, j);  // a copy: second may be first, which grows below
    bool found = false;
    for (std::size_t i = 0; i < c && !found; ++i) found = comparer(first[i], y);
    if (!found) first.push_back(std::move(y));
  }
  return first;
}

// Removes every element equal to an earlier one; the first occurrences stay in order.
template <class T, class EqualityComparer>
std::vector<T>& DistinctNonAlloc(std::vector<T>& list, EqualityComparer&& equalityComparer) {
  detail::RequireCallable(equalityComparer, "equalityComparer");
  for (std::size_t i = 0; i < list.size(); ++i) {
    for (std::size_t j = i + 1; j < list.size();) {
      if (equalityComparer(list[i], list[j])) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
  }
  return list;
}

template <class T>
std::vector<T>& DistinctNonAlloc(std::vector<T>& list) {
  return DistinctNonAlloc(list, [](const T& a, const T& b) { return DefaultEquals(a, b); });
}

template <class T>
std::vector<T>& SkipNonAlloc(std::vector<T>& list, int skip) {
  if (skip <= 0) return list;
  if (static_cast<std::size_t>(skip) >= list.size()) {
    list.clear();
  } else {
    list.erase(list.begin(), list.begin() + skip);
  }
  return list;
}

// A negative take drops the last |take| elements; more than the count fails and changes nothing.
template <class T>
std::vector<T>& TakeNonAlloc(std::vector<T>& list, int take) {
  const int64_t count = static_cast<int64_t>(list.size());
  if (take == 0) {
    list.clear();
  } else if (take > 0) {
    if (take < count) list.erase(list.begin() + take, list.end());
  } else {
    const int64_t drop = -static_cast<int64_t>(take);
    if (drop > count) throw std::invalid_argument("take: the range reaches beyond the list");
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(count - drop), list.end());
  }
  return list;
}

// --- Ordering and permuting -----------------------------------------------------------------

template <class T>
std::vector<T>& OrderAscendingNonAlloc(std::vector<T>& list) {
  detail::UnstableSort(list, [](const T& a, const T& b) { return CompareKeys(a, b); });
  return list;
}

template <class T>
std::vector<T>& OrderDescendingNonAlloc(std::vector<T>& list) {
  detail::UnstableSort(list, [](const T& a, const T& b) { return CompareKeys(b, a); });
  return list;
}

// By a comparer (two elements -> negative, zero or positive); a null comparer means the element
// type's own order.
template <class T, class Comparer>
  requires(std::is_same_v<std::remove_cvref_t<Comparer>, std::nullptr_t> ||
           std::is_invocable_v<Comparer&, const T&, const T&>)
std::vector<T>& OrderByNonAlloc(std::vector<T>& list, Comparer&& comparer) {
  if (detail::IsNullCallable(comparer)) return OrderAscendingNonAlloc(list);
  if constexpr (!std::is_same_v<std::remove_cvref_t<Comparer>, std::nullptr_t>) {
    detail::UnstableSort(list, [&](const T& a, const T& b) { return static_cast<int>(comparer(a, b)); });
  }
  return list;
}

// By a selected key, ascending.
template <class T, class KeySelector>
  requires(std::is_invocable_v<KeySelector&, const T&> &&
           !std::is_invocable_v<KeySelector&, const T&, const T&>)
std::vector<T>& OrderByNonAlloc(std::vector<T>& list, KeySelector&& keySelector) {
  detail::RequireCallable(keySelector, "keySelector");
  detail::UnstableSort(list, detail::KeyComparison<std::remove_reference_t<KeySelector>>{&keySelector, true});
  return list;
}

template <class T, class KeySelector>
std::vector<T>& OrderByDescendingNonAlloc(std::vector<T>& list, KeySelector&& keySelector) {
  detail::RequireCallable(keySelector, "keySelector");
  detail::UnstableSort(list, detail::KeyComparison<std::remove_reference_t<KeySelector>>{&keySelector, false});
  return list;
}

// Primary key, ties by the secondary key, each in its own direction (true: ascending).
template <class T, class Primary, class Secondary>
std::vector<T>& OrderByNonAlloc(std::vector<T>& list, Primary&& primaryKeySelector, bool primaryKeyAscending,
                                Secondary&& secondaryKeySelector, bool secondaryKeyAscending) {
  detail::RequireCallable(primaryKeySelector, "primaryKeySelector");
  detail::RequireCallable(secondaryKeySelector, "secondaryKeySelector");
  detail::KeyComparison<std::remove_reference_t<Primary>> primary{&primaryKeySelector, primaryKeyAscending};
  detail::KeyComparison<std::remove_reference_t<Secondary>> secondary{&secondaryKeySelector,
                                                                     secondaryKeyAscending};
  detail::UnstableSort(list, [&](const T& a, const T& b) {
    const int c = primary(a, b);
    return c != 0 ? c : secondary(a, b);
  });
  return list;
}

// As above, remaining ties by the tertiary key.
template <class T, class Primary, class Secondary, class Tertiary>
std::vector<T>& OrderByNonAlloc(std::vector<T>& list, Primary&& primaryKeySelector, bool primaryKeyAscending,
                                Secondary&& secondaryKeySelector, bool secondaryKeyAscending,
                                Tertiary&& tertiaryKeySelector, bool tertiaryKeyAscending) {
  detail::RequireCallable(primaryKeySelector, "primaryKeySelector");
  detail::RequireCallable(secondaryKeySelector, "secondaryKeySelector");
  detail::RequireCallable(tertiaryKeySelector, "tertiaryKeySelector");
  detail::KeyComparison<std::remove_reference_t<Primary>> primary{&primaryKeySelector, primaryKeyAscending};
  detail::KeyComparison<std::remove_reference_t<Secondary>> secondary{&secondaryKeySelector,
                                                                     secondaryKeyAscending};
  detail::KeyComparison<std::remove_reference_t<Tertiary>> tertiary{&tertiaryKeySelector, tertiaryKeyAscending};
  detail::UnstableSort(list, [&](const T& a, const T& b) {
    int c = primary(a, b);
    if (c != 0) return c;
    c = secondary(a, b);
    return c != 0 ? c : tertiary(a, b);
  });
  return list;
}

template <class T>
std::vector<T>& ReverseNonAlloc(std::vector<T>& list) {
  if (list.empty()) return list;
  for (std::size_t i = 0, j = list.size() - 1; i < j; ++i, --j) std::swap(list[i], list[j]);
  return list;
}

// count - 1 integer draws with upper bounds count, count - 1, ..., 2; each swaps k with n.
template <class T>
std::vector<T>& ShuffleNonAlloc(std::vector<T>& list, IRandomProvider* randomProvider = nullptr) {
  IRandomProvider& provider = ResolveRandomProvider(randomProvider);
  int n = static_cast<int>(list.size());
  while (n > 1) {
    const int k = provider.Range(0, n);
    --n;
    if (k < 0 || k > n) throw std::out_of_range("random provider drew outside its range");
    std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
  }
  return list;
}

// --- Linked lists ---------------------------------------------------------------------------

template <class T>
T PopFirst(std::list<T>& linkedList) {
  if (linkedList.empty()) return T{};
  T value = std::move(linkedList.front());
  linkedList.pop_front();
  return value;
}

template <class T>
T PopLast(std::list<T>& linkedList) {
  if (linkedList.empty()) return T{};
  T value = std::move(linkedList.back());
  linkedList.pop_back();
  return value;
}

// Removes every node whose value satisfies the predicate, first to last; answers the number removed.
template <class T, class Predicate>
int RemoveAll(std::list<T>& linkedList, Predicate&& predicate) {
  detail::RequireCallable(predicate, "predicate");
  int removed = 0;
  for (auto it = linkedList.begin(); it != linkedList.end();) {
    auto next = std::next(it);
    if (predicate(*it)) {
      linkedList.erase(it);
      ++removed;
    }
    it = next;
  }
  return removed;
}

}  // namespace fernwake::foundation
