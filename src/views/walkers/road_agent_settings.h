#pragma once
// How a walker kind looks: its animation states (sprites per heading, the walking speed factor,
// the sprite root's offset and scale), how long each state lasts and which may follow which, the
// sprite sets that replace a state's own while the agent idles or walks, and the removal frames.
// One RoadAgentAssetSettings per walker kind, keyed by the kind's base key in the
// RoadAgentsAssetCollection. The settings are shared and never change once loaded.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/anim/animated_sprite_definition.h"
#include "foundation/general/range.h"
#include "host/math/vector.h"
#include "walkers/agents/agent_types.h"

namespace fernwake::views {

class RoadAgentAnimationDefinition {
 public:
  RoadAgentAnimationDefinition(std::string name, foundation::DirectionalSprites directionalSprites, float speed,
                               host::Vector3 offset = {0, 0, 0}, host::Vector3 scale = {1, 1, 1})
      : _name(std::move(name)),
        _directionalSprites(std::move(directionalSprites)),
        _speed(speed),
        _offset(offset),
        _scale(scale) {}

  const std::string& Name() const { return _name; }
  const foundation::DirectionalSprites& DirectionalSprites() const { return _directionalSprites; }
  float Speed() const { return _speed; }
  host::Vector3 Offset() const { return _offset; }
  host::Vector3 Scale() const { return _scale; }

 private:
  std::string _name;
  foundation::DirectionalSprites _directionalSprites;
  float _speed;
  host::Vector3 _offset;
  host::Vector3 _scale;
};

using RoadAgentAnimationDefinitionPtr = std::shared_ptr<const RoadAgentAnimationDefinition>;

class RoadAgentBehaviourSettings {
 public:
  struct State {
    RoadAgentAnimationDefinitionPtr _roadAgentAnimationDefinition;
    // Seconds the state lasts, drawn on each entry (both bounds included).
    foundation::SerializedFloatRange _duration;
  };
  struct Transition {
    RoadAgentAnimationDefinitionPtr _from;
    std::vector<RoadAgentAnimationDefinitionPtr> _to;
  };
  struct AgentBehaviourSprites {
    walkers::AgentAnimationType _type = walkers::AgentAnimationType::Idle;
    RoadAgentAnimationDefinitionPtr _definition;
  };

  RoadAgentBehaviourSettings(std::vector<State> states, std::vector<Transition> transitions,
                             std::vector<AgentBehaviourSprites> behaviourSprites)
      : _states(std::move(states)), _transitions(std::move(transitions)), _behaviourSprites(std::move(behaviourSprites)) {}

  const std::vector<State>& States() const { return _states; }
  bool HasMultipleStates() const { return _states.size() > 1; }
  // Uniformly random; none without states.
  const State* GetRandomState() const;
  // A random target of the transition from the definition, or a random state when none starts
  // there. A transition whose targets hold no state gives none; the caller keeps its state.
  const State* GetNextState(const RoadAgentAnimationDefinition* from) const;
  // The definition of the first behaviour sprites of the type; none when there is none.
  const RoadAgentAnimationDefinition* GetAnimationsFor(walkers::AgentAnimationType type) const;

 private:
  const State* StateOf(const RoadAgentAnimationDefinition* definition) const;

  std::vector<State> _states;
  std::vector<Transition> _transitions;
  std::vector<AgentBehaviourSprites> _behaviourSprites;
};

class RoadAgentAssetSettings {
 public:
  RoadAgentAssetSettings(std::string key, RoadAgentBehaviourSettings behaviour,
                         std::optional<foundation::AnimatedSpriteDefinitionAsset> removeAnimation = std::nullopt,
                         float minRandomYOffset = -2, float maxRandomYOffset = 4)
      : _key(std::move(key)),
        _roadAgentBehaviourSettings(std::move(behaviour)),
        _removeAnimationDefinitionAsset(std::move(removeAnimation)),
        _minRandomYOffset(minRandomYOffset),
        _maxRandomYOffset(maxRandomYOffset) {}

  const std::string& Key() const { return _key; }
  float MinRandomYOffset() const { return _minRandomYOffset; }
  float MaxRandomYOffset() const { return _maxRandomYOffset; }
  const RoadAgentBehaviourSettings& BehaviourSettings() const { return _roadAgentBehaviourSettings; }
  // None when the kind plays no removal frames.
  const foundation::AnimatedSpriteDefinitionAsset* RemoveAnimationDefinitionAsset() const {
    return _removeAnimationDefinitionAsset ? &*_removeAnimationDefinitionAsset : nullptr;
  }

 private:
  std::string _key;
  RoadAgentBehaviourSettings _roadAgentBehaviourSettings;
  std::optional<foundation::AnimatedSpriteDefinitionAsset> _removeAnimationDefinitionAsset;
  float _minRandomYOffset;
  float _maxRandomYOffset;
};

using RoadAgentAssetSettingsPtr = std::shared_ptr<const RoadAgentAssetSettings>;

}  // namespace fernwake::views
