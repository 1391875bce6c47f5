#pragma once
// The stored list of an owner of live events (the director's events, the roster's organizers):
// the elements in order, with the stored entries no kind could read kept verbatim in their place.
//
// Elements leave from inside their own calls (a state change raised mid-way), so a removed element
// is only parked. One removed during an owner's call is destroyed once the owner's outermost call
// returns (Scope). One removed outside every owner call left from inside its own call, whose end
// the owner cannot see: an owner call nested in it (an organizer starting the next event while the
// last one ends) must not destroy it, so it waits for Collect, at the owner's save, or the list's end.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "persistence/savegame/save_value.h"

namespace fernwake::events {

template <class T>
class ElementList {
 public:
  // Held across an owner's entry point; the last one out destroys what was removed meanwhile.
  class Scope {
   public:
    explicit Scope(ElementList& list) : _list(list) { ++_list._depth; }
    ~Scope() {
      if (--_list._depth == 0) _list.Flush();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ElementList& _list;
  };

  void Append(std::shared_ptr<T> element) { _entries.push_back(Entry{std::move(element), {}}); }
  void Keep(persistence::SaveValue stored) { _entries.push_back(Entry{nullptr, std::move(stored)}); }

  // Parks the element; false when it is not in the list.
  bool Remove(const T& element) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.element.get() == &element; });
    if (it == _entries.end()) return false;
    (_depth == 0 ? _leftOwnCall : _removed).push_back(std::move(it->element));
    _entries.erase(it);
    return true;
  }
  bool Contains(const T& element) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.element.get() == &element; });
  }

  std::vector<T*> Live() const {
    std::vector<T*> live;
    for (const Entry& e : _entries)
      if (e.element) live.push_back(e.element.get());
    return live;
  }
  // Shares of the elements, for a walk that may remove some.
  std::vector<std::shared_ptr<T>> Snapshot() const {
    std::vector<std::shared_ptr<T>> live;
    for (const Entry& e : _entries)
      if (e.element) live.push_back(e.element);
    return live;
  }

  // Every entry in order: the serialized element, or the kept stored value.
  template <class F>
  persistence::SaveValue::ListPtr Write(F serialize) const {
    auto list = std::make_shared<persistence::SaveList>();
    for (const Entry& e : _entries) list->items.push_back(e.element ? serialize(*e.element) : e.kept);
    return list;
  }

  // Destroys every parked element when no owner call is running; the owner calls it at its save.
  void Collect() {
    if (_depth != 0) return;
    auto left = std::move(_leftOwnCall);
    _leftOwnCall.clear();
    Flush();
    left.clear();
  }

 private:
  struct Entry {
    std::shared_ptr<T> element;
    persistence::SaveValue kept;
  };
  void Flush() {
    // Destroying one may remove others; they wait for the next flush.
    auto removed = std::move(_removed);
    _removed.clear();
    removed.clear();
  }

  std::vector<Entry> _entries;
  std::vector<std::shared_ptr<T>> _removed;
  std::vector<std::shared_ptr<T>> _leftOwnCall;
  int _depth = 0;
};

}  // namespace fernwake::events
