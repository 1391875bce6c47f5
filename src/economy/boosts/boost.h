/*
 * Gives each bonus a timer and leads every way it can finish into one End. Begin creates the
 * RoutineAction with End behind both completion and cancellation, then calls Bind. EventBoost uses
 * Bind to attach to its organizer, and turns the loss of that organizer into a cancelled timer.
 * The required order is construct, hand to a shared_ptr, Begin, and only then Process(), since no
 * timer exists before. For saving, each class writes its own keys into the one _storage and passes
 * the call on to its base.
 */
#pragma once
// Timed bonuses. A boost runs while its timer (a routine action on the trusted clock) runs; its end
// is reported first to the manager's end handler, then through the boost's own BoostEndedEvent.
// Event boosts belong to one live event and end at once when its organizer stops being Active.
//
// Boosts are shared-owned by the manager; a boost keeps itself alive through its own end, so the
// manager may drop it from its end handler.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/device/record_reads.h"
#include "economy/boosts/boost_parameters.h"
#include "economy/boosts/boost_ports.h"
#include "foundation/routines/routine_action.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/enum_types.h"
#include "host/core/delegate.h"
#include "host/core/event.h"
#include "persistence/clock/time_storage.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {

// Holds enable_shared_from_this so that End can lock a reference to the boost by itself. Without a
// shared owner that lock is empty and protects nothing.
class IBoost : public std::enable_shared_from_this<IBoost> {
 public:
  virtual ~IBoost() = default;
  virtual foundation::BoostType BoostType() const = 0;
  virtual foundation::RoutineAction& Process() = 0;
  virtual bool HasAction() const = 0;
  virtual bool CanExecuteAction() const = 0;
  virtual bool IsValid() const = 0;
  virtual void ExecuteAction() = 0;
  virtual void Release() = 0;
};

class IEventBoost {
 public:
  virtual ~IEventBoost() = default;
  // Stays readable after the boost has let go of its organizer.
  virtual const std::string& EventIdentifier() const = 0;
  // None once the boost let go of its organizer.
  virtual const RequestableAsset* EventAsset() const = 0;
  // Null before Bind has found an Active organizer and again after Release. The boost does not own
  // it.
  virtual IEventOrganizer* EventOrganizer() const = 0;
};

class IBoostMultiplier {
 public:
  virtual ~IBoostMultiplier() = default;
  virtual int Multiplier() const = 0;
};

// What every boost is built with.
struct BoostDependencies {
  // The struct is passed by value, but its copies refer to the same objects. These must outlive
  // the boosts, as an event boost still uses the roster in its destructor.
  foundation::RoutineRunner& RoutineRunner;
  IIslandFacilities& IslandsManager;
  IEventRoster& EventRoster;
};

using BoostEndCallback = std::function<void(IBoost&)>;

namespace boost_keys {
// These names are part of the save: under a renamed key, an older save's value is not found and
// the default is used.
inline constexpr const char* Multiplier = "Multiplier";
inline constexpr const char* EventIdentifier = "EventIdentifier";
inline constexpr const char* HasDoubleDuration = "HasDoubleDuration";
inline constexpr const char* BoostType = "BoostType";
inline constexpr const char* Process = "Process";
inline constexpr const char* OriginalDuration = "OriginalDuration";
// Not a key: the record readers get it as the name of who is reading.
inline constexpr const char* Owner = "Boost";
}  // namespace boost_keys

// T is the parameter record of a new boost. This class needs only DurationMinutes from it;
// EventBoost also needs EventIdentifier and HasDoubleDuration.
template <class T>
class Boost : public IBoost, public persistence::IStorable {
 public:
  ~Boost() override = default;
  // The timer's handlers hold the address of this object, so a copy could not take them over.
  Boost(const Boost&) = delete;
  Boost& operator=(const Boost&) = delete;

  // Dereferences without a test, so it is valid only after Begin. IsValid may be asked earlier and
  // answers false.
  foundation::RoutineAction& Process() override { return *_process; }
  // The timer has an end time.
  bool IsValid() const override { return _process && _process->IsRunning(); }
  void ExecuteAction() override {}
  void Release() override {}
  double OriginalDuration() const { return _originalDuration; }

