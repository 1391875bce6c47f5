#pragma once
// The request of the plain speed-up popup: a timed process (a helicopter delivery of a habitat
// animal or object) with a title, a body and no building picture. The popup's screen name is the
// request's own.

#include <memory>
#include <string>

#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"
#include "app/processes/upspeedable_process.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"

namespace fernwake::app {

// Not queued, dismissable, with the modal background and the default HUD regions hidden.
class SimpleSpeedupPopupRequest final : public PopupRequest {
 public:
  // Keeps the process alive while the request waits or shows: its owner may drop the timer first.
  SimpleSpeedupPopupRequest(std::shared_ptr<UpspeedableProcessBase> upspeedableProcess,
                            foundation::LocalizedString title, foundation::LocalizedString body,
                            foundation::SecondarySource secondarySource, std::string analyticsScreenName,
                            bool hideCancelButton)
      : PopupRequest(PopupTypes::SimpleSpeedupPopup, false, true, true, false, false),
        UpspeedableProcess(std::move(upspeedableProcess)),
        Title(std::move(title)),
        Body(std::move(body)),
        SecondarySource(secondarySource),
        AnalyticsScreenName(std::move(analyticsScreenName)),
        HideCancelButton(hideCancelButton) {}

  bool IsValid() const override { return UpspeedableProcess != nullptr && UpspeedableProcess->CanSpeedup(); }

  const std::shared_ptr<UpspeedableProcessBase> UpspeedableProcess;
  const foundation::LocalizedString Title;
  const foundation::LocalizedString Body;
  const foundation::SecondarySource SecondarySource;
  const std::string AnalyticsScreenName;
  const bool HideCancelButton;
};

}  // namespace fernwake::app
