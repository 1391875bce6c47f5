#pragma once
// The organizer of one scheduled live event: Pending, PreStart (its announcement), Active (the
// director runs its event), Expired (the event has gone), then Ended or Cancelled, when the roster
// removes it. Two condition collections gate pre-start and start. The -ing hook of a state entry
// runs while the old state is set, the -ed hook after the state event was raised.
//
// Time-driven scheduling (dates, timers, announcers) comes from the kinds built on EventOrganizerOf.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/popups/popup_manager.h"
#include "events/conditions/condition_collection.h"
#include "events/model/event_specs.h"
#include "events/ports/live_events.h"
#include "foundation/text/enum_types.h"
#include "host/core/log.h"
#include "persistence/storage/storage_dictionary.h"
#include "walkers/ports/walker_events.h"

namespace fernwake::foundation {
class RoutineRunner;
}  // namespace fernwake::foundation
namespace fernwake::economy {
class GameState;
class GameStats;
}  // namespace fernwake::economy
namespace fernwake::app {
class TutorialIntermediary;
class AllEventsProperties;
class FeatureFlagProperties;
class BuildingPropertiesList;
}  // namespace fernwake::app
namespace fernwake::island {
class IslandsManager;
class ILocalNotificationManager;
}  // namespace fernwake::island

namespace fernwake::events {

class EventBase;
class LiveEventDirector;
class LiveEventRoster;
class NotificationTiming;

// The services handed to every organizer, in the order the roster passes them on; a test fills only
// what its kind uses.
struct EventOrganizerDependencies {
  LiveEventDirector* EventDirector = nullptr;
  LiveEventRoster* EventRoster = nullptr;
  foundation::RoutineRunner* RoutineRunner = nullptr;
  app::TutorialIntermediary* TutorialIntermediary = nullptr;
  app::PopupManager* PopupManager = nullptr;
  economy::GameState* GameState = nullptr;
  economy::GameStats* GameStats = nullptr;
  events::RequestableAssets* RequestableAssets = nullptr;
  island::ILocalNotificationManager* NotificationManager = nullptr;
  const app::AllEventsProperties* AllEventsProperties = nullptr;
  island::IslandsManager* IslandsManager = nullptr;
  const app::FeatureFlagProperties* FeatureFlagProperties = nullptr;
  const app::BuildingPropertiesList* BuildingPropertiesList = nullptr;
  // The daily first-open tracker's timing (device integration).
  const events::NotificationTiming* NotificationTiming = nullptr;
};

// What the feed says of one scheduled event.
class IEventOrganizerSpecs {
 public:
  virtual ~IEventOrganizerSpecs() = default;
  virtual const std::string& Identifier() const = 0;
  virtual const EventSpecs& GetEventSpecs() const = 0;
  virtual bool Equals(const IEventOrganizerSpecs& other) const = 0;
  virtual persistence::StorageDictionary Serialize() const = 0;
};

// The organizer specs of a kind whose event specs class is T.
template <class T>
class EventOrganizerSpecs : public IEventOrganizerSpecs {
 public:
  static constexpr const char* EventSpecsKey = "EventSpecs";
  using EventSpecsType = T;

  explicit EventOrganizerSpecs(T eventSpecs) : Specs(std::move(eventSpecs)) {}
  // The event specs read from the child "EventSpecs" (empty when missing).
  explicit EventOrganizerSpecs(persistence::StorageDictionary storage)
      : Specs(ChildOrEmpty(storage)), _storage(storage) {}

  const std::string& Identifier() const override { return Specs.Identifier; }
  const EventSpecs& GetEventSpecs() const override { return Specs; }
  bool Equals(const IEventOrganizerSpecs& other) const override {
    return Identifier() == other.Identifier() && Specs.Equals(other.GetEventSpecs());
  }
  persistence::StorageDictionary Serialize() const override {
    _storage.Set(EventSpecsKey, Specs.Serialize());
    return _storage;
  }

  T Specs;

 protected:
  mutable persistence::StorageDictionary _storage;