  // Starts the timer (new or restored) and binds the boost; the factory calls it once, after the
  // boost is shared-owned, since binding may end the boost at once.
  void Begin() {
    // Captures the plain pointer: a shared_ptr stored in the boost's own timer would form a cycle
    // and keep the boost alive.
    auto onComplete = [this] { End(); };
    if (_restoredProcess)
      _process = std::make_unique<foundation::RoutineAction>(*_restoredProcess, &_routineRunner, onComplete);
    else
      _process = std::make_unique<foundation::RoutineAction>(&_routineRunner, _originalDuration, onComplete);
    _restoredProcess.reset();
    // Has to precede Bind, which may cancel the timer at once when the event is not running; End
    // learns of that only through this subscription.
    _process->SubscribeCancelled(CancelHandler());
    Bind();
  }

  persistence::StorageDictionary Serialize() const override {
    // Saved as a number, so the enum's numeric values belong to the save format.
    _storage.Set(boost_keys::BoostType, static_cast<int32_t>(BoostType()));
    // Save only after Begin: until then _process is null and the entry of a loaded timer is
    // removed here.
    if (_process)
      _storage.Set(boost_keys::Process, persistence::WriteRoutineActionRecord(_process->Serialize()));
    else
      _storage.Remove(boost_keys::Process);
    _storage.Set(boost_keys::OriginalDuration, _originalDuration);
    return _storage;
  }

  // Raised once, after the manager has dropped the boost.
  host::Event<> BoostEndedEvent;

 protected:
  // Minutes become seconds, so a DurationMinutes of 30 gives 1800.0. No restored record is set,
  // which makes Begin start a full new timer.
  Boost(const T& parameters, BoostDependencies dependencies, BoostEndCallback onEnded)
      : _routineRunner(dependencies.RoutineRunner),
        _originalDuration(static_cast<double>(parameters.DurationMinutes) * 60.0),
        _onEnded(std::move(onEnded)) {}
  // The duration is read from _storage because the parameter has already been moved from. This
  // works as members are initialised in declaration order, so _storage must stay declared above
  // _originalDuration.
  Boost(persistence::StorageDictionary storage, BoostDependencies dependencies, BoostEndCallback onEnded)
      : _storage(std::move(storage)),
        _routineRunner(dependencies.RoutineRunner),
        _originalDuration(app::records::Read<double>(_storage, boost_keys::OriginalDuration, 0.0, boost_keys::Owner)),
        _onEnded(std::move(onEnded)) {
    // Without a saved timer an empty record takes its place, so Begin still treats the boost as
    // restored and does not grant a fresh full duration.
    if (auto process = app::records::OptionalChild(_storage, boost_keys::Process, boost_keys::Owner))
      _restoredProcess = persistence::ReadRoutineActionRecord(*process);
    else
      _restoredProcess = foundation::RoutineActionRecord{};
  }

  // Event boosts attach to their event here.
  virtual void Bind() {}

  // Mutable because Serialize is const and writes the current values into it. Loaded entries that
  // no class here sets or removes are saved again unchanged.
  mutable persistence::StorageDictionary _storage;
  std::unique_ptr<foundation::RoutineAction> _process;

 private:
  // Built anew for subscribing and unsubscribing. Both must name the same object and method, or
  // the unsubscribe finds no match.
  host::Delegate<void(foundation::IRoutineAction&)> CancelHandler() { return {this, &Boost::OnProcessCancelled}; }
  void OnProcessCancelled(foundation::IRoutineAction&) { End(); }

  void End() {
    // Completion and cancellation can both arrive, and the end handler may itself cancel the
    // timer. The flag is set before any callback, so such a nested call returns here.
    if (_ended) return;
    _ended = true;
    std::shared_ptr<IBoost> self = weak_from_this().lock();  // the end handler may drop the manager's hold
    // End does not call Release. A boost whose time ran out therefore still has its organizer in
    // this handler, while one ended by its event has already lost it and offers only its
    // EventIdentifier.
    if (_onEnded) _onEnded(*this);
    if (_process) _process->UnsubscribeCancelled(CancelHandler());
    BoostEndedEvent.Raise();
  }

