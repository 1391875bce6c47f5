/*
 * Builds, stores and reads back the rewards of a bonus track and the queue entries made from them.
 * A fresh reward starts with an empty dictionary and a new identifier, while a loaded one keeps
 * the dictionary it was read from and writes its fields over it in Serialize. A queue entry takes
 * over the identifier and the reward object of its source. Once both have been saved and loaded
 * they hold separate reward objects, and the identifier is what still ties them together.
 */
#include "economy/dailybonus/daily_bonus_reward.h"

#include <exception>

#include "app/device/record_reads.h"
#include "host/math/guid.h"

namespace fernwake::economy {
namespace {

constexpr std::string_view Owner = "DailyBonusReward";

// Never returns null, which lets both Serialize methods dereference the reward without a check. A
// missing node and one whose constructor throws both end in an empty reward, so one bad entry
// doesn't stop the rest of the save from loading.
std::shared_ptr<app::Reward> ReadReward(const persistence::StorageDictionary& storage, const char* key,
                                        const app::BuildingPropertiesList& buildingList) {
  if (auto node = app::records::OptionalChild(storage, key, Owner)) {
    try {
      return std::make_shared<app::Reward>(*node, buildingList);
    } catch (const std::exception& e) {  // a damaged reward node: the entry keeps an empty reward
      app::records::LogBadValue(Owner, std::string("\"") + key + "\": " + e.what());
    }
  }
  return std::make_shared<app::Reward>();
}

}  // namespace

DailyBonusReward::DailyBonusReward(app::Reward reward, int32_t day, DailyBonusRewardType rewardType,
                                   foundation::GiftBoxType giftBoxType)
    : _uniqueIdentifier(host::NewGuid()),
      _reward(std::make_shared<app::Reward>(std::move(reward))),
      _day(day),
      _giftBoxType(giftBoxType),
      _rewardType(rewardType) {}

DailyBonusReward::DailyBonusReward(app::Currencies currencies, int32_t day, DailyBonusRewardType rewardType,
                                   foundation::GiftBoxType giftBoxType)
    : DailyBonusReward(app::Reward(std::move(currencies)), day, rewardType, giftBoxType) {}

// Every read goes through _storage, not the moved-from parameter. This works because _storage is
// declared before the fields read from it, and members are initialised in declaration order. A
// missing "State" reads as 0, which is Locked. An entry without an identifier gets a new one, and
// the next Serialize writes it.
DailyBonusReward::DailyBonusReward(persistence::StorageDictionary storage,
                                   const app::BuildingPropertiesList& buildingList, DailyBonusRewardType rewardType)
    : _storage(std::move(storage)),
      _uniqueIdentifier(app::records::ReadText(_storage, UniqueIdentifierKey, host::NewGuid(), Owner)),
      _reward(ReadReward(_storage, RewardsKey, buildingList)),
      _state(static_cast<DailyRewardState>(app::records::Read<int32_t>(_storage, StateKey, 0, Owner))),
      _day(app::records::Read<int32_t>(_storage, DayKey, 0, Owner)),
      _giftBoxType(static_cast<foundation::GiftBoxType>(app::records::Read<int32_t>(
          _storage, GiftBoxTypeKey, static_cast<int32_t>(foundation::GiftBoxType::BlueYellow), Owner))),
      _rewardType(rewardType) {}

void DailyBonusReward::SetState(DailyRewardState state) {
  // Assigned before the event, so a handler that calls State() sees the new value. The event is
  // raised even when the state is unchanged.
  _state = state;
  StateChangedEvent.Raise(*this);
}

std::string DailyBonusReward::ToString() const {
  // The state prints as its number: an unlocked reward ends in "state: 1".
  return _reward->ToString() + ", state: " + std::to_string(static_cast<int32_t>(_state));
}

persistence::StorageDictionary DailyBonusReward::Serialize() const {
  // Writes into the kept dictionary, so keys other than these five stay in what is returned. That
  // is why _storage is mutable in a const method.
  _storage.Set(UniqueIdentifierKey, _uniqueIdentifier);
  _storage.Set(RewardsKey, *_reward);
  _storage.Set(StateKey, static_cast<int32_t>(_state));
  _storage.Set(DayKey, _day);
  _storage.Set(GiftBoxTypeKey, static_cast<int32_t>(_giftBoxType));
  return _storage;
}

DailyBonusUnclaimedReward::DailyBonusUnclaimedReward(const DailyBonusReward& source, bool showGiftBox)
    : UniqueIdentifier(source.UniqueIdentifier()),
      Reward(source.Reward()),
      GiftBoxType(source.GiftBoxType()),
      ShowGiftBox(showGiftBox) {}

// Here _storage is declared last, so the parameter is still whole while the other fields are read
// and is moved away only at the end. Declaring _storage earlier would make those reads use a
// moved-from dictionary.
DailyBonusUnclaimedReward::DailyBonusUnclaimedReward(persistence::StorageDictionary storage,
                                                     const app::BuildingPropertiesList& buildingList)
    : UniqueIdentifier(app::records::ReadText(storage, UniqueIdentifierKey, host::NewGuid(), Owner)),
      Reward(ReadReward(storage, RewardKey, buildingList)),
      GiftBoxType(static_cast<foundation::GiftBoxType>(app::records::Read<int32_t>(
          storage, GiftBoxTypeKey, static_cast<int32_t>(foundation::GiftBoxType::BlueYellow), Owner))),
      ShowGiftBox(app::records::Read<bool>(storage, ShowGiftBoxKey, false, Owner)),
      _storage(std::move(storage)) {}

persistence::StorageDictionary DailyBonusUnclaimedReward::Serialize() const {
  _storage.Set(UniqueIdentifierKey, UniqueIdentifier);
  _storage.Set(RewardKey, *Reward);
  _storage.Set(GiftBoxTypeKey, static_cast<int32_t>(GiftBoxType));
  _storage.Set(ShowGiftBoxKey, ShowGiftBox);
  return _storage;
}

}  // namespace fernwake::economy
