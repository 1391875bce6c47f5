#pragma once
// Live queries over the running events and the scheduled organizers: each knows its current
// answer (the Active event of a class, or the Active-else-pre-started organizer of a class) and
// raises a change event when that answer changes, so readers never search the lists per frame.
// Reading the answer is a pointer load.
//
// A query follows the director or roster from its construction until Release, which the querier
// calls before those go away; afterwards it answers none and follows nothing.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "events/director/event_director.h"
#include "events/director/event_roster.h"
#include "foundation/time/event_query.h"
#include "host/core/event.h"
#include "shop/iap_store.h"

namespace fernwake::events {

// The answer's previous value (none when there was none).
using ActiveEventChangedEvent = host::Event<const foundation::EventBase*>;
using ActiveOrNextEventOrganizerChangedEvent = host::Event<EventOrganizerBase*>;

namespace query_detail {
inline const foundation::EventBase* AsPort(const IEventBase* event) { return event; }
inline const std::string* IdOf(const EventBase* event) { return event != nullptr ? &event->Identifier() : nullptr; }
inline bool SameId(const std::string* a, const std::string* b) {
  return (a == nullptr || b == nullptr) ? a == b : *a == *b;
}
}  // namespace query_detail

class EventQueryBase {
 public:
  explicit EventQueryBase(LiveEventDirector& director) : _eventDirector(&director) {
    _addedToken = director.EventAddedEvent.Subscribe(
        host::Delegate<void(IEventBase&)>::Keyed(this, "added", [this](IEventBase&) { UpdateActiveEvent(); }));
    _removedToken = director.EventRemovedEvent.Subscribe(
        host::Delegate<void(IEventBase&)>::Keyed(this, "removed", [this](IEventBase&) { UpdateActiveEvent(); }));
  }
  virtual ~EventQueryBase() = default;
  EventQueryBase(const EventQueryBase&) = delete;
  EventQueryBase& operator=(const EventQueryBase&) = delete;

  virtual void UpdateActiveEvent() = 0;
  // Stops following the director and the current answer, which becomes none (nothing raised).
  virtual void Release() {
    if (_eventDirector == nullptr) return;
    _eventDirector->EventAddedEvent.Unsubscribe(_addedToken);
    _eventDirector->EventRemovedEvent.Unsubscribe(_removedToken);
    _eventDirector = nullptr;
  }
  bool Released() const { return _eventDirector == nullptr; }

  ActiveEventChangedEvent ActiveEventChanged;

 protected:
  LiveEventDirector* _eventDirector;

 private:
  uint64_t _addedToken = 0;
  uint64_t _removedToken = 0;
};

// The director's pick among the events of class T that pass the predicate (the one with the
// least time left).
template <class T>
class EventQuery : public EventQueryBase {
 public:
  using Predicate = std::function<bool(const T&)>;

  EventQuery(LiveEventDirector& director, Predicate predicate)
      : EventQueryBase(director), _eventPredicate(std::move(predicate)) {
    SetActiveEvent(Compute());
  }
  ~EventQuery() override { SetActiveEvent(nullptr); }

  T* ActiveEvent() const { return _activeEvent; }

  void UpdateActiveEvent() override {
    T* old = _activeEvent;
    SetActiveEvent(Compute());
    if (!query_detail::SameId(query_detail::IdOf(old), query_detail::IdOf(_activeEvent)))
      ActiveEventChanged.Raise(query_detail::AsPort(old));
  }
  void Release() override {
    SetActiveEvent(nullptr);
    EventQueryBase::Release();
  }

 protected:
  virtual T* Compute() const {
    if (_eventDirector == nullptr) return nullptr;
    return _eventDirector->GetActiveEvent<T>(_eventPredicate);
  }
  Predicate _eventPredicate;