 private:
  static persistence::StorageDictionary ChildOrEmpty(persistence::StorageDictionary& storage) {
    std::optional<persistence::StorageDictionary> node;
    try {
      if (storage.TryGetStorageDict(EventSpecsKey, node) && node) return *node;
    } catch (const std::exception& error) {
      host::EngineLog::Error(std::string("EventOrganizerSpecs: ") + error.what() + "; the event specs read as empty");
    }
    return persistence::StorageDictionary();
  }
};

class EventOrganizerBase : public EventOrganizer,
                           public walkers::IWalkerEventOrganizer,
                           public std::enable_shared_from_this<EventOrganizerBase> {
 public:
  static constexpr const char* EventTypeKey = "EventType";
  static constexpr const char* StateKey = "State";
  static constexpr const char* ParticipatedKey = "Participated";
  static constexpr const char* EventOrganizerSpecsKey = "EventOrganizerSpecs";
  using Dependencies = EventOrganizerDependencies;

  ~EventOrganizerBase() override;
  EventOrganizerBase(const EventOrganizerBase&) = delete;
  EventOrganizerBase& operator=(const EventOrganizerBase&) = delete;

  // economy::IEventOrganizer
  EventOrganizerState State() const override { return _state; }
  host::Event<economy::IEventOrganizer&>& StateChangedEvent() override { return _stateChangedEvent; }
  // EventOrganizer
  IEventBase* Event() const override;
  void RequestEventPopup(const EventPopupRequestData* data) override;
  void RequestPreStartEventPopup(const EventPopupRequestData* data) override;

  bool Initialized() const { return _initialized; }
  bool ParticipatedInEvent() const { return _participatedInEvent; }
  EventBase* RunningEvent() const { return _event; }
  virtual void RequestEventInfoPopup(const EventPopupRequestData* data);
  void RequestEventStartedPopup(const EventPopupRequestData* data);
  // walkers::IWalkerEventOrganizer: the running event when its kind is a milestone event.
  walkers::IWalkerMilestonesEvent* MilestonesEvent() const override;
  foundation::CurrenciesEarnedReason EarnedReason() const override {
    return foundation::CurrenciesEarnedReason::LiveOpsEvent;
  }
  void HandleEventCalendarPlayAction() override { RequestEventPopup(nullptr); }

  // Re-binds an Active organizer to its restored event (or moves it on when the event is gone).
  void Initialize();
  void Cancel();
  // Drops the collections' checkers and lets go of the event (which keeps running).
  virtual void Release();
  // The feed's newer specs: true when taken in place (or equal), false when the roster must
  // replace this organizer.
  virtual bool UpdateSpecs(const IEventOrganizerSpecs& specs) = 0;
  virtual void ResolveDependencies(const Dependencies& dependencies);
  virtual persistence::StorageDictionary Serialize();
  ConditionUtilityBase* GetFirstAwaitingTryPreStartCondition() const {
    return _tryPreStartConditions.GetFirstAwaitingCondition();
  }

  // "EventType" of a stored organizer; None when missing or not a number.
  static foundation::EventType GetEventType(const persistence::StorageDictionary& storage);
  // Whether the node can be restored as the expected kind; logs why not.
  static bool CanRestore(const persistence::StorageDictionary& storage, foundation::EventType expected);

 protected:
  explicit EventOrganizerBase(const Dependencies& dependencies);
  // For the restore function only, after CanRestore.
  explicit EventOrganizerBase(persistence::StorageDictionary storage);

  virtual double EventDurationInSeconds() const = 0;
  virtual const EventSpecs& GetEventSpecs() const = 0;

  virtual void OnInitialize() = 0;
  virtual void OnCancelling() = 0;
  virtual void OnTryPreStartEvent() = 0;
  virtual void OnTryEndEvent() = 0;
  virtual void OnEventPreStarting() = 0;
  virtual void OnEventPreStarted() = 0;
  virtual void OnEventStarting() = 0;
  virtual void OnEventStarted() = 0;
  virtual void OnEventExpiring() = 0;
  virtual void OnEventExpired() = 0;
  virtual void OnEventEnding() = 0;

  virtual app::PopupManager::RequestPtr GetEventPreStartPopupRequest(const EventPopupRequestData* data) = 0;
  virtual app::PopupManager::RequestPtr GetEventStartedPopupRequest(EventBase& event, const EventPopupRequestData* data) = 0;
  virtual app::PopupManager::RequestPtr GetEventInfoPopupRequest(EventBase& event, const EventPopupRequestData* data) = 0;
  virtual app::PopupManager::RequestPtr GetEventPopupRequest(EventBase& event, const EventPopupRequestData* data) = 0;

  void TryPreStartEvent();
  void TryStartEvent();
  void TryEndEvent();
  void EnterPreStartState();
  void EnterActiveState();
  void EnterExpiredState();
  void EnterEndedState();
  void FireStateChangedEvent() { _stateChangedEvent.Raise(*this); }

  ConditionCollection& TryPreStartConditions() { return _tryPreStartConditions; }
  ConditionCollection& TryStartConditions() { return _tryStartConditions; }
  LiveEventDirector* Director() const { return _eventDirector; }

  persistence::StorageDictionary _storage;

 private:
  void TryCreateEvent();
  void HoldEvent(EventBase& event);
  void LetGoOfEvent();
  void OnEventRemoved(IEventBase& event);
  void RequestInSequence(const EventPopupRequestData* data, app::PopupManager::RequestPtr request);

  LiveEventDirector* _eventDirector = nullptr;
  app::PopupManager* _popupManager = nullptr;
  ConditionCollection _tryPreStartConditions;
  ConditionCollection _tryStartConditions;
  EventBase* _event = nullptr;
  std::weak_ptr<const void> _eventLifetime;
  uint64_t _popupToken = 0;
  uint64_t _infoPopupToken = 0;
  uint64_t _removedToken = 0;
  host::Event<economy::IEventOrganizer&> _stateChangedEvent;
  EventOrganizerState _state = EventOrganizerState::Pending;
  bool _participatedInEvent = false;
  bool _initialized = false;
};

// The restore function of an organizer kind: none, with the reason logged, for a node of another
// type or an unknown state; the roster keeps such a node as it was.
template <class T>
std::unique_ptr<T> RestoreEventOrganizer(persistence::StorageDictionary storage) {
  if (!EventOrganizerBase::CanRestore(storage, T::Type)) return nullptr;
  return std::unique_ptr<T>(new T(std::move(storage)));
}

// Specs-holding layer: T is the kind's organizer specs class.
template <class T>
class EventOrganizerOf : public EventOrganizerBase {
 public:
  using SpecsType = T;

