#pragma once
// The behaviours that move a road agent: standing still, showing an emote, facing a grid object, a
// habitat or a point, walking the roads at random and walking to a kind of building along its road
// distance field. Each agent owns one of each; a task starts one with a duration and its own
// parameters and updates it once per frame until it reports Finished or Failure. All of them move
// the agent's one AgentPosition in place. Time is the game clock; every draw goes through the
// engine's random source. A frame's update allocates nothing.

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "app/records/grid_tile_properties.h"
#include "app/records/walker_properties.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/timing.h"
#include "island/grid_object.h"
#include "island/isometric_grid.h"
#include "walkers/agents/agent_types.h"
#include "walkers/agents/road_cell_check.h"
#include "walkers/fields/distance_field_manager.h"
#include "walkers/paths/agent_position.h"
#include "walkers/paths/roads_grid.h"

namespace fernwake::habitats {
class HabitatBuilding;
}

namespace fernwake::walkers {

class RoadAgent;

class IAgentBehaviour {
 public:
  virtual ~IAgentBehaviour() = default;
  virtual AgentPosition* Update(float speed, BehaviourStatus& status) = 0;
  // Adopts the position when one is given.
  virtual void StartBehaviour(float duration, AgentPosition* position) = 0;
  virtual void MoveToPath(const RoadAgentPath* path) = 0;
};

class BaseBehaviour : public IAgentBehaviour {
 public:
  BaseBehaviour(const RoadsGrid& roadsGrid, const foundation::Timing& timing, foundation::WalkerType walkerType);

  virtual bool IsVisible() const { return _isVisible; }
  virtual void SetIsVisible(bool visible) { _isVisible = visible; }
  void StartBehaviour(float duration, AgentPosition* position) override;
  // The base step: the time run grows, and reaching the duration finishes.
  AgentPosition* Update(float speed, BehaviourStatus& status) override;
  void MoveToPath(const RoadAgentPath* path) override;

  // One path of the cell: a single one even if it turns back; of several, the first from a random
  // start that does not turn back; none when there is none of those.
  const RoadAgentPath* GetRandomPath(foundation::GridIndex index) const;
  const RoadAgentPath* GetRandomPathFromDirection(foundation::GridIndex index, foundation::Direction entry) const;
  static const RoadAgentPath* PickRandomPath(const RoadsGrid::Paths& paths);

  AgentPosition* Position() const { return agentPosition; }
  float Duration() const { return duration; }
  double CurrentDuration() const { return currentDuration; }

 protected:
  double Now() const { return _timing.GameTime(); }

  const RoadsGrid& _roadsGrid;
  const foundation::Timing& _timing;
  foundation::WalkerType _walkerType;
  AgentPosition _ownPosition;
  AgentPosition* agentPosition = &_ownPosition;
  double lastPositionUpdateTime = 0;
  float duration = 0;
  double currentDuration = 0;
  bool _isVisible = true;
};

class IdleBehaviour final : public BaseBehaviour {
 public:
  using BaseBehaviour::BaseBehaviour;
  AgentPosition* Update(float speed, BehaviourStatus& status) override;
};

class EmoteBehaviour final : public BaseBehaviour {
 public:
  EmoteBehaviour(const RoadsGrid& roadsGrid, const foundation::Timing& timing, foundation::WalkerType walkerType,
                 RoadAgent& roadAgent)
      : BaseBehaviour(roadsGrid, timing, walkerType), _roadAgent(roadAgent) {}
  void SetEmoteType(AgentEmoteType emoteType) { _emoteType = emoteType; }
  void StartBehaviour(float duration, AgentPosition* position) override;
  AgentPosition* Update(float speed, BehaviourStatus& status) override;

 private:
  RoadAgent& _roadAgent;
  AgentEmoteType _emoteType = AgentEmoteType::Emote_Happy;
  bool _didEmote = false;
};

class LookAtGridObjectBehaviour : public BaseBehaviour {
 public:
  using TargetType = bool (*)(const island::IGridObject&);

  LookAtGridObjectBehaviour(const RoadsGrid& roadsGrid, const foundation::Timing& timing,
                            foundation::WalkerType walkerType, const island::IsometricGrid& isometricGrid);

  template <class T>
  void SetTargetType() {
    SetTargetType(&IsOf<T>, typeid(T));
  }
  void StartBehaviour(float duration, AgentPosition* position) override;
  AgentPosition* Update(float speed, BehaviourStatus& status) override;
  virtual void LookAtGridObject(const island::IGridObject& gridObject);
  std::type_index TargetTypeId() const { return _targetTypeId; }

 protected:
  template <class T>
  static bool IsOf(const island::IGridObject& gridObject) {
    if constexpr (std::is_base_of_v<T, island::IGridObject>) {
      return true;
    } else {
      return dynamic_cast<const T*>(&gridObject) != nullptr;
    }
  }
  virtual void SetTargetType(TargetType targetType, std::type_index id);