 private:
  void SetActiveEvent(T* value) {
    if (value == _activeEvent) return;
    if (_activeEvent != nullptr) _activeEvent->StateChangedEvent.Unsubscribe(_stateToken);
    _stateToken = 0;
    _activeEvent = value;
    if (_activeEvent != nullptr)
      _stateToken = _activeEvent->StateChangedEvent.Subscribe(
          host::Delegate<void(IEventBase&)>::Keyed(this, "state", [this](IEventBase&) { UpdateActiveEvent(); }));
  }

  T* _activeEvent = nullptr;
  uint64_t _stateToken = 0;
};

// Only events in state Active answer.
template <class T>
class ActiveEventQuery : public EventQuery<T> {
 public:
  using Predicate = typename EventQuery<T>::Predicate;
  ActiveEventQuery(LiveEventDirector& director, Predicate predicate)
      : EventQuery<T>(director, [predicate = std::move(predicate)](const T& event) {
          return event.State() == EventState::Active && (!predicate || predicate(event));
        }) {}
};

// A query that recomputes when the store's catalogue reloads.
class StoreFollowing {
 public:
  virtual ~StoreFollowing() = default;
  virtual void FollowStore(shop::IAPStore* store) = 0;
};

// For events whose content depends on store products: also recomputed when the store's catalogue
// is (re)loaded. The catalogue may join later than the query (the store is built after it).
template <class T>
class ActiveIAPStoreRelatedEventQuery final : public ActiveEventQuery<T>, public StoreFollowing {
 public:
  using Predicate = typename ActiveEventQuery<T>::Predicate;
  ActiveIAPStoreRelatedEventQuery(LiveEventDirector& director, shop::IAPStore* store, Predicate predicate)
      : ActiveEventQuery<T>(director, std::move(predicate)) {
    FollowStore(store);
  }
  ~ActiveIAPStoreRelatedEventQuery() override { FollowStore(nullptr); }

  // Moves the catalogue subscription to this store (none: follows none).
  void FollowStore(shop::IAPStore* store) override {
    if (store == _store || (store != nullptr && this->Released())) return;
    if (_store != nullptr) _store->InitializedEvent.Unsubscribe(_storeToken);
    _store = store;
    _storeToken = 0;
    if (_store != nullptr)
      _storeToken = _store->InitializedEvent.Subscribe(
          host::Delegate<void()>::Keyed(this, "store", [this] { this->UpdateActiveEvent(); }));
  }
  void Release() override {
    FollowStore(nullptr);
    ActiveEventQuery<T>::Release();
  }

 private:
  shop::IAPStore* _store = nullptr;
  uint64_t _storeToken = 0;
};

class EventOrganizerQueryBase {
 public:
  virtual ~EventOrganizerQueryBase() = default;
  virtual void UpdateActiveOrNextEventOrganizer() = 0;
  virtual void Release() = 0;
  ActiveOrNextEventOrganizerChangedEvent ActiveOrNextEventOrganizerChanged;
};

// The Active organizer of class T, else the pre-started one; roster order among equals.
template <class T>
class EventOrganizerQuery final : public EventOrganizerQueryBase {
 public:
  using Predicate = std::function<bool(const T&)>;

  EventOrganizerQuery(LiveEventRoster& roster, Predicate predicate)
      : _eventRoster(&roster), _eventOrganizerPredicate(std::move(predicate)) {
    auto onChange = [this](economy::IEventOrganizer& organizer) {
      if (dynamic_cast<T*>(&organizer) != nullptr) UpdateActiveOrNextEventOrganizer();
    };
    _addedToken = roster.EventOrganizerAddedEvent().Subscribe(
        host::Delegate<void(economy::IEventOrganizer&)>::Keyed(this, "added", onChange));
    _stateToken = roster.EventOrganizerStateChangedEvent().Subscribe(
        host::Delegate<void(economy::IEventOrganizer&)>::Keyed(this, "state", onChange));
    _removedToken = roster.EventOrganizerRemovedEvent().Subscribe(
        host::Delegate<void(economy::IEventOrganizer&)>::Keyed(this, "removed", onChange));
    SetAnswer(Compute());
  }
  ~EventOrganizerQuery() override { Release(); }

