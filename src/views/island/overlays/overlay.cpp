#include "views/island/overlays/overlay.h"

#include "host/core/game_object.h"

namespace fernwake::views {

using ui::tweening::Tweener;

void Overlay::TryStopTweener() {
  Tweener* tweener = OverlayTweener();
  if (tweener == nullptr) return;
  tweener->FinishedPlaying.Unsubscribe({this, &Overlay::OnShowFinished});
  tweener->FinishedPlaying.Unsubscribe({this, &Overlay::OnRemoveFinished});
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
  tweener->PlayReverse();
}

void Overlay::OnShowFinished(Tweener& tweener) {
  tweener.FinishedPlaying.Unsubscribe({this, &Overlay::OnShowFinished});
  OnOverlayShown();
}

void Overlay::OnRemoveFinished(Tweener& tweener) {
  tweener.FinishedPlaying.Unsubscribe({this, &Overlay::OnRemoveFinished});
  OnOverlayRemoved();
}

void Overlay::OnOverlayRemoved() { host::Destroy(gameObject()); }

}  // namespace fernwake::views
