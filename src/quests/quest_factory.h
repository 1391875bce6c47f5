#pragma once
// The one place where quests are assembled from balance records: for each quest its target, its
// progressor on the quest type's counter and its goal text. It keeps no state between calls;
// every quest reads and writes only the save dictionary it is given. A null result means that no
// quest was built and the caller drops the record for now.
//
// The story and milestone-event task quests' "go to" actions, and the milestone-event task quests
// themselves, join with the subsystems they need.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/ads/ads_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/records/building_properties_list.h"
#include "app/records/quest_properties.h"
#include "app/records/story_chapter_properties.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/general/range.h"
#include "persistence/storage/storage_dictionary.h"
#include "quests/quest.h"
#include "quests/quest_types.h"
#include "quests/story_chapter_task_quest.h"

namespace fernwake::quests {

// A milestone-event task quest's goal and its pay in the event's currency, before the quest exists.
struct MilestoneTargetAndReward {
  int32_t target = 0;
  int32_t reward = 0;
};

class QuestFactory {
 public:
  // Everything given must outlive the factory and every quest it builds. totalLockedExpansionCount
  // answers the locked expansion blocks summed over all islands (the islands manager's count).
  QuestFactory(economy::GameState& gameState, economy::GameStats& gameStats,
               app::GameEventSequenceManager& gameEventSequenceManager, app::BaseVideoAdsManager& videoAdsManager,
               std::function<int32_t()> totalLockedExpansionCount,
               const app::BuildingPropertiesList& buildingPropertiesList);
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

  // An index into the record's targets, or -1 when none fits: a record about one building waits
  // until it is unlocked; expansions and appeal levels draw only among targets still reachable.
  int32_t PickRandomTargetIndex(const app::SingleQuestProperties& properties) const;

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

 private:
  std::unique_ptr<QuestTarget> SingleTarget(persistence::StorageDictionary& questStorage,
                                            const app::SingleQuestProperties& properties,
                                            foundation::VideoSource videoSource) const;

  economy::GameState& _gameState;
  economy::GameStats& _gameStats;
  app::GameEventSequenceManager& _gameEventSequenceManager;
  app::BaseVideoAdsManager& _videoAdsManager;
  std::function<int32_t()> _totalLockedExpansionCount;
  const app::BuildingPropertiesList& _buildingPropertiesList;
  QuestTypes _questTypes;
};

}  // namespace fernwake::quests
