#pragma once

// Reusable animation descriptions, and a table of descriptions by heading angle.

#include <memory>
#include <vector>

#include "foundation/anim/sprite_animator.h"

namespace fernwake::foundation {

struct AnimatedSpriteDefinition {
  SharedSpriteList _sprites;
  float _framesPerSecond = 12;
  AnimationMode _animationMode = AnimationMode::Loop;
  float _waitAtEndSeconds = 0;
  int _repeatTimesMin = 1;
  int _repeatTimesMax = 1;

  const SharedSpriteList& Sprites() const { return _sprites; }
  float FPS() const { return _framesPerSecond; }
  AnimationMode GetAnimationMode() const { return _animationMode; }
  float WaitAtEndSeconds() const { return _waitAtEndSeconds; }

  // Loop and both ping-pong modes: a uniform draw from the minimum up to, not including, the
  // maximum (the minimum when both are equal); other modes play once.
  int GetRandomRepeatCount() const;
  // Frame count / fps, doubled for the ping-pong modes; 0 (logged) for a rate of 0.
  float GetAnimationDuration() const;
};

// An asset holding one description.
struct AnimatedSpriteDefinitionAsset {
  AnimatedSpriteDefinition _animatedSpriteDefinition;
  const AnimatedSpriteDefinition& Definition() const { return _animatedSpriteDefinition; }
};

struct DirectionalSprite {
  AnimatedSpriteDefinition _animatedSpriteDefinition;
  // For child renderers.
  std::vector<AnimatedSpriteDefinition> _childAnimatedSpriteDefinitions;
  // Drawn mirrored.
  bool _flipped = false;

  const AnimatedSpriteDefinition& GetAnimatedSpriteDefinition() const { return _animatedSpriteDefinition; }
  const std::vector<AnimatedSpriteDefinition>& ChildAnimatedSpriteDefinitions() const {
    return _childAnimatedSpriteDefinitions;
  }
  bool IsFlipped() const { return _flipped; }
};

struct DirectionalSprites {
  // Ordered by heading; each covers 360 / n degrees starting at 0.
  std::vector<DirectionalSprite> _directionalSprites;

  // The description covering the angle in degrees (any sign, any size; 360 maps to the first).
  // An empty table is logged and answers an empty description.
  const DirectionalSprite& GetDirectionalSprite(float angle) const;
};

}  // namespace fernwake::foundation
