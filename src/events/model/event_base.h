#pragma once
// A live event running in the park: its state (Active, Expired, Ended, Cancelled), its end timer on
// the trusted clock, and the two gates it passes to expire and to end. Every kind derives from
// EventBaseOf<its specs>. The director builds an event new (duration, dependencies) or restores it
// (RestoreEvent, then ResolveDependencies), then calls Initialize, and Release once it left.

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "events/conditions/condition_collection.h"
#include "events/model/event_dependencies.h"
#include "events/model/event_specs.h"
#include "events/ports/live_events.h"
#include "events/ports/requestable_assets.h"
#include "foundation/routines/routine_action.h"
#include "foundation/text/enum_types.h"
#include "host/core/log.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::events {

// IEventBase is virtual so a kind that also implements a port built on it (the content-pack
// event) stays one event with one state event.
class EventBase : public virtual IEventBase {
 public:
  static constexpr const char* EventTypeKey = "EventType";
  static constexpr const char* StateKey = "State";
  static constexpr const char* EventProcessKey = "EventProcess";
  using Dependencies = EventDirector::EventDependencies;

  ~EventBase() override;
  EventBase(const EventBase&) = delete;
  EventBase& operator=(const EventBase&) = delete;

  EventState State() const override { return _state; }
  foundation::IRoutineAction* EventProcess() const override { return _eventEndProcess.get(); }
  virtual void RequestEventInfoPopup(const EventPopupRequestData& data) { EventInfoPopupRequestedEvent.Raise(*this, data); }
  virtual void RequestEventPopup(const EventPopupRequestData& data) { EventPopupRequestedEvent.Raise(*this, data); }
  virtual const std::string& Identifier() const = 0;
  // The kind's specs, seen as the common base (the texts read the multiplier kinds through it).
  virtual const EventSpecs& BaseSpecs() const = 0;
  virtual foundation::EventType EventType() const = 0;
  RequestableAsset* EventAsset() const override = 0;
  virtual std::shared_ptr<const LoadedAsset> EventLoadedAsset() const = 0;
  virtual const std::vector<foundation::CurrencyType>& EventCurrencies() const { return _eventCurrencies; }
  // Kinds that sell store products answer for them; the base sells none and never calls back.
  virtual bool ShouldConsumeProduct(const std::string& productId) const;
  virtual void ConsumeProduct(const std::string& productId, const std::function<void(bool)>& onConsumed);
  virtual bool CanEarnEventCurrencyOfType(foundation::CurrencyType type) const;
  // Drops the gates' checkers and the end timer.
  virtual void Release();
  // Replays the stored state's hook, so a restored expired event tries again to end.
  virtual void Initialize();
  // Restored events only: rebuilds the end timer and the state checkers.
  virtual void ResolveDependencies(const Dependencies& dependencies);
  virtual persistence::StorageDictionary Serialize();

  // Stops the event for good; nothing once it has ended or was cancelled.
  void Cancel();

  // "EventType" of a stored event; None when missing or not a number.
  static foundation::EventType GetEventType(const persistence::StorageDictionary& storage);
  // Whether the node can be restored as the expected kind: of that type, and with a known state.
  // Logs why not.
  static bool CanRestore(const persistence::StorageDictionary& storage, foundation::EventType expected);

  host::Event<EventBase&, const EventPopupRequestData&> EventPopupRequestedEvent;
  host::Event<EventBase&, const EventPopupRequestData&> EventInfoPopupRequestedEvent;

 protected:
  EventBase(double durationInSeconds, const Dependencies& dependencies);
  // For RestoreEvent only, after CanRestore.
  explicit EventBase(persistence::StorageDictionary storage);

  // Tried when the end timer completes, a watched expire condition changes, or by the kind.
  void TryExpireEvent();
  // Tried by the kind (usually from OnExpired) or when a watched end condition changes.
  void TryEndEvent();

  virtual void OnExpiring() = 0;
  virtual void OnExpired() = 0;
  virtual void OnEnded() = 0;
  virtual void OnCancelled() = 0;

  ConditionCollection& TryExpireConditions() { return _tryExpireConditions; }
  ConditionCollection& TryEndConditions() { return _tryEndConditions; }
  foundation::RoutineAction* EventEndProcess() const { return _eventEndProcess.get(); }
  // Starts a new end timer due after the delay, replacing any.
  void StartEndProcess(double durationInSeconds);
  foundation::RoutineRunner* Runner() const { return _runner; }

  std::vector<foundation::CurrencyType> _eventCurrencies;
  persistence::StorageDictionary _storage;

 private:
  void AddStateConditions();
  void EnterExpiredState();
  void EnterEndedState();
  void OnEventEndProcessCompleted();
  void DropEndProcess();
  void FireStateChangedEvent() { StateChangedEvent.Raise(*this); }

  ConditionCollection _tryExpireConditions;
  ConditionCollection _tryEndConditions;
  EventState _state = EventState::Active;
  foundation::RoutineRunner* _runner = nullptr;
  std::unique_ptr<foundation::RoutineAction> _eventEndProcess;
  // A completed timer waits here: it is not destroyed from inside its own completion.
  std::unique_ptr<foundation::RoutineAction> _finishedEndProcess;
  // Cancelled end processes, kept while the event lives.
  std::vector<std::unique_ptr<foundation::RoutineAction>> _retiredEndProcesses;
  std::optional<persistence::StorageDictionary> _endProcessStorage;
};

