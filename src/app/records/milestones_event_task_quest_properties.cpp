/*
 * Reads a task quest record in two stages: the QuestProperties base takes the node and the
 * building list first, then the task's own ranges, step and difficulty come from the same node,
 * stored without checking their order or sign.
 */
#include "app/records/milestones_event_task_quest_properties.h"

namespace fernwake::app {

MilestonesEventTaskQuestProperties::MilestonesEventTaskQuestProperties(const IPropertyDictionary& node,
                                                                       const app::BuildingPropertiesList& buildings)
    : QuestProperties(node, buildings),
      _targetRange(node.GetProperty<foundation::Range<int32_t>>("targetRange")),
      _targetStepSize(node.GetProperty<int32_t>("targetStepSize")),
      _levelMultiplierRange(node.GetProperty<foundation::Range<float>>("levelMultiplierRange")),
      _rewardRange(node.GetProperty<foundation::Range<int32_t>>("rewardRange")),
      _difficulty(node.GetProperty<foundation::MilestonesEventTaskDifficulty>("difficulty")) {}

}  // namespace fernwake::app
