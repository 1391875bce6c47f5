/*
 * Counts watched videos against a chain of milestones, pays due milestones through popups and
 * closes the theater once the day's chains are done. A watched video raises the count, then the
 * chain looks for a due milestone; collecting its popup marks it achieved, and the last one
 * retires the chain, raises the day's count and restarts the reset routine. The chain reads the
 * video count from the manager, so a new chain needs that count back at 0. Restored values are
 * corrected before the routine starts or a milestone is checked.
 */
#include "ads/rewarded/movie_theater_manager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/popups/reward_popup_requests.h"
#include "foundation/collections/list_queries.h"
#include "foundation/routines/clock_waits.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::ads {

using foundation::DateTime;

namespace {
constexpr const char* kPrefix = "[MovieTheaterManager] ";
void LogError(const std::string& text) { host::EngineLog::Error(kPrefix + text); }
// The remainder lies between 0 and 2147483646, so the 64-bit tick count fits an int32_t without
// turning negative.
int32_t OwnSeed() { return static_cast<int32_t>(foundation::TrustedClock::UtcNow().Ticks() % 2147483647); }
}  // namespace

// ---------------------------------------------------------------- milestone

MovieTheaterMilestone::MovieTheaterMilestone(int32_t videoAmount, app::Currency reward)
    : _videoAmount(videoAmount), _rewardCurrency(std::move(reward)) {}

// The fields read from _storage, not from the parameter, which has been moved from by then; this
// relies on _storage being declared first. The pending mark is not restored and starts false, so
// an uncollected milestone can be requested again.
MovieTheaterMilestone::MovieTheaterMilestone(persistence::StorageDictionary storage)
    : _storage(std::move(storage)),
      _videoAmount(_storage.Get<int32_t>(VideoAmountKey, -1)),
      _rewardCurrency(_storage.GetCurrency<app::Currency>(RewardKey)),
      _isAchieved(_storage.Get<bool>(IsAchievedKey, false)) {}

void MovieTheaterMilestone::SetIsAchieved(bool achieved) {
  if (_isAchieved == achieved) return;
  _isAchieved = achieved;
  IsAchievedChangedEvent.Raise();
}

// Works on a copy of the node it was restored from, so entries under other keys are kept. A
// milestone whose popup still waits is written as not achieved.
persistence::StorageDictionary MovieTheaterMilestone::Serialize() const {
  persistence::StorageDictionary node = _storage;
  node.Set(VideoAmountKey, _videoAmount);
  node.Set(RewardKey, _rewardCurrency.Serialize());
  node.Set(IsAchievedKey, _isAchieved);
  return node;
}

// ---------------------------------------------------------------- chain

MovieTheaterRewardsChain::MovieTheaterRewardsChain(MovieTheaterManager& manager, app::PopupManager& popupManager,
                                                   const app::MovieTheaterMilestoneRewardsChainProperties& entry)
    : _manager(manager), _popupManager(popupManager) {
  int32_t videoAmount = 1;
  for (const app::Currency& reward : entry.MilestonesRewards())
    _milestones.push_back(std::make_shared<MovieTheaterMilestone>(videoAmount++, reward));
}

MovieTheaterRewardsChain::MovieTheaterRewardsChain(MovieTheaterManager& manager, app::PopupManager& popupManager,
                                                   persistence::StorageDictionary storage)
    : _manager(manager), _popupManager(popupManager), _storage(std::move(storage)) {
  // The position counts every node, not just the repaired ones: stored amounts of 1, missing and 3
  // become 1, 2 and 3.
  int32_t position = 1;
  for (persistence::StorageDictionary& node : _storage.GetStorageDicts(MilestonesKey)) {
    auto milestone = std::make_shared<MovieTheaterMilestone>(std::move(node));
    // Left at -1, the milestone would be due with no video watched, because -1 <= 0.
    if (milestone->_videoAmount < 1) milestone->_videoAmount = position;
    _milestones.push_back(std::move(milestone));
    ++position;
  }
}

bool MovieTheaterRewardsChain::AllMilestonesAchieved() const {
  return std::all_of(_milestones.begin(), _milestones.end(), [](const auto& m) { return m->IsAchieved(); });
}

MovieTheaterMilestone* MovieTheaterRewardsChain::GetNextUncollectedMilestone() const {
  // With 2 videos watched and milestone 1 pending, the loop passes over 1 and returns 2; milestone
  // 3 is not due yet.
  for (const auto& milestone : _milestones)
    if (milestone->VideoAmount() <= _manager.VideosWatched() && !milestone->IsAchieved() && !milestone->IsPending())
      return milestone.get();
  return nullptr;
}

