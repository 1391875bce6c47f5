#pragma once
// The tasks of a milestone event (node "milestonesEventTasks" of its properties text): the daily and
// the ongoing task records, the pool of task quests they draw from, how many recently cleared
// ongoing quest types stay barred and how many discards a day allows.
//
// The text comes with the live-ops feed. A required key that is missing throws, as every record of
// the event's properties does, and the kind's parser logs it; a negative count is logged and reads
// as 0, so it cannot bar more types than exist or allow fewer discards than none.

#include <cstdint>
#include <string>
#include <vector>

#include "app/properties/property_dictionary.h"
#include "app/records/building_properties_list.h"
#include "app/records/milestones_event_task_quest_properties.h"
#include "foundation/text/milestones_event_task_difficulty.h"

namespace fernwake::milestones {

class MilestonesEventTaskProperties {
 public:
  virtual ~MilestonesEventTaskProperties() = default;

  // The node's full dotted key: the task's node in the save.
  const std::string& Identifier() const { return _identifier; }
  foundation::MilestonesEventTaskDifficulty Difficulties() const { return _difficulties; }

 protected:
  explicit MilestonesEventTaskProperties(const app::IPropertyDictionary& node);

 private:
  std::string _identifier;
  foundation::MilestonesEventTaskDifficulty _difficulties;
};

class MilestonesEventDailyTaskProperties final : public MilestonesEventTaskProperties {
 public:
  static constexpr const char* PropertiesTypeKey = "milestonesEventDailyTask";
  explicit MilestonesEventDailyTaskProperties(const app::IPropertyDictionary& node)
      : MilestonesEventTaskProperties(node) {}
};

class MilestonesEventOngoingTaskProperties final : public MilestonesEventTaskProperties {
 public:
  static constexpr const char* PropertiesTypeKey = "milestonesEventOngoingTask";
  explicit MilestonesEventOngoingTaskProperties(const app::IPropertyDictionary& node);

  // The wait after a collect or a discard before the next quest.
  int32_t CooldownInMinutes() const { return _cooldownInMinutes; }

 private:
  int32_t _cooldownInMinutes;
};

class MilestonesEventTasksProperties {
 public:
  static constexpr const char* NodeKey = "milestonesEventTasks";
  static constexpr int32_t DefaultOngoingTasksDiscardAmountPerDay = 3;

  MilestonesEventTasksProperties(const app::IPropertyDictionary& node, const app::BuildingPropertiesList& buildings);

  int32_t OngoingTaskRepetitionCooldown() const { return _ongoingTaskRepetitionCooldown; }
  int32_t OngoingTasksDiscardAmountPerDay() const { return _ongoingTasksDiscardAmountPerDay; }
  // In the order the property tree lists them.
  const std::vector<MilestonesEventDailyTaskProperties>& DailyTasks() const { return _dailyTasks; }
  const std::vector<MilestonesEventOngoingTaskProperties>& OngoingTasks() const { return _ongoingTasks; }
  // The quest pool; quests keep references to its records, so it never changes once built.
  const std::vector<app::MilestonesEventTaskQuestProperties>& Quests() const { return _quests; }

 private:
  int32_t _ongoingTaskRepetitionCooldown;
  int32_t _ongoingTasksDiscardAmountPerDay;
  std::vector<MilestonesEventDailyTaskProperties> _dailyTasks;
  std::vector<MilestonesEventOngoingTaskProperties> _ongoingTasks;
  std::vector<app::MilestonesEventTaskQuestProperties> _quests;
};

}  // namespace fernwake::milestones
