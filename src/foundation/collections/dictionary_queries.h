#pragma once
// Queries over key-value maps, in the map's own iteration order (OrderedMap: insertion order).
// Searches answer defaults when nothing matches; adds are strict (a present key fails with
// std::invalid_argument and never overwrites); builders return new OrderedMaps, vectors and pairs.

#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/collections/list_queries.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/collections/query_support.h"

namespace fernwake::foundation {

template <MapLike M>
using MapKeyOf = typename std::remove_cvref_t<M>::key_type;
template <MapLike M>
using MapValueOf = typename std::remove_cvref_t<M>::mapped_type;
// An entry handed out by value: a key with its value.
template <MapLike M>
using MapEntryOf = std::pair<MapKeyOf<M>, MapValueOf<M>>;

namespace detail {

// A predicate or selector over (key, value), or over the whole entry.
template <MapLike M, class F, class E>
decltype(auto) CallOnEntry(F& f, const E& entry) {
  if constexpr (std::is_invocable_v<F&, const MapKeyOf<M>&, const MapValueOf<M>&>) {
    return f(entry.first, entry.second);
  } else {
    return f(entry);
  }
}

template <MapLike M, class Predicate>
const typename std::remove_cvref_t<M>::value_type* FindEntry(const M& dictionary, Predicate& predicate) {
  for (const auto& entry : dictionary) {
    RequireCallable(predicate, "predicate");
    if (CallOnEntry<M>(predicate, entry)) return &entry;
  }
  return nullptr;
}

}  // namespace detail

// --- Searches and tests ---------------------------------------------------------------------

template <MapLike M, class Predicate>
int Count(const M& dictionary, Predicate&& predicate) {
  int count = 0;
  for (const auto& entry : dictionary) {
    detail::RequireCallable(predicate, "predicate");
    if (detail::CallOnEntry<M>(predicate, entry)) ++count;
  }
  return count;
}

// True at the first matching entry (later entries are not visited). The predicate takes
// (key, value) or the whole entry.
template <MapLike M, class Predicate>
bool Exists(const M& dictionary, Predicate&& predicate) {
  return detail::FindEntry(dictionary, predicate) != nullptr;
}

template <MapLike M, class Predicate>
MapEntryOf<M> Find(const M& dictionary, Predicate&& predicate) {
  const auto* entry = detail::FindEntry(dictionary, predicate);
  return entry != nullptr ? MapEntryOf<M>(entry->first, entry->second) : MapEntryOf<M>{};
}

template <MapLike M, class Predicate>
MapKeyOf<M> FindKey(const M& dictionary, Predicate&& predicate) {
  const auto* entry = detail::FindEntry(dictionary, predicate);
  return entry != nullptr ? MapKeyOf<M>(entry->first) : MapKeyOf<M>{};
}

template <MapLike M, class Predicate>
MapValueOf<M> FindValue(const M& dictionary, Predicate&& predicate) {
  const auto* entry = detail::FindEntry(dictionary, predicate);
  return entry != nullptr ? MapValueOf<M>(entry->second) : MapValueOf<M>{};
}

// The key of the first entry whose stored value equals value; false and the default key if none.
template <MapLike M>
bool TryGetKey(const M& dictionary, const MapValueOf<M>& value, MapKeyOf<M>& key) {
  for (const auto& entry : dictionary) {
    if (entry.second == value) {
      key = entry.first;
      return true;
    }
  }
  key = MapKeyOf<M>{};
  return false;
}

template <MapLike M>
MapKeyOf<M> GetKey(const M& dictionary, const MapValueOf<M>& value) {
  MapKeyOf<M> key{};
  TryGetKey(dictionary, value, key);
  return key;
}

// --- Collections built from a map -----------------------------------------------------------

template <MapLike M, class Predicate>
OrderedMap<MapKeyOf<M>, MapValueOf<M>> FindAll(const M& dictionary, Predicate&& predicate) {
  OrderedMap<MapKeyOf<M>, MapValueOf<M>> result;
  result.reserve(dictionary.size());
  for (const auto& entry : dictionary) {
    detail::RequireCallable(predicate, "predicate");
    if (predicate(entry.first, entry.second)) detail::StrictAdd(result, entry.first, entry.second);
  }
  return result;
}

template <MapLike M, class Predicate>
std::vector<MapKeyOf<M>> FindAllKeys(const M& dictionary, Predicate&& predicate) {
  std::vector<MapKeyOf<M>> result;
  result.reserve(dictionary.size());
  for (const auto& entry : dictionary) {
    detail::RequireCallable(predicate, "predicate");
    if (predicate(entry.first, entry.second)) result.push_back(entry.first);
  }
  return result;
}

template <MapLike M, class Predicate>
std::vector<MapValueOf<M>> FindAllValues(const M& dictionary, Predicate&& predicate) {
  std::vector<MapValueOf<M>> result;
  result.reserve(dictionary.size());
  for (const auto& entry : dictionary) {
    detail::RequireCallable(predicate, "predicate");
    if (predicate(entry.first, entry.second)) result.push_back(entry.second);
  }
  return result;
}

// One selector result per entry, nulls included.
template <MapLike M, class Selector>
auto Select(const M& dictionary, Selector&& selector) {
  using R = std::remove_cvref_t<std::invoke_result_t<Selector&, const MapKeyOf<M>&, const MapValueOf<M>&>>;
  std::vector<R> result;
  result.reserve(dictionary.size());
  for (const auto& entry : dictionary) {
    detail::RequireCallable(selector, "selector");
    result.push_back(selector(entry.first, entry.second));
  }
  return result;
}

// For each entry: the key, then the value, then a strict add (a repeated key fails).
template <MapLike M, class KeySelector, class ValueSelector>
auto ToDictionary(const M& dictionary, KeySelector&& keySelector, ValueSelector&& valueSelector) {
  using K = std::remove_cvref_t<std::invoke_result_t<KeySelector&, const MapKeyOf<M>&, const MapValueOf<M>&>>;
  using V = std::remove_cvref_t<std::invoke_result_t<ValueSelector&, const MapKeyOf<M>&, const MapValueOf<M>&>>;
  OrderedMap<K, V> result;
  result.reserve(dictionary.size());
  for (const auto& entry : dictionary) {
    detail::RequireCallable(keySelector, "keySelector");
    detail::RequireCallable(valueSelector, "valueSelector");
    K key = keySelector(entry.first, entry.second);
    V value = valueSelector(entry.first, entry.second);
    detail::StrictAdd(result, std::move(key), std::move(value));
  }
  return result;
}

template <MapLike M, class KeySelector, class ValueSelector>
auto Select(const M& dictionary, KeySelector&& keySelector, ValueSelector&& valueSelector) {
  return ToDictionary(dictionary, keySelector, valueSelector);
}

template <MapLike M>
OrderedMap<MapKeyOf<M>, MapValueOf<M>> ToDictionary(const M& dictionary) {
  OrderedMap<MapKeyOf<M>, MapValueOf<M>> result;
  result.reserve(dictionary.size());
  for (const auto& entry : dictionary) detail::StrictAdd(result, entry.first, entry.second);
  return result;
}

// ToList and ToArray of a map are the sequence forms: a vector of its entries in order.

// --- Changes to a map -----------------------------------------------------------------------

template <MapLike M, class K, class V>
M& AddIfKeyNotNull(M& dict, K&& key, V&& value) {
  if (!IsNull(key)) detail::StrictAdd(dict, std::forward<K>(key), std::forward<V>(value));
  return dict;
}

template <MapLike M, class K, class V>
M& AddIfValueNotNull(M& dict, K&& key, V&& value) {
  if (!IsNull(value)) {
    if (!dict.try_emplace(std::forward<K>(key), std::forward<V>(value)).second) {
      throw std::invalid_argument("an entry with the same key already exists");
    }
  }
  return dict;
}

// Adds every entry of src in its order; stops with std::invalid_argument at a key dest holds,
// keeping the entries added before it.
template <MapLike M1, MapLike M2>
M1& AddRange(M1& dest, const M2& src) {
  for (const auto& entry : src) detail::StrictAdd(dest, entry.first, entry.second);
  return dest;
}

namespace detail {

// Two passes: the predicate sees the unchanged map, then the collected keys go in order.
template <MapLike M, class Predicate>
void RemoveWhere(M& dictionary, Predicate& predicate, bool removeMatching) {
  std::vector<MapKeyOf<M>> keys;
  keys.reserve(dictionary.size());
  for (const auto& entry : dictionary) {
    if (static_cast<bool>(predicate(entry.first, entry.second)) == removeMatching) keys.push_back(entry.first);
  }
  for (const auto& key : keys) dictionary.erase(key);
}

}  // namespace detail

template <MapLike M, class Predicate>
M& RemoveAll(M& dictionary, Predicate&& predicate) {
  if (dictionary.size() > 0) detail::RequireCallable(predicate, "predicate");
  detail::RemoveWhere(dictionary, predicate, true);
  return dictionary;
}

// Keeps only the matching entries; without a predicate keeps everything.
template <MapLike M, class Predicate>
M& WhereNonAlloc(M& dictionary, Predicate&& predicate) {
  if constexpr (!std::is_same_v<std::remove_cvref_t<Predicate>, std::nullptr_t>) {
    if (!detail::IsNullCallable(predicate)) detail::RemoveWhere(dictionary, predicate, false);
  }
  return dictionary;
}

// A filtered copy; the receiver is left unchanged.
template <MapLike M, class Predicate>
OrderedMap<MapKeyOf<M>, MapValueOf<M>> Where(const M& dictionary, Predicate&& predicate) {
  auto copy = ToDictionary(dictionary);
  WhereNonAlloc(copy, predicate);
  return copy;
}

}  // namespace fernwake::foundation
