#pragma once
// Hands out one shared query per question: the Active event of a class, the Active-else-next
// organizer of a class, the Active expansion-discount event of one aspect and the Active
// food-multiplier event of one food. The caches only grow while the game runs; Release, which
// comes before the director's and the roster's, drops every query's subscriptions.
//
// It is built right after the director and the roster, before the store exists: the store's
// catalogue arrives with Initialize, and the store-related queries follow it from then on.

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "events/kinds/emergency_expansions_event.h"
#include "events/kinds/munching_madness_event.h"
#include "events/queries/event_queries.h"

namespace fernwake::events {

class EventQuerier final : public foundation::EventQuerier {
 public:
  EventQuerier(LiveEventDirector& director, LiveEventRoster& roster, shop::IAPStore* store = nullptr);
  ~EventQuerier() override;
  EventQuerier(const EventQuerier&) = delete;
  EventQuerier& operator=(const EventQuerier&) = delete;

  // After the roster and the director initialized: refreshes the class queries (raising only
  // where an answer's identifier changed) and hands the store-related ones the catalogue.
  void Initialize(shop::IAPStore* store);
  void Release();

  template <class T>
  std::shared_ptr<EventQuery<T>> GetActiveEventQuery() {
    return Cached<ActiveEventQuery<T>>(_activeEventQueries, typeid(T),
                                       [this] { return std::make_shared<ActiveEventQuery<T>>(_director, nullptr); });
  }
  template <class T>
  std::shared_ptr<EventQuery<T>> GetActiveIAPStoreRelatedEventQuery() {
    return Cached<ActiveIAPStoreRelatedEventQuery<T>>(_activeEventQueries, typeid(T), [this] {
      return std::make_shared<ActiveIAPStoreRelatedEventQuery<T>>(_director, _store, nullptr);
    });
  }
  template <class T>
  bool HasActiveEvent() {
    return GetActiveEventQuery<T>()->ActiveEvent() != nullptr;
  }
  template <class T>
  std::shared_ptr<EventOrganizerQuery<T>> GetActiveOrNextEventQuery() {
    auto& entry = _activeOrNextEventQueries[typeid(T)];
    if (auto typed = std::dynamic_pointer_cast<EventOrganizerQuery<T>>(entry)) return typed;
    auto query = std::make_shared<EventOrganizerQuery<T>>(_roster, nullptr);
    if (entry) entry->Release();
    entry = query;
    Remember(_organizerQueryOrder, query);
    if (_released) query->Release();
    return query;
  }

  std::shared_ptr<EventQuery<events::EmergencyExpansionsEvent>> GetEmergencyExpansionsEventQuery(
      foundation::EmergencyExpansionsDiscountType discountType);
  std::shared_ptr<EventQuery<events::MunchingMadnessEvent>> GetMunchingMadnessEventQuery(
      foundation::MunchingMadnessFoodType foodType);

  // foundation::EventQuerier
  std::shared_ptr<foundation::IEventQuery<foundation::EventBase>> GetActiveEventQuery(foundation::EventType type) override;
  std::shared_ptr<foundation::IEventQuery<foundation::MunchingMadnessEvent>> GetMunchingMadnessEventByFoodType(
      foundation::MunchingMadnessFoodType foodType) override;
  std::shared_ptr<foundation::IEventQuery<foundation::EmergencyExpansionsEvent>> GetEmergencyExpansionsEventByDiscountType(
      foundation::EmergencyExpansionsDiscountType discountType) override;

 private:
  template <class Q, class F>
  std::shared_ptr<Q> Cached(std::map<std::type_index, std::shared_ptr<EventQueryBase>>& cache, std::type_index key,
                            F make) {
    auto& entry = cache[key];
    if (auto typed = std::dynamic_pointer_cast<Q>(entry)) return typed;
    auto query = make();
    // An entry of another query type is replaced; its holders keep it, but it follows nothing now.
    if (entry) entry->Release();
    entry = query;
    Remember(_eventQueryOrder, query);
    if (_released) query->Release();
    return query;
  }
  static void Remember(std::vector<std::shared_ptr<EventQueryBase>>& order, std::shared_ptr<EventQueryBase> query) {
    order.push_back(std::move(query));
  }
  static void Remember(std::vector<std::shared_ptr<EventOrganizerQueryBase>>& order,
                       std::shared_ptr<EventOrganizerQueryBase> query) {
    order.push_back(std::move(query));
  }

  LiveEventDirector& _director;
  LiveEventRoster& _roster;
  shop::IAPStore* _store;
  std::map<std::type_index, std::shared_ptr<EventQueryBase>> _activeEventQueries;
  std::map<std::type_index, std::shared_ptr<EventOrganizerQueryBase>> _activeOrNextEventQueries;
  std::map<foundation::EmergencyExpansionsDiscountType, std::shared_ptr<EventQuery<events::EmergencyExpansionsEvent>>>
      _emergencyExpansionsEventQueries;
  std::map<foundation::MunchingMadnessFoodType, std::shared_ptr<EventQuery<events::MunchingMadnessEvent>>>
      _munchingMadnessEventQueries;
  // The kinds without a class of their own yet answer by type among all events.
  std::map<foundation::EventType, std::shared_ptr<foundation::IEventQuery<foundation::EventBase>>> _portTypeQueries;
  std::map<foundation::EmergencyExpansionsDiscountType,
           std::shared_ptr<foundation::IEventQuery<foundation::EmergencyExpansionsEvent>>>
      _portExpansionQueries;
  std::map<foundation::MunchingMadnessFoodType, std::shared_ptr<foundation::IEventQuery<foundation::MunchingMadnessEvent>>>
      _portFoodQueries;
  // Every query ever made, replaced ones included, for Release.
  std::vector<std::shared_ptr<EventQueryBase>> _eventQueryOrder;
  std::vector<std::shared_ptr<EventOrganizerQueryBase>> _organizerQueryOrder;
  bool _released = false;
};

}  // namespace fernwake::events
