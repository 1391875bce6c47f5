#pragma once
// The host's own services, one per type: the current event system, the canvas update cycle, the
// asset store. A service is either owned by the registry or a scene component it only points to
// (that one reads absent once destroyed). Emptied by Host::ResetForTesting, owned services last
// added first destroyed. Game components keep their own singleton bases instead.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "host/core/object.h"

namespace host {

class ServiceRegistry {
 public:
  ServiceRegistry() = default;
  ServiceRegistry(const ServiceRegistry&) = delete;
  ServiceRegistry& operator=(const ServiceRegistry&) = delete;
  ~ServiceRegistry() { Clear(); }

  // Takes ownership, replacing any service of the type.
  template <class T>
  T& Provide(std::unique_ptr<T> service) {
    T& ref = *service;
    Entry& e = Slot(typeid(T));
    e.owned = std::shared_ptr<void>(std::move(service));
    e.raw = &ref;
    e.weak = nullptr;
    return ref;
  }
  // Points to a scene object (a component) without owning it; nullptr removes the service.
  template <class T>
  void SetCurrent(T* object) {
    if (object == nullptr) {
      Remove<T>();
      return;
    }
    Entry& e = Slot(typeid(T));
    e.owned.reset();
    e.raw = object;
    e.weak = Ref<Object>(static_cast<Object*>(object));
  }
  // The service of the type, or nullptr (also for a pointed-to object since destroyed).
  template <class T>
  T* Get() const {
    for (const Entry& e : entries_) {
      if (e.type != typeid(T)) continue;
      if (!e.owned && !e.weak) return nullptr;
      return static_cast<T*>(e.raw);
    }
    return nullptr;
  }
  template <class T>
  void Remove() {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->type != typeid(T)) continue;
      Entry gone = std::move(*it);
      entries_.erase(it);
      return;  // `gone` is freed here, after the registry no longer lists it
    }
  }
  void Clear() {
    // A service's destructor may look at the others: free one at a time from the back.
    while (!entries_.empty()) {
      Entry gone = std::move(entries_.back());
      entries_.pop_back();
    }
  }

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> owned;
    Ref<Object> weak;
    void* raw = nullptr;
  };
  Entry& Slot(std::type_index type) {
    for (Entry& e : entries_) {
      if (e.type == type) return e;
    }
    return entries_.emplace_back(Entry{type, nullptr, nullptr, nullptr});
  }

  std::vector<Entry> entries_;
};

}  // namespace host
