/*
 * Plays the character's animations and moves it between cells. A jump or wave subscribes to its
 * own completion, which leads back to idle; a move stores the caller's callback and restarts the
 * fade, whose end runs it.
 */
#include "views/tutorials/tutorial_character_view.h"

#include <utility>

namespace fernwake::views {

namespace {
constexpr foundation::GridSize OneCell{1, 1};
}  // namespace

void TutorialCharacterView::Initialize(foundation::GridIndex cell) {
  GridObjectBaseView::UpdatePosition(cell, OneCell);
  PlayAnimation(TutorialCharacterAnimationType::Idle);
}

void TutorialCharacterView::PlayAnimation(TutorialCharacterAnimationType type) {
  foundation::AnimatedSprite* sprite = _animatedSprite.get();
  if (sprite == nullptr) return;
  // Dropped before the next animation starts, so the end of an interrupted wave cannot cut a new
  // jump short.
  _animationCompleted.Reset();
  switch (type) {
    case TutorialCharacterAnimationType::Jump: sprite->Play(_jumpAnimationDefinition); break;
    case TutorialCharacterAnimationType::Wave: sprite->Play(_waveAnimationDefinition); break;
    // Idle returns without subscribing; otherwise each completed idle would start idle again
    // through the handler.
    default: sprite->Play(_idleAnimationDefinition); return;
  }
  _animationCompleted = host::EventSubscription<bool>::WhileAlive(*sprite, sprite->AnimationCompletedEvent,
                                                                  {this, &TutorialCharacterView::OnAnimationCompleted});
}

void TutorialCharacterView::OnAnimationCompleted(bool) {
  _animationCompleted.Reset();
  PlayAnimation(TutorialCharacterAnimationType::Idle);
}

void TutorialCharacterView::UpdatePosition(foundation::GridIndex cell, Action fadeCompleteCallback) {
  // Replaces the callback of an earlier move, so if that fade was still running, only the newest
  // callback remains.
  _fadeTweenerFinishedCallback = std::move(fadeCompleteCallback);
  GridObjectBaseView::UpdatePosition(cell, OneCell);
  ui::tweening::Tweener* fade = _fadeTweener.get();
  if (fade == nullptr) return;
  // Once for the view's life: one listener, however many moves.
  if (!_fadeFinished.Active()) {
    _fadeFinished = host::EventSubscription<ui::tweening::Tweener&>::WhileAlive(
        *fade, fade->FinishedPlaying, {this, &TutorialCharacterView::OnFadeFinished});
  }
  fade->PlayFromStart();
}

void TutorialCharacterView::OnFadeFinished(ui::tweening::Tweener&) {
  if (_fadeTweenerFinishedCallback) _fadeTweenerFinishedCallback();
}

void TutorialCharacterView::OnDestroy() {
  _animationCompleted.Reset();
  _fadeFinished.Reset();
  // Also releases whatever the callback captured.
  _fadeTweenerFinishedCallback = nullptr;
}

}  // namespace fernwake::views