  const island::IsometricGrid& _isometricGrid;
  TargetType _targetType = &IsOf<island::IGridObject>;
  std::type_index _targetTypeId = typeid(island::IGridObject);
  bool _didTryLookingAt = false;
};

class LookAtHabitatBehaviour final : public LookAtGridObjectBehaviour {
 public:
  static constexpr const char* TargetTypeMessage = "Can only assign a type that is inherited from HabitatBuilding";

  LookAtHabitatBehaviour(const RoadsGrid& roadsGrid, const foundation::Timing& timing,
                         foundation::WalkerType walkerType, const island::IsometricGrid& isometricGrid,
                         RoadAgent& roadAgent);
  void SetEmoteChance(float emoteChance) { _emoteChance = emoteChance; }
  float EmoteChance() const { return _emoteChance; }
  // Refuses (logged) a class that is not a habitat.
  template <class T>
  void SetTargetType() {
    if constexpr (std::is_base_of_v<habitats::HabitatBuilding, T>) {
      LookAtGridObjectBehaviour::SetTargetType<T>();
    } else {
      RefuseTargetType();
    }
  }
  void LookAtGridObject(const island::IGridObject& gridObject) override;
  // A draw in [0, 1) below the chance: chance 0 never emotes, 1 always.
  bool ShouldEmote() const;

 private:
  static void RefuseTargetType();
  RoadAgent& _roadAgent;
  float _emoteChance = 0;
};

class LookAtPositionBehaviour final : public BaseBehaviour {
 public:
  using BaseBehaviour::BaseBehaviour;
  void SetLookAtPosition(foundation::GridPoint lookAtPosition) { _lookAtPosition = lookAtPosition; }
  void StartBehaviour(float duration, AgentPosition* position) override;
  AgentPosition* Update(float speed, BehaviourStatus& status) override;

 private:
  foundation::GridPoint _lookAtPosition;
  bool _didLookAt = false;
};

class WanderBehaviour : public BaseBehaviour {
 public:
  // The longest pause one update makes up for, in seconds.
  static constexpr double MaxDeltaTime = 300;
  // Path changes one update may make; a step crosses far fewer tiles, so reaching it means the ways
  // gain no distance and the update gives up rather than hang the frame.
  static constexpr int MaxPathChangesPerUpdate = 4096;

  WanderBehaviour(const RoadsGrid& roadsGrid, const foundation::Timing& timing,
                  const app::WalkerProperties& walkerProperties, const island::IsometricGrid& isometricGrid);

  AgentPosition* Update(float speed, BehaviourStatus& status) override;
  float AmountTraveledInTile() const { return agentPosition->Distance(); }

 protected:
  virtual bool TryFindNextPath(bool useExitIndex);
  virtual bool IsAtDestination() const { return false; }
  bool HoldsRoad(foundation::GridIndex cell) const;

  const island::IsometricGrid& _isometricGrid;
  const app::WalkerProperties& _walkerProperties;

 private:
  RoadCellCheck _roadCheck;
  void Move(float speed, double deltaTime, BehaviourStatus& status);
};

class NavigateToGridObjectBehaviour final : public WanderBehaviour {
 public:
  using TargetType = bool (*)(const app::GridTileProperties&);
  static constexpr int32_t MinSearchDistance = 3;
  static constexpr int32_t MaxSearchDistance = 100;
  static constexpr float MinStoppingDistance = 0.2f;
  static constexpr float MaxStoppingDistance = 0.8f;

  NavigateToGridObjectBehaviour(const RoadsGrid& roadsGrid, const foundation::Timing& timing,
                                const app::WalkerProperties& walkerProperties,
                                const island::IsometricGrid& isometricGrid,
                                const DistanceFieldManager& distanceFieldManager);

  template <class T>
  void SetTargetType() {
    _targetType = &IsOf<T>;
  }
  void SetTargetBaseKey(std::string baseKey) { _targetBaseKey = std::move(baseKey); }
  void StartBehaviour(float duration, AgentPosition* position) override;
  AgentPosition* Update(float speed, BehaviourStatus& status) override;
  void MoveToPath(const RoadAgentPath* path) override;

  const app::GridTileProperties* TargetDestination() const { return _targetDestination; }
  float StoppingDistance() const { return _stoppingDistance; }

 protected:
  bool TryFindNextPath(bool useExitIndex) override;
  bool IsAtDestination() const override;

 private:
  template <class T>
  static bool IsOf(const app::GridTileProperties& properties) {
    if constexpr (std::is_base_of_v<T, app::GridTileProperties>) {
      return true;
    } else {
      return dynamic_cast<const T*>(&properties) != nullptr;
    }
  }
  void PickDestination(foundation::GridIndex cell);
  // The path of the cell toward the destination, entering from the side when one is given.
  bool TryMoveTowardsDestination(foundation::GridIndex cell, foundation::Direction entry);

  const DistanceFieldManager& _distanceFieldManager;
  TargetType _targetType = &IsOf<app::GridTileProperties>;
  std::string _targetBaseKey;
  const app::GridTileProperties* _targetDestination = nullptr;
  float _stoppingDistance = MinStoppingDistance;
  // Reused by every pick so that starting a walk allocates nothing once it has grown.
  std::vector<const app::GridTileProperties*> _reachable;
};

}  // namespace fernwake::walkers
