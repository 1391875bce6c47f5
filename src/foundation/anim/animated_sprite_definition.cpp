/*
 * Answers questions about an animation description without changing it: how often to repeat it,
 * how long a run lasts, and which directional entry suits a heading. Unusable input is logged and
 * gets a fallback answer instead of an exception.
 */
#include "foundation/anim/animated_sprite_definition.h"

#include <cmath>

#include "host/core/log.h"
#include "host/math/random.h"

namespace fernwake::foundation {

int AnimatedSpriteDefinition::GetRandomRepeatCount() const {
  switch (_animationMode) {
    case AnimationMode::Loop:
    case AnimationMode::PingEndPong:
    case AnimationMode::PingPongEnd:
      return host::Random::Range(_repeatTimesMin, _repeatTimesMax);
    default:
      return 1;
  }
}

float AnimatedSpriteDefinition::GetAnimationDuration() const {
  const float count = _sprites ? static_cast<float>(_sprites->size()) : 0.0f;
  // Written as a negated comparison so that a NaN rate is caught too, since NaN fails every
  // ordering test.
  if (!(std::fabs(_framesPerSecond) > 0.0f) || !std::isfinite(_framesPerSecond)) {
    host::EngineLog::Error("[AnimatedSpriteDefinition] Cannot time an animation at " +
                           std::to_string(_framesPerSecond) + " frames per second; its duration is 0");
    return 0.0f;
  }
  float duration = count / _framesPerSecond;
  if (_animationMode == AnimationMode::PingEndPong || _animationMode == AnimationMode::PingPongEnd) duration *= 2;
  return duration;
}

const DirectionalSprite& DirectionalSprites::GetDirectionalSprite(float angle) const {
  // Static, so the returned reference outlives the call.
  static const DirectionalSprite kNone;
  const size_t n = _directionalSprites.size();
  if (n == 0) {
    host::EngineLog::Error("[DirectionalSprites] No directional sprites to choose from");
    return kNone;
  }
  if (!std::isfinite(angle)) {
    host::EngineLog::Error("[DirectionalSprites] Cannot choose a direction for the angle " + std::to_string(angle));
    return _directionalSprites[0];
  }
  float a = std::fmod(angle, 360.0f);
  if (a < 0) a += 360.0f;
  const float sector = 360.0f / static_cast<float>(n);
  const double slot = std::floor(static_cast<double>(a / sector));
  // With 8 entries a sector is 45 degrees: -90 becomes 270, slot 6. A tiny negative angle can
  // round up to exactly 360 and give slot 8, which the modulo wraps to 0.
  size_t index = slot > 0 ? static_cast<size_t>(slot) % n : 0;
  return _directionalSprites[index];
}

}  // namespace fernwake::foundation
