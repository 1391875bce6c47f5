/*
 * Runs the video-ad boosts of one milestones event: it offers the configured boosts in rotation
 * and caps how many start per day. Control passes from WatchVideo through the ad callback and
 * OnVideoWatched to StartBoost, which hands the boost to the boosts manager and then advances the
 * rotation index and the day's count. The constructor restores and bounds that state from storage,
 * and a routine zeroes the count at each reset moment. Activate turns event, boost and ad signals
 * into availability notifications, and Release ends both those subscriptions and the routine. The
 * managers may go away before the module, so their use is guarded by lifetime tokens.
 */
#include "milestones/model/milestones_event_boosts_module.h"

#include <algorithm>

#include "app/device/record_reads.h"
#include "events/model/event_dependencies.h"
#include "foundation/routines/clock_waits.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "milestones/model/milestones_event_milestone.h"

namespace fernwake::milestones {
namespace {

constexpr const char* Owner = "MilestonesEventBoostsModule";

// The list is static because Boosts() returns a reference, which must stay valid when the event
// has no boost configuration.
const std::vector<MilestonesEventBoostProperties>& NoBoosts() {
  static const std::vector<MilestonesEventBoostProperties> none;
  return none;
}

// Brings a loaded time into the same terms as NextResetMoment and the UTC wait in ResetRoutine.
foundation::DateTime AsUtc(foundation::DateTime time) {
  return time.Kind() == foundation::DateTimeKind::Utc ? time : time.ToUniversalTime();
}

}  // namespace

// The walker balloons' view of this event's running walker boost: its end and the reward of the
// configured boost. It follows one boost; a later boost gets a new one.
class MilestonesEventBoostsModule::WalkerBoost final : public walkers::IWalkerEventCurrencyBoost {
 public:
  WalkerBoost(economy::MilestonesEventWalkerEventCurrencyBoost& boost, app::Currency reward)
      : _boost(boost.weak_from_this()), _reward(std::move(reward)) {
    // The handler captures this, so the destructor must unsubscribe before the view goes away.
    _token = boost.BoostEndedEvent.Subscribe([this] { _ended.Raise(); });
  }
  ~WalkerBoost() override {
    // If the boost is already gone, its event went with it and there is nothing to unsubscribe.
    // The downcast holds because the constructor accepts only this boost type.
    if (auto boost = _boost.lock()) static_cast<economy::MilestonesEventWalkerEventCurrencyBoost&>(*boost).BoostEndedEvent.Unsubscribe(_token);
  }
  // An ended and destroyed boost locks to null and matches nothing, so a new boost placed at the
  // same address is not mistaken for the old one.
  bool Follows(const economy::MilestonesEventWalkerEventCurrencyBoost& boost) const {
    return _boost.lock().get() == static_cast<const economy::IBoost*>(&boost);
  }
  host::Event<>& BoostEndedEvent() override { return _ended; }
  app::Currency Reward() const override { return _reward; }

