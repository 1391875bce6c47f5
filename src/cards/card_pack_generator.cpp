/*
 * Turns a pack's balance record into concrete rewards. GenerateCardPack first rolls which reward
 * items the pack yields, then resolves them one by one into buildings, cards or currency, and
 * finally adds a bonus item when the pack has one. A Generation carries the state of that single
 * pack through all the steps. Main and bonus rewards share it, so earlier items shape what later
 * ones receive, and reordering steps changes both the contents and the sequence of random draws.
 */
#include "cards/card_pack_generator.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "cards/card.h"
#include "foundation/collections/list_operations.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::cards {

using app::RewardBuildingItemProperties;
using app::RewardCardItemProperties;
using app::RewardCurrencyItemProperties;
using app::RewardItemProperties;
using foundation::AnimalRarity;
namespace EE = foundation::EnumExtensions;

namespace {

// An amount range as the balance means it: a reversed range is swapped and a negative bound
// raised to 0, both logged, so a bad line never gives an empty range or a negative amount.
std::pair<int, int> SaneRange(int min, int max, const RewardItemProperties& item, std::string_view what) {
  // The swap comes first so that the negative test sees the true lower bound: 5 to -3 becomes -3
  // to 5 and then 0 to 5.
  if (min > max) {
    host::EngineLog::Error("[CardPackGenerator] reward item '" + item.Key() + "' has a minimum " + std::string(what) +
                           " above its maximum; the two are swapped");
    std::swap(min, max);
  }
  if (min < 0) {
    host::EngineLog::Error("[CardPackGenerator] reward item '" + item.Key() + "' has a negative " +
                           std::string(what) + "; 0 is used instead");
    min = 0;
    // A range that is negative throughout needs its maximum raised too, or it would be reversed
    // again: -5 to -2 ends as 0 to 0.
    max = std::max(max, 0);
  }
  return {min, max};
}

template <class T>
void MoveFrontToBack(std::vector<T>& list) {
  // The list must not be empty, as begin() + 1 would then lie past the end; the callers return
  // early when they have no candidates. A, B, C becomes B, C, A.
  std::rotate(list.begin(), list.begin() + 1, list.end());
}

// Takes the candidates out of the working list and puts them back at its end in their rotated
// order, so what was just used is the last choice for the next item of this pack.
template <class T>
void MoveToBack(std::vector<T>& list, const std::vector<T>& candidates) {
  // The elements that are not candidates keep their order and move ahead. With A, B, C, D in the
  // list and candidates rotated to D, B, the result is A, C, D, B.
  std::erase_if(list, [&](const T& element) {
    return std::find(candidates.begin(), candidates.end(), element) != candidates.end();
  });
  list.insert(list.end(), candidates.begin(), candidates.end());
}

}  // namespace

// Lives for one GenerateCardPack call. The lists are optional so that "not built yet" differs from
// "built but empty": an empty list is not fetched and shuffled a second time for a later item.
struct CardPackGenerator::Generation {
  CardPackRewards result;
  int playerLevel = 0;
  std::optional<std::vector<const app::TARNBuildingProperties*>> applicableBuildings;
  std::optional<std::vector<const app::CardProperties*>> applicableCards;
  // Set by AddBuildings and read by AddCards, so a legendary card can match the habitat given with
  // it. The last legendary habitat wins, and it still counts for the bonus.
  const app::HabitatBuildingProperties* legendaryHabitat = nullptr;
};

CardPackGenerator::CardPackGenerator(const app::CardPackManagerProperties& cardPackManagerProperties,
                                     const app::BuildingPropertiesList& buildingPropertiesList,
                                     const std::vector<app::CardProperties>& allCardProperties,
                                     const std::vector<app::AnimalProperties>& allAnimalProperties,
                                     economy::GameState& gameState, economy::GameStats& gameStats,
                                     foundation::IRandomProvider* randomProvider)
    : _cardPackManagerProperties(cardPackManagerProperties),
      _buildingPropertiesList(buildingPropertiesList),
      _allCardProperties(allCardProperties),
      _allAnimalProperties(allAnimalProperties),
      _gameState(gameState),
      _gameStats(gameStats),
      _random(foundation::ResolveRandomProvider(randomProvider)) {}

CardPackRewards CardPackGenerator::GenerateCardPack(const app::CardPackProperties& cardPackProperties) {
  Generation generation;
  generation.result.CardPackType = cardPackProperties.CardPackType();
  generation.playerLevel = _gameState.Level();

  // The whole roll is finished before the first item is resolved, so the inclusion and option
  // draws come ahead of the shuffle, count and amount draws.
  const std::vector<const RewardItemProperties*> rolled = RollRewards(cardPackProperties);
  for (const RewardItemProperties* item : rolled) AddReward(generation, *item, generation.result.Reward);
  if (cardPackProperties.HasBonusReward()) HandleBonusRewards(generation, cardPackProperties, 1);
  // The explicit move is needed because a member of a local object is not moved on return by
  // itself; it would be copied.
  return std::move(generation.result);
}

