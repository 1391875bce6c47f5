/*
 * Starts the bonus video for an opened card pack and turns the pack's rewards into a storage node
 * and back. Serialize and Restore use the same four keys, so a pack left uncollected comes back
 * with its type, both rewards and the bonus flag. The video's outcome is only announced through
 * the event.
 */
#include <stdexcept>
#include <string>

#include "app/device/record_reads.h"
#include "cards/card_pack_generator.h"

namespace fernwake::cards {

namespace {

constexpr const char* Owner = "CardPackRewards";

// The reward model under the key; an empty reward when missing; throws when it does not read.
app::Reward ReadReward(const persistence::StorageDictionary& storage, std::string_view key,
                       const app::BuildingPropertiesList& buildingList) {
  if (!storage.Contains(key)) return app::Reward();
  std::optional<persistence::StorageDictionary> node;
  // A value that is present but not a node throws instead of counting as empty, so a damaged
  // reward is never mistaken for a pack without one.
  if (!storage.TryGetStorageDict(key, node) || !node)
    throw std::runtime_error("\"" + std::string(key) + "\" is not a reward");
  return app::Reward(*node, buildingList);
}

}  // namespace

void CardPackRewards::GiveBonusRewardWithVideo(app::BaseVideoAdsManager& videoAdsManager) {
  // The lambda holds its own share of the event, so a video that ends after this object is gone
  // still has a live event to raise.
  std::shared_ptr<host::Event<bool>> event = VideoWatchedForBonusRewardEvent;
  if (!BonusRewardGiven && !BonusReward.IsEmpty() && videoAdsManager.IsReady() && videoAdsManager.CanShowAd()) {
    videoAdsManager.ShowAd([event](bool success) { event->Raise(success); },
                           foundation::VideoSource::BonusFreeCardPackReward, foundation::SecondarySource::Unknown);
    return;
  }
  // Refusals also raise the event, with false, so a listener gets an answer even when no video
  // starts.
  event->Raise(false);
}

persistence::StorageDictionary CardPackRewards::Serialize() const {
  persistence::StorageDictionary storage;
  storage.Set(CardPackTypeKey, static_cast<int32_t>(CardPackType));
  storage.Set(RewardKey, Reward);
  storage.Set(BonusRewardKey, BonusReward);
  storage.Set(BonusRewardGivenKey, BonusRewardGiven);
  return storage;
}

CardPackRewards CardPackRewards::Restore(const persistence::StorageDictionary& storage,
                                         const app::BuildingPropertiesList& buildingList) {
  CardPackRewards rewards;
  // A node without a type yields -1, not the first pack type.
  rewards.CardPackType =
      static_cast<foundation::CardPackType>(app::records::Read<int32_t>(storage, CardPackTypeKey, -1, Owner));
  rewards.Reward = ReadReward(storage, RewardKey, buildingList);
  rewards.BonusReward = ReadReward(storage, BonusRewardKey, buildingList);
  rewards.BonusRewardGiven = app::records::Read<bool>(storage, BonusRewardGivenKey, false, Owner);
  return rewards;
}

}  // namespace fernwake::cards
