#pragma once
// A list of items with float weights, in insertion order, from which an item is picked with
// probability proportional to its weight. Its draws come from the engine's global random source;
// a pick may be given another provider (a caller that draws everything from one source).

#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/collections/random_provider.h"

namespace fernwake::foundation {

template <class T>
class WeightedList {
 public:
  WeightedList() = default;

  int Count() const { return static_cast<int>(_weightedList.size()); }

  // Appends an entry; the same item may occur in several entries, weights are not validated.
  void Add(T item, float weight) { _weightedList.emplace_back(std::move(item), weight); }

  bool Contains(const T& item) const {
    for (const auto& entry : _weightedList) {
      if (entry.first == item) return true;
    }
    return false;
  }

  void RemoveAll(const T& item) {
    std::erase_if(_weightedList, [&](const Entry& entry) { return entry.first == item; });
  }

  void Clear() { _weightedList.clear(); }

  template <class Selector>
  auto Select(Selector&& selector) const {
    using R = std::remove_cvref_t<std::invoke_result_t<Selector&, const T&>>;
    std::vector<R> result;
    result.reserve(_weightedList.size());
    for (const auto& entry : _weightedList) result.push_back(selector(entry.first));
    return result;
  }

  std::vector<T> GetAllKeys() const {
    std::vector<T> keys;
    keys.reserve(_weightedList.size());
    for (const auto& entry : _weightedList) keys.push_back(entry.first);
    return keys;
  }

  // The item of the entry at a position; a position outside the list fails with std::out_of_range.
  const T& operator[](int key) const {
    if (key < 0 || static_cast<std::size_t>(key) >= _weightedList.size()) {
      throw std::out_of_range("weighted list position out of range");
    }
    return _weightedList[static_cast<std::size_t>(key)].first;
  }

  // An item chosen by weight; the default value, and no draw, when the list is empty. Without a
  // provider the engine's global source draws.
  T PickRandom(IRandomProvider* randomProvider = nullptr) const {
    if (_weightedList.empty()) return T{};
    return _weightedList[PickIndex(_weightedList, ResolveRandomProvider(randomProvider))].first;
  }

  // Reorders the entries in weighted random order, one draw per entry.
  void Shuffle() {
    std::vector<Entry> working = std::move(_weightedList);
    _weightedList.clear();
    _weightedList.reserve(working.size());
    while (!working.empty()) {
      // The picked entry itself leaves the pool: equal to taking out the first entry equal to it,
      // and still right when an entry does not equal itself (a NaN weight).
      const std::size_t index = PickIndex(working, EngineRandomProvider::Instance);
      _weightedList.push_back(working[index]);
      working.erase(working.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }

 private:
  using Entry = std::pair<T, float>;

  // Total in entry order, one float draw over [0, total], then the running-sum walk; the last
  // entry when the walk finds nothing (a draw equal to the total, or every weight 0).
  static std::size_t PickIndex(const std::vector<Entry>& entries, IRandomProvider& provider) {
    float total = 0.0f;
    for (const auto& entry : entries) total += entry.second;
    const float r = provider.Range(0.0f, total);
    float running = 0.0f;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      running += entries[i].second;
      if (r < running) return i;
    }
    return entries.size() - 1;
  }

  std::vector<Entry> _weightedList;
};

}  // namespace fernwake::foundation
