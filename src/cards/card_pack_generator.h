#pragma once
// What one opened card pack holds. Every decision is a draw from one random source (the engine's
// by default), in a fixed order, so a test that queues the draws knows the pack:
//   - each fixed item: one unit draw unless its chance is 1; each option with items: one weighted draw;
//   - a building item: one count draw; a card item: one diversity draw, then one amount draw per card;
//     a currency item: one amount draw;
//   - the building and card lists are shuffled on first need, and the bonus roll is shuffled and one
//     element drawn from it.
// The generator keeps nothing between packs: repeats are avoided within one pack (main and bonus
// reward together), not across packs.

#include <memory>
#include <string_view>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/records/animal_properties.h"
#include "app/records/building_properties_list.h"
#include "app/records/card_pack_properties.h"
#include "app/records/card_properties.h"
#include "app/rewards/reward.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/collections/random_provider.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::cards {

// The contents of one opened pack. The card-pack manager stores it until the player collects it.
struct CardPackRewards {
  static constexpr std::string_view CardPackTypeKey = "CardPackType";
  static constexpr std::string_view RewardKey = "Reward";
  static constexpr std::string_view BonusRewardKey = "BonusReward";
  static constexpr std::string_view BonusRewardGivenKey = "BonusRewardGiven";

  foundation::CardPackType CardPackType = foundation::CardPackType::Free;
  app::Reward Reward;
  app::Reward BonusReward;
  bool BonusRewardGiven = false;
  // (success) once a video for the bonus ended, or at once with false when none could show. Shared
  // by copies, so the record stays a value the generator hands out.
  std::shared_ptr<host::Event<bool>> VideoWatchedForBonusRewardEvent = std::make_shared<host::Event<bool>>();

  void GiveBonusReward() { BonusRewardGiven = true; }
  // Shows a video for the bonus when it is not given yet, not empty, and the budget is ready and
  // may show one; the result goes to VideoWatchedForBonusRewardEvent. It does not give the bonus.
  void GiveBonusRewardWithVideo(app::BaseVideoAdsManager& videoAdsManager);

  persistence::StorageDictionary Serialize() const;
  // The stored form; throws std::exception when a value does not read (the caller keeps the node).
  static CardPackRewards Restore(const persistence::StorageDictionary& storage,
                                 const app::BuildingPropertiesList& buildingList);
};

class CardPackGenerator {
 public:
  // The collaborators must outlive the generator; without a random provider the engine's draws.
  CardPackGenerator(const app::CardPackManagerProperties& cardPackManagerProperties,
                    const app::BuildingPropertiesList& buildingPropertiesList,
                    const std::vector<app::CardProperties>& allCardProperties,
                    const std::vector<app::AnimalProperties>& allAnimalProperties, economy::GameState& gameState,
                    economy::GameStats& gameStats, foundation::IRandomProvider* randomProvider = nullptr);

  CardPackRewards GenerateCardPack(const app::CardPackProperties& cardPackProperties);

 private:
  struct Generation;

  std::vector<const app::RewardItemProperties*> RollRewards(const app::CardPackProperties& pack);
  bool PassesInclusionTest(const app::RewardItemProperties& item);
  void HandleBonusRewards(Generation& generation, const app::CardPackProperties& pack, int count);
  void AddReward(Generation& generation, const app::RewardItemProperties& item, app::Reward& reward);
  void AddBuildings(Generation& generation, const app::RewardBuildingItemProperties& item, app::Reward& reward);
  void AddCards(Generation& generation, const app::RewardCardItemProperties& item, app::Reward& reward);
  // An integer in [min, max], both included.
  int DrawInclusive(int min, int max);
  foundation::AnimalRarity RarityOf(const app::CardProperties& card) const;

  const app::CardPackManagerProperties& _cardPackManagerProperties;
  const app::BuildingPropertiesList& _buildingPropertiesList;
  const std::vector<app::CardProperties>& _allCardProperties;
  const std::vector<app::AnimalProperties>& _allAnimalProperties;
  economy::GameState& _gameState;
  economy::GameStats& _gameStats;
  foundation::IRandomProvider& _random;
};

}  // namespace fernwake::cards
