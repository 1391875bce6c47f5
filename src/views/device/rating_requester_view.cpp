/*
 * Connects two game objects to one guarded attempt at asking for a rating. Initialize binds both
 * and subscribes to their events, each event runs TryRequestRating, and OnDestroy drops the
 * subscriptions and pointers.
 */
#include "views/device/rating_requester_view.h"

namespace fernwake::views {

void RatingRequesterView::Initialize(device::RatingRequester& ratingRequester, app::PopupManager& popupManager) {
  _ratingRequester = host::LifetimePtr<device::RatingRequester>(ratingRequester);
  _popupManager = host::LifetimePtr<app::PopupManager>(popupManager);
  _popupClosed = host::EventSubscription<app::PopupManager::RequestPtr, bool>::WhileAlive(
      popupManager.Lifetime(), popupManager.PopupClosedEvent,
      [this](const app::PopupManager::RequestPtr&, bool) { TryRequestRating(); });
  _qualifiedChanged = host::EventSubscription<>::WhileAlive(ratingRequester.Lifetime(),
                                                             ratingRequester.QualifiedForRatingChangedEvent,
                                                             [this] { TryRequestRating(); });
  TryRequestRating();
}

void RatingRequesterView::TryRequestRating() {
  device::RatingRequester* requester = _ratingRequester.get();
  app::PopupManager* popups = _popupManager.get();
  // An attempt blocked by an open popup is dropped, not queued; the next close or qualification
  // event tries again. Each pointer is tested because either object may be gone.
  if (requester == nullptr || popups == nullptr || popups->IsShowingPopup()) return;
  requester->TryRequestRating();
}

void RatingRequesterView::OnDestroy() {
  _popupClosed.Reset();
  _qualifiedChanged.Reset();
  _ratingRequester.reset();
  _popupManager.reset();
}

}  // namespace fernwake::views