// Fixed items are tested independently of one another, while an option adds at most one item. The
// result can therefore be empty, and the same item can come up again in a later roll.
std::vector<const RewardItemProperties*> CardPackGenerator::RollRewards(const app::CardPackProperties& pack) {
  std::vector<const RewardItemProperties*> rolled;
  for (const RewardItemProperties* item : pack.Rewards()) {
    if (PassesInclusionTest(*item)) rolled.push_back(item);
  }
  for (const app::CardPackRewardOptionProperties& option : pack.RewardOptions()) {
    if (!option.HasRewards()) continue;
    if (const RewardItemProperties* picked = option.PickReward(&_random)) rolled.push_back(picked);
  }
  return rolled;
}

bool CardPackGenerator::PassesInclusionTest(const RewardItemProperties& item) {
  const float chance = item.Chance();
  if (item.IsEnabled() && RewardItemProperties::ApproximatelyEqual(chance, 1.0f)) return true;
  // The draw is taken before the test for chance 0, so an impossible item uses up a draw as well.
  // That test is still needed: a drawn 0 would otherwise satisfy chance >= value. With chance
  // 0.25, a draw of 0.1 passes and 0.3 fails.
  const float value = _random.Range();
  if (RewardItemProperties::ApproximatelyEqual(chance, 0.0f)) return false;
  return chance >= value || RewardItemProperties::ApproximatelyEqual(chance, value);
}

// The count is a number of items, not of rounds. With a count of 3 and rolls of two items, the
// first round gives both and a second round gives the third.
void CardPackGenerator::HandleBonusRewards(Generation& generation, const app::CardPackProperties& pack, int count) {
  // Each round is a fresh roll; a roll that comes up empty ends the bonus.
  while (count >= 1) {
    std::vector<const RewardItemProperties*> rolled = RollRewards(pack);
    foundation::ShuffleNonAlloc(rolled, &_random);
    if (rolled.empty()) return;
    while (!rolled.empty()) {
      const int index = _random.Range(0, static_cast<int>(rolled.size()));
      // The clamp keeps the index inside the list even when a provider ignores the bounds: with
      // three items, a 7 becomes 2.
      const std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(rolled.size()) - 1));
      AddReward(generation, *rolled[at], generation.result.BonusReward);
      // A used item leaves the roll, so it can return only through another round.
      rolled.erase(rolled.begin() + static_cast<std::ptrdiff_t>(at));
      if (--count == 0) break;
    }
  }
}

// The concrete type of the record decides how it is resolved, and a record of another type adds
// nothing. For currency, the item's key is also the currency's key.
void CardPackGenerator::AddReward(Generation& generation, const RewardItemProperties& item, app::Reward& reward) {
  if (const auto* building = dynamic_cast<const RewardBuildingItemProperties*>(&item)) {
    AddBuildings(generation, *building, reward);
  } else if (const auto* card = dynamic_cast<const RewardCardItemProperties*>(&item)) {
    AddCards(generation, *card, reward);
  } else if (const auto* currency = dynamic_cast<const RewardCurrencyItemProperties*>(&item)) {
    const auto [min, max] = SaneRange(currency->MinAmount(), currency->MaxAmount(), item, "amount");
    reward.AddCurrency(app::Currency(item.Key(), DrawInclusive(min, max)));
  }
}

void CardPackGenerator::AddBuildings(Generation& generation, const RewardBuildingItemProperties& item,
                                     app::Reward& reward) {
  if (!generation.applicableBuildings) {
    generation.applicableBuildings = _buildingPropertiesList.GetBuildings(foundation::BuildingAvailability::CardPack,
                                                                          foundation::BuildingType::AllBuildings);
    foundation::ShuffleNonAlloc(*generation.applicableBuildings, &_random);
  }
  std::vector<const app::TARNBuildingProperties*>& applicable = *generation.applicableBuildings;
  // At player level 10 with a margin of 2, buildings that unlock by level 12 can already be given.
  const int maxBuildingLevel = generation.playerLevel + _cardPackManagerProperties.MaxHigherBuildingLevel();

  // Candidates keep the order of the shared list, so those not yet used in this pack come before
  // those that were.
  std::vector<const app::TARNBuildingProperties*> candidates;
  for (const app::TARNBuildingProperties* building : applicable) {
    if (EE::Contains(item.BuildingType(), building->BuildingType()) &&
        building->BuildingRarity() == item.BuildingRarity() && building->IsUnlocked(maxBuildingLevel)) {
      candidates.push_back(building);
    }
  }
  // An item without candidates is dropped without a substitute and before its count draw, so the
  // draws that follow come one earlier.
  if (candidates.empty()) {
    host::EngineLog::Error("No applicable " + item.Key() + " reward found for " +
                           EE::EnumName(generation.result.CardPackType) + " Pack for max building level " +
                           std::to_string(maxBuildingLevel));
    return;
  }

  const auto [min, max] = SaneRange(item.MinAmount(), item.MaxAmount(), item, "amount");
  const int count = DrawInclusive(min, max);
  // Taking the front and rotating uses every candidate once before repeating: five buildings from
  // A and B are A, B, A, B, A.
  for (int i = 0; i < count; ++i) {
    const app::TARNBuildingProperties* building = candidates.front();
    reward.AddBuilding(building);
    if (building->BuildingRarity() == foundation::BuildingRarity::Legendary) {
      if (const auto* habitat = dynamic_cast<const app::HabitatBuildingProperties*>(building)) {
        generation.legendaryHabitat = habitat;
      }
    }
    MoveFrontToBack(candidates);
  }
  // All the candidates move, including unused ones, but the rotation has put those first: after
  // one building from A, B, C they go back as B, C, A.
  MoveToBack(applicable, candidates);
}

