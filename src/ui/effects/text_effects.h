#pragma once
// Decorations of a text on screen: an outer glow of four offset copies, a wave that makes the
// characters jump one after another, and a scroll that slides a text too long for its frame back
// and forth, clipping it only while it moves.

#include <vector>

#include "foundation/time/timing.h"
#include "host/core/delegate.h"
#include "host/math/curve.h"
#include "host/ui/mesh_effects.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

namespace fernwake::ui {

// Four copies at (±x, ±y) of the effect distance in the effect colour, then the text on top: the
// passes of an outline, kept as a type of its own for the texts that glow.
class VRNTextOuterGlow : public host::Outline {};

class TextAnimationCharacterData {
 public:
  TextAnimationCharacterData(float startTime, float duration, int vertexCount)
      : VertexCount(vertexCount), _startTime(startTime), _duration(duration) {}
  void UpdateProgress(float time);
  void Reset() { Progress = 0; }

  float Progress = 0;
  // None for white space.
  int VertexCount;

 private:
  float _startTime;
  float _duration;
};

struct TextWaveSettings {
  host::Ref<host::Text> textElement{};
  // Vertical offset factor over a character's progress 0..1.
  host::AnimationCurve curve{};
  float characterYOffset = 100;
  float delayBetweenCharacters = 0.1f;
  float animationDuration = 1;
  float loopDelay = 3;
};

class TextWaveAnimation : public host::BaseMeshEffect {
 public:
  explicit TextWaveAnimation(TextWaveSettings settings = {}) : _s(std::move(settings)) {}

  void Initialize(foundation::Timing& timing) { _timing = &timing; }
  // Builds the characters of the current text and starts the wave.
  void Play();
  // Lets the current wave (and its pause) finish, then stops and rests.
  void Stop();

  const std::vector<TextAnimationCharacterData>& charactersData() const { return _charactersData; }
  float totalAnimationDuration() const { return _totalAnimationDuration; }
  float totalAnimatedTime() const { return _totalAnimatedTime; }
  bool isPlaying() const { return _running; }

  void ModifyMesh(host::VertexBuffer& vertices) override;

 protected:
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BuildCharacters();
  void Step();
  void OnLayoutChanged();
  void StopAndReset();
  void Unregister();

  TextWaveSettings _s;
  std::vector<TextAnimationCharacterData> _charactersData;
  foundation::Timing* _timing = nullptr;
  float _totalAnimationDuration = 0;
  float _totalAnimatedTime = 0;
  bool _stopPlaying = false;
  bool _running = false;
  bool _registered = false;
  host::Delegate<void()> _layoutHandler{this, &TextWaveAnimation::OnLayoutChanged};
};

enum class Direction { Horizontal = 0, Vertical = 1 };

struct ScrollingTextSettings {
  host::Ref<host::RectTransform> view{};
  host::Ref<host::RectTransform> content{};
  float scrollSpeed = 10;
  float pauseDuration = 2;
  Direction direction = Direction::Horizontal;
  host::Ref<host::RectMask> textMask{};
};

class ScrollingText : public host::Behaviour {
 public:
  explicit ScrollingText(ScrollingTextSettings settings = {}) : _s(std::move(settings)) {}

  bool ShouldScroll() const { return _contentSize > _viewSize; }
  void StartScrolling();
  void StopScrolling();
  bool isScrolling() const { return _scrolling; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  float Along(host::Vector2 v) const { return _s.direction == Direction::Horizontal ? v.x : v.y; }
  void SetCoordinate(float value);
  void SetMask(bool enabled);

  ScrollingTextSettings _s;
  float _contentSize = 0, _viewSize = 0;
  bool _scrolling = false;
  float _duration = 0, _timeLeft = 0, _from = 0, _to = 0, _pauseLeft = 0;
};

}  // namespace fernwake::ui
