/*
 * Builds plans by appending tasks to the group it is given. Most building visits are wrapped so
 * that a failure leads to a short wander, and the tasks are shuffled, so agents of one kind differ
 * in their order. The number of visits, their order and the speed modifiers are drawn once, when
 * the plan is built; durations are drawn while it runs.
 */
#include "walkers/agents/road_agent_task_factory.h"

#include <stdexcept>

#include "app/records/building_properties.h"
#include "app/records/grid_tile_properties.h"
#include "buildings/employee_lounge_building.h"
#include "buildings/facility_building.h"
#include "habitats/habitat_building.h"

namespace fernwake::walkers {

float RoadAgentTaskFactory::RandomSpeedModifier() {
  // The result lies between 0.9 and 1.1: a draw of -0.05 gives 0.95.
  return 1.0f + host::Random::Range(-SpeedModifierOffset, SpeedModifierOffset);
}

std::unique_ptr<BaseRoadAgentTask> RoadAgentTaskFactory::WithFallback(std::unique_ptr<BaseRoadAgentTask> visit,
                                                                      std::unique_ptr<BaseRoadAgentTask> then) {
  // This group must not continue on failure: a failed visit then fails the group, which starts the
  // wander, instead of going on to a look or rest away from the building.
  auto first = std::make_unique<RoadAgentTaskGroup>(false);
  first->Reserve(2);
  first->Add(std::move(visit)).Add(std::move(then));
  return std::make_unique<RoadAgentFallbackTask>(std::move(first),
                                                 std::make_unique<WanderTask>(2.0f, 4.0f, RandomSpeedModifier()));
}

std::unique_ptr<BaseRoadAgentTask> RoadAgentTaskFactory::VisitHabitatTask() {
  return WithFallback(
      std::make_unique<VisitGridObjectTask<app::HabitatBuildingProperties>>(std::string{}, RandomSpeedModifier()),
      std::make_unique<LookAtHabitatTask>(3.0f, 8.0f, 0.5f));
}

void RoadAgentTaskFactory::GenerateTaskList(foundation::AgentTaskGroupType taskGroup, RoadAgentTaskGroup& tasks) const {
  using foundation::AgentTaskGroupType;
  switch (taskGroup) {
    case AgentTaskGroupType::Visitor: {
      // The upper bound is exclusive, so this gives 3, 4 or 5.
      const int habitats = host::Random::Range(MinHabitatsToVisit, MaxHabitatsToVisit);
      // A visit per habitat, a facility with every second one, and the entrance.
      if (habitats > 0) {
        // Rounds up to match the loop, which adds a facility at i = 0, 2 and 4: 5 habitats give 3
        // facilities and room for 9 tasks.
        const int facilities = (habitats + VisitFacilitiesPerHabitAmount - 1) / VisitFacilitiesPerHabitAmount;
        tasks.Reserve(static_cast<size_t>(habitats + facilities + 1));
      }
      for (int i = 0; i < habitats; ++i) {
        tasks.Add(VisitHabitatTask());
        if (i % VisitFacilitiesPerHabitAmount == 0)
          tasks.Add(CreateVisitGridObjectTask<app::FacilityBuildingProperties, buildings::FacilityBuilding>());
      }
      // Shuffled before the entrance is added, so that the entrance stays last.
      tasks.ShuffleTasks();
      tasks.Add(std::make_unique<VisitGridObjectTask<app::ZooEntranceBuildingProperties>>(std::string{},
                                                                                          RandomSpeedModifier()));
      return;
    }
    case AgentTaskGroupType::Maintenance:
      tasks.Reserve(3);
      // With one template argument, the overload that ends in a rest is chosen.
      tasks.Add(CreateVisitGridObjectTask<app::EmployeeLoungeBuildingProperties>())
          .Add(std::make_unique<WanderTask>(6.0f, 12.0f, RandomSpeedModifier()))
          .Add(CreateVisitGridObjectTask<app::FacilityBuildingProperties>());
      tasks.ShuffleTasks();
      return;
    case AgentTaskGroupType::Feeder:
      tasks.Reserve(5);
      tasks.Add(CreateVisitGridObjectTask<app::FoodStorageBuildingProperties, buildings::FacilityBuilding>())
          .Add(CreateVisitGridObjectTask<app::HabitatBuildingProperties, habitats::HabitatBuilding>())
          .Add(CreateVisitGridObjectTask<app::FoodStorageBuildingProperties, buildings::FacilityBuilding>())
          .Add(CreateVisitGridObjectTask<app::HabitatBuildingProperties, habitats::HabitatBuilding>())
          .Add(CreateVisitGridObjectTask<app::EmployeeLoungeBuildingProperties, buildings::EmployeeLoungeBuilding>());
      tasks.ShuffleTasks();
      return;
  }
  // Reached only by a value that no case handles; nothing has been added to tasks by then.
  throw std::out_of_range("taskGroup");
}

}  // namespace fernwake::walkers
