#pragma once
// The VIP offer. The shop brings its popup; until then the view side has no template for it and
// closes the request at once, like any request without a view.

#include <memory>

#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"

namespace fernwake::app {

// Dismissable, without a background of its own, hides every HUD region without their animation.
class VIPPopupRequest final : public PopupRequest {
 public:
  VIPPopupRequest(bool firstInQueue, bool enqueue, std::shared_ptr<PopupRequest> openAfterVIPClosedRequest = nullptr)
      : PopupRequest(PopupTypes::VIPPopup, enqueue, true, false, firstInQueue, true, HUDRegionFlags::All),
        _openAfterVIPClosedRequest(std::move(openAfterVIPClosedRequest)) {}

  // What the VIP popup requests when it closes; none for nothing.
  const std::shared_ptr<PopupRequest>& OpenAfterVIPClosedRequest() const { return _openAfterVIPClosedRequest; }
  void SetOpenAfterVIPClosedRequest(std::shared_ptr<PopupRequest> request) {
    _openAfterVIPClosedRequest = std::move(request);
  }

 private:
  std::shared_ptr<PopupRequest> _openAfterVIPClosedRequest;
};

}  // namespace fernwake::app
