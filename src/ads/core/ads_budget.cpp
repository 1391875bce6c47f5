/*
 * Decides when the next ad may be shown and records each one that finishes. Three waits (unlock,
 * gap, rolling window) are computed afresh from the stored times, and the longest one counts.
 * ShowAd leads to OnVideoWatched, which adds a timestamp and starts a single waiting routine; when
 * that routine finds the budget ready it announces the change. The timestamp list must stay oldest
 * first, since the gap reads its back and the window its front.
 */
#include "ads/core/ads_budget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::ads {
namespace {

using foundation::DateTime;

// Every time stored or compared here comes from this one clock, so differences between them are
// meaningful.
DateTime Now() { return foundation::TrustedClock::UtcNow(); }

// A double beyond the float range becomes infinity rather than an undefined conversion.
float ToFloat(double value) {
  if (value > static_cast<double>(std::numeric_limits<float>::max())) return std::numeric_limits<float>::infinity();
  if (value < -static_cast<double>(std::numeric_limits<float>::max())) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// A missing dictionary and a missing key both give null. The result points into the storage's own
// map, so use it before anything is set there.
const persistence::SaveValue* Stored(const persistence::StorageDictionary& storage, std::string_view key) {
  const auto& map = storage.InternalDictionary();
  if (!map) return nullptr;
  auto found = map->find(key);
  return found == map->end() ? nullptr : &found->second;
}

// Empty both for a value that is not a 64-bit integer and for an integer that is no valid binary
// date.
std::optional<DateTime> AsDateTime(const persistence::SaveValue& value) {
  const int64_t* binary = value.If<int64_t>();
  if (!binary) return std::nullopt;
  return DateTime::TryFromBinary(*binary);
}

}  // namespace

AdsBudgetCore::AdsBudgetCore(std::string name, persistence::StorageDictionary storage, AdProviderPool& adProviderPool,
                             app::CriticalProcesses& criticalProcesses, foundation::RoutineRunner& routineRunner,
                             const app::VideoAdsProperties& properties, const economy::GameState& gameState,
                             AdType adType, IAdAudio& audio, Hooks hooks)
    : _name(std::move(name)),
      _storage(std::move(storage)),
      _properties(properties),
      _adWaterfall(adProviderPool, adType),
      _routineRunner(routineRunner),
      _criticalProcesses(criticalProcesses),
      _gameState(gameState),
      _audio(audio),
      _hooks(std::move(hooks)) {
  // Must come first: the unlock time is derived from the start time read here.
  Deserialize();
  _unlockTime = _unlockStartTime.AddSeconds(_properties.UnlockSeconds());
  // Passes on every change in the collection without looking at the time limits, so a listener
  // still has to ask IsReady.
  _waterfallSubscription = host::EventSubscription<>(_adWaterfall.AvailabilityChangedEvent, [this] {
    if (_hooks.availabilityChanged) _hooks.availabilityChanged();
  });
  // The 30 s floor matters when no time limit is left but no ad is cached: the remaining time is
  // 0, and the routine would otherwise check without pause. With 600 s left to the unlock it waits
  // 600.
  if (!IsReady())
    StartAvailabilityRoutine(std::max(RemainingSecondsUntilNextVideo(), ProviderAvailabilityValidationDelayInSeconds));
}

AdsBudgetCore::~AdsBudgetCore() { StopAvailabilityRoutine(); }

void AdsBudgetCore::Deserialize() {
  const DateTime now = Now();
  // Stays in force when nothing usable is stored, so the unlock then counts from this load.
  _unlockStartTime = now;
  if (const persistence::SaveValue* stored = Stored(_storage, UnlockStartTimeStorageKey)) {
    if (auto start = AsDateTime(*stored)) {
      _unlockStartTime = *start;
    } else {
      host::EngineLog::Error("[" + _name + "] \"" + UnlockStartTimeStorageKey +
                             "\" is not a date-time; the unlock counts from now");
    }
  }
  _watchedVideoTimestamps.clear();
  const persistence::SaveValue* stored = Stored(_storage, WatchedVideoTimestampsStorageKey);
  if (!stored) return;
  const persistence::SaveList* list = stored->AsList();
  if (!list) {
    host::EngineLog::Error("[" + _name + "] \"" + WatchedVideoTimestampsStorageKey +
                           "\" is not a list; no watched ad is read");
    return;
  }
  const size_t count = list->items.size();
  // The newest entries are at the end, so the front is dropped: with 1,200 stored, reading starts
  // at index 200.
  const size_t first = count > MaxStoredTimestamps ? count - MaxStoredTimestamps : 0;
  if (first > 0) {
    host::EngineLog::Warning("[" + _name + "] " + std::to_string(count) + " watched-ad times are stored; only the newest " +
                             std::to_string(MaxStoredTimestamps) + " are read");
  }
  size_t skipped = 0;
  _watchedVideoTimestamps.reserve(count - first);
  for (size_t i = first; i < count; ++i) {
    auto time = AsDateTime(list->items[i]);
    if (!time) {
      ++skipped;
      continue;
    }
    // A time in the future would lengthen the gap: with a 60 s gap, a timestamp one hour ahead
    // would mean waiting 3,660 s instead of 60.
    _watchedVideoTimestamps.push_back(*time > now ? now : *time);
  }
  if (skipped > 0) {
    host::EngineLog::Error("[" + _name + "] Skipped " + std::to_string(skipped) + " stored watched-ad time" +
                           (skipped == 1 ? "" : "s") + " that are not date-times");
  }
}

// Writes into the dictionary the budget was loaded from, so its other keys are kept.
persistence::StorageDictionary AdsBudgetCore::Serialize() {
  _storage.Set(UnlockStartTimeStorageKey, _unlockStartTime);
  _storage.Set(WatchedVideoTimestampsStorageKey, _watchedVideoTimestamps);
  return _storage;
}

double AdsBudgetCore::RemainingUnlockSeconds() const { return (_unlockTime - Now()).TotalSeconds(); }

// Negative once the gap has passed; RemainingSecondsUntilNextVideo turns that into 0.
double AdsBudgetCore::RemainingVideoTimeoutSeconds() const {
  if (_watchedVideoTimestamps.empty()) return 0;
  return _properties.TimeoutSeconds() - (Now() - _watchedVideoTimestamps.back()).TotalSeconds();
}

double AdsBudgetCore::RemainingVideoTimespanTimeoutSeconds() const {
  const int32_t max = _properties.MaxVideosPerTimespan();
  // No ads allowed in the window means never ready. ToFloat turns this value into infinity, which
  // the routine code recognises and does not wait for.
  if (max <= 0) return std::numeric_limits<double>::max();
  if (_watchedVideoTimestamps.size() < static_cast<size_t>(max)) return 0;
  // The window frees a place when its oldest ad leaves it. With 3 ads allowed in 2 hours and the
  // oldest of 3 seen 5,000 s ago, 7,200 - 5,000 leaves 2,200 s.
  return static_cast<double>(WatchedVideoTimespanSeconds()) - (Now() - _watchedVideoTimestamps.front()).TotalSeconds();
}

float AdsBudgetCore::RemainingSecondsUntilNextVideo() const {
  // Starting at 0 removes negative waits, so the result is exactly 0 when nothing is left and
  // IsReady can compare with ==. Waits of -500, 40 and 0 give 40.
  float remaining = 0;
  remaining = std::max(remaining, ToFloat(RemainingUnlockSeconds()));
  remaining = std::max(remaining, ToFloat(RemainingVideoTimeoutSeconds()));
  remaining = std::max(remaining, ToFloat(RemainingVideoTimespanTimeoutSeconds()));
  return remaining;
}

bool AdsBudgetCore::IsReady() const {
  return !_criticalProcesses.HasCriticalProcess() && RemainingSecondsUntilNextVideo() == 0 && _adWaterfall.IsReady();
}

// The level itself is enough. ShowAd does not check this, so a caller that cares about the level
// must ask first.
bool AdsBudgetCore::CanShowAd() const { return _gameState.Level() >= _properties.Level(); }

void AdsBudgetCore::ShowAd(app::BaseAdsManager::AdWatchedDelegate callback, VideoSource source,
                           SecondarySource secondarySource) {
  if (!IsReady()) {
    if (callback) callback(false);
    return;
  }
  // What the collection reports while its ShowAd runs is held until it is known whether an ad
  // opened: a refusal (nothing opened) only calls back false; an ad that opened and answered at
  // once is counted like any other.
  struct Show {
    bool inCall = true;
    std::optional<bool> early;
  };
  auto show = std::make_shared<Show>();
  std::weak_ptr<bool> alive = _alive;
  auto inner = [this, alive, show, source, callback](bool success) {
    // Tested before any member is touched: the ad may finish after the budget is destroyed, and
    // then the caller's callback is not run.
    if (alive.expired()) return;
    if (show->inCall) {
      show->early = success;
      return;
    }
    OnVideoWatched(source, success, callback);
  };
  const bool opened = _adWaterfall.ShowAd(inner, source, secondarySource);
  show->inCall = false;
  if (!opened) {
    if (callback) callback(false);
    return;
  }
  if (_hooks.trackAdOpen) _hooks.trackAdOpen(source);
  // Muting and the open report come before an early answer is handled, because handling it reports
  // the watch and unmutes.
  _audio.Mute();
  if (show->early) OnVideoWatched(source, *show->early, callback);
}

// The timestamp is added before the new delay is computed, so the delay includes this ad. The
// callback runs last and sees the updated budget with the sound back on.
void AdsBudgetCore::OnVideoWatched(VideoSource source, bool success,
                                   const app::BaseAdsManager::AdWatchedDelegate& callback) {
  PruneWatchedVideoTimestamps();
  // A skipped or failed ad uses the budget as well.
  _watchedVideoTimestamps.push_back(Now());
  if (_hooks.trackAdWatch) _hooks.trackAdWatch(source, success);
  StartAvailabilityRoutine(RemainingSecondsUntilNextVideo());
  _audio.Unmute();
  if (callback) callback(success);
}

void AdsBudgetCore::PruneWatchedVideoTimestamps() {
  const DateTime now = Now();
  const double hours = _properties.TimespanDurationHours();
  // An ad exactly as old as the window is removed, the same moment at which its remaining window
  // time reaches 0.
  std::erase_if(_watchedVideoTimestamps, [&](const DateTime& time) { return (now - time).TotalHours() >= hours; });
}

void AdsBudgetCore::StartAvailabilityRoutine(float delay) {
  // Keeps at most one routine waiting; a new delay replaces the old one.
  StopAvailabilityRoutine();
  // A budget that can never be ready (no ads in the window) has nothing to wait for.
  if (!std::isfinite(delay)) return;
  _availabilityRoutine = AvailabilityRoutine(this, _alive, delay);
  _routineRunner.StartRoutine(*_availabilityRoutine);
}

void AdsBudgetCore::StopAvailabilityRoutine() {
  if (!_availabilityRoutine) return;
  // The member is emptied before the runner is called, so the budget already counts as not waiting
  // while the routine is being stopped.
  host::Routine routine = std::move(*_availabilityRoutine);
  _availabilityRoutine.reset();
  _routineRunner.StopRoutine(routine);
}

host::Routine AdsBudgetCore::AvailabilityRoutine(AdsBudgetCore* self, std::weak_ptr<bool> alive, float delay) {
  // While no ad is ready the same routine waits again, rather than starting a new one for every
  // check: a budget without providers checks every half minute for as long as the game runs, and
  // a new routine each time allocated in frames that otherwise allocate nothing.
  for (;;) {
    co_yield host::RealSeconds{delay};
    // The budget may have gone during the wait; `self` must not be used before this test.
    if (alive.expired()) co_return;
    self->PruneWatchedVideoTimestamps();
    if (self->IsReady()) break;
    // Short waits are rounded up: 12 s left, or 0 with no ad cached, both wait 30 s, while 300 s
    // left waits 300.
    delay = std::max(self->RemainingSecondsUntilNextVideo(), ProviderAvailabilityValidationDelayInSeconds);
    // A budget that can never be ready has nothing more to wait for.
    if (!std::isfinite(delay)) {
      self->_availabilityRoutine.reset();
      co_return;
    }
  }
  // Cleared before the hook runs. A listener may show an ad at once and so start a new routine,
  // which a later reset would wipe out.
  self->_availabilityRoutine.reset();
  if (self->_hooks.availabilityChanged) self->_hooks.availabilityChanged();
}

}  // namespace fernwake::ads
