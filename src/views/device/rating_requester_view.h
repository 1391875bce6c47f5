#pragma once
// The game scene's side of the rating question: it tries once when bound, and again whenever a
// popup closes or the player's qualification changes, asking only while no popup is showing.

#include <memory>

#include "app/popups/popup_manager.h"
#include "device/rating/rating_requester.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"

namespace fernwake::views {

class RatingRequesterView final : public host::Behaviour {
 public:
  // Either may go before the view (the game is released before the scene at quit).
  void Initialize(device::RatingRequester& ratingRequester, app::PopupManager& popupManager);
  void TryRequestRating();

 protected:
  void OnDestroy() override;

 private:
  host::LifetimePtr<device::RatingRequester> _ratingRequester;
  host::LifetimePtr<app::PopupManager> _popupManager;
  host::EventSubscription<app::PopupManager::RequestPtr, bool> _popupClosed;
  host::EventSubscription<> _qualifiedChanged;
};

}  // namespace fernwake::views