void MovieTheaterRewardsChain::TryAchieving(std::function<void()> mileStoneRewardCollectedCallback) {
  if (AllMilestonesAchieved()) return;
  MovieTheaterMilestone* due = GetNextUncollectedMilestone();
  if (due == nullptr) return;
  // Set before the request, so that a popup collected within that call clears the mark and does
  // not find it set again afterwards.
  due->_isPending = true;
  // The popup pays the milestone it was made for, whatever is due when it is collected.
  std::weak_ptr<MovieTheaterMilestone> bound;
  // The search gave a plain pointer, so the owning shared_ptr is looked up to make a weak
  // reference from it. The popup then neither keeps a dropped chain's milestone alive nor touches
  // it once it is gone.
  for (const auto& milestone : _milestones)
    if (milestone.get() == due) bound = milestone;
  _popupManager.RequestInActiveSequence(std::make_shared<app::ReceiveRewardPopupRequest>(
      app::Reward(due->RewardCurrency()), foundation::CurrenciesEarnedReason::MovieTheater,
      foundation::WarehouseSource::MovieTheater, _manager.GameProperties(), false,
      [bound, callback = std::move(mileStoneRewardCollectedCallback)](const app::Reward&) {
        // The milestone is marked before the callback runs, because the manager's callback asks
        // whether all milestones are achieved. The lambda does not capture the chain, so the
        // callback may destroy it. If the milestone is gone, the callback still runs.
        if (auto milestone = bound.lock()) {
          milestone->_isPending = false;
          milestone->SetIsAchieved(true);
        }
        if (callback) callback();
      },
      true));
}

persistence::StorageDictionary MovieTheaterRewardsChain::Serialize() const {
  persistence::StorageDictionary node = _storage;
  node.Set(MilestonesKey, _milestones);
  return node;
}

// ---------------------------------------------------------------- manager

MovieTheaterManager::MovieTheaterManager(persistence::StorageDictionary storage,
                                         const app::MovieTheaterManagerProperties& properties,
                                         app::BaseVideoAdsManager& videoAdsManager, app::PopupManager& popupManager,
                                         foundation::RoutineRunner& routineRunner,
                                         const app::Properties& gameProperties, std::function<void()> saveNow,
                                         foundation::IRandomProvider* random)
    : _storage(std::move(storage)),
      _properties(properties),
      _videoAdsManager(videoAdsManager),
      _popupManager(popupManager),
      _routineRunner(routineRunner),
      _gameProperties(gameProperties),
      _saveNow(std::move(saveNow)),
      _ownRandom(random != nullptr ? nullptr : std::make_unique<foundation::SystemRandomProvider>(OwnSeed())),
      _random(random != nullptr ? random : _ownRandom.get()),
      _nextRewardsChainResetUTCDateTime(DateTime::MinValue()) {
  // The order matters. The routine needs the corrected reset moment, and a restored chain is
  // checked for a reward still due before a new one may be drawn. With a chain restored,
  // TryGenerateRewardChain does nothing.
  Deserialize();
  StartResetRoutine();
  TryAchieveRewardChainMilestone();
  TryGenerateRewardChain();
  _availabilityChanged = host::EventSubscription<>::WhileAlive(
      _videoAdsManager.Lifetime(), _videoAdsManager.AvailabilityChangedEvent, [this] { FireCanWatchVideoChangedEvent(); });
}

MovieTheaterManager::~MovieTheaterManager() { Release(); }

// Can be called more than once: the destructor calls it again, and StopResetRoutine returns when
// no routine is held.
void MovieTheaterManager::Release() {
  _availabilityChanged.Reset();
  StopResetRoutine();
}

