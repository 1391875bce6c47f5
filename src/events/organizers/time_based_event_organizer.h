/*
 * A timer slot doubles as progress: a filled slot means its date is still awaited, and an empty
 * one means that step may go ahead. Each completion parks its timer, then calls the base's try
 * operation, and the overrides here check the slots, the time left and the announcements before
 * entering the next state. A restored organizer holds raw dictionaries until ResolveDependencies
 * turns them into announcers and timers, while a new one has its timers from the constructor.
 * Collaborators must therefore be stored before a timer or announcer is built, and Release has to
 * take back the registration that was made with a raw pointer to the organizer.
 */
#pragma once
// The organizer layer that turns a scheduled event's dates into saved timers on the trusted clock:
// the pre-start timer (when the feed gives a pre-start date), the start timer and the end timer.
// Each completion moves the organizer on, still gated by its conditions; the pre-start step also
// waits for the player's days played and level, and for the pre-start announcement while the start
// is ahead. It owns up to three announcers and the event's downloadable content, and offers one
// local notification before the start.
//
// Timers run from construction; their completions act only once the organizer is initialized, and
// OnInitialize makes up for those that came earlier. Dates that passed while the game was closed
// complete on the runner's first step after the load, so the missed steps are walked in order.
//
// The announcers come from the kind's constructor operations, which C++ cannot call from this
// layer's constructor: a new organizer builds them as it is initialized (or first saved), a
// restored one as its dependencies are resolved.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/records/balance_groups.h"
#include "buildings/zoo_entrance_plaza_building.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "events/announcers/event_announcer.h"
#include "events/conditions/condition_checkers.h"
#include "events/director/event_director.h"
#include "events/organizers/event_organizer.h"
#include "events/ports/notification_timing.h"
#include "foundation/routines/routine_action.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "island/ports/notifications.h"
#include "persistence/clock/time_storage.h"

namespace fernwake::events {

// What the organizer, the roster and the feed read of a scheduled event's dates and gates. All
// dates are UTC moments compared with the trusted clock.
class ITimeBasedEventOrganizerSpecs {
 public:
  virtual ~ITimeBasedEventOrganizerSpecs() = default;
  virtual int32_t MinDaysPlayed() const = 0;
  virtual int32_t UnlockLevel() const = 0;
  // Absent means no pre-start timer is created, so the pre-start step is tried as soon as the
  // organizer is initialized.
  virtual std::optional<foundation::DateTime> PreStartDate() const = 0;
  virtual foundation::DateTime StartDate() const = 0;
  virtual foundation::DateTime EndDate() const = 0;
};

namespace time_based_detail {

// A stored value of the wrong kind reads as the default, logged.
template <class F, class V>
V ReadOr(const char* owner, const char* key, V fallback, F read) {
  // The fallback covers only a read that throws. A missing key is handled by the read itself,
  // which passes its own default to the storage.
  try {
    return read();
  } catch (const std::exception& error) {
    host::EngineLog::Error(std::string(owner) + ": " + error.what() + "; \"" + key + "\" reads as its default");
    return fallback;
  }
}

// The child dictionary under the key; absent when missing, and absent with a log when of another kind.
inline std::optional<persistence::StorageDictionary> Child(persistence::StorageDictionary& storage, const char* key) {
  std::optional<persistence::StorageDictionary> node;
  try {
    if (storage.TryGetStorageDict(key, node) && node) return node;
  } catch (const std::exception& error) {
    host::EngineLog::Error(std::string("TimeBasedEventOrganizer: ") + error.what() + "; \"" + key +
                           "\" reads as absent");
  }
  return std::nullopt;
}

// Two absent dates are equal, and an absent one differs from any present one. The dereference is
// reached only when both hold a value.
inline bool SameDate(const std::optional<foundation::DateTime>& a, const std::optional<foundation::DateTime>& b) {
  return a.has_value() == b.has_value() && (!a || *a == *b);
}

// Positive while the date is ahead, zero or negative once it is reached: a date 90 seconds away
// gives 90, one from an hour ago gives -3600. Callers treat exactly zero as passed.
inline double SecondsLeft(foundation::DateTime date) {
  return (date - foundation::TrustedClock::UtcNow()).TotalSeconds();
}

}  // namespace time_based_detail

template <class T>
class TimeBasedEventOrganizerSpecs : public EventOrganizerSpecs<T>, public ITimeBasedEventOrganizerSpecs {
 public:
  static constexpr int32_t DefaultUnlockLevel = 1;
  static constexpr const char* MinDaysPlayedKey = "MinDaysPlayed";
  static constexpr const char* UnlockLevelKey = "UnlockLevel";
  static constexpr const char* PreStartDateKey = "PreStartDate";
  static constexpr const char* StartDateKey = "StartDate";
  static constexpr const char* EndDateKey = "EndDate";

