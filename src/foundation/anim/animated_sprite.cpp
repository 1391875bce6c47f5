/*
 * Plays sprite animations: OnFrame measures the elapsed time, Animate steps the SpriteAnimator,
 * and UpdateSprite puts the resulting sprite on a renderer or an image. Changing the sprites,
 * speed, mode or end wait builds a new animator, which is offered the old one's timing.
 * Completions come back through OnAnimationCompleted and are raised to subscribers, who may start
 * play again from inside the call. SyncedLoop animations are started by scheduled calls aligned to
 * multiples of the interval on the unscaled clock. AnimatedSpriteGroup listens to the completions
 * to move from one definition to the next.
 */
#include "foundation/anim/animated_sprite.h"

#include <cmath>
#include <stdexcept>

#include "foundation/collections/list_queries.h"
#include "foundation/routines/action_invoker.h"
#include "foundation/time/timing_view.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"

namespace fernwake::foundation {
namespace {

// Equal within a relative tolerance of 1e-6 (and a few float steps around 0).
bool ApproximatelyEqual(double a, double b) {
  const double scale = std::max(std::fabs(a), std::fabs(b));
  // The fixed floor lets two zeros compare equal: their difference 0 is not below 1e-6 * 0, but it
  // is below 8e-45. At 100 the tolerance is 0.0001.
  return std::fabs(a - b) < std::max(1e-6 * scale, 1e-45 * 8);
}

}  // namespace

// ---- AnimatedSpriteBase ----

AnimatedSpriteBase::AnimatedSpriteBase(AnimatedSpriteSettings settings)
    : _framesPerSecond(settings.framesPerSecond),
      _sprites(std::move(settings.sprites)),
      _playOnStart(settings.playOnStart),
      _animationMode(settings.animationMode),
      _waitAtEndSeconds(settings.waitAtEndSeconds),
      _syncInterval(settings.syncInterval),
      _deltaTimeType(settings.deltaTimeType) {}

// The animator is shared and may outlive this object, for example while Animate still holds it, so
// it must not keep a delegate to it.
AnimatedSpriteBase::~AnimatedSpriteBase() {
  if (_spriteAnimator) {
    _spriteAnimator->AnimationCompletedEvent.Unsubscribe(
        host::Delegate<void(bool)>(this, &AnimatedSpriteBase::OnAnimationCompleted));
  }
}

void AnimatedSpriteBase::OnCreate() { CreateSpriteAnimator(); }

void AnimatedSpriteBase::CreateSpriteAnimator() {
  const host::Delegate<void(bool)> handler(this, &AnimatedSpriteBase::OnAnimationCompleted);
  std::shared_ptr<SpriteAnimator> old = _spriteAnimator;
  // The old animator may be the one stepping further up the stack; once unsubscribed, its later
  // completions no longer reach this object.
  if (old) old->AnimationCompletedEvent.Unsubscribe(handler);
  _spriteAnimator = std::make_shared<SpriteAnimator>(_sprites, _framesPerSecond, _animationMode, _waitAtEndSeconds);
  _spriteAnimator->TryCopyTiming(old.get());
  _spriteAnimator->AnimationCompletedEvent.Subscribe(handler);
  // Shows the new animator's sprite at once, even when not playing. The animator is already set
  // here, so Animate does not call back into this method.
  if (_sprites && !_sprites->empty()) Animate(0.0f);
}

void AnimatedSpriteBase::Animate(float deltaTime) {
  if (!_spriteAnimator) CreateSpriteAnimator();
  // A completion handler may replace the animator while it steps: keep the stepping one alive.
  std::shared_ptr<SpriteAnimator> stepping = _spriteAnimator;
  stepping->Update(deltaTime);
  // Reads the member, not the stepped animator: if a handler replaced it, the replacement's sprite
  // is the one to show.
  UpdateSprite(_spriteAnimator->CurrentSprite());
}

void AnimatedSpriteBase::OnFirstFrame() {
  // SyncedLoop is left out because OnEnable starts it in step with the clock.
  if (_playOnStart && _animationMode != AnimationMode::SyncedLoop) Play();
}

void AnimatedSpriteBase::OnFrame() {
  if (!_isPlaying) return;
  // The scene's timing view, looked up each frame: a view that has gone is never read.
  const float delta = TimingView::IsAvailable() ? TimingView::Instance()->GetDeltaTime(_deltaTimeType)
                                                : host::Host::Get().clocks().deltaTime;
  Animate(delta);
}

std::string AnimatedSpriteBase::ObjectName() const { return gameObject().name; }

// Guards against a completion handler that plays again without time passing, which would otherwise
// recurse until the stack overflows. A call at a new time sets the count to 0 and each further
// call at that time adds one, so with a limit of N the call after N repeats throws. The warning is
// logged once per such run.
void AnimatedSpriteBase::CountPlayCycle() {
  const double now = host::Host::Get().clocks().realtimeSinceStartup;
  if (ApproximatelyEqual(now, _lastPlayCycleTime)) {
    ++_recursivePlayCycles;
  } else {
    _lastPlayCycleTime = now;
    _recursivePlayCycles = 0;
    _recursivePlayCycleStarted = false;
  }
  const std::string sprite = _spriteAnimator ? SpriteName(_spriteAnimator->CurrentSprite()) : "null";
  if (_recursivePlayCycles >= WarnRecursivePlayCycles && !_recursivePlayCycleStarted) {
    _recursivePlayCycleStarted = true;
    host::EngineLog::Warning("Recursive Play Cycle started for " + ObjectName() + " => " + sprite);
  }
  if (_recursivePlayCycles >= MaxRecursivePlayCycles) {
    throw std::runtime_error("Too many recursive Play Cycles for " + ObjectName() + " => " + sprite);
  }
}

void AnimatedSpriteBase::Play() {
  // Set before animating, since a completion inside Animate may clear it and setting it afterwards
  // would undo that.
  _isPlaying = true;
  // Counted before animating: a completion that plays again recurses through here.
  CountPlayCycle();
  Animate(0.0f);
}

void AnimatedSpriteBase::Play(const AnimatedSpriteDefinition& definition) {
  _framesPerSecond = definition._framesPerSecond;
  _animationMode = definition._animationMode;
  _waitAtEndSeconds = definition._waitAtEndSeconds;
  _sprites = definition._sprites;
  CreateSpriteAnimator();
  Play();
}

void AnimatedSpriteBase::Play(const AnimatedSpriteDefinitionAsset& asset) { Play(asset._animatedSpriteDefinition); }

// The animator keeps its position, so a later Play continues from there.
void AnimatedSpriteBase::Pause() { _isPlaying = false; }

// Also drops play-on-start, so neither OnFirstFrame nor OnEnable starts the animation afterwards.
// The sprite on screen stays until the next Animate.
void AnimatedSpriteBase::Stop() {
  _isPlaying = false;
  _playOnStart = false;
  if (_spriteAnimator) _spriteAnimator->Reset();
}

void AnimatedSpriteBase::ResetAnimation() {
  if (_spriteAnimator) _spriteAnimator->Reset();
}

// The list is taken by value because SetFPS passes this object's own one. The playing flag is not
// set here, so a running animation carries on with the new settings.
void AnimatedSpriteBase::ApplySettings(SharedSpriteList sprites, float fps, AnimationMode mode, float wait) {
  _sprites = std::move(sprites);
  _framesPerSecond = fps;
  _animationMode = mode;
  _waitAtEndSeconds = wait;
  CreateSpriteAnimator();
}

void AnimatedSpriteBase::ReplaceSprites(SharedSpriteList sprites, std::optional<float> fps,
                                        std::optional<AnimationMode> mode) {
  ApplySettings(std::move(sprites), fps.value_or(_framesPerSecond), mode.value_or(_animationMode), _waitAtEndSeconds);
}

void AnimatedSpriteBase::SetFPS(float fps) { ApplySettings(_sprites, fps, _animationMode, _waitAtEndSeconds); }

// Play-on-start, the sync interval, the delta time type and the playing state stay this object's
// own.
void AnimatedSpriteBase::Copy(const AnimatedSpriteBase& other) {
  ApplySettings(other._sprites, other._framesPerSecond, other._animationMode, other._waitAtEndSeconds);
}

void AnimatedSpriteBase::OnAnimationCompleted(bool partial) {
  // Cleared before the event is raised, so a handler that calls Play leaves the animation playing.
  if (_animationMode == AnimationMode::Single || _animationMode == AnimationMode::SyncedLoop) _isPlaying = false;
  AnimationCompletedEvent.Raise(partial);
}

double AnimatedSpriteBase::UnscaledTime() const { return host::Host::Get().clocks().unscaledTime; }

// Both callers divide by the interval with fmod, where zero gives NaN, and then use the result as
// a delay.
bool AnimatedSpriteBase::SyncIntervalUsable() {
  if (std::isfinite(_syncInterval) && _syncInterval > 0.0f) return true;
  host::EngineLog::Error("[AnimatedSprite] " + ObjectName() + ": cannot synchronise on an interval of " +
                         std::to_string(_syncInterval) + " s; it is not synchronised");
  return false;
}

// Joins the cycle already under way. At unscaled time 23 with an interval of 10, t is 3: eight
// sprites at 2 frames per second run for 4 seconds, so play begins 3 seconds in and SyncedPlay
// follows in 7, at 30. With a run of only 2 seconds it would stay idle until then.
void AnimatedSpriteBase::OnEnable() {
  if (_animationMode != AnimationMode::SyncedLoop || !_playOnStart) return;
  if (!SyncIntervalUsable()) return;
  const double t = std::fmod(UnscaledTime(), static_cast<double>(_syncInterval));
  const double run = _sprites ? static_cast<double>(_sprites->size()) / _framesPerSecond : 0.0;
  if (t < run) {
    if (!_spriteAnimator) CreateSpriteAnimator();
    _spriteAnimator->SetAnimationTime(static_cast<float>(t));
    _isPlaying = true;
  }
  ActionInvoker::Invoke(*this, host::Action(this, &AnimatedSpriteBase::SyncedPlay),
                        static_cast<float>(_syncInterval - t), true);
}

void AnimatedSpriteBase::SyncedPlay() {
  ResetAnimation();
  Play();
  if (!SyncIntervalUsable()) return;
  // The delay is measured from the clock again, so lateness does not add up: a call arriving at
  // 30.02 with an interval of 10 waits 9.98 and aims at 40.
  const double t = std::fmod(UnscaledTime(), static_cast<double>(_syncInterval));
  ActionInvoker::Invoke(*this, host::Action(this, &AnimatedSpriteBase::SyncedPlay),
                        static_cast<float>(_syncInterval - t), true);
}

void AnimatedSpriteBase::OnDisable() {
  if (_animationMode != AnimationMode::SyncedLoop) return;
  _isPlaying = false;
  ResetAnimation();
  Animate(0.0f);
  // OnEnable schedules a new call, so one left pending would start a second chain beside it.
  ActionInvoker::CancelInvoke(*this, host::Action(this, &AnimatedSpriteBase::SyncedPlay));
}

void AnimatedSpriteBase::OnDestroy() {
  // Cancels whatever the mode is now, since ApplySettings may have changed it after the call was
  // scheduled.
  ActionInvoker::CancelInvoke(*this, host::Action(this, &AnimatedSpriteBase::SyncedPlay));
}

// ---- AnimatedSprite, AnimatedSpriteImage ----

void AnimatedSprite::UpdateSprite(const std::shared_ptr<host::Sprite>& sprite) {
  if (host::SpriteRendererComponent* renderer = _spriteRenderer.get()) renderer->sprite = sprite;
}

void AnimatedSpriteImage::UpdateSprite(const std::shared_ptr<host::Sprite>& sprite) {
  host::Image* image = _image.get();
  if (image == nullptr) return;
  image->SetSprite(sprite);
  // Overrides the enabled state at every update: off without a sprite, on again with the next one.
  image->SetEnabled(sprite != nullptr);
}

// ---- AnimatedSpriteGroup ----

AnimatedSpriteGroup::AnimatedSpriteGroup(host::Ref<AnimatedSpriteBase> animatedSprite,
                                         std::vector<std::shared_ptr<const AnimatedSpriteDefinitionAsset>> assets)
    : _animatedSprite(animatedSprite), _animatedSpriteDefinitionAssets(std::move(assets)) {}

void AnimatedSpriteGroup::OnCreate() {
  if (AnimatedSpriteBase* sprite = _animatedSprite.get()) {
    // Subscribed before the first frame chooses an animation, so its first completion is already
    // counted.
    sprite->AnimationCompletedEvent.Subscribe(
        host::Delegate<void(bool)>(this, &AnimatedSpriteGroup::OnAnimationCompleted));
    _subscribed = true;
  }
}

void AnimatedSpriteGroup::OnFirstFrame() { ChooseAnimation(); }

void AnimatedSpriteGroup::OnDestroy() {
  AnimatedSpriteBase* sprite = _animatedSprite.get();
  if (sprite != nullptr && _subscribed) {
    sprite->AnimationCompletedEvent.Unsubscribe(
        host::Delegate<void(bool)>(this, &AnimatedSpriteGroup::OnAnimationCompleted));
  }
  _subscribed = false;
}

void AnimatedSpriteGroup::SetAnimationDefinitions(
    std::vector<std::shared_ptr<const AnimatedSpriteDefinitionAsset>> assets) {
  _animatedSpriteDefinitionAssets = std::move(assets);
  // Switches at once, dropping the repeats left; with an empty list the current animation simply
  // goes on.
  ChooseAnimation();
}

void AnimatedSpriteGroup::ChooseAnimation() {
  const auto& assets = _animatedSpriteDefinitionAssets;
  if (assets.empty()) return;
  std::shared_ptr<const AnimatedSpriteDefinitionAsset> chosen;
  if (assets.size() == 1) {
    chosen = assets[0];
  } else {
    std::vector<std::shared_ptr<const AnimatedSpriteDefinitionAsset>> others;
    others.reserve(assets.size());
    // Leaves out the entry playing now, compared by pointer: with A, B and C and B current, the
    // pick is between A and C.
    for (const auto& asset : assets) {
      if (asset != _currentAnimatedSpriteDefinitionAsset) others.push_back(asset);
    }
    chosen = PickRandom(others);
  }
  if (!chosen) {
    host::EngineLog::Error("[AnimatedSpriteGroup] " + gameObject().name + ": an empty animation entry was skipped");
    // The current entry and the repeat count stay as they were.
    return;
  }
  _currentAnimatedSpriteDefinitionAsset = chosen;
  AnimatedSpriteBase* sprite = _animatedSprite.get();
  if (sprite == nullptr) return;
  // Resets the old animator before Play builds the next one, which is offered its timing.
  sprite->Stop();
  // Must be set before Play, which can complete an animation within the call and so count the
  // repeats down.
  _repeatCount = chosen->_animatedSpriteDefinition.GetRandomRepeatCount();
  sprite->Play(*chosen);
}

void AnimatedSpriteGroup::OnAnimationCompleted(bool partial) {
  if (partial) return;
  // A count of 3 chooses again after the third full completion; 1 or less does so after the first.
  _repeatCount -= 1;
  if (_repeatCount <= 0) ChooseAnimation();
}

// ---- SetRendererSortingLayer ----

void SetRendererSortingLayer::OnFirstFrame() {
  if (host::Renderer* renderer = _renderer.get()) renderer->sortingLayerID = _sortingLayer;
  UpdateSortingOrder(_sortingOrder);
}

void SetRendererSortingLayer::UpdateSortingOrder(int order) {
  // Stored even without a renderer, and OnFirstFrame applies the stored value, so an order given
  // earlier is not lost.
  _sortingOrder = order;
  if (host::Renderer* renderer = _renderer.get()) renderer->sortingOrder = order;
}

}  // namespace fernwake::foundation
