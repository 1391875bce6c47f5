#pragma once
// The containers jobs read and write: a hash set, a hash map and a list of plain values, allocated for the
// lifetime of their owner and freed by Dispose. Every main-thread access checks the container's
// guard (host/jobs/jobs.h): touching one while a job that uses it is scheduled aborts, naming it,
// when the guard is on. Jobs reach the data through Unguarded(), which checks nothing.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/jobs/jobs.h"

namespace host {

template <class T, class Hash = std::hash<T>>
class NativeSet {
 public:
  using Set = std::unordered_set<T, Hash>;

  NativeSet(std::string name, size_t capacity) : guard_(std::move(name)) { set_.reserve(capacity); }

  JobGuard& Guard() { return guard_; }
  bool IsCreated() const { return created_; }

  bool Contains(const T& value) const { return Checked().contains(value); }
  // True when the value was not there.
  bool Add(const T& value) { return Checked().insert(value).second; }
  // True when the value was there.
  bool Remove(const T& value) { return Checked().erase(value) > 0; }
  size_t Count() const { return Checked().size(); }
  void Clear() { Checked().clear(); }
  // Frees the storage; the set is empty after.
  void Dispose() {
    guard_.Check();
    Set().swap(set_);
    created_ = false;
  }

  // For the job that was handed the guard.
  const Set& Unguarded() const { return set_; }
  Set& Unguarded() { return set_; }

 private:
  const Set& Checked() const {
    guard_.Check();
    return set_;
  }
  Set& Checked() {
    guard_.Check();
    return set_;
  }
  JobGuard guard_;
  Set set_;
  bool created_ = true;
};

template <class K, class V, class Hash = std::hash<K>>
class NativeMap {
 public:
  using Map = std::unordered_map<K, V, Hash>;

  NativeMap(std::string name, size_t capacity) : guard_(std::move(name)) { map_.reserve(capacity); }

  JobGuard& Guard() { return guard_; }
  bool IsCreated() const { return created_; }

  bool ContainsKey(const K& key) const { return Checked().contains(key); }
  bool TryGetValue(const K& key, V& value) const {
    const Map& map = Checked();
    auto it = map.find(key);
    if (it == map.end()) return false;
    value = it->second;
    return true;
  }
  void Set(const K& key, V value) { Checked()[key] = std::move(value); }
  bool Remove(const K& key) { return Checked().erase(key) > 0; }
  size_t Count() const { return Checked().size(); }
  // Keeps the storage.
  void Clear() { Checked().clear(); }
  void Dispose() {
    guard_.Check();
    Map().swap(map_);
    created_ = false;
  }

  const Map& Unguarded() const { return map_; }
  Map& Unguarded() { return map_; }

 private:
  const Map& Checked() const {
    guard_.Check();
    return map_;
  }
  Map& Checked() {
    guard_.Check();
    return map_;
  }
  JobGuard guard_;
  Map map_;
  bool created_ = true;
};

template <class T>
class NativeList {
 public:
  using List = std::vector<T>;

  NativeList(std::string name, size_t capacity) : guard_(std::move(name)) { list_.reserve(capacity); }

  JobGuard& Guard() { return guard_; }
  bool IsCreated() const { return created_; }

  size_t Count() const { return Checked().size(); }
  const T& operator[](size_t i) const { return Checked()[i]; }
  T& operator[](size_t i) { return Checked()[i]; }
  void Add(T value) { Checked().push_back(std::move(value)); }
  void RemoveAt(size_t i) {
    List& list = Checked();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
  void Clear() { Checked().clear(); }
  void Dispose() {
    guard_.Check();
    List().swap(list_);
    created_ = false;
  }

  const List& Unguarded() const { return list_; }
  List& Unguarded() { return list_; }

 private:
  const List& Checked() const {
    guard_.Check();
    return list_;
  }
  List& Checked() {
    guard_.Check();
    return list_;
  }
  JobGuard guard_;
  List list_;
  bool created_ = true;
};

}  // namespace host
