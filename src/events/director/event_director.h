#pragma once
// The running events of the park. Only the director starts events (an organizer asks it) and it
// removes an event as soon as it is Ended or Cancelled. Stored entries no kind can restore are
// kept as they were and written back in their place.
//
// Among several matches the queries answer the event with the least time left, an event without
// an end timer counting as none left; equal times keep list order.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/director/element_list.h"
#include "events/model/event_base.h"
#include "events/organizers/event_organizer.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::events {

class LiveEventDirector final : public EventDirector {
 public:
  static constexpr const char* EventsKey = "Events";
  using Predicate = std::function<bool(const EventBase&)>;

  explicit LiveEventDirector(persistence::StorageDictionary storage);
  ~LiveEventDirector() override;
  LiveEventDirector(const LiveEventDirector&) = delete;
  LiveEventDirector& operator=(const LiveEventDirector&) = delete;

  void ResolveDependencies(const EventDependencies& dependencies);
  void Initialize();
  void Release();
  persistence::StorageDictionary Serialize();

  // Builds, starts and announces an event; none when no kind takes the type or the event failed
  // to start (logged, and the event cancelled).
  EventBase* StartEvent(foundation::EventType type, double durationInSeconds, const EventSpecs& specs);

  std::vector<EventBase*> GetEvents(const Predicate& predicate = nullptr) const;
  template <class M>
  std::vector<M*> GetEvents(const std::function<bool(const M&)>& predicate = nullptr) const {
    std::vector<M*> found;
    for (EventBase* event : _events.Live())
      if (auto* typed = dynamic_cast<M*>(event); typed && (!predicate || predicate(*typed))) found.push_back(typed);
    return found;
  }
  template <class M>
  M* GetEvent(const std::function<bool(const M&)>& predicate = nullptr) const {
    M* best = nullptr;
    double bestLeft = 0;
    for (M* event : GetEvents<M>(predicate)) {
      const double left = TimeLeft(*event);
      if (best == nullptr || left < bestLeft) best = event, bestLeft = left;
    }
    return best;
  }
  template <class M>
  M* GetActiveEvent(const std::function<bool(const M&)>& predicate = nullptr) const {
    return GetEvent<M>([&predicate](const M& event) {
      return event.State() == EventState::Active && (!predicate || predicate(event));
    });
  }
  template <class M>
  bool TryGetEventById(const std::string& identifier, M*& found) const {
    found = GetEvent<M>([&identifier](const M& event) { return event.Identifier() == identifier; });
    return found != nullptr;
  }
  bool TryGetEventById(const std::string& identifier, EventBase*& found) const {
    return TryGetEventById<EventBase>(identifier, found);
  }
  template <class M>
  bool TryGetEventByType(foundation::EventType type, M*& found) const {
    found = GetEvent<M>([type](const M& event) { return event.EventType() == type; });
    return found != nullptr;
  }
  template <class M>
  bool TryGetActiveEvent(M*& found) const {
    found = GetActiveEvent<M>();
    return found != nullptr;
  }
  bool HasEvent(const Predicate& predicate) const { return !GetEvents(predicate).empty(); }
  template <class M>
  bool HasEvent(const std::function<bool(const M&)>& predicate = nullptr) const {
    return !GetEvents<M>(predicate).empty();
  }
  template <class M>
  bool HasActiveEvent() const {
    return GetActiveEvent<M>() != nullptr;
  }

  // EventDirector (the views)
  bool HasActiveEvent(foundation::EventType eventType) const override;
  bool HasEvent(const ContentPackEventPredicate& predicate) const override;
  ContentPackEvent* GetContentPackEvent(const ContentPackEventPredicate& predicate) const override {
    return GetEvent<ContentPackEvent>(predicate);
  }

  size_t Count() const { return _events.Live().size(); }

 private:
  static double TimeLeft(const IEventBase& event) {
    auto* process = event.EventProcess();
    return process == nullptr ? 0.0 : process->RemainingTimeSeconds();
  }
  void Add(std::shared_ptr<EventBase> event);
  void OnEventStateChanged(IEventBase& event);

  persistence::StorageDictionary _storage;
  ElementList<EventBase> _events;
  std::optional<EventDependencies> _dependencies;
};

template <class T>
bool EventOrganizerOf<T>::UpdateRunningEvent(const T& specs) {
  if (Director() == nullptr) return true;
  EventBaseOf<typename T::EventSpecsType>* event = nullptr;
  if (!Director()->TryGetEventById(_specs.Identifier(), event)) return true;
  return event->UpdateSpecs(CalcEventDurationInSecondsForEventSpecs(specs), specs.Specs);
}

}  // namespace fernwake::events
