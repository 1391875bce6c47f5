/*
 * Shows an overlay by playing its one tweener forwards and removes it by playing the same tweener
 * backwards, with the tweener's end event deciding what follows. Show and Remove both begin with
 * TryStopTweener, so a new call replaces a running animation.
 */
#include "views/island/overlays/overlay.h"

#include "host/core/game_object.h"

namespace fernwake::views {

using ui::tweening::Tweener;

void Overlay::TryStopTweener() {
  Tweener* tweener = OverlayTweener();
  if (tweener == nullptr) return;
  // The handlers come off before the stop, so a show cut short by Remove cannot reach
  // OnOverlayShown through it.
  if (_showHandler.MayBeOn(*tweener)) {
    tweener->FinishedPlaying.Unsubscribe({this, &Overlay::OnShowFinished});
    _showHandler.Removed(*tweener);
  }
  if (_removeHandler.MayBeOn(*tweener)) {
    tweener->FinishedPlaying.Unsubscribe({this, &Overlay::OnRemoveFinished});
    _removeHandler.Removed(*tweener);
  }
  tweener->StopAndReset(false);
}

void Overlay::Show() {
  TryStopTweener();
  Tweener* tweener = OverlayTweener();
  if (tweener == nullptr) {
    OnOverlayShown();
    return;
  }
  gameObject().SetActive(true);
  tweener->FinishedPlaying.Subscribe({this, &Overlay::OnShowFinished});
  _showHandler.Added(*tweener);
  tweener->Play();
}

void Overlay::Remove() {
  TryStopTweener();
  Tweener* tweener = OverlayTweener();
  if (tweener == nullptr || !gameObject().activeInHierarchy()) {
    OnOverlayRemoved();
    return;
  }
  tweener->FinishedPlaying.Subscribe({this, &Overlay::OnRemoveFinished});
  _removeHandler.Added(*tweener);
  tweener->PlayReverse();
}

void Overlay::OnShowFinished(Tweener& tweener) {
  // Both directions end on the same event: a show handler left on would run again when the reverse
  // play ends.
  tweener.FinishedPlaying.Unsubscribe({this, &Overlay::OnShowFinished});
  _showHandler.Removed(tweener);
  OnOverlayShown();
}

void Overlay::OnRemoveFinished(Tweener& tweener) {
  tweener.FinishedPlaying.Unsubscribe({this, &Overlay::OnRemoveFinished});
  _removeHandler.Removed(tweener);
  OnOverlayRemoved();
}

void Overlay::OnOverlayRemoved() { host::Destroy(gameObject()); }

}  // namespace fernwake::views
