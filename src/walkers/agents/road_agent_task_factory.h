#pragma once
// The plans of the walker kinds: what a visitor, a maintenance worker and a feeder do, as tasks
// appended to an agent's base group. Stateless; every draw goes through the engine's random source.

#include <memory>

#include "foundation/text/enum_types.h"
#include "walkers/agents/road_agent_tasks.h"

namespace fernwake::walkers {

class RoadAgentTaskFactory {
 public:
  static constexpr float SpeedModifierOffset = 0.1f;
  static constexpr int MinHabitatsToVisit = 3;
  // Exclusive.
  static constexpr int MaxHabitatsToVisit = 6;
  static constexpr int VisitFacilitiesPerHabitAmount = 2;

  virtual ~RoadAgentTaskFactory() = default;

  // Appends the plan of the kind; a value outside the enumeration throws std::out_of_range naming
  // "taskGroup".
  virtual void GenerateTaskList(foundation::AgentTaskGroupType taskGroup, RoadAgentTaskGroup& tasks) const;

  // 1 + a uniform draw in [-offset, +offset].
  static float RandomSpeedModifier();
  // A visit to a building of record class P, then a look at a neighbouring G, with a short wander
  // when the visit fails.
  template <class P, class G>
  static std::unique_ptr<BaseRoadAgentTask> CreateVisitGridObjectTask();
  // The same with a rest in place of the look.
  template <class P>
  static std::unique_ptr<BaseRoadAgentTask> CreateVisitGridObjectTask();
  static std::unique_ptr<BaseRoadAgentTask> VisitHabitatTask();

 private:
  static std::unique_ptr<BaseRoadAgentTask> WithFallback(std::unique_ptr<BaseRoadAgentTask> visit,
                                                         std::unique_ptr<BaseRoadAgentTask> then);
};

template <class P, class G>
std::unique_ptr<BaseRoadAgentTask> RoadAgentTaskFactory::CreateVisitGridObjectTask() {
  return WithFallback(std::make_unique<VisitGridObjectTask<P>>(std::string{}, RandomSpeedModifier()),
                      std::make_unique<LookAtGridObjectTask<G>>(3.0f, 6.0f));
}

template <class P>
std::unique_ptr<BaseRoadAgentTask> RoadAgentTaskFactory::CreateVisitGridObjectTask() {
  return WithFallback(std::make_unique<VisitGridObjectTask<P>>(std::string{}, RandomSpeedModifier()),
                      std::make_unique<IdleTask>(3.0f, 6.0f));
}

}  // namespace fernwake::walkers