// The restore function of a kind: none, with the reason logged, for a node of another type or an
// unknown state; the director keeps such a node as it was.
template <class T>
std::unique_ptr<T> RestoreEvent(persistence::StorageDictionary storage) {
  if (!EventBase::CanRestore(storage, T::Type)) return nullptr;
  return std::unique_ptr<T>(new T(std::move(storage)));
}

// An event kind with its specs class T (an EventSpecs) and its downloadable content.
template <class T>
class EventBaseOf : public EventBase {
 public:
  static constexpr const char* EventSpecsKey = "EventSpecs";
  using SpecsType = T;

  const T& Specs() const { return _specs; }
  const EventSpecs& BaseSpecs() const override { return _specs; }
  const std::string& Identifier() const override { return _specs.Identifier; }
  RequestableAsset* EventAsset() const override { return _eventAsset.get(); }
  std::shared_ptr<const LoadedAsset> EventLoadedAsset() const override {
    return _eventAsset ? _eventAsset->LoadAsset() : nullptr;
  }

  // The feed's newer specs for this event: false for another event, a cancelled one, or specs the
  // kind refuses. The end timer follows a duration more than a second away from the time left.
  bool UpdateSpecs(std::optional<double> eventDuration, T specs) {
    if (!specs.Equals(_specs)) {
      if (specs.Identifier != _specs.Identifier || State() == EventState::Cancelled || !CanUpdateSpecs(specs))
        return false;
      T oldSpecs = std::exchange(_specs, std::move(specs));
      OnSpecsUpdated(oldSpecs);
    }
    if (State() == EventState::Active && eventDuration) {
      if (EventEndProcess() == nullptr) {
        // Restored without its timer: it gets one now instead of never ending.
        host::EngineLog::Warning("Event '" + _specs.Identifier + "' had no end timer; starting one");
        StartEndProcess(*eventDuration);
      } else if (std::abs(*eventDuration - EventEndProcess()->RemainingTimeSeconds()) > 1.0) {
        EventEndProcess()->Reschedule(*eventDuration);
      }
    }
    if (_eventAsset && _eventAsset->Key() == _specs.AssetKey) return true;
    if (_eventAsset) _eventAsset->Dispose();
    _eventAsset = BuildAsset();
    if (_eventAsset) _eventAsset->DownloadAsset();
    return true;
  }

  void Release() override {
    if (_eventAsset) _eventAsset->Dispose();
    EventBase::Release();
  }
  void Initialize() override {
    EventBase::Initialize();
    if (_eventAsset && (State() == EventState::Active || State() == EventState::Expired)) _eventAsset->DownloadAsset();
  }
  void ResolveDependencies(const Dependencies& dependencies) override {
    EventBase::ResolveDependencies(dependencies);
    _requestableAssets = dependencies.RequestableAssets;
    _eventAsset = BuildAsset();
  }
  persistence::StorageDictionary Serialize() override {
    persistence::StorageDictionary storage = EventBase::Serialize();
    storage.Set(EventSpecsKey, _specs.Serialize());
    return storage;
  }

 protected:
  EventBaseOf(double durationInSeconds, T specs, const Dependencies& dependencies)
      : EventBase(durationInSeconds, dependencies),
        _specs(std::move(specs)),
        _requestableAssets(dependencies.RequestableAssets) {
    _eventAsset = BuildAsset();
  }
  explicit EventBaseOf(persistence::StorageDictionary storage)
      : EventBase(storage), _specs(SpecsNode(storage)) {}

  virtual bool CanUpdateSpecs(const T& specs) const = 0;
  virtual void OnSpecsUpdated(const T& oldSpecs) = 0;
  void SetSpecs(T specs) { _specs = std::move(specs); }

 private:
  static persistence::StorageDictionary SpecsNode(persistence::StorageDictionary& storage) {
    std::optional<persistence::StorageDictionary> node;
    try {
      if (storage.TryGetStorageDict(EventSpecsKey, node) && node) return *node;
    } catch (const std::exception& error) {
      host::EngineLog::Error(std::string("Event: ") + error.what() + "; its specs read as empty");
    }
    persistence::StorageDictionary fresh;
    storage.Set(EventSpecsKey, fresh);
    return storage.GetStorageDict(EventSpecsKey);
  }
  // Expires with the end timer; without one the content keeps its own default expiry.
  std::unique_ptr<RequestableAsset> BuildAsset() const {
    std::optional<foundation::DateTime> expiry;
    if (EventEndProcess() != nullptr) expiry = EventEndProcess()->EndTime();
    return RequestableAssets::ConstructRequestableAsset(_specs.AssetKey, expiry, _requestableAssets);
  }

  T _specs;
  RequestableAssets* _requestableAssets = nullptr;
  std::unique_ptr<RequestableAsset> _eventAsset;
};

}  // namespace fernwake::events