void CardPackGenerator::AddCards(Generation& generation, const RewardCardItemProperties& item, app::Reward& reward) {
  const auto [min, max] = SaneRange(item.MinAmount(), item.MaxAmount(), item, "amount");

  // A legendary habitat already in this pack fixes the card to its own animal. The unlock check
  // and the diversity are skipped, and one draw gives the whole amount to that card. This works
  // only if the building item is resolved before the card item.
  if (item.AnimalRarity() == AnimalRarity::Legendary && generation.legendaryHabitat != nullptr) {
    const foundation::AnimalType animal = generation.legendaryHabitat->AnimalType();
    const auto card = std::find_if(_allCardProperties.begin(), _allCardProperties.end(),
                                   [&](const app::CardProperties& c) { return c.AnimalType() == animal; });
    if (card != _allCardProperties.end()) {
      reward.AddCurrency(card->CreateCurrency(DrawInclusive(min, max)));
      return;
    }
    host::EngineLog::Error("[CardPackGenerator] the legendary habitat '" + generation.legendaryHabitat->BaseKey() +
                           "' holds an animal without a card; reward item '" + item.Key() +
                           "' picks among the unlocked cards instead");
  }

  if (!generation.applicableCards) {
    std::vector<const app::CardProperties*> unlocked;
    for (const app::CardProperties& card : _allCardProperties) {
      if (IsCardUnlocked(card, generation.playerLevel, _gameStats)) unlocked.push_back(&card);
    }
    foundation::ShuffleNonAlloc(unlocked, &_random);
    generation.applicableCards = std::move(unlocked);
  }
  std::vector<const app::CardProperties*>& applicable = *generation.applicableCards;

  std::vector<const app::CardProperties*> candidates;
  for (const app::CardProperties* card : applicable) {
    if (RarityOf(*card) == item.AnimalRarity()) candidates.push_back(card);
  }
  if (candidates.empty()) {
    host::EngineLog::Error("No applicable " + item.Key() + " reward found for " +
                           EE::EnumName(generation.result.CardPackType) + " Pack for player level " +
                           std::to_string(generation.playerLevel));
    return;
  }

  // Amounts are split by integer division. For 10 to 20 over three cards, each card draws 3 to 6,
  // so the total lies between 9 and 18. A minimum smaller than the diversity divides to 0.
  auto [minDiversity, maxDiversity] =
      SaneRange(item.MinDiversityAmount(), item.MaxDiversityAmount(), item, "diversity");
  int diversity = DrawInclusive(minDiversity, maxDiversity);
  if (diversity < 1) {
    // The amounts are split over the cards; no card at all would divide by zero.
    host::EngineLog::Error("[CardPackGenerator] reward item '" + item.Key() +
                           "' drew a diversity below 1; one card is given");
    diversity = 1;
  }
  // With fewer candidates than the diversity, the rotation comes round and the same card receives
  // several amounts.
  for (int i = 0; i < diversity; ++i) {
    reward.AddCurrency(candidates.front()->CreateCurrency(DrawInclusive(min / diversity, max / diversity)));
    MoveFrontToBack(candidates);
  }
  MoveToBack(applicable, candidates);
}

// Needs min <= max, which SaneRange provides, because std::clamp is undefined otherwise. For 2 to
// 5 the provider is asked for 2 up to but not including 6, and the clamp corrects a provider that
// strays outside.
int CardPackGenerator::DrawInclusive(int min, int max) {
  // The exclusive upper bound of the top of the int range does not exist; that one value is lost.
  const int upper = max < std::numeric_limits<int>::max() ? max + 1 : max;
  return std::clamp(_random.Range(min, upper), min, max);
}

AnimalRarity CardPackGenerator::RarityOf(const app::CardProperties& card) const {
  // This search runs for each unlocked card on every card item that reaches the filter, so one
  // undefined species can log its error several times for a single pack.
  for (const app::AnimalProperties& animal : _allAnimalProperties) {
    if (animal.AnimalType() == card.AnimalType()) return animal.AnimalRarity();
  }
  host::EngineLog::Error("[CardPackGenerator] card '" + card.BaseKey() +
                         "' belongs to a species the balance does not define; it counts as Common");
  return AnimalRarity::Common;
}

}  // namespace fernwake::cards
