#pragma once
// The balance record of a milestone event's task quest: a quest record (type, details) with the
// range its target is drawn from, the step the target is rounded to, the factor the player's level
// puts on it, the range of event points it pays and the difficulty it serves. The records come
// with an event's own properties text, never the game's balance file; all keys are required.

#include <cstdint>
#include <string_view>

#include "app/records/quest_properties.h"
#include "foundation/general/range.h"
#include "foundation/text/milestones_event_task_difficulty.h"

namespace fernwake::app {

class MilestonesEventTaskQuestProperties final : public QuestProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "milestonesEventTaskQuest";

  MilestonesEventTaskQuestProperties(const IPropertyDictionary& node, const app::BuildingPropertiesList& buildings);

  foundation::Range<int32_t> TargetRange() const { return _targetRange; }
  // The drawn target is rounded toward zero to a multiple of it.
  int32_t TargetStepSize() const { return _targetStepSize; }
  // Equal ends leave the target unscaled.
  foundation::Range<float> LevelMultiplierRange() const { return _levelMultiplierRange; }
  foundation::Range<int32_t> RewardRange() const { return _rewardRange; }
  foundation::MilestonesEventTaskDifficulty Difficulty() const { return _difficulty; }

 private:
  foundation::Range<int32_t> _targetRange;
  int32_t _targetStepSize;
  foundation::Range<float> _levelMultiplierRange;
  foundation::Range<int32_t> _rewardRange;
  foundation::MilestonesEventTaskDifficulty _difficulty;
};

}  // namespace fernwake::app
