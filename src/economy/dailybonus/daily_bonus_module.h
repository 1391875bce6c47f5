#pragma once
// A daily bonus track: its rewards in day order, its day counter and the queue of due rewards not
// yet collected. The progress track counts days played and pays milestone rewards; the rewards
// track is a seven-day streak that restarts when a day is missed.
//
// The stored form ("dailyBonusRewards", "day", "unclaimedRewards") comes from the player's save;
// bad entries are skipped or read as defaults with a logged error. The balance values are handed
// in again at every start (Initialize), never stored.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/records/daily_bonus_properties.h"
#include "economy/dailybonus/daily_bonus_ports.h"
#include "economy/dailybonus/daily_bonus_reward.h"
#include "economy/stats/game_stats.h"
#include "foundation/collections/random_provider.h"
#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {

// The name a drawn currency is paid under: its canonical name, "Card" for any card, and the name as
// written when it is of no known type (so a currency added to the balance later is still paid).
std::string NormalisedCurrencyName(const std::string& name);

class DailyBonusModule : public persistence::IStorable {
 public:
  using RewardType = DailyBonusReward::DailyBonusRewardType;
  static constexpr const char* RewardsKey = "dailyBonusRewards";
  static constexpr const char* DayKey = "day";
  static constexpr const char* UnclaimedRewardsKey = "unclaimedRewards";

  ~DailyBonusModule() override = default;
  DailyBonusModule(const DailyBonusModule&) = delete;
  DailyBonusModule& operator=(const DailyBonusModule&) = delete;

  persistence::StorageDictionary Serialize() const override;
  virtual void LapseDay(foundation::TimeSpan timeSinceLapse) = 0;
  virtual void GenerateRewards() = 0;

  bool CanCollectReward() const { return !_unclaimedRewards.empty(); }
  // The head of the queue, or none.
  const DailyBonusUnclaimedReward* NextUnclaimedReward() const {
    return _unclaimedRewards.empty() ? nullptr : &_unclaimedRewards.front();
  }
  const std::vector<std::unique_ptr<DailyBonusReward>>& DailyBonusRewards() const { return _dailyBonusRewards; }
  const std::deque<DailyBonusUnclaimedReward>& UnclaimedRewards() const { return _unclaimedRewards; }

  // Opens the head's reward (through its gift box when it has one) in the active popup sequence.
  void TryCollectNextReward();
  // Queues every locked reward whose day has come, and unlocks it.
  void TryUnlockRewards();
  void FireUnclaimedRewardsChangedEvent() { UnclaimedRewardsChangedEvent.Raise(); }

  host::Event<> UnclaimedRewardsChangedEvent;
  // Expires with the module (the game is released before the scene's views at quit).
  std::weak_ptr<const void> Lifetime() const { return _lifetime; }

 protected:
  // The stored rewards take the track's type.
  DailyBonusModule(persistence::StorageDictionary storage, app::PopupManager& popupManager,
                   const app::Properties& properties, RewardType storedRewardType,
                   foundation::IRandomProvider& randomProvider);

  // Picks one candidate, drops every candidate of its name and sets its amount.
  void PickCurrency(std::vector<app::Currency>& candidates, app::Currencies& into);

  std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
  mutable persistence::StorageDictionary _storage;
  app::PopupManager& _popupManager;
  const app::Properties& _properties;
  foundation::IRandomProvider& _random;
  std::vector<std::unique_ptr<DailyBonusReward>> _dailyBonusRewards;
  int32_t _day = 0;
  std::deque<DailyBonusUnclaimedReward> _unclaimedRewards;

 private:
  void OnCollected(const std::string& uniqueIdentifier, const std::weak_ptr<app::PopupRequest>& giftBox);
};

class DailyBonusProgressModule final : public DailyBonusModule {
 public:
  DailyBonusProgressModule(persistence::StorageDictionary storage, app::PopupManager& popupManager,
                           const app::Properties& properties, IPlayerLevel& gameState,
                           foundation::IRandomProvider& randomProvider);

  void Initialize(std::vector<app::DailyBonusMilestoneProperties> milestones) { _milestones = std::move(milestones); }
  int32_t Day() const { return _day; }

  // One more day played; past the last milestone the track starts again with new rewards.
  void LapseDay(foundation::TimeSpan timeSinceLapse) override;
  void GenerateRewards() override;

 private:
  std::unique_ptr<DailyBonusReward> GenerateMilestoneReward(const app::DailyBonusMilestoneProperties& milestone);

  IPlayerLevel& _gameState;
  const app::BuildingPropertiesList& _buildingList;
  std::vector<app::DailyBonusMilestoneProperties> _milestones;
};

class DailyBonusRewardsModule final : public DailyBonusModule {
 public:
  static constexpr int32_t DailyRewardsCount = 6;

  DailyBonusRewardsModule(persistence::StorageDictionary storage, app::PopupManager& popupManager,
                          const app::Properties& properties, GameStats& gameStats,
                          foundation::IRandomProvider& randomProvider);

  void Initialize(std::vector<app::Currency> rewardsPool, int32_t daySevenRewardAmount,
                  foundation::GiftBoxType finalRewardGiftBoxType);
  int32_t Day() const { return _day; }

  void LapseDay(foundation::TimeSpan timeSinceLapse) override;
  void GenerateRewards() override;
  // Starts the streak again, as a missed day does.
  void ResetStreak();

 private:
  void IncrementStreak(double days);
  std::unique_ptr<DailyBonusReward> GenerateDailyReward(int32_t rewardCount, int32_t day,
                                                        foundation::GiftBoxType giftBoxType);

  GameStats& _gameStats;
  std::vector<app::Currency> _rewardsPool;
  int32_t _daySevenRewardAmount = 0;
  foundation::GiftBoxType _finalRewardGiftBoxType = foundation::GiftBoxType::BlueYellow;
};

}  // namespace fernwake::economy