void MovieTheaterManager::Deserialize() {
  // Each value has its own try block, so one unreadable entry does not cost the others. When a
  // read throws, the member keeps its initial value, here 0.
  try {
    _videosWatched = _storage.Get<int32_t>(VideosWatchedKey, 0);
  } catch (const persistence::StorageError& error) {
    LogError(error.what());
  }
  if (_videosWatched < 0) {
    LogError("A negative count of videos watched (" + std::to_string(_videosWatched) + ") reads as 0.");
    _videosWatched = 0;
  }
  std::optional<persistence::StorageDictionary> chainNode;
  if (_storage.TryGetStorageDict(CurrentRewardsChainKey, chainNode) && chainNode) {
    try {
      auto chain = std::make_unique<MovieTheaterRewardsChain>(*this, _popupManager, *chainNode);
      // An empty chain would count as fully achieved, so TryAchieving would return before
      // requesting a popup. Nothing would then retire the chain, and its presence would block a
      // new one.
      if (chain->Milestones().empty())
        LogError("The stored chain has no milestones and is dropped.");
      else
        _currentRewardsChain = std::move(chain);
    } catch (const persistence::StorageError& error) {
      LogError(std::string("The stored chain cannot be read and is dropped: ") + error.what());
    }
  }
  try {
    _rewardsChainsCompleted = _storage.Get<int32_t>(RewardsChainsCollectedKey, 0);
  } catch (const persistence::StorageError& error) {
    LogError(error.what());
  }
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With 3
  // chains a day a stored 5 reads as 3; with a limit of -1 it reads as 0.
  const int32_t clamped = std::clamp(_rewardsChainsCompleted, 0, std::max(0, RewardsChainsPerPerDay()));
  if (clamped != _rewardsChainsCompleted) {
    LogError("A count of completed chains of " + std::to_string(_rewardsChainsCompleted) + " reads as " +
             std::to_string(clamped) + ".");
    _rewardsChainsCompleted = clamped;
  }
  if (_currentRewardsChain && CompletedAllRewardsChains()) {
    // A chain kept beside a finished day would be one more than the day allows.
    LogError("The stored chain is dropped: the day's chains are all completed.");
    _currentRewardsChain.reset();
  }
  try {
    _nextRewardsChainResetUTCDateTime = _storage.GetDateTime(NextRewardsChainResetUTCDateTimeKey, DateTime::MinValue());
  } catch (const persistence::StorageError& error) {
    LogError(error.what());
  }
  const DateTime now = foundation::TrustedClock::UtcNow();
  // A finished day stays closed until the reset routine wakes, so a moment far ahead would keep
  // the theater shut for as long.
  if (_nextRewardsChainResetUTCDateTime > now.AddDays(1)) {
    const DateTime midnight = NextLocalMidnightUtc();
    LogError("The reset moment " + _nextRewardsChainResetUTCDateTime.ToString() +
             " lies more than a day ahead; it reads as the next midnight, " + midnight.ToString() + ".");
    _nextRewardsChainResetUTCDateTime = midnight;
  }
}

DateTime MovieTheaterManager::NextLocalMidnightUtc() {
  // The day is cut and advanced in local time and converted last. At UTC+2, Monday 15:30 gives
  // Tuesday 00:00 local, which is Monday 22:00 UTC.
  return foundation::TrustedClock::Now().Date().AddDays(1).ToUniversalTime();
}

bool MovieTheaterManager::HasRewardsChains() const {
  const auto& entries = _properties.MilestoneRewardsChainProperties();
  return std::any_of(entries.begin(), entries.end(), [](const auto& entry) { return entry.Enabled(); });
}

bool MovieTheaterManager::CanWatchVideo() const {
  // This query draws nothing. An enabled entry counts like a chain here because
  // GetCurrentRewardsChain draws one on demand.
  return !CompletedAllRewardsChains() && _videoAdsManager.IsReady() && (_currentRewardsChain || HasRewardsChains());
}

MovieTheaterRewardsChain* MovieTheaterManager::GetCurrentRewardsChain() {
  // After the daily reset this is where a missing chain gets drawn, so the getter can raise
  // ProgressChangedEvent.
  if (!_currentRewardsChain && !CompletedAllRewardsChains()) TryGenerateRewardChain();
  return _currentRewardsChain.get();
}

void MovieTheaterManager::TryGenerateRewardChain() {
  if (!CanGenerateRewardsChain()) return;
  // Only enabled entries are drawn; with all their weights 0 the last of them is taken.
  std::vector<const app::MovieTheaterMilestoneRewardsChainProperties*> entries;
  // Entries without rewards are left out, since a chain without milestones could never be
  // completed.
  for (const auto& entry : _properties.MilestoneRewardsChainProperties())
    if (entry.Enabled() && !entry.MilestonesRewards().empty()) entries.push_back(&entry);
  if (entries.empty()) {
    // GetCurrentRewardsChain tries again on each call while there is no chain, so without this
    // flag the same error would be logged every time.
    if (!_loggedNoChains) {
      _loggedNoChains = true;
      LogError("The balance has no enabled \"milestoneRewardsChain\" entry with rewards; the theater stays closed.");
    }
    return;
  }
  const auto* entry = foundation::PickWeightedRandom(
      entries, [](const app::MovieTheaterMilestoneRewardsChainProperties* e) { return e->DrawWeight(); }, _random);
  _currentRewardsChain = std::make_unique<MovieTheaterRewardsChain>(*this, _popupManager, *entry);
  // Raised after the chain is stored: a listener that calls GetCurrentRewardsChain gets this chain
  // and does not start another draw.
  FireProgressChangedEvent();
}

