/*
 * Builds a milestone event's task records from its node in the property tree. The outer
 * constructor reads two counts, then gathers the nested nodes by type key into daily tasks,
 * ongoing tasks and quests. Both task kinds go through the shared base constructor, which takes
 * the identifier from the node's full key.
 */
#include "milestones/properties/milestones_event_tasks_properties.h"

#include "host/core/log.h"

namespace fernwake::milestones {
namespace {

// The node and key serve only the log text. A value of -2 is logged and becomes 0, while 0 and 5
// pass through unchanged.
int32_t NotNegative(int32_t value, const app::IPropertyDictionary& node, const char* key) {
  if (value >= 0) return value;
  host::EngineLog::Error("[MilestonesEventTasksProperties] '" + node.GetFullKey(key) + "' is " + std::to_string(value) +
                         "; it reads as 0");
  return 0;
}

}  // namespace

MilestonesEventTaskProperties::MilestonesEventTaskProperties(const app::IPropertyDictionary& node)
    : _identifier(node.FullBaseKey()),
      _difficulties(node.GetProperty<foundation::MilestonesEventTaskDifficulty>("difficulties")) {}

MilestonesEventOngoingTaskProperties::MilestonesEventOngoingTaskProperties(const app::IPropertyDictionary& node)
    : MilestonesEventTaskProperties(node), _cooldownInMinutes(node.GetProperty<int32_t>("cooldownInMinutes")) {}

// The discard count is optional: without its key the default of 3 goes through the same check, and
// an explicit 0 stays 0.
MilestonesEventTasksProperties::MilestonesEventTasksProperties(const app::IPropertyDictionary& node,
                                                               const app::BuildingPropertiesList& buildings)
    : _ongoingTaskRepetitionCooldown(
          NotNegative(node.GetProperty<int32_t>("ongoingTaskRepetitionCooldown"), node, "ongoingTaskRepetitionCooldown")),
      _ongoingTasksDiscardAmountPerDay(NotNegative(
          node.GetOptionalProperty<int32_t>("ongoingTasksDiscardAmountPerDay", DefaultOngoingTasksDiscardAmountPerDay),
          node, "ongoingTasksDiscardAmountPerDay")),
      _dailyTasks(node.GetAllNestedPropertyDictionariesWithType(
          MilestonesEventDailyTaskProperties::PropertiesTypeKey,
          [](const app::IPropertyDictionary& child) { return MilestonesEventDailyTaskProperties(child); })),
      _ongoingTasks(node.GetAllNestedPropertyDictionariesWithType(
          MilestonesEventOngoingTaskProperties::PropertiesTypeKey,
          [](const app::IPropertyDictionary& child) { return MilestonesEventOngoingTaskProperties(child); })),
      _quests(node.GetAllNestedPropertyDictionariesWithType(
          app::MilestonesEventTaskQuestProperties::PropertiesTypeKey, [&buildings](const app::IPropertyDictionary& child) {
            // Quest records need the building list beside their own node, hence the capture that
            // the two task lambdas do without.
            return app::MilestonesEventTaskQuestProperties(child, buildings);
          })) {}

}  // namespace fernwake::milestones
