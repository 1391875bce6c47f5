#pragma once
// The one place where quests are assembled from balance records: for each quest its target, its
// progressor on the quest type's counter and its goal text. It keeps no state between calls;
// every quest reads and writes only the save dictionary it is given. A null result means that no
// quest was built and the caller drops the record for now.
//
// The milestone-event task quests themselves are assembled by the milestone events' library, which
// comes later: it uses the start check, the target arithmetic and the pieces named below.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/ads/ads_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/records/building_properties_list.h"
#include "app/records/milestones_event_task_quest_properties.h"
#include "app/records/quest_properties.h"
#include "app/records/story_chapter_properties.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/ports/gift_shop.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/collections/random_provider.h"
#include "foundation/general/range.h"
#include "foundation/routines/routine_runner.h"
#include "island/islands_manager.h"
#include "persistence/storage/storage_dictionary.h"
#include "quests/ports/quest_actions.h"
#include "quests/quest.h"
#include "quests/quest_types.h"
#include "quests/story_chapter_task_quest.h"

namespace fernwake::quests {

// A milestone-event task quest's goal and its pay in the event's currency, before the quest exists.
struct MilestoneTargetAndReward {
  int32_t target = 0;
  int32_t reward = 0;
};

// Whether a milestone-event task quest may be offered now, and the most it may ask for.
struct MilestoneTaskStart {
  bool canStart = false;
  std::optional<int32_t> maxValue;
};

class QuestFactory {
 public:
  // Everything given must outlive the factory and every quest it builds. The gift shop may be none
  // (it is then off, as with its feature flag off).
  QuestFactory(economy::GameState& gameState, economy::GameStats& gameStats,
               app::GameEventSequenceManager& gameEventSequenceManager, app::BaseVideoAdsManager& videoAdsManager,
               island::IslandsManager& islandsManager, foundation::RoutineRunner& routineRunner,
               app::PopupManager& popupManager, const app::BuildingPropertiesList& buildingPropertiesList,
               buildings::BuildingWarehouseManager& buildingWarehouseManager,
               app::TutorialIntermediary& tutorialIntermediary, const buildings::IGiftShopManager* giftShopManager,
               foundation::IRandomProvider* randomProvider = nullptr);
  QuestFactory(const QuestFactory&) = delete;
  QuestFactory& operator=(const QuestFactory&) = delete;

  // A daily or all-daily quest: a saved "Target" is restored as it was, else one of the record's
  // targets is drawn. No target that fits, or no progressor, gives none.
  std::unique_ptr<Quest> CreateQuest(persistence::StorageDictionary& questStorage,
                                     const app::SingleQuestProperties* properties,
                                     foundation::QuestProgressOriginType origin, foundation::VideoSource videoSource);
  // An ongoing quest, counted from the counter's zero.
  std::unique_ptr<Quest> CreateQuest(persistence::StorageDictionary& questStorage,
                                     const app::OngoingQuestProperties* properties);
  // A story task quest: its amount always comes from the record.
  std::unique_ptr<StoryChapterTaskQuest> CreateStoryChapterTaskQuest(
      persistence::StorageDictionary& questStorage, const app::StoryChapterTaskQuestProperties* properties);

  // The quest's "go to" actions by its quest type; none for types without one.
  std::unique_ptr<IQuestActions> GetQuestActions(const app::QuestProperties& properties);

  // An index into the record's targets, or -1 when none fits: a record about one building waits
  // until it is unlocked; expansions and appeal levels draw only among targets still reachable.
  int32_t PickRandomTargetIndex(const app::SingleQuestProperties& properties) const;

  // Whether a milestone-event task quest of that record (with its target range and step) may be
  // offered: by its quest type, the kind of building it needs is unlocked, or enough expansions or
  // appeal levels are left. Those two give the count left as the most a target may ask for, and
  // answer false when it is below the range's minimum or below one step. No record gives false.
  MilestoneTaskStart CanStartMilestonesEventTaskQuest(const app::QuestProperties* properties,
                                                      foundation::Range<int32_t> targetRange,
                                                      int32_t targetStepSize) const;
  // The same for a task quest record, with its own target range and step.
  MilestoneTaskStart CanStartMilestonesEventTaskQuest(const app::MilestonesEventTaskQuestProperties* properties) const {
    if (properties == nullptr) return {};
    return CanStartMilestonesEventTaskQuest(properties, properties->TargetRange(), properties->TargetStepSize());
  }
  // True when a record is given.
  static bool ValidateQuestProperties(const app::QuestProperties* properties) { return properties != nullptr; }

  // A milestone task quest's target: `drawn` (from the target range) rounded down to the step,
  // clamped to maxValue, scaled by the level multiplier at percentageToMaxLevel, clamped and rounded
  // again; the reward from the reward range at the drawn target's place in the target range. A step
  // below 1 counts as 1 and the target is never below the step, so a quest always asks for
  // something.
  static MilestoneTargetAndReward MilestoneTarget(int32_t drawn, foundation::Range<int32_t> targetRange,
                                                  int32_t targetStepSize,
                                                  foundation::Range<float> levelMultiplierRange,
                                                  foundation::Range<int32_t> rewardRange, float percentageToMaxLevel,
                                                  std::optional<int32_t> maxValue);

  // The pieces a milestone-event task quest is built from: the progressors and goal texts by quest
  // type, the budget and step log of its reward, the game state and the random source of its draw.
  const QuestTypes& Types() const { return _questTypes; }
  app::BaseVideoAdsManager& VideoAdsManager() const { return _videoAdsManager; }
  app::GameEventSequenceManager& StepLog() const { return _gameEventSequenceManager; }
  economy::GameState& GameState() const { return _gameState; }
  foundation::IRandomProvider& RandomProvider() const { return foundation::ResolveRandomProvider(_randomProvider); }

 private:
  bool IsKindUnlocked(foundation::BuildingType type, const app::BuildingPropertiesList::BuildingPredicate& check = {}) const;
  bool IsFoodStorageUnlocked(foundation::CurrencyType food) const;
  std::unique_ptr<QuestTarget> SingleTarget(persistence::StorageDictionary& questStorage,
                                            const app::SingleQuestProperties& properties,
                                            foundation::VideoSource videoSource) const;

  economy::GameState& _gameState;
  economy::GameStats& _gameStats;
  app::GameEventSequenceManager& _gameEventSequenceManager;
  app::BaseVideoAdsManager& _videoAdsManager;
  island::IslandsManager& _islandsManager;
  foundation::RoutineRunner& _routineRunner;
  app::PopupManager& _popupManager;
  const app::BuildingPropertiesList& _buildingPropertiesList;
  buildings::BuildingWarehouseManager& _buildingWarehouseManager;
  app::TutorialIntermediary& _tutorialIntermediary;
  const buildings::IGiftShopManager* _giftShopManager;
  // Draws the targets: the given source, else the engine's.
  foundation::IRandomProvider* _randomProvider;
  QuestTypes _questTypes;
};

}  // namespace fernwake::quests
