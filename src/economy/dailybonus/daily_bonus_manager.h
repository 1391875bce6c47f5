#pragma once
// The daily bonus: a daily manager that, on each new UTC day once the feature is unlocked, moves
// both tracks on and opens the daily bonus popup while a reward waits to be collected.

#include <memory>

#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/services/daily_manager.h"
#include "economy/dailybonus/daily_bonus_module.h"
#include "economy/dailybonus/daily_bonus_ports.h"
#include "economy/stats/game_stats.h"
#include "foundation/collections/random_provider.h"
#include "foundation/routines/routine_runner.h"

namespace fernwake::economy {

class DailyBonusManager final : public app::DailyManager {
 public:
  static constexpr const char* StorageKey = "DailyBonusManager";
  static constexpr const char* ProgressModuleKey = "ProgressModule";
  static constexpr const char* RewardsModuleKey = "RewardsModule";

  // Draws come from the engine's random source unless a provider is given.
  DailyBonusManager(persistence::StorageDictionary storage, const app::Properties& properties, IPlayerLevel& gameState,
                    app::PopupManager& popupManager, GameStats& gameStats, foundation::RoutineRunner& routineRunner,
                    foundation::IRandomProvider* randomProvider = nullptr);
  ~DailyBonusManager() override;

  bool IsLevelUnLocked() const;
  bool IsUnlocked() const;
  int32_t CurrentMilestoneProgress() const { return _progressModule->Day(); }

  void CollectDailyRewards() { _rewardsModule->TryCollectNextReward(); }
  void CollectMilestoneRewards() { _progressModule->TryCollectNextReward(); }
  void TryOpenPopup();
  void OpenPopup();

  DailyBonusProgressModule& ProgressModule() { return *_progressModule; }
  DailyBonusRewardsModule& RewardsModule() { return *_rewardsModule; }

  persistence::StorageDictionary Serialize() override;
  void Release();

 protected:
  void OnDayLapsed(foundation::TimeSpan timeSinceLapse) override;

 private:
  host::Delegate<void(int32_t, int32_t)> LevelUpHandler() { return {this, &DailyBonusManager::OnLevelUpEvent}; }
  void OnLevelUpEvent(int32_t oldLevel, int32_t newLevel);

  app::PopupManager& _popupManager;
  const app::DailyBonusProperties& _dailyBonusProperties;
  const app::FeatureFlagProperties& _featureFlagProperties;
  IPlayerLevel& _gameState;
  std::unique_ptr<DailyBonusProgressModule> _progressModule;
  std::unique_ptr<DailyBonusRewardsModule> _rewardsModule;
};

}  // namespace fernwake::economy
