#pragma once
// The project's one map and set type wherever iteration order can be seen (save maps, JSON objects,
// currencies, registries): they iterate in insertion order, and erasing keeps the order of the rest.

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include <string>

namespace fernwake {

template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
using OrderedMap = tsl::ordered_map<Key, Value, Hash, Equal>;

template <class Key, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
using OrderedSet = tsl::ordered_set<Key, Hash, Equal>;

// Removes a key while keeping the order of the remaining entries. tsl's plain erase already does
// this; the helper exists so that call sites say what they rely on.
template <class Map, class Key>
bool EraseKeepingOrder(Map& map, const Key& key) {
  return map.erase(key) > 0;
}

}  // namespace fernwake