  // The overloads are told apart by the third parameter: an unlock level here, an optional
  // pre-start date in the next one. Both forward to the six-argument constructor, which sets the
  // fields.
  TimeBasedEventOrganizerSpecs(T eventSpecs, int32_t minDaysPlayed, int32_t unlockLevel, foundation::DateTime startDate,
                               foundation::DateTime endDate)
      : TimeBasedEventOrganizerSpecs(std::move(eventSpecs), minDaysPlayed, unlockLevel, std::nullopt, startDate,
                                     endDate) {}
  TimeBasedEventOrganizerSpecs(T eventSpecs, int32_t minDaysPlayed, std::optional<foundation::DateTime> preStartDate,
                               foundation::DateTime startDate, foundation::DateTime endDate)
      : TimeBasedEventOrganizerSpecs(std::move(eventSpecs), minDaysPlayed, DefaultUnlockLevel, preStartDate, startDate,
                                     endDate) {}
  TimeBasedEventOrganizerSpecs(T eventSpecs, int32_t minDaysPlayed, int32_t unlockLevel,
                               std::optional<foundation::DateTime> preStartDate, foundation::DateTime startDate,
                               foundation::DateTime endDate)
      : EventOrganizerSpecs<T>(std::move(eventSpecs)),
        _minDaysPlayed(minDaysPlayed),
        _unlockLevel(unlockLevel),
        _preStartDate(preStartDate),
        _startDate(startDate),
        _endDate(endDate) {}
  // Missing keys take their defaults; a value of another kind too, logged.
  explicit TimeBasedEventOrganizerSpecs(persistence::StorageDictionary storage)
      : EventOrganizerSpecs<T>(storage),
        _minDaysPlayed(Read(MinDaysPlayedKey, 0, [&] { return storage.Get<int32_t>(MinDaysPlayedKey, 0); })),
        _unlockLevel(Read(UnlockLevelKey, DefaultUnlockLevel,
                          [&] { return storage.Get<int32_t>(UnlockLevelKey, DefaultUnlockLevel); })),
        _preStartDate(Read(PreStartDateKey, std::optional<foundation::DateTime>(), [&] {
          // The default is an empty optional rather than MinValue, so a missing key stays "no
          // pre-start date". For the start and end dates a missing key gives MinValue, which
          // counts as long past.
          return storage.GetDateTime(PreStartDateKey, std::optional<foundation::DateTime>());
        })),
        _startDate(Read(StartDateKey, foundation::DateTime::MinValue(),
                        [&] { return storage.GetDateTime(StartDateKey, foundation::DateTime::MinValue()); })),
        _endDate(Read(EndDateKey, foundation::DateTime::MinValue(),
                      [&] { return storage.GetDateTime(EndDateKey, foundation::DateTime::MinValue()); })) {}

  int32_t MinDaysPlayed() const override { return _minDaysPlayed; }
  int32_t UnlockLevel() const override { return _unlockLevel; }
  std::optional<foundation::DateTime> PreStartDate() const override { return _preStartDate; }
  foundation::DateTime StartDate() const override { return _startDate; }
  foundation::DateTime EndDate() const override { return _endDate; }

  // The base part is compared first, then the dates through the interface, so specs that carry no
  // dates at all are unequal instead of failing the cast.
  bool Equals(const IEventOrganizerSpecs& other) const override {
    if (!EventOrganizerSpecs<T>::Equals(other)) return false;
    auto* timed = dynamic_cast<const ITimeBasedEventOrganizerSpecs*>(&other);
    return timed != nullptr && timed->MinDaysPlayed() == _minDaysPlayed && timed->UnlockLevel() == _unlockLevel &&
           time_based_detail::SameDate(timed->PreStartDate(), _preStartDate) && timed->StartDate() == _startDate &&
           timed->EndDate() == _endDate;
  }
  // Extends the base's dictionary. The pre-start key is removed when there is no date, so that an
  // older value cannot survive in the dictionary and come back on the next load.
  persistence::StorageDictionary Serialize() const override {
    persistence::StorageDictionary storage = EventOrganizerSpecs<T>::Serialize();
    storage.Set(MinDaysPlayedKey, _minDaysPlayed);
    storage.Set(UnlockLevelKey, _unlockLevel);
    if (_preStartDate)
      storage.Set(PreStartDateKey, *_preStartDate);
    else
      storage.Remove(PreStartDateKey);
    storage.Set(StartDateKey, _startDate);
    storage.Set(EndDateKey, _endDate);
    return storage;
  }

 private:
  // Static because it runs in the constructor's initializer list, where the later fields are not
  // set yet.
  template <class V, class F>
  static V Read(const char* key, V fallback, F read) {
    return time_based_detail::ReadOr("TimeBasedEventOrganizerSpecs", key, std::move(fallback), read);
  }

