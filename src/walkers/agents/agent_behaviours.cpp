/*
 * Builds every update on one base step, which adds the time since lastPositionUpdateTime to the
 * run time and reports Finished once the duration is reached. The derived updates then do their
 * own work and move that timestamp to now, so a walk can still read from it how long it has to
 * move for. A walk goes from Update through Move to TryFindNextPath and IsAtDestination, two
 * virtual steps with which navigation replaces random turns by turns from a distance field.
 * StartBehaviour has to come before the updates, since it resets the clock and may swap the
 * position they work on.
 */
#include "walkers/agents/agent_behaviours.h"

#include <algorithm>

#include "foundation/text/enum_extensions.h"
#include "habitats/habitat_building.h"
#include "host/core/log.h"
#include "foundation/collections/list_queries.h"
#include "host/math/random.h"
#include "island/ports/island_tiles.h"
#include "walkers/agents/road_agent.h"

namespace fernwake::walkers {

using foundation::Direction;
using foundation::GridIndex;

// ---- BaseBehaviour ----

BaseBehaviour::BaseBehaviour(const RoadsGrid& roadsGrid, const foundation::Timing& timing,
                             foundation::WalkerType walkerType)
    : _roadsGrid(roadsGrid), _timing(timing), _walkerType(walkerType), lastPositionUpdateTime(timing.GameTime()) {}

// A null position keeps the one already in use, which is the behaviour's own until a start hands
// one over. The timestamp is reset so that the time between two runs does not count toward the new
// duration.
void BaseBehaviour::StartBehaviour(float newDuration, AgentPosition* position) {
  duration = newDuration;
  currentDuration = 0;
  lastPositionUpdateTime = Now();
  if (position != nullptr) agentPosition = position;
}

// Leaves lastPositionUpdateTime alone, so an override has to advance it after this call. Otherwise
// time counts twice: started at 0 and updated at 1 s and 2 s, the run time would be 1 + 2 = 3 s. A
// duration of 0 finishes on the first update.
AgentPosition* BaseBehaviour::Update(float /*speed*/, BehaviourStatus& status) {
  status = BehaviourStatus::Update;
  currentDuration += Now() - lastPositionUpdateTime;
  if (currentDuration >= duration) status = BehaviourStatus::Finished;
  return agentPosition;
}

void BaseBehaviour::MoveToPath(const RoadAgentPath* path) { agentPosition->UpdatePath(path); }

const RoadAgentPath* BaseBehaviour::PickRandomPath(const RoadsGrid::Paths& paths) {
  if (paths.empty()) return nullptr;
  if (paths.size() == 1) return paths.front();
  const size_t count = paths.size();
  // The clamp keeps the index valid even if the draw returned its upper bound.
  const size_t start = static_cast<size_t>(std::clamp(host::Random::Range(0, static_cast<int>(count)), 0,
                                                      static_cast<int>(count) - 1));
  // Wraps round the list once: with three paths and start 2 it tests 2, 0, 1. If only path 0 turns
  // back, starts 0 and 1 both give path 1, and start 2 gives path 2.
  for (size_t k = 0; k < count; ++k) {
    const RoadAgentPath* path = paths[(start + k) % count];
    if (path->EntryDirection() != path->ExitDirection()) return path;
  }
  return nullptr;
}

const RoadAgentPath* BaseBehaviour::GetRandomPath(GridIndex index) const {
  return PickRandomPath(_roadsGrid.GetPathsAtIndex(index, _walkerType));
}

const RoadAgentPath* BaseBehaviour::GetRandomPathFromDirection(GridIndex index, Direction entry) const {
  return PickRandomPath(_roadsGrid.GetPathsFromDirectionAtIndex(index, _walkerType, entry));
}

// ---- IdleBehaviour ----

AgentPosition* IdleBehaviour::Update(float speed, BehaviourStatus& status) {
  AgentPosition* position = BaseBehaviour::Update(speed, status);
  // Moves the clock on so that the next base step adds just the time since this update.
  if (status != BehaviourStatus::Finished) lastPositionUpdateTime = Now();
  return position;
}

// ---- EmoteBehaviour ----

void EmoteBehaviour::StartBehaviour(float newDuration, AgentPosition* position) {
  _didEmote = false;
  BaseBehaviour::StartBehaviour(newDuration, position);
}

// The emote goes out once per start, on the first update that does not finish. A run whose
// duration is already over by then shows none.
AgentPosition* EmoteBehaviour::Update(float speed, BehaviourStatus& status) {
  AgentPosition* position = BaseBehaviour::Update(speed, status);
  if (status == BehaviourStatus::Finished) return position;
  if (!_didEmote) {
    _didEmote = true;
    _roadAgent.TriggerAgentEmote(_emoteType);
  }
  lastPositionUpdateTime = Now();
  return position;
}

// ---- LookAtGridObjectBehaviour ----

LookAtGridObjectBehaviour::LookAtGridObjectBehaviour(const RoadsGrid& roadsGrid, const foundation::Timing& timing,
                                                     foundation::WalkerType walkerType,
                                                     const island::IsometricGrid& isometricGrid)
    : BaseBehaviour(roadsGrid, timing, walkerType), _isometricGrid(isometricGrid) {}

void LookAtGridObjectBehaviour::SetTargetType(TargetType targetType, std::type_index id) {
  _targetType = targetType;
  _targetTypeId = id;
}

void LookAtGridObjectBehaviour::StartBehaviour(float newDuration, AgentPosition* position) {
  _didTryLookingAt = false;
  BaseBehaviour::StartBehaviour(newDuration, position);
}

AgentPosition* LookAtGridObjectBehaviour::Update(float speed, BehaviourStatus& status) {
  AgentPosition* position = BaseBehaviour::Update(speed, status);
  if (status == BehaviourStatus::Finished) return position;
  if (!_didTryLookingAt) {
    // Set before the search, so an agent with no matching neighbour does not search again each
    // frame; it tries anew after the next start.
    _didTryLookingAt = true;
    // The objects directly beside the agent's cell, in the grid's order of sides (a 1 x 1 area has
    // one neighbour cell a side), read cell by cell so that nothing is allocated.
    const GridIndex cell(position->Position());
    const island::IGridObject* first = nullptr;
    for (Direction side : {Direction::NE, Direction::SE, Direction::SW, Direction::NW}) {
      const island::IGridObject* object = _isometricGrid.FindGridObject(cell.GetNeighbour(side));
      // The first side that matches wins, so with targets on both NE and SW the agent faces the NE
      // one.
      if (object != nullptr && _targetType(*object)) {
        first = object;
        break;
      }
    }
    // Virtual, so a derived behaviour can react to the object as well as turn. With no match the
    // angle stays as it was.
    if (first != nullptr) LookAtGridObject(*first);
  }
  lastPositionUpdateTime = Now();
  return position;
}

void LookAtGridObjectBehaviour::LookAtGridObject(const island::IGridObject& gridObject) {
  agentPosition->AngleTowards(gridObject.Area());
}

// ---- LookAtHabitatBehaviour ----

LookAtHabitatBehaviour::LookAtHabitatBehaviour(const RoadsGrid& roadsGrid, const foundation::Timing& timing,
                                               foundation::WalkerType walkerType,
                                               const island::IsometricGrid& isometricGrid, RoadAgent& roadAgent)
    : LookAtGridObjectBehaviour(roadsGrid, timing, walkerType, isometricGrid), _roadAgent(roadAgent) {
  // Narrows the base's default, which accepts any grid object, so that habitats are the target
  // until a task sets a narrower class.
  LookAtGridObjectBehaviour::SetTargetType<habitats::HabitatBuilding>();
}

void LookAtHabitatBehaviour::RefuseTargetType() { host::EngineLog::Error(TargetTypeMessage); }

bool LookAtHabitatBehaviour::ShouldEmote() const {
  // An integer draw scaled to [0, 1): the engine's float draw includes 1, which would let chance 1
  // miss and chance 0 hit.
  constexpr int Steps = 1 << 24;
  // A float holds whole numbers up to 2^24 exactly, so the largest draw, (2^24 - 1) / 2^24, stays
  // below 1 instead of rounding up to it.
  const float draw = static_cast<float>(host::Random::Range(0, Steps)) / static_cast<float>(Steps);
  return draw < _emoteChance;
}

// The draw decides only about the emote; the agent turns to the object either way. A habitat with
// 0 animals gives the sad emote, one with 1 or more the happy one.
void LookAtHabitatBehaviour::LookAtGridObject(const island::IGridObject& gridObject) {
  if (ShouldEmote()) {
    if (const auto* habitat = dynamic_cast<const habitats::HabitatBuilding*>(&gridObject)) {
      _roadAgent.TriggerAgentEmote(habitat->AnimalCount() < 1 ? AgentEmoteType::Emote_Sad
                                                              : AgentEmoteType::Emote_Happy);
    }
  }
  agentPosition->AngleTowards(gridObject.Area());
}

// ---- LookAtPositionBehaviour ----

void LookAtPositionBehaviour::StartBehaviour(float newDuration, AgentPosition* position) {
  _didLookAt = false;
  BaseBehaviour::StartBehaviour(newDuration, position);
}

AgentPosition* LookAtPositionBehaviour::Update(float speed, BehaviourStatus& status) {
  AgentPosition* position = BaseBehaviour::Update(speed, status);
  if (status == BehaviourStatus::Finished) return position;
  // Repeated on each update, unlike the grid object search, so a point changed during the run is
  // taken up on the next update.
  position->AngleTowards(_lookAtPosition);
  _didLookAt = true;
  lastPositionUpdateTime = Now();
  return position;
}

// ---- WanderBehaviour ----

WanderBehaviour::WanderBehaviour(const RoadsGrid& roadsGrid, const foundation::Timing& timing,
                                 const app::WalkerProperties& walkerProperties,
                                 const island::IsometricGrid& isometricGrid)
    : BaseBehaviour(roadsGrid, timing, walkerProperties.WalkerType()),
      _isometricGrid(isometricGrid),
      _walkerProperties(walkerProperties) {}

bool WanderBehaviour::HoldsRoad(GridIndex cell) const {
  return _roadCheck.HoldsRoad(_isometricGrid, cell);
}

AgentPosition* WanderBehaviour::Update(float speed, BehaviourStatus& status) {
  AgentPosition* position = BaseBehaviour::Update(speed, status);
  if (status == BehaviourStatus::Finished) return position;
  const RoadAgentPath* path = position->Path();
  // The exit cell is checked on each update because the road ahead may go while the agent walks.
  // Only then is another path sought from the current tile, and the walk fails if there is none.
  if (path == nullptr || !(HoldsRoad(path->ExitIndex()) || TryFindNextPath(false))) {
    status = BehaviourStatus::Failure;
    return position;
  }
  const double now = Now();
  const double deltaTime = now - lastPositionUpdateTime;
  // With no game time passed the agent stays put and the status remains Update. The difference is
  // still valid here because the base step did not touch the timestamp.
  if (deltaTime > 0) Move(speed, deltaTime, status);
  lastPositionUpdateTime = now;
  return position;
}

void WanderBehaviour::Move(float speed, double deltaTime, BehaviourStatus& status) {
  AgentPosition& position = *agentPosition;
  // A standing agent is placed again at its present distance. The caller still advances the
  // timestamp, so the pause is not walked off in one jump when the speed returns.
  if (speed <= 0) {
    position.UpdatePositionAndAngle(position.Distance());
    status = BehaviourStatus::Update;
    return;
  }
  // The distance is counted from the start of the current path, and the loop below spends it path
  // by path. At 0.8 on a path of length 1, a step of 0.5 gives 1.3: the path is used up and the
  // agent stands 0.3 into the next one.
  double distance = position.Distance() +
                    std::min(deltaTime, MaxDeltaTime) * static_cast<double>(_walkerProperties.MovementSpeed()) * speed;
  int pathChanges = 0;
  while (distance > 0) {
    const RoadAgentPath* path = position.Path();
    if (path == nullptr) {
      status = BehaviourStatus::Failure;
      return;
    }
    const double total = path->TotalDistance();
    if (distance < total) {
      position.UpdatePositionAndAngle(static_cast<float>(distance));
      break;
    }
    // A way of no length would never use the distance up: give up instead of hanging the frame.
    if (total <= 0 || ++pathChanges > MaxPathChangesPerUpdate || !TryFindNextPath(true)) {
      status = BehaviourStatus::Failure;
      return;
    }
    // The total is that of the path just left, read before TryFindNextPath replaced it.
    distance -= total;
    position.UpdatePositionAndAngle(static_cast<float>(distance));
    // Tested after each path change, so a long step ends at the destination and drops the distance
    // left over instead of walking past it.
    if (IsAtDestination()) {
      status = BehaviourStatus::Finished;
      return;
    }
  }
  status = IsAtDestination() ? BehaviourStatus::Finished : BehaviourStatus::Update;
}

// With useExitIndex the agent goes on into the cell its path leads to; without it, it looks for
// another path on the tile it is on.
bool WanderBehaviour::TryFindNextPath(bool useExitIndex) {
  const RoadAgentPath* path = agentPosition->Path();
  if (path == nullptr) return false;
  const GridIndex cell = useExitIndex ? path->ExitIndex() : path->TileIndex();
  if (!HoldsRoad(cell)) {
    agentPosition->ClearPath();
    return false;
  }
  // Leaving by one side means entering the next cell by the opposite one: out by NE is in by SW.
  // If a single path enters from there it is taken even if it turns back, which is how a walker
  // gets out of a dead end.
  const RoadAgentPath* next = GetRandomPathFromDirection(cell, foundation::EnumExtensions::Opposite(path->ExitDirection()));
  if (next == nullptr) return false;
  agentPosition->UpdatePath(next);
  return true;
}

// ---- NavigateToGridObjectBehaviour ----

NavigateToGridObjectBehaviour::NavigateToGridObjectBehaviour(const RoadsGrid& roadsGrid,
                                                             const foundation::Timing& timing,
                                                             const app::WalkerProperties& walkerProperties,
                                                             const island::IsometricGrid& isometricGrid,
                                                             const DistanceFieldManager& distanceFieldManager)
    : WanderBehaviour(roadsGrid, timing, walkerProperties, isometricGrid),
      _distanceFieldManager(distanceFieldManager) {}

// The old target is cleared first so that a start without a path cannot keep it. The base start
// comes before the pick because it may adopt the position whose path is read here.
void NavigateToGridObjectBehaviour::StartBehaviour(float newDuration, AgentPosition* position) {
  _targetDestination = nullptr;
  _stoppingDistance = host::Random::Range(MinStoppingDistance, MaxStoppingDistance);
  BaseBehaviour::StartBehaviour(newDuration, position);
  if (agentPosition->Path() != nullptr) PickDestination(agentPosition->Path()->TileIndex());
}

void NavigateToGridObjectBehaviour::PickDestination(GridIndex cell) {
  _distanceFieldManager.GetReachableGridItems(_targetType, _walkerType, cell, MinSearchDistance, MaxSearchDistance,
                                              _targetBaseKey, _reachable);
  // An empty result leaves no target, which Update reports as Failure.
  _targetDestination = _reachable.empty() ? nullptr : foundation::PickRandom(_reachable);
}

// Without a target it fails before the base step, so no run time is added.
AgentPosition* NavigateToGridObjectBehaviour::Update(float speed, BehaviourStatus& status) {
  if (_targetDestination == nullptr) {
    status = BehaviourStatus::Failure;
    return agentPosition;
  }
  return WanderBehaviour::Update(speed, status);
}

// Unlike the base, it does not adopt the given path itself: only its tile counts, as the place to
// search from and to choose a path toward the target. Direction::None accepts any entry side, and
// if no target or path is found the position is left unchanged.
void NavigateToGridObjectBehaviour::MoveToPath(const RoadAgentPath* path) {
  if (path == nullptr) return;
  PickDestination(path->TileIndex());
  if (_targetDestination != nullptr) TryMoveTowardsDestination(path->TileIndex(), Direction::None);
}

bool NavigateToGridObjectBehaviour::TryFindNextPath(bool useExitIndex) {
  const RoadAgentPath* path = agentPosition->Path();
  if (path == nullptr) return false;
  const GridIndex cell = useExitIndex ? path->ExitIndex() : path->TileIndex();
  return TryMoveTowardsDestination(cell, foundation::EnumExtensions::Opposite(path->ExitDirection()));
}

bool NavigateToGridObjectBehaviour::TryMoveTowardsDestination(GridIndex cell, Direction entry) {
  if (_targetDestination == nullptr) return false;
  const RoadAgentPath* chosen = nullptr;
  Direction direction = Direction::None;
  // Where the field gives a direction, just a path leaving that way will do; if none also fits the
  // entry side, the step fails with no random substitute.
  if (_distanceFieldManager.TryGetFieldDirection(_walkerType, *_targetDestination, cell, direction)) {
    for (const RoadAgentPath* path : _roadsGrid.GetPathsAtIndex(cell, _walkerType)) {
      if (path->ExitDirection() == direction && (entry == Direction::None || path->EntryDirection() == entry)) {
        chosen = path;
        break;
      }
    }
  } else {
    int32_t value = -1;
    // Without a direction the agent may take a random path, but only close to the target: a value
    // of 2 passes, while 3 or an unknown value fails the step.
    if (!_distanceFieldManager.TryGetDistanceValue(*_targetDestination, _walkerType, cell, value) || value > 2)
      return false;
    if (entry != Direction::None) chosen = GetRandomPathFromDirection(cell, entry);
    // Close to the target the entry side is a preference, so any path of the cell will do when
    // none enters from there.
    if (chosen == nullptr) chosen = GetRandomPath(cell);
  }
  if (chosen == nullptr) return false;
  agentPosition->UpdatePath(chosen);
  return true;
}

bool NavigateToGridObjectBehaviour::IsAtDestination() const {
  const RoadAgentPath* path = agentPosition->Path();
  if (path == nullptr || _targetDestination == nullptr) return false;
  // A way of no length counts as walked through. The share is tested first: short of it the answer
  // is no whatever the field says, and the field's lookup (a hash lookup that misses the cache on a
  // large park) is one of the costliest steps of an agent's frame.
  const float share = path->TotalDistance() > 0 ? agentPosition->Distance() / path->TotalDistance() : 1.0f;
  // The threshold is a share of the path, drawn anew per start so that agents stop at different
  // points. With a length of 2 and a threshold of 0.6, a distance of 1 (share 0.5) is too early
  // and 1.5 (share 0.75) goes on to the field test.
  if (share < _stoppingDistance) return false;
  int32_t value = -1;
  // A value of 0 or 1 is an arrival and 2 or more means walking on. A tile for which the field has
  // no value also counts as arrived.
  return !(_distanceFieldManager.TryGetDistanceValue(*_targetDestination, _walkerType, path->TileIndex(), value) &&
           value >= 2);
}

}  // namespace fernwake::walkers
