/*
 * Builds each query the first time it is asked for, keeps it in a map under its key, and records
 * it in an order list so that Release can reach it. The getters that answer through the foundation
 * interfaces put a PortEventQuery around such a query and cache the wrapper in a map of its own,
 * so repeated requests share one object.
 */
#include "events/queries/event_querier.h"

namespace fernwake::events {

EventQuerier::EventQuerier(LiveEventDirector& director, LiveEventRoster& roster, shop::IAPStore* store)
    : _director(director), _roster(roster), _store(store) {}

EventQuerier::~EventQuerier() { Release(); }

// The catalogue goes out before the refresh, so the class queries are updated with the store
// already in place. Queries by discount or food type are not in the two refreshed maps.
void EventQuerier::Initialize(shop::IAPStore* store) {
  _store = store;
  for (const auto& query : _eventQueryOrder)
    if (auto* related = dynamic_cast<StoreFollowing*>(query.get())) related->FollowStore(store);
  for (const auto& [type, query] : _activeEventQueries) query->UpdateActiveEvent();
  for (const auto& [type, query] : _activeOrNextEventQueries) query->UpdateActiveOrNextEventOrganizer();
}

// The flag makes a second call do nothing, as when the destructor follows an explicit Release. The
// maps keep their entries, so later requests still get an object.
void EventQuerier::Release() {
  if (_released) return;
  _released = true;
  for (const auto& query : _eventQueryOrder) query->Release();
  for (const auto& query : _organizerQueryOrder) query->Release();
}

std::shared_ptr<EventQuery<EmergencyExpansionsEvent>> EventQuerier::GetEmergencyExpansionsEventQuery(
    foundation::EmergencyExpansionsDiscountType discountType) {
  // The lookup inserts an empty slot for a new discount type, and assigning through the reference
  // fills it.
  auto& entry = _emergencyExpansionsEventQueries[discountType];
  if (!entry) {
    entry = std::make_shared<ActiveEventQuery<EmergencyExpansionsEvent>>(
        _director, [discountType](const EmergencyExpansionsEvent& event) { return event.Specs().DiscountType == discountType; });
    Remember(_eventQueryOrder, entry);
    // Release has already walked the list by then, so a query made later is released here.
    if (_released) entry->Release();
  }
  return entry;
}

std::shared_ptr<EventQuery<MunchingMadnessEvent>> EventQuerier::GetMunchingMadnessEventQuery(
    foundation::MunchingMadnessFoodType foodType) {
  auto& entry = _munchingMadnessEventQueries[foodType];
  if (!entry) {
    entry = std::make_shared<ActiveEventQuery<MunchingMadnessEvent>>(
        _director, [foodType](const MunchingMadnessEvent& event) { return event.Specs().FoodType == foodType; });
    Remember(_eventQueryOrder, entry);
    if (_released) entry->Release();
  }
  return entry;
}

std::shared_ptr<foundation::IEventQuery<foundation::EventBase>> EventQuerier::GetActiveEventQuery(foundation::EventType type) {
  // For MunchingMadness the wrapper holds the same query that
  // GetActiveEventQuery<MunchingMadnessEvent>() returns to typed callers.
  auto& port = _portTypeQueries[type];
  if (port) return port;
  switch (type) {
    case foundation::EventType::EmergencyExpansions:
      port = std::make_shared<PortEventQuery<foundation::EventBase, EmergencyExpansionsEvent>>(
          GetActiveEventQuery<EmergencyExpansionsEvent>());
      break;
    case foundation::EventType::MunchingMadness:
      port = std::make_shared<PortEventQuery<foundation::EventBase, MunchingMadnessEvent>>(
          GetActiveEventQuery<MunchingMadnessEvent>());
      break;
    default: {
      // A kind without a class here yet: the Active event of that type among all events.
      auto query = std::make_shared<ActiveEventQuery<EventBase>>(
          _director, [type](const EventBase& event) { return event.EventType() == type; });
      // Recorded for Release but not entered in _activeEventQueries, so Initialize does not
      // refresh it.
      Remember(_eventQueryOrder, query);
      if (_released) query->Release();
      port = std::make_shared<PortEventQuery<foundation::EventBase, EventBase>>(query);
      break;
    }
  }
  return port;
}

std::shared_ptr<foundation::IEventQuery<foundation::MunchingMadnessEvent>> EventQuerier::GetMunchingMadnessEventByFoodType(
    foundation::MunchingMadnessFoodType foodType) {
  // The wrapper needs no Remember, because GetMunchingMadnessEventQuery already recorded the query
  // inside it.
  auto& port = _portFoodQueries[foodType];
  if (!port)
    port = std::make_shared<PortEventQuery<foundation::MunchingMadnessEvent, MunchingMadnessEvent>>(
        GetMunchingMadnessEventQuery(foodType));
  return port;
}

std::shared_ptr<foundation::IEventQuery<foundation::EmergencyExpansionsEvent>>
EventQuerier::GetEmergencyExpansionsEventByDiscountType(foundation::EmergencyExpansionsDiscountType discountType) {
  auto& port = _portExpansionQueries[discountType];
  if (!port)
    port = std::make_shared<PortEventQuery<foundation::EmergencyExpansionsEvent, EmergencyExpansionsEvent>>(
        GetEmergencyExpansionsEventQuery(discountType));
  return port;
}

}  // namespace fernwake::events
