/*
 * Moves a frame index through a shared sprite list as time is fed in. Update adds to a running
 * clock and calls Step for as long as the clock has reached the next frame's deadline; Step moves
 * the index by the mode's rule, pushes the deadline on and raises the completion event. Clock and
 * deadline are absolute times since the last Reset, not wrapped per cycle, so code that changes
 * one must consider the other.
 */
#include "foundation/anim/sprite_animator.h"

#include <cmath>

#include "host/core/log.h"
#include "host/math/random.h"

namespace fernwake::foundation {

SpriteAnimator::SpriteAnimator(SharedSpriteList sprites, float framesPerSecond, AnimationMode animationMode,
                               float waitAtEndSeconds)
    : _framesPerSecond(framesPerSecond),
      _sprites(std::move(sprites)),
      _animationMode(animationMode),
      _waitAtEndSeconds(waitAtEndSeconds) {
  // The absolute value makes a negative rate step at the same pace as its positive twin.
  _frameTime = std::fabs(1.0f / framesPerSecond);
  // Without a usable step size the frame would never advance (0 fps) or Update would never end
  // (infinite fps): hold the frame instead.
  _canStep = std::isfinite(_frameTime) && _frameTime > 0.0f;
  if (!_canStep && FrameCount() > 0) {
    host::EngineLog::Error("[SpriteAnimator] Cannot animate at " + std::to_string(framesPerSecond) +
                           " frames per second; the frame is held");
  }
  // Must follow the frame time calculation, because the first deadline is taken from it.
  Reset();
}

void SpriteAnimator::Reset() {
  _spriteIndex = 0;
  _currentTime = 0;
  // Sign 0 makes the first ping-pong step stay on frame 0, where the near-end branch turns the
  // sign to 1.
  _pingPongSign = 0;
  _nextFrameTime = _frameTime;
}

std::shared_ptr<host::Sprite> SpriteAnimator::CurrentSprite() const {
  const int count = FrameCount();
  if (count == 0 || _spriteIndex < 0 || _spriteIndex >= count) return nullptr;
  return (*_sprites)[static_cast<size_t>(_spriteIndex)];
}

void SpriteAnimator::Update(float deltaTime) {
  _currentTime += deltaTime;
  if (FrameCount() == 0 || !_canStep) return;
  // At 10 fps, one delta of 0.25 s from the start passes the deadlines 0.1 and 0.2, so it takes
  // two steps and leaves 0.3 pending.
  while (_currentTime >= _nextFrameTime) {
    const float before = _nextFrameTime;
    Step();
    // Float time can stop growing (a huge time, a negative wait): never loop without progress.
    if (!(_nextFrameTime > before)) break;
  }
}

void SpriteAnimator::Step() {
  // The deadline moves first, so an end wait is added on top of the normal frame time. Listeners
  // are called last in each case and see the updated index and deadline.
  _nextFrameTime += _frameTime;
  const int count = FrameCount();
  const int last = count - 1;
  switch (_animationMode) {
    case AnimationMode::Loop:
      _spriteIndex = (_spriteIndex + 1) % count;
      // Completion is raised on arriving at the last frame, and the wait lengthens that frame's
      // display.
      if (_spriteIndex == last) {
        _nextFrameTime += _waitAtEndSeconds;
        Complete(false);
      }
      break;
    case AnimationMode::PingEndPong:
    case AnimationMode::PingPongEnd:
      _spriteIndex += _pingPongSign;
      if (_spriteIndex >= last) {
        _pingPongSign = -1;
        _spriteIndex = last;
        // Only ping-end-pong also rests and reports at the far end.
        if (_animationMode == AnimationMode::PingEndPong) {
          _nextFrameTime += _waitAtEndSeconds;
          Complete(true);
        }
      } else if (_spriteIndex <= 0) {
        _pingPongSign = 1;
        // The clamp matters after TryCopyTiming, which can pair index 0 with a sign of -1; the
        // next step would otherwise reach -1.
        _spriteIndex = 0;
        _nextFrameTime += _waitAtEndSeconds;
        Complete(false);
      }
      break;
    case AnimationMode::Random:
      _spriteIndex = host::Random::Range(0, count);
      if (_spriteIndex < 0 || _spriteIndex > last) _spriteIndex = 0;
      break;
    case AnimationMode::Single:
    case AnimationMode::SyncedLoop:
      // With 4 frames the steps give 1, 2, 3, and completion comes with 3. Each further step stays
      // on 3 and raises completion again, until the owner stops updating.
      if (_spriteIndex + 1 < last) {
        _spriteIndex += 1;
      } else {
        _spriteIndex = last;
        Complete(false);
      }
      break;
  }
}

void SpriteAnimator::SetAnimationTime(float seconds) {
  _currentTime = seconds;
  const int last = FrameCount() - 1;
  // Rounded in double so that no time can overflow the index.
  const double frame = std::nearbyint(static_cast<double>(_framesPerSecond) * static_cast<double>(seconds));
  int index = 0;
  if (std::isfinite(frame) && frame > 0) index = frame >= static_cast<double>(last) ? last : static_cast<int>(frame);
  // An empty list has a last index of -1, which is brought back to 0 here.
  _spriteIndex = index < 0 ? 0 : index;
  Update(0.0f);
}

SpriteAnimator& SpriteAnimator::TryCopyTiming(const SpriteAnimator* from) {
  if (from == nullptr || _animationMode == AnimationMode::Single) return *this;
  const int oldCount = from->FrameCount();
  const int newCount = FrameCount();
  int index = 0;
  // Frame 4 of 8 maps to frame 3 of 6. An empty list on either side skips the division and starts
  // at 0.
  if (oldCount > 0 && newCount > 0) {
    const double relative =
        std::floor(static_cast<double>(from->_spriteIndex) / static_cast<double>(oldCount) * newCount);
    if (relative > 0) index = relative >= newCount - 1 ? newCount - 1 : static_cast<int>(relative);
  }
  _spriteIndex = index;
  _currentTime = from->_currentTime;
  _nextFrameTime = from->_nextFrameTime;
  _pingPongSign = from->_pingPongSign;
  return *this;
}

}  // namespace fernwake::foundation
