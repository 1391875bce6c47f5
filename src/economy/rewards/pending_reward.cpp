/*
 * Keeps one reward with its sources, its reason and its XP multiplier, and moves the whole between
 * memory and storage. Restoring reads each field separately, so one damaged value falls back to
 * its default while the others are kept. The multiplier is applied only when the currencies to
 * earn are asked for; the stored reward stays unmultiplied, so saving and loading never multiplies
 * it twice.
 */
#include "economy/rewards/pending_reward.h"

#include <exception>

#include "app/device/record_reads.h"
#include "host/core/log.h"

namespace fernwake::economy {

namespace {

constexpr std::string_view kOwner = "PendingReward";

// Enums are read as int32 numbers, so the default goes through the same cast and comes back
// unchanged when the key can't be read.
template <class E>
E ReadEnum(const persistence::StorageDictionary& node, std::string_view key, E defaultValue) {
  return static_cast<E>(app::records::Read<int32_t>(node, key, static_cast<int32_t>(defaultValue), kOwner));
}

app::Reward ReadReward(persistence::StorageDictionary& node, const app::BuildingPropertiesList& buildingList,
                       const app::WalkerPropertiesList& walkerList) {
  persistence::StorageDictionary child = app::records::Child(node, PendingReward::RewardKey, kOwner);
  // A throw is turned into an empty reward here because the distributor restores its entries
  // outside its own try block; an exception let through would end the restoring of the entire
  // queue.
  try {
    return app::Reward(child, buildingList, &walkerList);
  } catch (const std::exception& e) {
    app::records::LogBadValue(kOwner, std::string("\"Reward\" is unreadable: ") + e.what());
    return app::Reward();
  }
}

}  // namespace

PendingReward::PendingReward(app::Reward reward, foundation::WarehouseSource warehouseSource,
                             foundation::CurrenciesEarnedReason earnedReason,
                             foundation::BuildingObtainSource obtainSource, foundation::decimal xpMultiplier,
                             const void* earnSource)
    : _reward(std::move(reward)),
      _warehouseSource(warehouseSource),
      _earnedReason(earnedReason),
      _obtainSource(obtainSource),
      _xpMultiplier(xpMultiplier),
      _earnSource(earnSource) {}

// The dictionary is taken by value because ReadReward needs one it may modify. The earn source
// isn't initialized here and keeps its null default.
PendingReward::PendingReward(persistence::StorageDictionary storage, const app::BuildingPropertiesList& buildingList,
                             const app::WalkerPropertiesList& walkerList)
    : _reward(ReadReward(storage, buildingList, walkerList)),
      _warehouseSource(ReadEnum(storage, WarehouseSourceKey, foundation::WarehouseSource::Unknown)),
      _earnedReason(ReadEnum(storage, CurrenciesEarnedReasonKey, foundation::CurrenciesEarnedReason::Unknown)),
      _obtainSource(ReadEnum(storage, ObtainSourceKey, foundation::BuildingObtainSource::Unknown)),
      _xpMultiplier(app::records::Read<foundation::decimal>(storage, XpMultiplierKey, foundation::decimal(1), kOwner)) {}

app::Currencies PendingReward::CurrenciesToEarn() const {
  // This is a copy, so the reward keeps its own XP amount and repeated calls give the same result.
  // With 7 XP and a multiplier of 1.1, 7.7 is rounded to 8; the other currencies pass through
  // unchanged.
  app::Currencies currencies = _reward.Currencies();
  const std::string xp = "XP";
  if (currencies.Contains(xp)) {
    currencies.SetValue(xp, app::Currency::Multiply(currencies.GetValue(xp), _xpMultiplier,
                                                    foundation::RoundingMethod::Nearest));
  }
  return currencies;
}

persistence::StorageDictionary PendingReward::Serialize() const {
  persistence::StorageDictionary storage;
  storage.Set(RewardKey, _reward.Serialize());
  storage.SetEnum(WarehouseSourceKey, _warehouseSource);
  storage.SetEnum(CurrenciesEarnedReasonKey, _earnedReason);
  // Stored beside the unmultiplied reward, so that a restored entry computes the same XP as this
  // one.
  storage.Set(XpMultiplierKey, _xpMultiplier);
  storage.SetEnum(ObtainSourceKey, _obtainSource);
  return storage;
}

}  // namespace fernwake::economy
