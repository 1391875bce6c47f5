#pragma once
// One reward of a daily bonus track, and a due reward waiting in a track's queue. Both are read
// from the player's save: a value of the wrong kind reads as its default (logged), buildings with
// unknown keys are dropped by the building list.

#include <cstdint>
#include <memory>
#include <string>

#include "app/records/building_properties_list.h"
#include "app/rewards/reward.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {

enum class DailyRewardState : int32_t { Locked = 0, Unlocked = 1, Collected = 2 };

class DailyBonusReward final : public persistence::IStorable {
 public:
  enum class DailyBonusRewardType : int32_t { Daily = 0, Milestone = 1 };

  static constexpr const char* UniqueIdentifierKey = "UniqueIdentifier";
  static constexpr const char* RewardsKey = "Rewards";
  static constexpr const char* StateKey = "State";
  static constexpr const char* DayKey = "Day";
  static constexpr const char* GiftBoxTypeKey = "GiftboxType";

  // A new reward: a new identifier, Locked.
  DailyBonusReward(app::Reward reward, int32_t day, DailyBonusRewardType rewardType,
                   foundation::GiftBoxType giftBoxType);
  DailyBonusReward(app::Currencies currencies, int32_t day, DailyBonusRewardType rewardType,
                   foundation::GiftBoxType giftBoxType);
  // Read back; the type is not stored, the owning track gives it.
  DailyBonusReward(persistence::StorageDictionary storage, const app::BuildingPropertiesList& buildingList,
                   DailyBonusRewardType rewardType);
  DailyBonusReward(const DailyBonusReward&) = delete;
  DailyBonusReward& operator=(const DailyBonusReward&) = delete;

  const std::string& UniqueIdentifier() const { return _uniqueIdentifier; }
  // Shared with the queue entries made from it while in memory.
  const std::shared_ptr<app::Reward>& Reward() const { return _reward; }
  DailyRewardState State() const { return _state; }
  int32_t Day() const { return _day; }
  foundation::GiftBoxType GiftBoxType() const { return _giftBoxType; }
  DailyBonusRewardType RewardType() const { return _rewardType; }

  // Assigns, then raises StateChangedEvent.
  void SetState(DailyRewardState state);
  // "{reward}, state: {state}".
  std::string ToString() const;

  persistence::StorageDictionary Serialize() const override;

  host::Event<DailyBonusReward&> StateChangedEvent;
  // Expires with the reward: a track replaces its rewards as a whole, so views that follow one
  // unsubscribe only while it lives.
  std::weak_ptr<const void> Lifetime() const { return _lifetime; }

 private:
  std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
  mutable persistence::StorageDictionary _storage;
  std::string _uniqueIdentifier;
  std::shared_ptr<app::Reward> _reward;
  DailyRewardState _state = DailyRewardState::Locked;
  int32_t _day = 0;
  foundation::GiftBoxType _giftBoxType = foundation::GiftBoxType::BlueYellow;
  DailyBonusRewardType _rewardType;
};

class DailyBonusUnclaimedReward final : public persistence::IStorable {
 public:
  static constexpr const char* UniqueIdentifierKey = "UniqueIdentifier";
  static constexpr const char* RewardKey = "reward";
  static constexpr const char* GiftBoxTypeKey = "giftBoxType";
  static constexpr const char* ShowGiftBoxKey = "showGiftBox";

  DailyBonusUnclaimedReward(const DailyBonusReward& source, bool showGiftBox);
  DailyBonusUnclaimedReward(persistence::StorageDictionary storage, const app::BuildingPropertiesList& buildingList);

  std::string UniqueIdentifier;
  std::shared_ptr<app::Reward> Reward;
  foundation::GiftBoxType GiftBoxType = foundation::GiftBoxType::BlueYellow;
  bool ShowGiftBox = false;

  persistence::StorageDictionary Serialize() const override;

 private:
  mutable persistence::StorageDictionary _storage;
};

}  // namespace fernwake::economy
