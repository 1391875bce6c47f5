#pragma once
// The visitor quests' balance: the group "visitorQuestManager" with its nested "visitorQuestReward"
// tables, one per level above the unlock level (the last one for every level past them).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

// One reward table: a quest pays one of its rewards, drawn at random.
class VisitorQuestRewardProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "visitorQuestReward";

  explicit VisitorQuestRewardProperties(const IPropertyDictionary& node);
  static std::vector<VisitorQuestRewardProperties> CreateAllNested(const IPropertyDictionary& node);

  const std::string& BaseKey() const { return _baseKey; }
  const std::vector<Currency>& RandomRewards() const { return _randomRewards; }

 private:
  std::string _baseKey;
  std::vector<Currency> _randomRewards;
};

class VisitorQuestManagerProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "visitorQuestManager";

  // An empty table list or an empty table is logged: no quest can be offered with it.
  explicit VisitorQuestManagerProperties(const IPropertyDictionary& node);

  // The player level from which visitor quests run.
  int32_t UnlockLevel() const { return _unlockLevel; }
  // Quests offered per UTC day, taken or not.
  int32_t MaxQuestsPerDay() const { return _maxQuestsPerDay; }
  // The wait before the next try, in seconds: from the minimum up to below the maximum.
  int32_t MinDelayTime() const { return _minDelayTime; }
  int32_t MaxDelayTime() const { return _maxDelayTime; }
  // Seconds the player has once a quest is accepted.
  int32_t QuestTimeSeconds() const { return _questTimeSeconds; }
  // The building kinds a quest may ask for.
  foundation::BuildingType TargetableBuildingType() const { return _targetableBuildingType; }
  // In file order.
  const std::vector<VisitorQuestRewardProperties>& RewardProperties() const { return _rewardProperties; }
  // The table for the level (the first at the unlock level and below, the last past the list); none
  // without tables.
  const VisitorQuestRewardProperties* RewardPropertiesForLevel(int32_t level) const;

 private:
  int32_t _unlockLevel;
  int32_t _maxQuestsPerDay;
  int32_t _minDelayTime;
  int32_t _maxDelayTime;
  int32_t _questTimeSeconds;
  foundation::BuildingType _targetableBuildingType;
  std::vector<VisitorQuestRewardProperties> _rewardProperties;
};

}  // namespace fernwake::app