  foundation::RoutineRunner& _routineRunner;
  // Filled only by the storage constructor and emptied by Begin; whether it holds a value decides
  // between resuming and starting anew.
  std::optional<foundation::RoutineActionRecord> _restoredProcess;
  double _originalDuration = 0;
  BoostEndCallback _onEnded;
  bool _ended = false;
};

template <class T>
class EventBoost : public Boost<T>, public IEventBoost {
 public:
  // The roster and the organizer may still hold handlers that point at this object, so they are
  // removed before it goes.
  ~EventBoost() override { Release(); }

  const std::string& EventIdentifier() const override { return _eventIdentifier; }
  const RequestableAsset* EventAsset() const override { return _organizer ? _organizer->EventAsset() : nullptr; }
  IEventOrganizer* EventOrganizer() const override { return _organizer; }
  bool HasDoubleDuration() const { return _hasDoubleDuration; }

  // The whole original duration is added to what is left.
  void DoubleTheDuration() {
    // With an original 600 seconds and 200 left, the timer is set to 800. OriginalDuration stays
    // 600, and each call adds it again. Needs the timer from Begin.
    this->_process->Reschedule(this->OriginalDuration() + this->_process->RemainingTimeSeconds());
    _hasDoubleDuration = true;
  }

  // Detaches from the roster and the organizer.
  void Release() override {
    // A null organizer means nothing is subscribed, so Suspend, the owner and the destructor can
    // each call this without harm.
    if (!_organizer) return;
    _eventRoster.EventOrganizerRemovedEvent().Unsubscribe(RemovedHandler());
    _organizer->StateChangedEvent().Unsubscribe(StateHandler());
    // Cleared last, because the line above still needs the pointer to unsubscribe.
    _organizer = nullptr;
  }

  persistence::StorageDictionary Serialize() const override {
    this->_storage.Set(boost_keys::EventIdentifier, _eventIdentifier);
    this->_storage.Set(boost_keys::HasDoubleDuration, _hasDoubleDuration);
    return Boost<T>::Serialize();
  }

 protected:
  EventBoost(const T& parameters, BoostDependencies dependencies, BoostEndCallback onEnded)
      : Boost<T>(parameters, dependencies, std::move(onEnded)),
        _eventRoster(dependencies.EventRoster),
        _eventIdentifier(parameters.EventIdentifier),
        _hasDoubleDuration(parameters.HasDoubleDuration) {}
  EventBoost(persistence::StorageDictionary storage, BoostDependencies dependencies, BoostEndCallback onEnded)
      : Boost<T>(std::move(storage), dependencies, std::move(onEnded)),
        _eventRoster(dependencies.EventRoster),
        _eventIdentifier(app::records::ReadText(this->_storage, boost_keys::EventIdentifier, "", boost_keys::Owner)),
        _hasDoubleDuration(app::records::Read<bool>(this->_storage, boost_keys::HasDoubleDuration, false,
                                                    boost_keys::Owner)) {}

  void Bind() override {
    IEventOrganizer* organizer = _eventRoster.FindEventOrganizerById(_eventIdentifier);
    // A missing or inactive event ends the boost during Begin. _organizer is still null then, so
    // Suspend has nothing to detach and goes straight to cancelling the timer.
    if (!organizer || organizer->State() != EventOrganizerState::Active) {
      Suspend();
      return;
    }
    _organizer = organizer;
    _eventRoster.EventOrganizerRemovedEvent().Subscribe(RemovedHandler());
    _organizer->StateChangedEvent().Subscribe(StateHandler());
  }

 private:
  using OrganizerHandler = host::Delegate<void(IEventOrganizer&)>;
  OrganizerHandler RemovedHandler() { return {this, &EventBoost::OnOrganizerRemoved}; }
  OrganizerHandler StateHandler() { return {this, &EventBoost::OnOrganizerStateChanged}; }

  void OnOrganizerRemoved(IEventOrganizer& organizer) {
    // The roster reports the removal of other organizers too, so the address is compared. The
    // state handler needs no such test, being subscribed only to the boost's own organizer.
    if (&organizer == _organizer) Suspend();
  }
  void OnOrganizerStateChanged(IEventOrganizer& organizer) {
    if (organizer.State() != EventOrganizerState::Active) Suspend();
  }
  void Suspend() {
    // Detaches first, so no further event reaches a boost that is ending. Cancelling comes last
    // because it leads to End, after which the manager may have dropped the boost; use no member
    // after it.
    Release();
    if (this->_process) this->_process->CancelAction();
  }

