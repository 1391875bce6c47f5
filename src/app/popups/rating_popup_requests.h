#pragma once
// The rate-us question and the feedback form. The rating requester (device integration) builds the
// rate-us request with its two answers; nothing in this build asks for either popup yet.

#include <functional>
#include <utility>

#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"

namespace fernwake::app {

// Enqueued, over the modal background, hiding every HUD region; not dismissable: only its own
// buttons close it.
class RateUsPopupRequest final : public PopupRequest {
 public:
  using Action = std::function<void()>;

  RateUsPopupRequest(Action rateAgreedAction, Action rateDeniedAction)
      : PopupRequest(PopupTypes::RateUsPopup, true, false, true, false, false, HUDRegionFlags::All),
        RateAgreedAction(std::move(rateAgreedAction)),
        RateDeniedAction(std::move(rateDeniedAction)) {}

  // The popup takes and clears them as it runs one, so neither runs twice for one request.
  Action RateAgreedAction;
  Action RateDeniedAction;
};

// Dismissable, over the modal background, with the default HUD regions.
class SubmitFeedbackPopupRequest final : public PopupRequest {
 public:
  SubmitFeedbackPopupRequest() : PopupRequest(PopupTypes::SubmitFeedbackPopup, false, true, true, false, false) {}
};

}  // namespace fernwake::app