  int32_t _minDaysPlayed;
  int32_t _unlockLevel;
  std::optional<foundation::DateTime> _preStartDate;
  foundation::DateTime _startDate;
  foundation::DateTime _endDate;
};

// The text of an event's start notification: a localization key and the keys of its placeholders.
struct EventNotificationText {
  // An empty key means there is no text, and GetNotifications then offers nothing.
  std::string DescriptionKey;
  std::vector<std::string> DescriptionArgumentKeys;
};

// T is the kind's organizer specs class, a TimeBasedEventOrganizerSpecs (or one derived from it).
template <class T>
class TimeBasedEventOrganizer : public EventOrganizerOf<T>,
                                public ITimeBasedEventOrganizer,
                                public island::INotificationProvider {
  using Base = EventOrganizerOf<T>;

 public:
  using Dependencies = EventOrganizerDependencies;
  // These keys are shared by the restoring constructor and Serialize. Changing one makes existing
  // saves read as if that timer or announcer were absent, and an absent timer counts as a
  // completed step.
  static constexpr const char* PreStartProcessKey = "PreStartProcess";
  static constexpr const char* StartProcessKey = "StartProcess";
  static constexpr const char* EndProcessKey = "EndProcess";
  static constexpr const char* PreStartAnnouncerKey = "PreStartAnnouncer";
  static constexpr const char* StartAnnouncerKey = "StartAnnouncer";
  static constexpr const char* EndAnnouncerKey = "EndAnnouncer";

  // The announcers are reset in the body, while every member is still alive. Left to member
  // destruction they would outlive the timers, which are declared after them and so destroyed
  // first.
  ~TimeBasedEventOrganizer() override {
    // The announcers' checkers and the timers' completions point into this organizer.
    _preStartAnnouncer.reset();
    _startAnnouncer.reset();
    _endAnnouncer.reset();
  }

  // ITimeBasedEventOrganizer: no kind shows a HUD button while it waits to start.
  bool ShowPreStartEventButton() const override { return false; }
  // The organizer keeps ownership, and the result is null once the start timer has completed,
  // because completion empties the slot. The other timer getters behave the same way.
  foundation::IRoutineAction* EventStartProcess() const override { return _startProcess.get(); }
  foundation::IRoutineAction* EventEndProcess() const { return _endProcess.get(); }
  foundation::IRoutineAction* EventPreStartProcess() const { return _preStartProcess.get(); }
  RequestableAsset* EventAsset() const override { return _eventAsset.get(); }
  EventAnnouncer* PreStartAnnouncer() const { return _preStartAnnouncer.get(); }
  EventAnnouncer* StartAnnouncer() const { return _startAnnouncer.get(); }
  EventAnnouncer* EndAnnouncer() const { return _endAnnouncer.get(); }

  // At most one notification: the event's start, for a player who may then take part.
  std::vector<island::NotificationData> GetNotifications() override;

  void ResolveDependencies(const Dependencies& dependencies) override;
  void Release() override;
  persistence::StorageDictionary Serialize() override;

 protected:
  // The order matters: NewTimer reads the routine runner from the stored dependencies, so those
  // come first, and AfterTimers reads the end timer, so it comes last. Setting _resolved makes a
  // later ResolveDependencies leave these timers alone.
  TimeBasedEventOrganizer(T specs, const Dependencies& dependencies) : Base(std::move(specs), dependencies) {
    Collaborators(dependencies);
    _resolved = true;
    if (this->Specs().PreStartDate()) _preStartProcess = NewTimer(*this->Specs().PreStartDate(), Slot::PreStart);
    _startProcess = NewTimer(this->Specs().StartDate(), Slot::Start);
    CreateEndProcess();
    AfterTimers();
  }
  // Only lifts the stored dictionaries out. Timers need the routine runner and announcers need the
  // dependencies, and neither is available before ResolveDependencies.
  explicit TimeBasedEventOrganizer(persistence::StorageDictionary storage) : Base(storage), _restored(true) {
    _preStartAnnouncerStorage = time_based_detail::Child(this->_storage, PreStartAnnouncerKey);
    _startAnnouncerStorage = time_based_detail::Child(this->_storage, StartAnnouncerKey);
    _endAnnouncerStorage = time_based_detail::Child(this->_storage, EndAnnouncerKey);
    _preStartProcessStorage = time_based_detail::Child(this->_storage, PreStartProcessKey);
    _startProcessStorage = time_based_detail::Child(this->_storage, StartProcessKey);
    _endProcessStorage = time_based_detail::Child(this->_storage, EndProcessKey);
  }

  // The start notification's text and id; none when the kind has no notification.
  virtual std::optional<std::pair<EventNotificationText, island::NotificationId>> EventStartNotification() const = 0;
  // The kind's announcers, each from its stored dictionary (none for a new organizer); none when
  // the kind has no such announcement.
  virtual std::unique_ptr<EventAnnouncer> ConstructPreStartEventAnnouncer(
      std::optional<persistence::StorageDictionary> storage, const Dependencies& dependencies) = 0;
  virtual std::unique_ptr<EventAnnouncer> ConstructStartEventAnnouncer(
      std::optional<persistence::StorageDictionary> storage, const Dependencies& dependencies) = 0;
  virtual std::unique_ptr<EventAnnouncer> ConstructEndEventAnnouncer(
      std::optional<persistence::StorageDictionary> storage, const Dependencies& dependencies) = 0;

  // Negative once the end date has passed.
  double EventDurationInSeconds() const override { return time_based_detail::SecondsLeft(this->Specs().EndDate()); }
  // Measures the given specs, not the current ones, and always returns a value, which is negative
  // when their end date has passed.
  std::optional<double> CalcEventDurationInSecondsForEventSpecs(const T& specs) const override {
    return time_based_detail::SecondsLeft(specs.EndDate());
  }
  bool CanUpdateSpecs(const T& specs) const override;
  void OnSpecsUpdated(const T& oldSpecs) override;

  void OnInitialize() override;
  // The timers are left as they are. A start timer that completes while the state is Cancelled
  // moves nothing, because StartEventProcessCompleted accepts only Pending and PreStart.
  void OnCancelling() override {
    CancelPreStartAnnouncement();
    CancelStartAnnouncement();
    CancelEndAnnouncement();
  }
  void OnTryPreStartEvent() override;
  void OnTryEndEvent() override;
  void OnEventPreStarting() override {}
  void OnEventPreStarted() override;
  void OnEventStarting() override { CancelPreStartAnnouncement(); }
  // The result is ignored: unlike the pre-start and end steps, nothing waits for the start
  // announcement.
  void OnEventStarted() override {
    if (_startAnnouncer) _startAnnouncer->TryShowAnnouncementPopup();
  }
  // The end announcement is left out on purpose of the sequence: OnEventExpired shows it next.
  void OnEventExpiring() override {
    CancelPreStartAnnouncement();
    CancelStartAnnouncement();
  }
  void OnEventExpired() override;
  void OnEventEnding() override;

  const Dependencies& OrganizerDependencies() const { return _dependencies; }
  // A name for logs: the kind and the identifier.
  std::string Describe() const {
    return foundation::EnumExtensions::EnumName(this->EventType()) + " " + this->Identifier();
  }

 private:
  // The values index _retired, so they must stay within 0 to 2 unless that array grows with them.
  enum class Slot { PreStart = 0, Start = 1, End = 2 };

  void Collaborators(const Dependencies& dependencies) { _dependencies = dependencies; }
  std::unique_ptr<foundation::RoutineAction> NewTimer(foundation::DateTime endTime, Slot slot) {
    return std::make_unique<foundation::RoutineAction>(_dependencies.RoutineRunner, endTime, Completion(slot));
  }
  // Each callback captures this organizer by raw pointer, so a timer must not complete after the
  // organizer is gone. End leaves the switch and uses the final return, which gives every path a
  // result.
  foundation::RoutineAction::CompleteCallback Completion(Slot slot) {
    switch (slot) {
      case Slot::PreStart: return [this] { PreStartEventProcessCompleted(); };
      case Slot::Start: return [this] { StartEventProcessCompleted(); };
      case Slot::End: break;
    }
    return [this] { EndEventProcessCompleted(); };
  }
  // A stored timer; a stopped one (no end time) reads as absent, logged: it would never complete.
  std::unique_ptr<foundation::RoutineAction> RestoreTimer(std::optional<persistence::StorageDictionary>& storage,
                                                          Slot slot, const char* key) {
    // A null result is meaningful: the empty slot reads as a completed step. If a Pending
    // organizer has no stored pre-start timer, OnInitialize goes straight to the pre-start
    // attempt. The dictionary is dropped once read, as the live timer now holds the state.
    if (!storage) return nullptr;
    foundation::RoutineActionRecord record = persistence::ReadRoutineActionRecord(*storage);
    storage.reset();
    if (!record.EndTime) {
      host::EngineLog::Warning("TimeBasedEventOrganizer " + Describe() + ": \"" + key +
                               "\" holds no end time; it reads as absent");
      return nullptr;
    }
    return std::make_unique<foundation::RoutineAction>(record, _dependencies.RoutineRunner, Completion(slot));
  }
  // A finished timer is parked, not destroyed from inside its own completion.
  void Retire(std::unique_ptr<foundation::RoutineAction>& timer, Slot slot) {
    // Emptying the slot is what marks the step as done. An empty timer changes nothing, so the
    // completion methods can also be called directly to catch up. Parking a second timer in the
    // same slot destroys the one parked there before, as can happen when the end timer is created
    // again.
    if (timer) _retired[static_cast<int>(slot)] = std::move(timer);
  }
  void CreateEndProcess() { _endProcess = NewTimer(this->Specs().EndDate(), Slot::End); }
  // The content, the pre-start gates and the notification registration: after the timers.
  void AfterTimers();
  void EnsureAnnouncers();

  // The timer must be retired before the attempt, because OnTryPreStartEvent returns at once while
  // the slot is filled.
  void PreStartEventProcessCompleted() {
    Retire(_preStartProcess, Slot::PreStart);
    this->TryPreStartEvent();
  }
  void StartEventProcessCompleted();
  // Retired first, so that OnTryEndEvent finds the slot empty and can create a new timer if the
  // end date now lies ahead.
  void EndEventProcessCompleted() {
    Retire(_endProcess, Slot::End);
    this->TryEndEvent();
  }
  void OnPreStartAnnouncementShown();
  void OnEndAnnouncementShown();
  // The subscription goes before the cancel, so nothing the announcer raises while cancelling can
  // move the organizer on.
  void CancelPreStartAnnouncement() {
    if (!_preStartAnnouncer) return;
    UnsubscribeShown(_preStartAnnouncer.get(), _preStartShownToken);
    _preStartAnnouncer->CancelAnnouncement();
  }
  void CancelStartAnnouncement() {
    if (_startAnnouncer) _startAnnouncer->CancelAnnouncement();
  }
  void CancelEndAnnouncement() {
    if (!_endAnnouncer) return;
    UnsubscribeShown(_endAnnouncer.get(), _endShownToken);
    _endAnnouncer->CancelAnnouncement();
  }
  // Zero stands for "not subscribed". The token is taken by reference and cleared, so repeated
  // calls do nothing.
  static void UnsubscribeShown(EventAnnouncer* announcer, uint64_t& token) {
    if (announcer != nullptr && token != 0) announcer->AnnouncementShownEvent.Unsubscribe(token);
    token = 0;
  }
  void DownloadAsset() {
    if (_eventAsset) _eventAsset->DownloadAsset();
  }
  // Three cases: a live timer is written as its record; before the dependencies are resolved the
  // stored dictionary is written back unchanged, so an early save loses nothing; otherwise the key
  // is removed, which the next load reads as a completed timer.
  void WriteTimer(persistence::StorageDictionary& storage, const char* key,
                  const std::unique_ptr<foundation::RoutineAction>& timer,
                  const std::optional<persistence::StorageDictionary>& kept) {
    if (timer)
      storage.Set(key, persistence::WriteRoutineActionRecord(timer->Serialize()));
    else if (!_resolved && kept)
      storage.Set(key, *kept);
    else
      storage.Remove(key);
  }
  // Follows WriteTimer, but the stored dictionary is kept until the announcers are built. A
  // removed key means the next load builds no such announcer, even if the kind has one.
  void WriteAnnouncer(persistence::StorageDictionary& storage, const char* key,
                      const std::unique_ptr<EventAnnouncer>& announcer,
                      const std::optional<persistence::StorageDictionary>& kept) {
    if (announcer)
      storage.Set(key, announcer->Serialize());
    else if (!_announcersBuilt && kept)
      storage.Set(key, *kept);
    else
      storage.Remove(key);
  }

  Dependencies _dependencies;
  std::unique_ptr<EventAnnouncer> _preStartAnnouncer;
  std::unique_ptr<EventAnnouncer> _startAnnouncer;
  std::unique_ptr<EventAnnouncer> _endAnnouncer;
  std::unique_ptr<foundation::RoutineAction> _preStartProcess;
  std::unique_ptr<foundation::RoutineAction> _startProcess;
  std::unique_ptr<foundation::RoutineAction> _endProcess;
  // Completed or cancelled timers, one per Slot, held until another takes the place or the
  // organizer is destroyed.
  std::unique_ptr<foundation::RoutineAction> _retired[3];
  std::unique_ptr<RequestableAsset> _eventAsset;
  // Filled only in a restored organizer, and emptied one by one as the announcers and timers are
  // built from them.
  std::optional<persistence::StorageDictionary> _preStartAnnouncerStorage;
  std::optional<persistence::StorageDictionary> _startAnnouncerStorage;
  std::optional<persistence::StorageDictionary> _endAnnouncerStorage;
  std::optional<persistence::StorageDictionary> _preStartProcessStorage;
  std::optional<persistence::StorageDictionary> _startProcessStorage;
  std::optional<persistence::StorageDictionary> _endProcessStorage;
  // Subscription tokens for the shown events, zero when there is none. The start announcer needs
  // none, since no step waits for it.
  uint64_t _preStartShownToken = 0;
  uint64_t _endShownToken = 0;
  bool _restored = false;
  // The dependencies are stored. Until this is set, no announcer is built and Serialize writes the
  // timers' stored dictionaries back.
  bool _resolved = false;
  bool _announcersBuilt = false;
  bool _registered = false;
  // Set by Release, and keeps a later Serialize from building announcers that were not built yet.
  bool _released = false;
};

// ---- construction and restore

template <class T>
void TimeBasedEventOrganizer<T>::AfterTimers() {
  // The end timer's own time is preferred and the specs' end date fills in when there is no timer
  // or it holds no time, so the content gets an expiry in either case.
  std::optional<foundation::DateTime> expiry = _endProcess ? _endProcess->EndTime() : std::nullopt;
  if (!expiry) expiry = this->Specs().EndDate();
  _eventAsset = RequestableAssets::ConstructRequestableAsset(this->Specs().GetEventSpecs().AssetKey, expiry,
                                                             _dependencies.RequestableAssets);
  // Each checker takes a reference, so its gate is added only when the collaborator exists. The
  // days-played gate also gets the routine runner.
  if (_dependencies.GameStats != nullptr)
    this->TryPreStartConditions().AddCondition(MakeCondition<DaysPlayedConditionChecker>(
        this->Specs().MinDaysPlayed(), *_dependencies.GameStats, _dependencies.RoutineRunner));
  if (_dependencies.GameState != nullptr)
    this->TryPreStartConditions().AddCondition(
        MakeCondition<PlayerLevelConditionChecker>(this->Specs().UnlockLevel(), *_dependencies.GameState));
  // The manager receives a pointer to this organizer, so Release has to run while the organizer
  // still exists. _registered records that there is something to undo.
  if (_dependencies.NotificationManager != nullptr) {
    _dependencies.NotificationManager->RegisterNotificationProvider(this);
    _registered = true;
  }
}

template <class T>
void TimeBasedEventOrganizer<T>::ResolveDependencies(const Dependencies& dependencies) {
  // The base is resolved on each call, the rest only on the first call of a restored organizer. A
  // new one was set up in its constructor and returns at the check below.
  Base::ResolveDependencies(dependencies);
  if (_resolved) return;
  Collaborators(dependencies);
  // Must be set before EnsureAnnouncers, which does nothing while it is false. The announcers are
  // built ahead of the timers, so a completion that asks for one finds it in place.
  _resolved = true;
  EnsureAnnouncers();
  _preStartProcess = RestoreTimer(_preStartProcessStorage, Slot::PreStart, PreStartProcessKey);
  _startProcess = RestoreTimer(_startProcessStorage, Slot::Start, StartProcessKey);
  _endProcess = RestoreTimer(_endProcessStorage, Slot::End, EndProcessKey);
  AfterTimers();
}

// Called from several places, and the first call that finds the dependencies stored does the work.
// Later calls return at once, as do calls after Release.
template <class T>
void TimeBasedEventOrganizer<T>::EnsureAnnouncers() {
  if (_announcersBuilt || !_resolved || _released) return;
  // Set before the kind's operations run, so a nested call cannot build the announcers twice.
  _announcersBuilt = true;
  // A restored organizer builds the announcers it had; a new one all the kind has.
  if (!_restored || _preStartAnnouncerStorage)
    _preStartAnnouncer =
        ConstructPreStartEventAnnouncer(std::exchange(_preStartAnnouncerStorage, std::nullopt), _dependencies);
  // With only a start announcer in the save, this is the one that gets built; the other two stay
  // null, and the steps then treat those announcements as nothing to wait for.
  if (!_restored || _startAnnouncerStorage)
    _startAnnouncer = ConstructStartEventAnnouncer(std::exchange(_startAnnouncerStorage, std::nullopt), _dependencies);
  if (!_restored || _endAnnouncerStorage)
    _endAnnouncer = ConstructEndEventAnnouncer(std::exchange(_endAnnouncerStorage, std::nullopt), _dependencies);
}

// ---- the steps

template <class T>
void TimeBasedEventOrganizer<T>::OnInitialize() {
  // The announcers must exist before the switch, because the catch-up steps below may show them at
  // once.
  EnsureAnnouncers();
  switch (this->State()) {
    case EventOrganizerState::Pending:
      DownloadAsset();
      // The slot is empty either because the event has no pre-start date or because the timer
      // completed before initialization. Both lead to the same attempt, and the retire inside it
      // is then a no-op.
      if (!_preStartProcess) PreStartEventProcessCompleted();
      break;
    case EventOrganizerState::PreStart:
      DownloadAsset();
      // An empty slot here means the start date passed earlier, so the start step that was skipped
      // is run now.
      if (!_startProcess) {
        StartEventProcessCompleted();
      } else if (_startProcess->HasTimeLeft() && _preStartAnnouncer && !_preStartAnnouncer->AnnouncementSeen()) {
        // An announcement given up in an earlier run (its popup could not be built) is asked again.
        _preStartAnnouncer->TryShowAnnouncementPopup();
      }
      break;
    case EventOrganizerState::Active: {
      DownloadAsset();
      // Only receives the lookup's result. The popup is asked for when the director actually has
      // this event, and its pointer is not used further.
      EventBase* running = nullptr;
      if (_startAnnouncer && !_startAnnouncer->AnnouncementSeen() && this->Director() != nullptr &&
          this->Director()->TryGetEventById(this->Identifier(), running))
        _startAnnouncer->TryShowAnnouncementPopup();
      break;
    }
    case EventOrganizerState::Expired:
      DownloadAsset();
      break;
    case EventOrganizerState::Ended:
    case EventOrganizerState::Cancelled:
      break;
  }
}

// Retiring comes before the initialization check on purpose of order: a completion that arrives
// too early still empties the slot, and that is how OnInitialize and OnEventPreStarted learn that
// the start date has passed.
template <class T>
void TimeBasedEventOrganizer<T>::StartEventProcessCompleted() {
  Retire(_startProcess, Slot::Start);
  if (!this->Initialized()) return;
  const EventOrganizerState state = this->State();
  // Only a waiting organizer starts or ends here; a stray stored start timer moves nothing else.
  if (state != EventOrganizerState::Pending && state != EventOrganizerState::PreStart) return;
  // Decides between a late start and an event missed altogether. With the start three hours ago
  // and the end in one hour the value is 3600 and the event starts; with the end one hour ago it
  // is -3600 and the organizer goes to Ended without starting.
  if (EventDurationInSeconds() > 0) {
    // Cancelled here as well as in OnEventStarting, because the attempt may be held back by
    // conditions while the pre-start popup is already out of date.
    CancelPreStartAnnouncement();
    this->TryStartEvent();
  } else {
    this->EnterEndedState();
  }
}

// Can be reached before the pre-start date, so it checks the slot first. While the start is ahead,
// an announcement that is not yet shown keeps the organizer Pending; once the start has passed,
// the announcement is skipped and the state is entered directly.
template <class T>
void TimeBasedEventOrganizer<T>::OnTryPreStartEvent() {
  if (_preStartProcess) return;
  if (_startProcess && _startProcess->HasTimeLeft() && _preStartAnnouncer &&
      !_preStartAnnouncer->TryShowAnnouncementPopup()) {
    // The attempt may be repeated while waiting, so the old subscription is dropped first.
    // Otherwise one shown popup would call the handler several times.
    UnsubscribeShown(_preStartAnnouncer.get(), _preStartShownToken);
    _preStartShownToken =
        _preStartAnnouncer->AnnouncementShownEvent.Subscribe([this](EventAnnouncer&) { OnPreStartAnnouncementShown(); });
    return;
  }
  this->EnterPreStartState();
}

// The subscription serves once. The state is checked because the organizer may have left Pending
// by another path, and entering PreStart again would move it backwards.
template <class T>
void TimeBasedEventOrganizer<T>::OnPreStartAnnouncementShown() {
  UnsubscribeShown(_preStartAnnouncer.get(), _preStartShownToken);
  if (this->State() == EventOrganizerState::Pending) this->EnterPreStartState();
}

// With the start timer already gone, the start step follows immediately; this is how an organizer
// that missed several dates goes through PreStart and on to the start or the end. Otherwise the
// announcement is asked for again and its result ignored, since the state has already been
// entered.
template <class T>
void TimeBasedEventOrganizer<T>::OnEventPreStarted() {
  if (!_startProcess)
    StartEventProcessCompleted();
  else if (_startProcess->HasTimeLeft() && _preStartAnnouncer)
    _preStartAnnouncer->TryShowAnnouncementPopup();
}

// With no announcer, or one that reports success at once, the end is tried right away. Otherwise
// the shown event continues from here, through a single fresh subscription.
template <class T>
void TimeBasedEventOrganizer<T>::OnEventExpired() {
  if (!_endAnnouncer || _endAnnouncer->TryShowAnnouncementPopup()) {
    this->TryEndEvent();
    return;
  }
  UnsubscribeShown(_endAnnouncer.get(), _endShownToken);
  _endShownToken = _endAnnouncer->AnnouncementShownEvent.Subscribe([this](EventAnnouncer&) { OnEndAnnouncementShown(); });
}

// Being shown does not end the event by itself: OnTryEndEvent still looks at the end date.
template <class T>
void TimeBasedEventOrganizer<T>::OnEndAnnouncementShown() {
  UnsubscribeShown(_endAnnouncer.get(), _endShownToken);
  this->TryEndEvent();
}

// Ending needs both the end date and a finished announcement, and whichever comes last completes
// it. If the popup is shown 600 seconds before the end date, the organizer stays; when the end
// timer completes, the time left is no longer positive and Ended is entered.
template <class T>
void TimeBasedEventOrganizer<T>::OnTryEndEvent() {
  if (EventDurationInSeconds() > 0) {
    // Ended early: it stays Expired until the end date.
    if (!_endProcess) CreateEndProcess();
    return;
  }
  // A given-up end announcement counts as over, so the organizer still ends.
  if (!_endAnnouncer || _endAnnouncer->AnnouncementOver()) this->EnterEndedState();
}

// A remaining end timer is cancelled before it is parked, because a parked timer is still alive
// and could otherwise complete. When the end timer itself led here, the slot is already empty and
// this part is skipped.
template <class T>
void TimeBasedEventOrganizer<T>::OnEventEnding() {
  if (_endProcess) {
    _endProcess->CancelAction();
    Retire(_endProcess, Slot::End);
  }
  CancelPreStartAnnouncement();
  CancelStartAnnouncement();
  CancelEndAnnouncement();
}

// ---- specs updates

template <class T>
bool TimeBasedEventOrganizer<T>::CanUpdateSpecs(const T& specs) const {
  using time_based_detail::SecondsLeft;
  // New specs are accepted when they do not contradict a step already taken. In Pending and
  // Cancelled no date is checked.
  const T& current = this->Specs();
  switch (this->State()) {
    case EventOrganizerState::Pending:
    case EventOrganizerState::Cancelled:
      return true;
    // The pre-start date may stay, disappear or move to another past moment. Moving it ahead would
    // mean that a state already entered had not begun.
    case EventOrganizerState::PreStart:
      if (time_based_detail::SameDate(current.PreStartDate(), specs.PreStartDate())) return true;
      return !specs.PreStartDate() || SecondsLeft(*specs.PreStartDate()) <= 0;
    // Unchanged dates pass without looking at the clock, so other fields can be updated even at
    // the very end. Changed dates must still describe a running event: a new start two days ahead
    // leaves 172800 seconds and is refused.
    case EventOrganizerState::Active:
      if (current.StartDate() == specs.StartDate() && current.EndDate() == specs.EndDate()) return true;
      if (SecondsLeft(specs.StartDate()) > 0) return false;
      return SecondsLeft(specs.EndDate()) > 0;
    // An event that ended early keeps its unchanged end date, even if that still lies ahead. A
    // changed one must already have passed, or a finished event would be running again.
    case EventOrganizerState::Expired:
    case EventOrganizerState::Ended:
      if (current.EndDate() == specs.EndDate()) return true;
      return SecondsLeft(specs.EndDate()) <= 0;
  }
  return false;
}

template <class T>
void TimeBasedEventOrganizer<T>::OnSpecsUpdated(const T& oldSpecs) {
  const EventOrganizerState state = this->State();
  if (state != EventOrganizerState::Pending && state != EventOrganizerState::PreStart) return;
  const T& specs = this->Specs();
  // The slot may be empty because the old start date passed while conditions still held the
  // organizer back. A later date then needs a new timer, so that the start is awaited again.
  if (specs.StartDate() != oldSpecs.StartDate()) {
    if (_startProcess)
      _startProcess->Reschedule(specs.StartDate());
    else
      _startProcess = NewTimer(specs.StartDate(), Slot::Start);
  }
  // An empty end slot is left empty here; OnTryEndEvent creates a timer if it finds the end date
  // still ahead.
  if (specs.EndDate() != oldSpecs.EndDate() && _endProcess) _endProcess->Reschedule(specs.EndDate());
  if (!time_based_detail::SameDate(specs.PreStartDate(), oldSpecs.PreStartDate())) {
    if (specs.PreStartDate()) {
      if (_preStartProcess)
        _preStartProcess->Reschedule(*specs.PreStartDate());
      else
        _preStartProcess = NewTimer(*specs.PreStartDate(), Slot::PreStart);
    } else if (_preStartProcess) {
      // Dropping the date means there is nothing left to wait for. Moving the timer to the present
      // lets the step run through the usual completion instead of from inside the update.
      _preStartProcess->Reschedule(foundation::TrustedClock::UtcNow());
    }
  }
}

// ---- notification

template <class T>
std::vector<island::NotificationData> TimeBasedEventOrganizer<T>::GetNotifications() {
  island::ILocalNotificationManager* manager = _dependencies.NotificationManager;
  if (manager == nullptr || !manager->CanScheduleNotifications(island::NotificationChannelId::Events)) return {};
  const EventOrganizerState state = this->State();
  if (state != EventOrganizerState::Pending && state != EventOrganizerState::PreStart) return {};
  // An empty slot or no time left means the start has come, so there is nothing to announce in
  // advance.
  if (!_startProcess || !_startProcess->HasTimeLeft()) return {};
  if (_dependencies.GameState == nullptr || _dependencies.GameState->Level() < this->Specs().UnlockLevel()) return {};
  // The template keyword is required because the type of the conditions depends on T; without it
  // the angle bracket would be parsed as a comparison.
  if (!this->TryPreStartConditions()
           .template IsConditionPassed<ZooEntrancePlazaBuildingUnlockedConditionChecker<buildings::FestivalTerrainBuilding>>())
    return {};
  auto notification = EventStartNotification();
  if (!notification || notification->first.DescriptionKey.empty()) return {};
  // Device integration's timing and the balance's settings; without either nothing is offered.
  if (_dependencies.NotificationTiming == nullptr || _dependencies.AllEventsProperties == nullptr ||
      _dependencies.GameStats == nullptr)
    return {};

  const double t = _startProcess->RemainingTimeSeconds();
  // The cap is applied before the cast, because converting a double beyond the int32_t range is
  // undefined. A remaining time of 90.2 seconds becomes 91, and anything above 2147483647 becomes
  // that value.
  const double limit = static_cast<double>(std::numeric_limits<int32_t>::max());
  // Rounded up: the notification never comes before the start.
  const int32_t minimum = static_cast<int32_t>(std::min(std::ceil(t), limit));
  // The preferred time is noon on the day the start falls on. For a start at 18:30 noon comes too
  // early, which is why the minimum is passed along with it.
  const foundation::DateTime startDay = foundation::TrustedClock::Now().AddSeconds(t).Date();
  const foundation::DateTime defaultTime = startDay.AddHours(12);
  const int32_t seconds = _dependencies.NotificationTiming->GetNotificationSeconds(
      defaultTime, _dependencies.AllEventsProperties->NotificationProps(), minimum, std::nullopt);
  // A negative result means no suitable moment, so nothing is offered.
  if (seconds < 0) return {};
  const foundation::DateTime at = foundation::TrustedClock::UtcNow().AddSeconds(seconds);
  // Days played are counted up to the moment of the notification, not up to now. For a player who
  // began 1.5 days ago and a notification one day ahead, 2.5 rounds down to 2: enough for a
  // minimum of 2, not for 3.
  const double days = std::floor((at - _dependencies.GameStats->FirstDateTimePlayed()).TotalDays());
  if (days < this->Specs().MinDaysPlayed()) return {};
  island::NotificationData data;
  data.Id = static_cast<int32_t>(notification->second);
  data.Channel = island::NotificationChannelId::Events;
  data.Seconds = seconds;
  data.DescriptionKey = notification->first.DescriptionKey;
  data.DescriptionArgumentKeys = notification->first.DescriptionArgumentKeys;
  data.Sound = false;
  return {data};
}

// ---- release and save

template <class T>
void TimeBasedEventOrganizer<T>::Release() {
  // Both checks matter: the manager may be absent, and a restored organizer may be released before
  // it ever registered. Clearing the flag makes a second call skip this.
  if (_registered && _dependencies.NotificationManager != nullptr)
    _dependencies.NotificationManager->UnregisterNotificationProvider(this);
  _registered = false;
  _released = true;
  // The subscriptions are dropped before the announcers are released, so releasing one cannot
  // trigger a step. The timers are then cancelled, and the base goes last, when this layer no
  // longer waits for anything.
  UnsubscribeShown(_preStartAnnouncer.get(), _preStartShownToken);
  UnsubscribeShown(_endAnnouncer.get(), _endShownToken);
  for (EventAnnouncer* announcer : {_preStartAnnouncer.get(), _startAnnouncer.get(), _endAnnouncer.get()})
    if (announcer != nullptr) announcer->Release();
  for (auto* timer : {&_preStartProcess, &_startProcess, &_endProcess})
    if (*timer) (*timer)->CancelAction();
  Base::Release();
}

template <class T>
persistence::StorageDictionary TimeBasedEventOrganizer<T>::Serialize() {
  // A new organizer saved before it was initialized keeps its announcements.
  EnsureAnnouncers();
  // The base's dictionary is the starting point, and each write below sets or removes its key, so
  // entries left from an earlier save do not remain.
  persistence::StorageDictionary storage = Base::Serialize();
  WriteTimer(storage, PreStartProcessKey, _preStartProcess, _preStartProcessStorage);
  WriteTimer(storage, StartProcessKey, _startProcess, _startProcessStorage);
  WriteTimer(storage, EndProcessKey, _endProcess, _endProcessStorage);
  WriteAnnouncer(storage, PreStartAnnouncerKey, _preStartAnnouncer, _preStartAnnouncerStorage);
  WriteAnnouncer(storage, StartAnnouncerKey, _startAnnouncer, _startAnnouncerStorage);
  WriteAnnouncer(storage, EndAnnouncerKey, _endAnnouncer, _endAnnouncerStorage);
  return storage;
}

}  // namespace fernwake::events
