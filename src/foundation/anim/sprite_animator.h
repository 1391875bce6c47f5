#pragma once

// Frame-by-frame sprite animation: a plain frame stepper with six playback modes. The frame list is
// shared between every animator showing the same frames; stepping allocates nothing.

#include <memory>
#include <string>
#include <vector>

#include "host/core/event.h"
#include "host/render/sprite.h"

namespace fernwake::foundation {

enum class AnimationMode { Loop = 0, PingEndPong = 1, Random = 2, Single = 3, SyncedLoop = 4, PingPongEnd = 5 };

using SpriteList = std::vector<std::shared_ptr<host::Sprite>>;
using SharedSpriteList = std::shared_ptr<const SpriteList>;

inline SharedSpriteList MakeSpriteList(SpriteList sprites) {
  return std::make_shared<const SpriteList>(std::move(sprites));
}

// The sprite's name for log lines ("null" for none).
inline std::string SpriteName(const std::shared_ptr<host::Sprite>& sprite) {
  return sprite ? sprite->name : std::string("null");
}

class SpriteAnimator {
 public:
  // A rate whose frame time is not a positive finite number (0, infinite or NaN frames per second)
  // is logged; such an animator holds its frame instead of stepping.
  SpriteAnimator(SharedSpriteList sprites, float framesPerSecond, AnimationMode animationMode,
                 float waitAtEndSeconds);

  SpriteAnimator(const SpriteAnimator&) = delete;
  SpriteAnimator& operator=(const SpriteAnimator&) = delete;

  // Plays deltaTime seconds, stepping as often as the time allows (a long delta catches up).
  void Update(float deltaTime);
  // Back to the first frame at time 0.
  void Reset();
  // Jumps to the frame at t seconds, then steps by the mode's rule while the time allows.
  void SetAnimationTime(float seconds);
  // Continues at the same relative position as `from` (not for Single).
  SpriteAnimator& TryCopyTiming(const SpriteAnimator* from);

  // The frame shown, or none for an empty frame list.
  std::shared_ptr<host::Sprite> CurrentSprite() const;
  // |1 / frames per second|.
  float FrameTime() const { return _frameTime; }

  // Raised with `partial` true at the far end of a ping-pong, false at the end of a run.
  host::Event<bool> AnimationCompletedEvent;

  const SharedSpriteList& Sprites() const { return _sprites; }
  int FrameCount() const { return _sprites ? static_cast<int>(_sprites->size()) : 0; }
  float FramesPerSecond() const { return _framesPerSecond; }
  AnimationMode Mode() const { return _animationMode; }
  float WaitAtEndSeconds() const { return _waitAtEndSeconds; }
  int SpriteIndex() const { return _spriteIndex; }
  float CurrentTime() const { return _currentTime; }
  float NextFrameTime() const { return _nextFrameTime; }
  int PingPongSign() const { return _pingPongSign; }

 private:
  void Step();
  void Complete(bool partial) { AnimationCompletedEvent.Raise(partial); }

  float _framesPerSecond;
  SharedSpriteList _sprites;
  AnimationMode _animationMode;
  float _waitAtEndSeconds;

  int _spriteIndex = 0;
  float _currentTime = 0;
  float _nextFrameTime = 0;
  int _pingPongSign = 0;

  float _frameTime = 0;
  bool _canStep = false;
};

}  // namespace fernwake::foundation