 private:
  std::weak_ptr<economy::IBoost> _boost;
  app::Currency _reward;
  host::Event<> _ended;
  uint64_t _token = 0;
};

MilestonesEventBoostsModule::MilestonesEventBoostsModule(persistence::StorageDictionary storage,
                                                         IMilestonesEvent& event, events::IEventBase& eventBase,
                                                         const MilestonesEventProperties& eventProperties,
                                                         const events::EventDirector::EventDependencies& dependencies)
    : MilestonesEventModule(std::move(storage), event, eventProperties),
      _eventBase(eventBase),
      _boostsManager(dependencies.BoostsManager),
      _videoAdsManager(dependencies.EventVideoAdsManager),
      _runner(dependencies.RoutineRunner) {
  // The managers are held as plain pointers. These tokens tell later calls whether the manager
  // still exists, so each pointer is tested together with its token.
  if (_boostsManager != nullptr) _boostsManagerAlive = _boostsManager->Lifetime();
  if (_videoAdsManager != nullptr) _videoAdsAlive = _videoAdsManager->Lifetime();
  const std::string owner = std::string(Owner) + " '" + Identifier() + "'";

  _currentIndex = app::records::Read<int32_t>(_storage, CurrentIndexKey, 0, owner);
  // The outer max keeps the range valid when no boosts are configured. With 3 boosts, a saved
  // index of 5 becomes 2 and a saved -1 becomes 0.
  const int32_t lastIndex = std::max(0, TotalBoosts() - 1);
  if (_currentIndex < 0 || _currentIndex > lastIndex) {
    host::EngineLog::Error("[" + owner + "] \"" + CurrentIndexKey + "\" " + std::to_string(_currentIndex) +
                           " is outside the " + std::to_string(TotalBoosts()) + " boosts; clamped");
    _currentIndex = std::clamp(_currentIndex, 0, lastIndex);
  }
  _totalStarted = app::records::Read<int32_t>(_storage, TotalStartedKey, 0, owner);
  // A lowered daily cap can leave a saved count above it: with a cap of 4, a saved 7 becomes 4.
  // The max keeps a negative cap from giving clamp an inverted range.
  if (_totalStarted < 0 || _totalStarted > std::max(0, MaxBoostsPerDay())) {
    host::EngineLog::Error("[" + owner + "] \"" + TotalStartedKey + "\" " + std::to_string(_totalStarted) +
                           " is outside 0 to the daily maximum; clamped");
    _totalStarted = std::clamp(_totalStarted, 0, std::max(0, MaxBoostsPerDay()));
  }

  const foundation::DateTime coming = NextResetMoment();
  std::optional<foundation::DateTime> saved = app::records::ReadDateTime(_storage, ResetDateTimeKey, owner);
  // A saved moment already past is kept, because it marks a reset that is still owed. Without a
  // saved moment, the coming midnight is used.
  _resetDateTime = saved ? AsUtc(*saved) : coming;
  if (_resetDateTime > coming) {
    host::EngineLog::Error("[" + owner + "] \"" + ResetDateTimeKey + "\" lies beyond the coming midnight; read as it");
    _resetDateTime = coming;
  }

  if (_runner != nullptr) {
    // Started only once _resetDateTime is settled, since the routine's first step waits on it. The
    // handle is kept so that StopResetRoutine can stop it.
    host::Routine routine = ResetRoutine();
    _resetRoutine = routine;
    _runner->StartRoutine(routine);
  }
}

MilestonesEventBoostsModule::~MilestonesEventBoostsModule() { Release(); }

// Takes the date the trusted clock shows, adds a day and converts to UTC: at 15:30 on the 4th the
// result is 00:00 on the 5th, expressed in UTC.
foundation::DateTime MilestonesEventBoostsModule::NextResetMoment() {
  return foundation::TrustedClock::Now().Date().AddDays(1).ToUniversalTime();
}

const std::vector<MilestonesEventBoostProperties>& MilestonesEventBoostsModule::Boosts() const {
  const MilestonesEventBoostsProperties* boosts = _eventProperties.MilestonesEventBoostsProperties();
  return boosts != nullptr ? boosts->Boosts() : NoBoosts();
}

// Without configuration the cap is 0, which makes MayStartBoost refuse.
int32_t MilestonesEventBoostsModule::MaxBoostsPerDay() const {
  const MilestonesEventBoostsProperties* boosts = _eventProperties.MilestonesEventBoostsProperties();
  return boosts != nullptr ? boosts->MaxBoostsPerDay() : 0;
}

// Returns null when there are no boosts. Otherwise it points into the configured list, so the
// caller does not own the result.
const MilestonesEventBoostProperties* MilestonesEventBoostsModule::CurrentBoostProperties() const {
  const auto& boosts = Boosts();
  if (boosts.empty()) return nullptr;
  return &boosts[static_cast<size_t>(std::clamp(_currentIndex, 0, static_cast<int32_t>(boosts.size()) - 1))];
}

// The first match wins if a type is configured more than once; null means the type is absent.
const MilestonesEventBoostProperties* MilestonesEventBoostsModule::PropertiesOfType(foundation::BoostType type) const {
  for (const MilestonesEventBoostProperties& boost : Boosts())
    if (boost.BoostType() == type) return &boost;
  return nullptr;
}

foundation::BoostType MilestonesEventBoostsModule::CurrentAvailableBoostType() const {
  const MilestonesEventBoostProperties* boost = CurrentBoostProperties();
  return boost != nullptr ? boost->BoostType() : foundation::BoostType::Unknown;
}

// Leaves ad readiness out on purpose of its second caller: OnVideoWatched asks again after the
// video, when another ad need not be ready. One event runs at most one boost at a time by this
// check.
bool MilestonesEventBoostsModule::MayStartBoost() const {
  if (_event.State() != events::EventState::Active || _event.LastMilestoneUnlocked()) return false;
  if (_totalStarted >= MaxBoostsPerDay()) return false;
  if (_boostsManager == nullptr || _boostsManagerAlive.expired()) return false;
  return !_boostsManager->IsBoostActiveForEvent(Identifier());
}

bool MilestonesEventBoostsModule::CanStartBoost() const {
  return MayStartBoost() && _videoAdsManager != nullptr && !_videoAdsAlive.expired() && _videoAdsManager->IsReady();
}

// Returns without calling onSuccess when no ad is ready. Whether a boost may start is decided only
// after the video, in OnVideoWatched.
void MilestonesEventBoostsModule::WatchVideo(std::function<void()> onSuccess) {
  if (_videoAdsManager == nullptr || _videoAdsAlive.expired() || !_videoAdsManager->IsReady()) return;
  // The ad may finish after the module is destroyed. The callback therefore tests this token
  // before it touches any member.
  std::weak_ptr<const bool> alive = _alive;
  _videoAdsManager->ShowAd(
      [this, alive, onSuccess = std::move(onSuccess)](bool watched) {
        if (alive.expired()) return;
        OnVideoWatched(watched, onSuccess);
      },
      foundation::VideoSource::EventBoost, foundation::SecondarySource::Unknown);
}

void MilestonesEventBoostsModule::OnVideoWatched(bool watched, const std::function<void()>& onSuccess) {
  if (!watched) return;
  // The video may end after the event expired, the last milestone unlocked or the day's boosts
  // ran out: the boost starts only if it still may.
  const MilestonesEventBoostProperties* boost = CurrentBoostProperties();
  if (boost == nullptr || !MayStartBoost()) {
    host::EngineLog::Warning("[" + std::string(Owner) + "] '" + Identifier() +
                             "': the video ended when no boost may start; none starts");
    return;
  }
  StartBoost(*boost);
  if (onSuccess) onSuccess();
}

// Index and count move only after the manager accepts the boost, so a refused start costs neither
// a daily use nor a turn in the rotation.
bool MilestonesEventBoostsModule::StartBoost(const MilestonesEventBoostProperties& boost) {
  if (_boostsManager == nullptr || _boostsManagerAlive.expired()) return false;
  const bool doubled = HasDoubleDurationBoosts();
  // A configured 15 minutes becomes 30 when double duration applies. The flag is also passed on,
  // so the boost knows its length is already doubled.
  const int minutes = boost.DurationInMinutes() * (doubled ? 2 : 1);
  bool started = false;
  switch (boost.BoostType()) {
    case foundation::BoostType::MilestonesEventWalkersEventCurrency:
      started = _boostsManager->TryStartBoost(
          economy::MilestonesEventWalkerEventCurrencyBoostParameters(minutes, Identifier(), doubled));
      break;
    case foundation::BoostType::MilestonesEventMultipliedEventCurrency:
      started = _boostsManager->TryStartBoost(economy::MilestonesEventMultipliedEventCurrencyBoostParameters(
          minutes, Identifier(), doubled, boost.Multiplier()));
      break;
    default:
      // Logged once per module, since the same configured entry can be tried again.
      if (!_unknownTypeLogged) {
        _unknownTypeLogged = true;
        host::EngineLog::Error("[" + std::string(Owner) + "] '" + Identifier() + "': boost type " +
                               foundation::EnumExtensions::EnumName(boost.BoostType()) +
                               " is no event boost; it never starts");
      }
      return false;
  }
  if (!started) return false;
  ++_totalStarted;
  // Wraps to the first boost after the last: with 3 boosts, index 2 goes to 0. The test avoids a
  // modulo by zero.
  _currentIndex = TotalBoosts() > 0 ? (_currentIndex + 1) % TotalBoosts() : 0;
  // Raised after both updates, so listeners that ask for the current boost see the next one.
  FireAvailabilityChanged();
  return true;
}

void MilestonesEventBoostsModule::TopUpDurations(MilestonesEventMilestone& milestone) {
  // Milestones that did not collect the premium unlock currency leave running boosts alone. Boosts
  // started later take their length from HasDoubleDurationBoosts in StartBoost.
  if (!milestone.DidCollectCurrency(_event.MilestonesEventPremiumUnlockCurrencyKey())) return;
  // Only this event's boosts: another event's are its own.
  DoubleIfRunning<economy::MilestonesEventMultipliedEventCurrencyBoost>();
  DoubleIfRunning<economy::MilestonesEventWalkerEventCurrencyBoost>();
}

// Gives the walker view of the running boost, or null for other types or when none runs. The
// module owns the view, and a call that finds a different boost replaces it, so a pointer from an
// earlier call must not be kept past that.
walkers::IWalkerEventCurrencyBoost* MilestonesEventBoostsModule::GetActiveBoostOfType(foundation::BoostType boostType) {
  if (boostType != foundation::BoostType::MilestonesEventWalkersEventCurrency) return nullptr;
  auto [boost, properties] = GetActiveBoostOfType<economy::MilestonesEventWalkerEventCurrencyBoost>();
  if (boost == nullptr) return nullptr;
  // Reuses the view while the same boost runs, which preserves subscriptions made on its ended
  // event.
  if (!_walkerBoost || !_walkerBoost->Follows(*boost))
    _walkerBoost = std::make_unique<WalkerBoost>(*boost, properties != nullptr ? properties->Reward() : app::Currency::Invalid());
  return _walkerBoost.get();
}

void MilestonesEventBoostsModule::OnBoostChanged(economy::IBoost& boost) {
  // The cast yields null for boosts that belong to no event; those and other events' boosts are
  // ignored.
  auto* eventBoost = dynamic_cast<economy::IEventBoost*>(&boost);
  if (eventBoost != nullptr && eventBoost->EventIdentifier() == Identifier()) FireAvailabilityChanged();
}

void MilestonesEventBoostsModule::Activate() {
  // A second subscription would overwrite the tokens and leave the first handlers impossible to
  // remove.
  if (_active) return;
  _active = true;
  _stateToken = _eventBase.StateChangedEvent.Subscribe([this](events::IEventBase&) { FireAvailabilityChanged(); });
  _milestoneToken = _event.MilestoneStateChangedEvent.Subscribe(
      [this](IMilestonesEvent&, MilestonesEventMilestone& milestone) {
        // Durations are topped up before listeners are told, so they read the new length.
        TopUpDurations(milestone);
        FireAvailabilityChanged();
      });
  _refreshToken = _event.MilestoneStateRefreshedEvent.Subscribe(
      [this](IMilestonesEvent&, MilestonesEventMilestone& milestone) { TopUpDurations(milestone); });
  if (_boostsManager != nullptr && !_boostsManagerAlive.expired()) {
    _startedToken = _boostsManager->BoostStartedEvent.Subscribe([this](economy::IBoost& boost) { OnBoostChanged(boost); });
    _endedToken = _boostsManager->BoostEndedEvent.Subscribe([this](economy::IBoost& boost) { OnBoostChanged(boost); });
  }
  if (_videoAdsManager != nullptr && !_videoAdsAlive.expired())
    _videoToken = _videoAdsManager->AvailabilityChangedEvent.Subscribe([this] { FireAvailabilityChanged(); });
}

void MilestonesEventBoostsModule::Release() {
  // Comes before the _active test because the routine starts in the constructor and runs even if
  // Activate was never called.
  StopResetRoutine();
  if (!_active) return;
  _active = false;
  _eventBase.StateChangedEvent.Unsubscribe(_stateToken);
  _event.MilestoneStateChangedEvent.Unsubscribe(_milestoneToken);
  _event.MilestoneStateRefreshedEvent.Unsubscribe(_refreshToken);
  // A manager that is gone took its events along, so only a live one is unsubscribed from.
  if (_boostsManager != nullptr && !_boostsManagerAlive.expired()) {
    _boostsManager->BoostStartedEvent.Unsubscribe(_startedToken);
    _boostsManager->BoostEndedEvent.Unsubscribe(_endedToken);
  }
  if (_videoAdsManager != nullptr && !_videoAdsAlive.expired())
    _videoAdsManager->AvailabilityChangedEvent.Unsubscribe(_videoToken);
  _stateToken = _milestoneToken = _refreshToken = _startedToken = _endedToken = _videoToken = 0;
}

// Writes the same keys the constructor reads, after copying the live values into the stored
// dictionary.
persistence::StorageDictionary MilestonesEventBoostsModule::Serialize() {
  _storage.Set(CurrentIndexKey, _currentIndex);
  _storage.Set(TotalStartedKey, _totalStarted);
  _storage.Set(ResetDateTimeKey, _resetDateTime);
  return _storage;
}

host::Routine MilestonesEventBoostsModule::ResetRoutine() {
  // One reset at each coming midnight for as long as the module lives: a game left open for days
  // is not held at the first day's cap.
  while (true) {
    co_yield std::make_shared<foundation::WaitUntilUTCDateTime>(_resetDateTime);
    // Only the count is reset; the rotation index carries on from day to day. Several midnights
    // missed while the game was closed lead to one reset, as the next moment is taken from the
    // present clock.
    _totalStarted = 0;
    foundation::DateTime next = NextResetMoment();
    // If the clock reads slightly behind the awaited moment, NextResetMoment returns that moment
    // again: at 23:59:59 on the 4th it gives midnight of the 5th, so a day is added to reach the
    // 6th.
    if (next <= _resetDateTime) next = _resetDateTime.AddDays(1);  // never the same moment twice
    _resetDateTime = next;
    FireAvailabilityChanged();
  }
}

void MilestonesEventBoostsModule::StopResetRoutine() {
  // The routine uses this module's members and must not outlive it. Clearing the handle makes a
  // repeated call harmless, as when Release runs before the destructor.
  if (_resetRoutine && _runner != nullptr && !_resetRoutine->Finished()) _runner->StopRoutine(*_resetRoutine);
  _resetRoutine.reset();
}

}  // namespace fernwake::milestones