void MovieTheaterManager::WatchVideo(const std::shared_ptr<app::PopupSequence>&) {
  // The chain must already exist; this method does not draw one, so GetCurrentRewardsChain has to
  // come first after a daily reset.
  if (!_videoAdsManager.IsReady() || !_currentRewardsChain || !_videoAdsManager.CanShowAd()) return;
  std::weak_ptr<MovieTheaterManager*> self = _self;
  _videoAdsManager.ShowAd(
      [self](bool success) {
        // The manager may be gone when the video ends; the answer is then dropped. A failed video
        // counts nothing but still raises the availability event.
        auto manager = self.lock();
        if (!manager) return;
        if (success) (*manager)->OnVideoWatched();
        (*manager)->FireCanWatchVideoChangedEvent();
      },
      foundation::VideoSource::MovieTheater, foundation::SecondarySource::Unknown);
}

void MovieTheaterManager::OnVideoWatched() {
  // The chain may have been completed while the video played. With no successor the video is not
  // counted, so the next chain still starts from 0.
  if (!_currentRewardsChain) return;
  // Raised before the milestone check, which compares against it: the first video makes the count
  // 1, and the milestone needing 1 becomes due at once.
  ++_videosWatched;
  TryAchieveRewardChainMilestone();
  FireVideoWatchedEvent();
  FireProgressChangedEvent();
}

void MovieTheaterManager::TryAchieveRewardChainMilestone() {
  if (!_currentRewardsChain) return;
  std::weak_ptr<MovieTheaterManager*> self = _self;
  _currentRewardsChain->TryAchieving([self] {
    if (auto manager = self.lock()) (*manager)->OnMilestoneAchieved();
  });
}

void MovieTheaterManager::OnMilestoneAchieved() {
  if (_currentRewardsChain && _currentRewardsChain->AllMilestonesAchieved()) {
    // The old chain goes and the day's count rises before the next draw, because
    // CanGenerateRewardsChain checks both. With 2 chains a day, completing the second makes the
    // count 2, so no chain is drawn and the theater closes.
    _currentRewardsChain.reset();
    ++_rewardsChainsCompleted;
    _nextRewardsChainResetUTCDateTime = NextLocalMidnightUtc();
    // The waiting routine holds its own copy of the old moment, so it is replaced for the new
    // midnight to take effect.
    StopResetRoutine();
    StartResetRoutine();
    // Cleared before the new chain is drawn and announced. A count of 3 left over would make its
    // first three milestones due with no video watched. Videos beyond the old chain's last
    // milestone do not carry over.
    _videosWatched = 0;
    TryGenerateRewardChain();
    FireProgressChangedEvent();
    FireCanWatchVideoChangedEvent();
  }
  // Runs after every collected milestone, and last, so a completed chain is saved together with
  // the raised day's count and the new reset moment.
  if (_saveNow) _saveNow();
}

void MovieTheaterManager::StartResetRoutine() {
  // Kept in the member before it is started, so StopResetRoutine can find it while it waits.
  _resetRewardsChainRoutine = ResetRewardsChainRoutine(_nextRewardsChainResetUTCDateTime);
  _routineRunner.StartRoutine(*_resetRewardsChainRoutine);
}

void MovieTheaterManager::StopResetRoutine() {
  if (!_resetRewardsChainRoutine) return;
  // The member is emptied before the runner is told, so IsResetRoutineRunning already reads false
  // during the stop.
  host::Routine routine = std::move(*_resetRewardsChainRoutine);
  _resetRewardsChainRoutine.reset();
  _routineRunner.StopRoutine(routine);
}

// Takes the moment by value, so later changes of the member do not move a wait already begun. With
// no stored moment the target is DateTime::MinValue, which is long past.
host::Routine MovieTheaterManager::ResetRewardsChainRoutine(DateTime resetTime) {
  co_yield std::make_shared<foundation::WaitUntilUTCDateTime>(resetTime);
  _resetRewardsChainRoutine.reset();
  // Reopens the theater. An unfinished chain and its video count carry over into the new day. No
  // chain is drawn here.
  _rewardsChainsCompleted = 0;
  FireProgressChangedEvent();
  FireCanWatchVideoChangedEvent();
}

persistence::StorageDictionary MovieTheaterManager::Serialize() {
  _storage.Set(VideosWatchedKey, _videosWatched);
  // Serialize updates the manager's own node in place, so a chain from an earlier save has to be
  // removed explicitly or it would return at the next load.
  if (_currentRewardsChain)
    _storage.Set(CurrentRewardsChainKey, _currentRewardsChain->Serialize());
  else
    _storage.Remove(CurrentRewardsChainKey);
  _storage.Set(RewardsChainsCollectedKey, _rewardsChainsCompleted);
  _storage.Set(NextRewardsChainResetUTCDateTimeKey, _nextRewardsChainResetUTCDateTime);
  return _storage;
}

}  // namespace fernwake::ads
