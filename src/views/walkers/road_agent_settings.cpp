/*
 * Answers what a walker view asks of its kind's behaviour: a state to start in, the state to
 * follow, and the sprites that replace a state's own. Definitions are matched by pointer, not by
 * name, so callers pass the very objects the settings hold. Results point into the settings and
 * live no longer than they do.
 */
#include "views/walkers/road_agent_settings.h"

#include "host/math/random.h"

namespace fernwake::views {

namespace {

template <class T>
const T* PickOne(const std::vector<T>& list) {
  if (list.empty()) return nullptr;
  const int k = host::Random::Range(0, static_cast<int>(list.size()));
  if (k < 0 || static_cast<size_t>(k) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(k)];
}

}  // namespace

const RoadAgentBehaviourSettings::State* RoadAgentBehaviourSettings::GetRandomState() const { return PickOne(_states); }

const RoadAgentBehaviourSettings::State* RoadAgentBehaviourSettings::StateOf(
    const RoadAgentAnimationDefinition* definition) const {
  for (const State& state : _states) {
    if (state._roadAgentAnimationDefinition.get() == definition) return &state;
  }
  return nullptr;
}

const RoadAgentBehaviourSettings::State* RoadAgentBehaviourSettings::GetNextState(
    const RoadAgentAnimationDefinition* from) const {
  for (const Transition& transition : _transitions) {
    if (transition._from.get() != from) continue;
    // Only the first transition from the definition counts. A target listed twice is twice as
    // likely to be drawn.
    const RoadAgentAnimationDefinitionPtr* to = PickOne(transition._to);
    return to != nullptr ? StateOf(to->get()) : nullptr;
  }
  return GetRandomState();
}

const RoadAgentAnimationDefinition* RoadAgentBehaviourSettings::GetAnimationsFor(walkers::AgentAnimationType type) const {
  for (const AgentBehaviourSprites& sprites : _behaviourSprites) {
    if (sprites._type == type) return sprites._definition.get();
  }
  return nullptr;
}

}  // namespace fernwake::views