  IEventRoster& _eventRoster;
  // Set from a successful Bind until Release, the same span in which the two handlers are
  // subscribed.
  IEventOrganizer* _organizer = nullptr;
  std::string _eventIdentifier;
  bool _hasDoubleDuration = false;
};

class CollectProfitBoost final : public Boost<CollectProfitBoostParameters> {
 public:
  CollectProfitBoost(const CollectProfitBoostParameters& parameters, BoostDependencies dependencies,
                     BoostEndCallback onEnded)
      : Boost(parameters, dependencies, std::move(onEnded)), _islandsManager(dependencies.IslandsManager) {}
  CollectProfitBoost(persistence::StorageDictionary storage, BoostDependencies dependencies, BoostEndCallback onEnded)
      : Boost(std::move(storage), dependencies, std::move(onEnded)), _islandsManager(dependencies.IslandsManager) {}

  foundation::BoostType BoostType() const override { return foundation::BoostType::CollectProfit; }
  bool HasAction() const override { return true; }
  // Says nothing about the time left; IsValid answers that.
  bool CanExecuteAction() const override { return true; }
  // Collects the cash profit of every facility of the current island.
  void ExecuteAction() override;

 private:
  IIslandFacilities& _islandsManager;
};

class MilestonesEventMultipliedEventCurrencyBoost final
    : public EventBoost<MilestonesEventMultipliedEventCurrencyBoostParameters>,
      public IBoostMultiplier {
 public:
  MilestonesEventMultipliedEventCurrencyBoost(const MilestonesEventMultipliedEventCurrencyBoostParameters& parameters,
                                              BoostDependencies dependencies, BoostEndCallback onEnded)
      : EventBoost(parameters, dependencies, std::move(onEnded)), _multiplier(parameters.Multiplier) {}
  // A multiplier that cannot be read becomes 1, which leaves a multiplied amount unchanged.
  MilestonesEventMultipliedEventCurrencyBoost(persistence::StorageDictionary storage, BoostDependencies dependencies,
                                              BoostEndCallback onEnded)
      : EventBoost(std::move(storage), dependencies, std::move(onEnded)),
        _multiplier(app::records::Read<int32_t>(_storage, boost_keys::Multiplier, 1, boost_keys::Owner)) {}

  foundation::BoostType BoostType() const override {
    return foundation::BoostType::MilestonesEventMultipliedEventCurrency;
  }
  // ExecuteAction stays the empty one of Boost, so calling it does nothing.
  bool HasAction() const override { return false; }
  bool CanExecuteAction() const override { return false; }
  int Multiplier() const override { return _multiplier; }

  persistence::StorageDictionary Serialize() const override {
    _storage.Set(boost_keys::Multiplier, static_cast<int32_t>(_multiplier));
    // The call must go to EventBoost, not straight to Boost, or the event's identifier and the
    // doubled flag would miss the save.
    return EventBoost::Serialize();
  }

 private:
  int _multiplier;
};

// Adds no data to EventBoost and so needs no Serialize of its own; the saved BoostType number
// tells it from the other boosts.
class MilestonesEventWalkerEventCurrencyBoost final
    : public EventBoost<MilestonesEventWalkerEventCurrencyBoostParameters> {
 public:
  MilestonesEventWalkerEventCurrencyBoost(const MilestonesEventWalkerEventCurrencyBoostParameters& parameters,
                                          BoostDependencies dependencies, BoostEndCallback onEnded)
      : EventBoost(parameters, dependencies, std::move(onEnded)) {}
  MilestonesEventWalkerEventCurrencyBoost(persistence::StorageDictionary storage, BoostDependencies dependencies,
                                          BoostEndCallback onEnded)
      : EventBoost(std::move(storage), dependencies, std::move(onEnded)) {}

  foundation::BoostType BoostType() const override { return foundation::BoostType::MilestonesEventWalkersEventCurrency; }
  bool HasAction() const override { return false; }
  bool CanExecuteAction() const override { return false; }
};

}  // namespace fernwake::economy