  const T& Specs() const { return _specs; }
  const std::string& Identifier() const override { return _specs.Identifier(); }

  bool UpdateSpecs(const IEventOrganizerSpecs& specs) override {
    auto* typed = dynamic_cast<const T*>(&specs);
    if (typed == nullptr) return false;
    if (_specs.Equals(*typed)) return true;
    if (typed->Identifier() != _specs.Identifier() || State() == EventOrganizerState::Cancelled || !CanUpdateSpecs(*typed))
      return false;
    if (State() == EventOrganizerState::Active && !UpdateRunningEvent(*typed)) return false;
    T oldSpecs = std::exchange(_specs, *typed);
    OnSpecsUpdated(oldSpecs);
    return true;
  }

  persistence::StorageDictionary Serialize() override {
    persistence::StorageDictionary storage = EventOrganizerBase::Serialize();
    storage.Set(EventOrganizerSpecsKey, _specs.Serialize());
    return storage;
  }

 protected:
  EventOrganizerOf(T specs, const Dependencies& dependencies)
      : EventOrganizerBase(dependencies), _specs(std::move(specs)) {}
  explicit EventOrganizerOf(persistence::StorageDictionary storage)
      : EventOrganizerBase(storage), _specs(SpecsNode(storage)) {}

  const EventSpecs& GetEventSpecs() const override { return _specs.GetEventSpecs(); }
  virtual bool CanUpdateSpecs(const T& specs) const = 0;
  virtual void OnSpecsUpdated(const T& oldSpecs) = 0;
  virtual std::optional<double> CalcEventDurationInSecondsForEventSpecs(const T& specs) const = 0;

 private:
  // The running event with this identifier takes the new specs; true when there is none.
  bool UpdateRunningEvent(const T& specs);

  static persistence::StorageDictionary SpecsNode(persistence::StorageDictionary& storage) {
    std::optional<persistence::StorageDictionary> node;
    try {
      if (storage.TryGetStorageDict(EventOrganizerSpecsKey, node) && node) return *node;
    } catch (const std::exception& error) {
      host::EngineLog::Error(std::string("EventOrganizer: ") + error.what() + "; its specs read as empty");
    }
    return persistence::StorageDictionary();
  }

  T _specs;
};

}  // namespace fernwake::events
