#pragma once
// A blocking wait with one text: the player cannot close it; its owner closes the request once the
// work it waits for is done.

#include <utility>

#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"
#include "foundation/text/localized_string.h"

namespace fernwake::app {

// Over the modal background, with the default HUD regions hidden.
class SpinnerPopupRequest final : public PopupRequest {
 public:
  explicit SpinnerPopupRequest(foundation::LocalizedString text)
      : PopupRequest(PopupTypes::SpinnerPopup, false, true, true, false, false), _text(std::move(text)) {}

  const foundation::LocalizedString& Text() const { return _text; }

 private:
  foundation::LocalizedString _text;
};

}  // namespace fernwake::app
