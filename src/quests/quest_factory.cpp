/*
 * Builds quests from balance records, and works out for milestone tasks whether one may be offered
 * and what it asks and pays. Each creation path obtains a target, asks the shared _questTypes for
 * a progressor and goal text, and hands all of it to the quest; a missing record or progressor
 * ends in null. A daily target comes from the save or from a draw, while the milestone start check
 * applies similar unlock gates without drawing. Levels and remaining counts are read anew at each
 * call, so an answer holds for that moment.
 */
#include "quests/quest_factory.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <string>
#include <vector>

#include "host/core/log.h"

namespace fernwake::quests {

namespace F = foundation;
using persistence::StorageDictionary;

namespace {

// Both the target draw and the milestone start check use this to decide whether the record's own
// building must be unlocked. A quest type that names one building has to be listed here: the
// default answers false, and the start check would then fall through to its switch, whose default
// lets the quest start.
bool NamesOneBuilding(F::QuestType type) {
  switch (type) {
    case F::QuestType::BuildSpecificBuilding:
    case F::QuestType::FeedSpecificAnimal:
    case F::QuestType::AddSpecificFamilyMember:
    case F::QuestType::ConnectRoadToSpecificBuilding:
    case F::QuestType::ProvideEmployeesToSpecificBuilding:
    case F::QuestType::AddHabitatObjectToSpecificHabitat:
    case F::QuestType::CollectProfitFromSpecificBuilding:
    case F::QuestType::UpgradeSpecificBuilding:
    case F::QuestType::MoveSpecificBuilding:
    case F::QuestType::BreedSpecificFamilyMember: return true;
    default: return false;
  }
}

// A value of 1 or more (or 0 or less) is the amount itself, truncated; a fraction would scale a
// base amount this design does not have, so it asks for the record's minimum.
int64_t TargetAmount(float value, int64_t randomTargetsMinimum) {
  // For example 2.9 gives 2, -1.5 gives -1, and 0.25 with a minimum of 5 gives 5.
  if (value >= 1.0f || value <= 0.0f) {
    const double truncated = std::trunc(static_cast<double>(value));
    // Casting a double outside the int64 range is undefined, so values near the limits (about
    // 9.22e18) are saturated before the cast.
    if (truncated >= 9.2e18) return INT64_MAX;
    if (truncated <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(truncated);
  }
  // A negative minimum counts as 0.
  return std::max<int64_t>(randomTargetsMinimum, 0);
}

// Integer division drops the remainder before the multiplication: 17 with step 5 is 3 * 5 = 15.
// The step must not be 0, which MilestoneTarget ensures by raising it to at least 1, and the value
// must fit in 32 bits, since the result is narrowed.
int32_t RoundDownToStep(int64_t value, int32_t step) { return static_cast<int32_t>(value / step * step); }

}  // namespace

// Keeps references and pointers to what it is given; _questTypes is the one member built here, on
// the same statistics and state. The last two pointers may be null: the gift shop is tested where
// it is used, and the random source goes through ResolveRandomProvider at each draw.
QuestFactory::QuestFactory(economy::GameState& gameState, economy::GameStats& gameStats,
                           app::GameEventSequenceManager& gameEventSequenceManager,
                           app::BaseVideoAdsManager& videoAdsManager, island::IslandsManager& islandsManager,
                           foundation::RoutineRunner& routineRunner, app::PopupManager& popupManager,
                           const app::BuildingPropertiesList& buildingPropertiesList,
                           buildings::BuildingWarehouseManager& buildingWarehouseManager,
                           app::TutorialIntermediary& tutorialIntermediary,
                           const buildings::IGiftShopManager* giftShopManager,
                           foundation::IRandomProvider* randomProvider)
    : _gameState(gameState),
      _gameStats(gameStats),
      _gameEventSequenceManager(gameEventSequenceManager),
      _videoAdsManager(videoAdsManager),
      _islandsManager(islandsManager),
      _routineRunner(routineRunner),
      _popupManager(popupManager),
      _buildingPropertiesList(buildingPropertiesList),
      _buildingWarehouseManager(buildingWarehouseManager),
      _tutorialIntermediary(tutorialIntermediary),
      _giftShopManager(giftShopManager),
      _randomProvider(randomProvider),
      _questTypes(gameStats, gameState) {}

std::unique_ptr<Quest> QuestFactory::CreateQuest(StorageDictionary& questStorage,
                                                 const app::SingleQuestProperties* properties,
                                                 F::QuestProgressOriginType origin, F::VideoSource videoSource) {
  if (properties == nullptr) return nullptr;
  // The target comes first, so a record with nothing to offer stops here before a progressor is
  // requested.
  std::unique_ptr<QuestTarget> target = SingleTarget(questStorage, *properties, videoSource);
  if (!target) return nullptr;
  // Passed to GetQuestProgressor to be filled in. If it stays unset, the quest gets a default
  // QuestDescription, which has no key and translates to the empty text.
  std::optional<QuestDescription> description;
  auto progressor = _questTypes.GetQuestProgressor(questStorage, *properties, origin, description);
  if (!progressor) return nullptr;
  return std::make_unique<Quest>(questStorage, *properties, std::move(target), std::move(progressor),
                                 description.value_or(QuestDescription()), _gameState, _gameStats,
                                 _gameEventSequenceManager);
}

std::unique_ptr<Quest> QuestFactory::CreateQuest(StorageDictionary& questStorage,
                                                 const app::OngoingQuestProperties* properties) {
  if (properties == nullptr) return nullptr;
  std::optional<StorageDictionary> stored;
  // With nothing saved the target is built on an empty dictionary, so one constructor serves both
  // cases. Unlike a daily quest, nothing is drawn here and the target cannot be missing.
  StorageDictionary targetStorage = questStorage.TryGetStorageDict(QuestTargetKey, stored) ? *stored : StorageDictionary();
  auto target = std::make_unique<OngoingQuestTarget>(targetStorage, *properties, _videoAdsManager,
                                                     _gameEventSequenceManager, F::VideoSource::DoubleOngoingQuestReward);
  std::optional<QuestDescription> description;
  auto progressor =
      _questTypes.GetQuestProgressor(questStorage, *properties, F::QuestProgressOriginType::Zero, description);
  if (!progressor) return nullptr;
  return std::make_unique<Quest>(questStorage, *properties, std::move(target), std::move(progressor),
                                 description.value_or(QuestDescription()), _gameState, _gameStats,
                                 _gameEventSequenceManager);
}

std::unique_ptr<StoryChapterTaskQuest> QuestFactory::CreateStoryChapterTaskQuest(
    StorageDictionary& questStorage, const app::StoryChapterTaskQuestProperties* properties) {
  if (properties == nullptr) return nullptr;
  std::optional<StorageDictionary> stored;
  // Both forms receive the record's Target(), so the amount is not taken from the save. The saved
  // form also gets the stored dictionary and the game state to restore from.
  std::unique_ptr<StoryChapterTaskQuestTarget> target =
      questStorage.TryGetStorageDict(QuestTargetKey, stored)
          ? std::make_unique<StoryChapterTaskQuestTarget>(*stored, _gameState, properties->Target())
          : std::make_unique<StoryChapterTaskQuestTarget>(properties->Target());
  std::optional<QuestDescription> description;
  // The origin is read from the record here, whereas a daily quest gets it from the caller and an
  // ongoing quest uses Zero.
  auto progressor = _questTypes.GetQuestProgressor(questStorage, *properties, properties->OriginType(), description);
  if (!progressor) return nullptr;
  return std::make_unique<StoryChapterTaskQuest>(questStorage, *properties, std::move(target), std::move(progressor),
                                                 description.value_or(QuestDescription()), _gameState,
                                                 GetQuestActions(*properties));
}

// Returns an index rather than an amount because the same index later selects the matching reward.
int32_t QuestFactory::PickRandomTargetIndex(const app::SingleQuestProperties& properties) const {
  if (NamesOneBuilding(properties.QuestType())) {
    const app::TARNBuildingProperties* building = properties.BuildingProperties();
    if (building == nullptr || !building->IsUnlocked(_gameState.Level())) return -1;
  }
  const std::vector<float>& targets = properties.RandomTargets();
  if (targets.empty()) return -1;
  if (properties.QuestType() == F::QuestType::BuyExpansions || properties.QuestType() == F::QuestType::ReachAppealLevel) {
    // What is still left to buy or reach. The level difference is taken in 64 bits so that it
    // cannot overflow.
    const int64_t left = properties.QuestType() == F::QuestType::BuyExpansions
                             ? int64_t{_islandsManager.GetTotalLockedExpansionCount()}
                             : int64_t{_gameState.MaxZooLevel()} - _gameState.ZooLevel();
    // Holds positions in the full target list, which keeps target and reward paired after
    // filtering. With targets 10, 2, 5 and 6 left, the candidates are 1 and 2; drawing the first
    // returns 1, the index of target 2 and of its reward.
    std::vector<int32_t> candidates;
    for (size_t i = 0; i < targets.size(); ++i) {
      if (targets[i] <= static_cast<float>(left)) candidates.push_back(static_cast<int32_t>(i));
    }
    if (candidates.empty()) return -1;
    return candidates[static_cast<size_t>(
        foundation::ResolveRandomProvider(_randomProvider).Range(0, static_cast<int>(candidates.size())))];
  }
  // The upper bound is the list's size, so the draw relies on Range leaving it out.
  return foundation::ResolveRandomProvider(_randomProvider).Range(0, static_cast<int>(targets.size()));
}

std::unique_ptr<QuestTarget> QuestFactory::SingleTarget(StorageDictionary& questStorage,
                                                        const app::SingleQuestProperties& properties,
                                                        F::VideoSource videoSource) const {
  std::optional<StorageDictionary> stored;
  // A saved target skips the draw and its unlock checks, so a quest already handed out keeps its
  // target even if the record would no longer offer one.
  if (questStorage.TryGetStorageDict(QuestTargetKey, stored)) {
    return std::make_unique<SingleQuestTarget>(*stored, _videoAdsManager, _gameEventSequenceManager, videoSource);
  }
  const int32_t index = PickRandomTargetIndex(properties);
  // Nothing fits at present, which is an ordinary outcome and is not logged, unlike the missing
  // reward below.
  if (index < 0) return nullptr;
  // Targets and rewards are parallel lists in the record. This check keeps the indexing below
  // within bounds when the reward list is shorter.
  if (static_cast<size_t>(index) >= properties.RandomRewards().size()) {
    host::EngineLog::Error("Quest '" + properties.Identifier() + "' has no reward for target " + std::to_string(index) +
                           "; no quest is created");
    return nullptr;
  }
  const int64_t amount =
      TargetAmount(properties.RandomTargets()[static_cast<size_t>(index)], properties.RandomTargetsMinimum());
  return std::make_unique<SingleQuestTarget>(_videoAdsManager, _gameEventSequenceManager, videoSource, amount,
                                             properties.RandomRewards()[static_cast<size_t>(index)], false);
}

// Asks for the player's current level, so the answer can change after a level-up. The predicate
// narrows the kind to particular records.
bool QuestFactory::IsKindUnlocked(F::BuildingType type,
                                  const app::BuildingPropertiesList::BuildingPredicate& check) const {
  return _buildingPropertiesList.IsBuildingOfTypeUnlocked(type, _gameState.Level(), check);
}

bool QuestFactory::IsFoodStorageUnlocked(F::CurrencyType food) const {
  return IsKindUnlocked(F::BuildingType::FoodStorage, [food](const app::TARNBuildingProperties& building) {
    // The predicate receives the base record type. The cast gives null for a record of another
    // class, which then counts as no match.
    const auto* storage = dynamic_cast<const app::FoodStorageBuildingProperties*>(&building);
    return storage != nullptr && storage->NeedsType() == food;
  });
}

MilestoneTaskStart QuestFactory::CanStartMilestonesEventTaskQuest(const app::QuestProperties* properties,
                                                                  F::Range<int32_t> targetRange,
                                                                  int32_t targetStepSize) const {
  if (properties == nullptr) return {};
  // An empty result equals no currency in the comparisons below, so a record without currency
  // properties passes the food and gem tests and may start.
  const auto currency = [properties]() -> std::optional<F::CurrencyType> {
    if (!properties->QuestCurrencyProperties()) return std::nullopt;
    return properties->QuestCurrencyProperties()->CurrencyType();
  };
  const auto countLeft = [&](int64_t left) -> MilestoneTaskStart {
    // Clamped before narrowing to 32 bits. With 4 left, a minimum of 3 and a step of 5, the answer
    // is no, though 4 is still returned as the most. Raising the step to 1 also refuses a count of
    // 0 when the minimum is 0 or less.
    const int32_t n = static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
    // A target is never below one step, so fewer left than a step could never be reached.
    return {n >= targetRange.Minimum && n >= std::max(targetStepSize, 1), n};
  };
  const F::QuestType type = properties->QuestType();
  // Must come before the switch, whose default would let these types start with their building
  // still locked. An empty maxValue, here and below, means that no upper limit applies.
  if (NamesOneBuilding(type)) {
    const app::TARNBuildingProperties* building = properties->BuildingProperties();
    return {building != nullptr && building->IsUnlocked(_gameState.Level()), std::nullopt};
  }
  switch (type) {
    case F::QuestType::BuyExpansions: return countLeft(_islandsManager.GetTotalLockedExpansionCount());
    case F::QuestType::ReachAppealLevel:
      return countLeft(int64_t{_gameState.MaxZooLevel()} - _gameState.ZooLevel());
    case F::QuestType::WaterFlowers: return {IsKindUnlocked(F::BuildingType::SpecialDecoration), std::nullopt};
    case F::QuestType::CollectMeat: return {IsFoodStorageUnlocked(F::CurrencyType::FoodMeat), std::nullopt};
    case F::QuestType::CollectFish: return {IsFoodStorageUnlocked(F::CurrencyType::FoodFish), std::nullopt};
    case F::QuestType::CollectVegetables:
      return {IsFoodStorageUnlocked(F::CurrencyType::FoodVegetables), std::nullopt};
    case F::QuestType::CollectTotalCurrency: {
      const auto food = currency();
      // Foods need the same storage as their dedicated collect quests above; any other currency
      // can be collected without a building check.
      if (food == F::CurrencyType::FoodFish || food == F::CurrencyType::FoodMeat ||
          food == F::CurrencyType::FoodVegetables) {
        return {IsFoodStorageUnlocked(*food), std::nullopt};
      }
      return {true, std::nullopt};
    }
    case F::QuestType::HaveTotalDecorationsOfType:
    case F::QuestType::BuildDecorationOfType: {
      const auto& details = properties->QuestBuildingProperties();
      // Without a decoration type there is nothing to look for, so the answer is no, unlike a
      // missing currency.
      if (!details || !details->DecorationType()) return {false, std::nullopt};
      const F::DecorationType decoration = *details->DecorationType();
      return {IsKindUnlocked(F::BuildingType::Decoration,
                             [decoration](const app::TARNBuildingProperties& building) {
                               const auto* d = dynamic_cast<const app::DecorationBuildingProperties*>(&building);
                               return d != nullptr && d->DecorationType() == decoration;
                             }),
              std::nullopt};
    }
    // The visitor quests are not in this build: no visitor can be guided.
    case F::QuestType::GuideVisitors: return {false, std::nullopt};
    // The null test must stay first, as it guards the call after it.
    case F::QuestType::PlayInGiftShop: return {_giftShopManager != nullptr && _giftShopManager->IsEnabled(), std::nullopt};
    case F::QuestType::SpendTotalCurrency: {
      const auto spent = currency();
      // Spending one of these gems is tied to the breeding center, like the breeding quests below;
      // other currencies pass.
      if (spent == F::CurrencyType::PurpleGem || spent == F::CurrencyType::GreenGem ||
          spent == F::CurrencyType::OrangeGem) {
        return {IsKindUnlocked(F::BuildingType::BreedingCenter), std::nullopt};
      }
      return {true, std::nullopt};
    }
    case F::QuestType::IncreaseBreedingChance:
    case F::QuestType::BreedFamilyMember:
    case F::QuestType::BreedSpecificFamilyMemberGender:
      return {IsKindUnlocked(F::BuildingType::BreedingCenter), std::nullopt};
    // A type without a case of its own may start at once, so a new type that depends on a building
    // needs a case above.
    default: return {true, std::nullopt};
  }
}

// For example, drawn 17 from 10 to 30 with step 5 becomes 15, a quarter of the way through the
// range. A multiplier range of 1 to 3 at 0.5 gives 2, so the target becomes 30. A reward range of
// 100 to 200 pays 125, because the position is taken before scaling: a higher level raises the
// target, not the pay.
MilestoneTargetAndReward QuestFactory::MilestoneTarget(int32_t drawn, F::Range<int32_t> targetRange,
                                                       int32_t targetStepSize, F::Range<float> levelMultiplierRange,
                                                       F::Range<int32_t> rewardRange, float percentageToMaxLevel,
                                                       std::optional<int32_t> maxValue) {
  const int32_t step = std::max(targetStepSize, 1);
  int32_t target = RoundDownToStep(drawn, step);
  if (maxValue) target = std::min(*maxValue, target);

  float position = 1.0f;
  // Equal bounds would divide by zero, so they keep position 1 and pay the maximum. Rounding down
  // can also leave the range: drawn 13 from a minimum of 12 with step 5 becomes 10, which gets
  // position 0 and the minimum reward.
  if (targetRange.Minimum != targetRange.Maximum) {
    position = targetRange.ContainsValue(target)
                   ? static_cast<float>(int64_t{target} - targetRange.Minimum) /
                         static_cast<float>(int64_t{targetRange.Maximum} - targetRange.Minimum)
                   : 0.0f;
  }

  if (levelMultiplierRange.Minimum != levelMultiplierRange.Maximum) {
    // percentageToMaxLevel works as a fraction: 0 gives the lower multiplier and 1 the upper.
    const float multiplier = levelMultiplierRange.Minimum +
                             (levelMultiplierRange.Maximum - levelMultiplierRange.Minimum) * percentageToMaxLevel;
    const double scaled = std::trunc(static_cast<double>(multiplier * static_cast<float>(target)));
    // Limited to the 32-bit range while still a double, since an out-of-range cast is undefined
    // and RoundDownToStep narrows its result.
    int64_t value = static_cast<int64_t>(std::clamp(scaled, -2147483648.0, 2147483647.0));
    // The limit is applied a second time because scaling may have lifted the target above it;
    // rounding down afterwards cannot exceed it again.
    if (maxValue) value = std::min<int64_t>(*maxValue, value);
    target = RoundDownToStep(value, step);
  }
  // Never 0 or less: such a quest would be achieved at once and pay for nothing.
  target = std::max(target, step);

  // The difference is taken in 64 bits to avoid overflow. The share added to the minimum is
  // truncated: a span of 7 at position 0.25 adds 1, not 1.75.
  const float span = static_cast<float>(int64_t{rewardRange.Maximum} - rewardRange.Minimum);
  const double reward = static_cast<double>(rewardRange.Minimum) + std::trunc(static_cast<double>(span * position));
  return {target, static_cast<int32_t>(std::clamp(reward, -2147483648.0, 2147483647.0))};
}

}  // namespace fernwake::quests
