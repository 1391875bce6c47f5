/*
 * Reads the visitor quest settings and their reward tables, and picks the table for a player
 * level. Tables are matched to levels by their position in the list, so their order in the balance
 * matters.
 */
#include "app/records/visitor_quest_properties.h"

#include <algorithm>

#include "host/core/log.h"

namespace fernwake::app {

// An empty table is logged but kept: dropping it would shift every later table by one level.
VisitorQuestRewardProperties::VisitorQuestRewardProperties(const IPropertyDictionary& node)
    : _baseKey(node.BaseKey()), _randomRewards(node.GetPropertyList<Currency>("randomRewards")) {
  if (_randomRewards.empty())
    host::EngineLog::Error("[VisitorQuestRewardProperties] '" + node.FullBaseKey() +
                           ".randomRewards' is empty: quests of its levels are not offered");
}

std::vector<VisitorQuestRewardProperties> VisitorQuestRewardProperties::CreateAllNested(
    const IPropertyDictionary& node) {
  return node.GetAllNestedPropertyDictionariesWithType(
      PropertiesTypeKey, [](const IPropertyDictionary& child) { return VisitorQuestRewardProperties(child); });
}

VisitorQuestManagerProperties::VisitorQuestManagerProperties(const IPropertyDictionary& node)
    : _unlockLevel(node.GetProperty<int32_t>("unlockLevel")),
      _maxQuestsPerDay(node.GetProperty<int32_t>("maxQuestsPerDay")),
      _minDelayTime(node.GetProperty<int32_t>("minDelayTime")),
      _maxDelayTime(node.GetProperty<int32_t>("maxDelayTime")),
      _questTimeSeconds(node.GetProperty<int32_t>("questTimeSeconds")),
      _targetableBuildingType(node.GetProperty<foundation::BuildingType>("targetableBuildingType")),
      _rewardProperties(VisitorQuestRewardProperties::CreateAllNested(node)) {
  if (_rewardProperties.empty())
    host::EngineLog::Error("[VisitorQuestManagerProperties] '" + node.FullBaseKey() +
                           "' has no visitorQuestReward table: no visitor quest is offered");
}

// With an unlock level of 5 and three tables, level 4 gives -1, clamped to index 0, level 6 gives
// index 1 and level 20 is clamped to index 2. The subtraction is done in 64 bits so that extreme
// levels cannot overflow.
const VisitorQuestRewardProperties* VisitorQuestManagerProperties::RewardPropertiesForLevel(int32_t level) const {
  // Without this return, last would be -1, and std::clamp is undefined when its upper bound is
  // below its lower one.
  if (_rewardProperties.empty()) return nullptr;
  const int64_t last = static_cast<int64_t>(_rewardProperties.size()) - 1;
  const int64_t index = std::clamp<int64_t>(static_cast<int64_t>(level) - _unlockLevel, 0, last);
  // Points into this record's own vector, so the pointer must not be used after the record is
  // gone.
  return &_rewardProperties[static_cast<size_t>(index)];
}

}  // namespace fernwake::app
