/*
 * Sends an object from a start position to a target by setting the end values of its tweener's x
 * and y tracks. PlayAnimation subscribes to the tweener's end, which leads to Finish: detach, call
 * back, destroy. Destruction from outside only detaches, without the callback.
 */
#include "ui/fluttering/flying_object.h"

#include <utility>

#include "host/core/delegate.h"
#include "host/core/game_object.h"
#include "host/ui/rect_transform.h"

namespace fernwake::ui {

namespace {
using Handler = host::Delegate<void(tweening::Tweener&)>;
}  // namespace

void FlyingObject::PlayAnimation(host::Vector3 start, host::Vector3 target, std::function<void()> onComplete) {
  _onComplete = std::move(onComplete);
  gameObject().transform().SetPosition(start);
  if (auto* x = _transformPositionXTweenerTrack.get()) x->SetTarget(target.x);
  if (auto* y = _transformPositionYTweenerTrack.get()) y->SetTarget(target.y);
  // Without a tweener the flight ends within this call, callback included.
  tweening::Tweener* tweener = _tweener.get();
  if (tweener == nullptr) {
    Finish();
    return;
  }
  // A second PlayAnimation during a flight must not subscribe twice.
  if (!_attached) {
    tweener->FinishedPlaying.Subscribe(Handler(this, &FlyingObject::OnTweenerFinished));
    _attached = true;
  }
  tweener->Play();
}

void FlyingObject::OnTweenerFinished(tweening::Tweener&) { Finish(); }

void FlyingObject::Finish() {
  Detach();
  // The member is emptied before the call, so a callback that leads back here cannot run again.
  if (auto onComplete = std::exchange(_onComplete, nullptr)) onComplete();
  host::Destroy(gameObject());
}

void FlyingObject::Detach() {
  if (tweening::Tweener* tweener = _tweener.get(); tweener != nullptr && _attached) {
    tweener->FinishedPlaying.Unsubscribe(Handler(this, &FlyingObject::OnTweenerFinished));
  }
  _attached = false;
}

host::Vector2 FlyingObject::Size() const {
  auto* rect = dynamic_cast<const host::RectTransform*>(&gameObject().transform());
  return rect != nullptr ? rect->sizeDelta() : host::Vector2{};
}

void FlyingObject::OnDestroy() { Detach(); }

}  // namespace fernwake::ui
