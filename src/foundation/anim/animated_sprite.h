#pragma once

// Scene components that drive a sprite animator every frame and show its frame on a world sprite
// (AnimatedSprite) or a UI image (AnimatedSpriteImage); a component that plays a random sequence
// of descriptions (AnimatedSpriteGroup); and one that puts a renderer on a sorting layer.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/anim/animated_sprite_definition.h"
#include "foundation/anim/sprite_animator.h"
#include "foundation/time/timing.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "host/render/sprite_renderer.h"
#include "host/ui/image.h"

namespace fernwake::foundation {

// What a building's animation record offers to AnimatedSpriteBase::Copy.
template <class D>
concept AnimationDefinitionSource = requires(const D& d) {
  { d.Sprites() } -> std::convertible_to<SharedSpriteList>;
  { d.FPS() } -> std::convertible_to<float>;
  { d.AnimationMode() } -> std::convertible_to<AnimationMode>;
  { d.WaitAtEndSeconds() } -> std::convertible_to<float>;
};

// The authored fields of an animated sprite, handed to the component when it is added.
struct AnimatedSpriteSettings {
  float framesPerSecond = 12;
  SharedSpriteList sprites;
  bool playOnStart = true;
  AnimationMode animationMode = AnimationMode::Loop;
  float waitAtEndSeconds = 0;
  // Seconds of unscaled time between synchronised starts (SyncedLoop).
  float syncInterval = 0;
  // The game clock that drives the animation, read through the scene's timing view.
  DeltaTimeType deltaTimeType = DeltaTimeType::Animation;
};

class AnimatedSpriteBase : public host::Behaviour {
 public:
  static constexpr int MaxRecursivePlayCycles = 20;
  static constexpr int WarnRecursivePlayCycles = 2;

  explicit AnimatedSpriteBase(AnimatedSpriteSettings settings = {});
  ~AnimatedSpriteBase() override;

  void Play();
  void Play(const AnimatedSpriteDefinition& definition);
  void Play(const AnimatedSpriteDefinitionAsset& asset);
  void Pause();
  void Stop();
  void ResetAnimation();
  void SyncedPlay();
  void ReplaceSprites(SharedSpriteList sprites, std::optional<float> fps = std::nullopt,
                      std::optional<AnimationMode> mode = std::nullopt);
  void SetFPS(float fps);
  void Copy(const AnimatedSpriteBase& other);
  template <AnimationDefinitionSource D>
  void Copy(const D& definition) {
    ApplySettings(definition.Sprites(), definition.FPS(), definition.AnimationMode(), definition.WaitAtEndSeconds());
  }

  float FPS() const { return _framesPerSecond; }
  const SharedSpriteList& Sprites() const { return _sprites; }
  bool PlayOnStart() const { return _playOnStart; }
  AnimationMode GetAnimationMode() const { return _animationMode; }
  float WaitAtEndSeconds() const { return _waitAtEndSeconds; }
  bool IsPlaying() const { return _isPlaying; }
  const SpriteAnimator* Animator() const { return _spriteAnimator.get(); }

  host::Event<bool> AnimationCompletedEvent;

 protected:
  virtual void UpdateSprite(const std::shared_ptr<host::Sprite>& sprite) = 0;

  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CreateSpriteAnimator();
  void ApplySettings(SharedSpriteList sprites, float fps, AnimationMode mode, float wait);
  void Animate(float deltaTime);
  void OnAnimationCompleted(bool partial);
  void CountPlayCycle();
  bool SyncIntervalUsable();
  double UnscaledTime() const;
  std::string ObjectName() const;

  float _framesPerSecond;
  SharedSpriteList _sprites;
  bool _playOnStart;
  AnimationMode _animationMode;
  float _waitAtEndSeconds;
  float _syncInterval;
  DeltaTimeType _deltaTimeType;
  std::shared_ptr<SpriteAnimator> _spriteAnimator;
  double _lastPlayCycleTime = -1;
  int _recursivePlayCycles = 0;
  bool _recursivePlayCycleStarted = false;
  bool _isPlaying = false;
};

// Shows the frames on a sprite renderer.
class AnimatedSprite : public AnimatedSpriteBase {
 public:
  explicit AnimatedSprite(AnimatedSpriteSettings settings = {}, host::Ref<host::SpriteRendererComponent> renderer = {})
      : AnimatedSpriteBase(std::move(settings)), _spriteRenderer(renderer) {}
  void SetSpriteRenderer(host::Ref<host::SpriteRendererComponent> renderer) { _spriteRenderer = renderer; }

 protected:
  void UpdateSprite(const std::shared_ptr<host::Sprite>& sprite) override;

 private:
  host::Ref<host::SpriteRendererComponent> _spriteRenderer;
};

// Shows the frames on a UI image, enabled only while there is a frame to show.
class AnimatedSpriteImage : public AnimatedSpriteBase {
 public:
  explicit AnimatedSpriteImage(AnimatedSpriteSettings settings = {}, host::Ref<host::Image> image = {})
      : AnimatedSpriteBase(std::move(settings)), _image(image) {}

 protected:
  void UpdateSprite(const std::shared_ptr<host::Sprite>& sprite) override;

 private:
  host::Ref<host::Image> _image;
};

// Plays a random sequence of descriptions on one animated sprite, each for its random repeat count.
class AnimatedSpriteGroup : public host::Behaviour {
 public:
  AnimatedSpriteGroup(host::Ref<AnimatedSpriteBase> animatedSprite,
                      std::vector<std::shared_ptr<const AnimatedSpriteDefinitionAsset>> assets);

  const std::vector<std::shared_ptr<const AnimatedSpriteDefinitionAsset>>& AnimatedSpriteDefinitionAssets() const {
    return _animatedSpriteDefinitionAssets;
  }
  void SetAnimationDefinitions(std::vector<std::shared_ptr<const AnimatedSpriteDefinitionAsset>> assets);
  const std::shared_ptr<const AnimatedSpriteDefinitionAsset>& Current() const {
    return _currentAnimatedSpriteDefinitionAsset;
  }
  int RepeatCount() const { return _repeatCount; }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void ChooseAnimation();
  void OnAnimationCompleted(bool partial);

  host::Ref<AnimatedSpriteBase> _animatedSprite;
  std::vector<std::shared_ptr<const AnimatedSpriteDefinitionAsset>> _animatedSpriteDefinitionAssets;
  std::shared_ptr<const AnimatedSpriteDefinitionAsset> _currentAnimatedSpriteDefinitionAsset;
  int _repeatCount = 0;
  bool _subscribed = false;
};

// Puts a renderer on a sorting layer at its first frame.
class SetRendererSortingLayer : public host::Behaviour {
 public:
  SetRendererSortingLayer(host::Ref<host::Renderer> renderer, int sortingLayer, int sortingOrder)
      : _renderer(renderer), _sortingLayer(sortingLayer), _sortingOrder(sortingOrder) {}

  void UpdateSortingOrder(int order);

 protected:
  void OnFirstFrame() override;

 private:
  host::Ref<host::Renderer> _renderer;
  int _sortingLayer;
  int _sortingOrder;
};

}  // namespace fernwake::foundation
