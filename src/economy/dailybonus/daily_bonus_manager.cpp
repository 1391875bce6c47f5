/*
 * Drives the two daily bonus tracks from day changes and level-ups, and asks for the popup when
 * either has a reward to collect. OnDayLapsed advances both modules and then calls TryOpenPopup,
 * but does nothing while the feature is locked. For a player below the unlock level the
 * constructor subscribes to level-ups, and OnLevelUpEvent starts the tracks when that level is
 * reached. Serialize writes both modules back under the keys the constructor reads.
 */
#include "economy/dailybonus/daily_bonus_manager.h"

#include "app/device/record_reads.h"
#include "app/popups/reward_popup_requests.h"

namespace fernwake::economy {

DailyBonusManager::DailyBonusManager(persistence::StorageDictionary storage, const app::Properties& properties,
                                     IPlayerLevel& gameState, app::PopupManager& popupManager, GameStats& gameStats,
                                     foundation::RoutineRunner& routineRunner,
                                     foundation::IRandomProvider* randomProvider)
    : DailyManager(std::move(storage), routineRunner),
      _popupManager(popupManager),
      _dailyBonusProperties(properties.DailyBonusProperties()),
      _featureFlagProperties(properties.FeatureFlagProperties()),
      _gameState(gameState) {
  foundation::IRandomProvider& random = foundation::ResolveRandomProvider(randomProvider);
  _progressModule = std::make_unique<DailyBonusProgressModule>(
      app::records::Child(_storage, ProgressModuleKey, StorageKey), popupManager, properties, gameState, random);
  _progressModule->Initialize(_dailyBonusProperties.MilestonesPropertiesList());
  _rewardsModule = std::make_unique<DailyBonusRewardsModule>(
      app::records::Child(_storage, RewardsModuleKey, StorageKey), popupManager, properties, gameStats, random);
  _rewardsModule->Initialize(_dailyBonusProperties.RandomDailyRewards(), _dailyBonusProperties.DaySevenRewardTotal(),
                             _dailyBonusProperties.FinalRewardGiftBoxType());
  // Both modules must be built and initialised by now: OnDayLapsed dereferences them and may
  // generate rewards from the settings just passed in.
  TryLapseDay();
  StartLapseDayRoutine();
  if (_gameState.Level() < _dailyBonusProperties.UnlockLevel()) _gameState.LevelUpEvent().Subscribe(LevelUpHandler());
  // Needs no new day: a reward left uncollected in the save brings the popup up on load.
  TryOpenPopup();
}

DailyBonusManager::~DailyBonusManager() { Release(); }

bool DailyBonusManager::IsLevelUnLocked() const { return _gameState.Level() >= _dailyBonusProperties.UnlockLevel(); }

bool DailyBonusManager::IsUnlocked() const { return IsLevelUnLocked() && _featureFlagProperties.DailyBonusEnabled(); }

void DailyBonusManager::OnDayLapsed(foundation::TimeSpan timeSinceLapse) {
  if (!IsUnlocked()) return;
  _progressModule->LapseDay(timeSinceLapse);
  _rewardsModule->LapseDay(timeSinceLapse);
  TryOpenPopup();
}

void DailyBonusManager::TryOpenPopup() {
  if (!_progressModule->CanCollectReward() && !_rewardsModule->CanCollectReward()) return;
  auto top = _popupManager.TopPopupRequest();
  // Avoids requesting a second daily bonus popup over one that is already on top.
  if (top && dynamic_cast<const app::DailyBonusPopupRequest*>(top.get())) return;
  OpenPopup();
}

void DailyBonusManager::OpenPopup() { _popupManager.RequestSinglePopup(std::make_shared<app::DailyBonusPopupRequest>()); }

persistence::StorageDictionary DailyBonusManager::Serialize() {
  DailyManager::Serialize();
  _storage.Set(RewardsModuleKey, _rewardsModule->Serialize());
  _storage.Set(ProgressModuleKey, _progressModule->Serialize());
  return _storage;
}

// LevelUpHandler builds its delegate from the same object and method each time, so this names the
// one subscribed in the constructor. The destructor relies on it to keep the event from calling a
// destroyed manager.
void DailyBonusManager::Release() { _gameState.LevelUpEvent().Unsubscribe(LevelUpHandler()); }

void DailyBonusManager::OnLevelUpEvent(int32_t oldLevel, int32_t) {
  // Acts only on the step across the unlock level. With unlock level 5, going from 4 to 6 passes,
  // while 5 to 6 returns here.
  if (!IsLevelUnLocked() || oldLevel >= _dailyBonusProperties.UnlockLevel()) return;
  Release();
  // Both tracks start on the day of the unlock.
  OnDayLapsed(foundation::TimeSpan());
}

}  // namespace fernwake::economy