  T* ActiveOrNextEventOrganizer() const { return _activeOrNextEventOrganizer; }

  void UpdateActiveOrNextEventOrganizer() override {
    T* old = _activeOrNextEventOrganizer;
    SetAnswer(Compute());
    if (!SameId(old, _activeOrNextEventOrganizer)) ActiveOrNextEventOrganizerChanged.Raise(old);
  }
  void Release() override {
    SetAnswer(nullptr);
    if (_eventRoster == nullptr) return;
    _eventRoster->EventOrganizerAddedEvent().Unsubscribe(_addedToken);
    _eventRoster->EventOrganizerStateChangedEvent().Unsubscribe(_stateToken);
    _eventRoster->EventOrganizerRemovedEvent().Unsubscribe(_removedToken);
    _eventRoster = nullptr;
  }

 private:
  static bool SameId(const T* a, const T* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a->Identifier() == b->Identifier();
  }
  T* Compute() const {
    if (_eventRoster == nullptr) return nullptr;
    T* preStarted = nullptr;
    for (T* organizer : _eventRoster->FindEventOrganizers<T>(_eventOrganizerPredicate)) {
      if (organizer->State() == EventOrganizerState::Active) return organizer;
      if (organizer->State() == EventOrganizerState::PreStart && preStarted == nullptr) preStarted = organizer;
    }
    return preStarted;
  }
  void SetAnswer(T* value) {
    if (value == _activeOrNextEventOrganizer) return;
    if (_activeOrNextEventOrganizer != nullptr) _activeOrNextEventOrganizer->StateChangedEvent().Unsubscribe(_answerToken);
    _answerToken = 0;
    _activeOrNextEventOrganizer = value;
    if (value != nullptr)
      _answerToken = value->StateChangedEvent().Subscribe(host::Delegate<void(economy::IEventOrganizer&)>::Keyed(
          this, "answer", [this](economy::IEventOrganizer&) { OnAnswerStateChanged(); }));
  }
  // The answer itself moved (PreStart to Active, or out): always told, even when it stays.
  void OnAnswerStateChanged() {
    T* old = _activeOrNextEventOrganizer;
    SetAnswer(Compute());
    ActiveOrNextEventOrganizerChanged.Raise(old);
  }

  LiveEventRoster* _eventRoster;
  Predicate _eventOrganizerPredicate;
  T* _activeOrNextEventOrganizer = nullptr;
  uint64_t _addedToken = 0, _stateToken = 0, _removedToken = 0, _answerToken = 0;
};

// The foundation port's view of a query: the clocks, prices and popups hold these.
template <class Port, class T>
class PortEventQuery final : public foundation::IEventQuery<Port> {
 public:
  explicit PortEventQuery(std::shared_ptr<EventQuery<T>> query) : _query(std::move(query)) {}
  const Port* ActiveEvent() const override {
    // The kinds are running events and port events both: the plain port base is the running one's.
    if constexpr (std::is_same_v<Port, foundation::EventBase>)
      return static_cast<const IEventBase*>(_query->ActiveEvent());
    else
      return _query->ActiveEvent();
  }
  void SubscribeActiveEventChanged(foundation::EventQueryDelegates::ActiveEventChangedEventHandler handler) override {
    _query->ActiveEventChanged.Subscribe(std::move(handler));
  }
  void UnsubscribeActiveEventChanged(const foundation::EventQueryDelegates::ActiveEventChangedEventHandler& handler) override {
    _query->ActiveEventChanged.Unsubscribe(handler);
  }
  EventQuery<T>& Query() const { return *_query; }

 private:
  std::shared_ptr<EventQuery<T>> _query;
};

}  // namespace fernwake::events
