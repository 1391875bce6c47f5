#pragma once
// The requests of the account popups: the device-linking flow (the code shown on the old device,
// the code typed on the new one and the confirmation of whose account it is), and the username
// login and registration. They carry the backend's records, so they live with the backend; the
// first popup of the linking flow, `LinkDevicePopupRequest`, belongs to the settings screens.

#include <functional>
#include <string>
#include <utility>

#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"
#include "backend/havrel/havrel_records.h"

namespace fernwake::backend {

class LinkCodeGetPopupRequest final : public app::PopupRequest {
 public:
  explicit LinkCodeGetPopupRequest(AccountLinkingCode linkCode)
      : PopupRequest(app::PopupTypes::LinkCodeGetPopup, false, true, true, false, false),
        LinkCode(std::move(linkCode)) {}

  const AccountLinkingCode LinkCode;
};

class LinkCodeUsePopupRequest final : public app::PopupRequest {
 public:
  LinkCodeUsePopupRequest() : PopupRequest(app::PopupTypes::LinkCodeUsePopup, false, true, true, false, false) {}
};

// The code as the backend named it in its answer, and the account it belongs to.
class LinkConfirmPopupRequest final : public app::PopupRequest {
 public:
  LinkConfirmPopupRequest(std::string linkCode, AccountLinkingMetadata metaData)
      : PopupRequest(app::PopupTypes::LinkConfirmPopup, false, true, true, false, false),
        LinkCode(std::move(linkCode)),
        MetaData(std::move(metaData)) {}

  const std::string LinkCode;
  const AccountLinkingMetadata MetaData;
};

// The close action hears once, when the popup closes, whether the backend is now signed in with a
// username account.
class HavrelLoginPopupRequest final : public app::PopupRequest {
 public:
  explicit HavrelLoginPopupRequest(std::function<void(bool)> closeAction)
      : PopupRequest(app::PopupTypes::HavrelLoginPopup, false, true, true, false, false),
        CloseAction(std::move(closeAction)) {}

  const std::function<void(bool)> CloseAction;
};

class HavrelRegisterPopupRequest final : public app::PopupRequest {
 public:
  HavrelRegisterPopupRequest(std::string socialErrorKey, std::function<void()> loggedInAction,
                             std::function<void()> closeButtonAction, bool requireAcceptingTOS, bool dismissable,
                             std::string displayName)
      : PopupRequest(app::PopupTypes::HavrelRegisterPopup, false, dismissable, true, false, false),
        SocialErrorKey(std::move(socialErrorKey)),
        LoggedInAction(std::move(loggedInAction)),
        CloseButtonAction(std::move(closeButtonAction)),
        RequireAcceptingTOS(requireAcceptingTOS),
        DisplayName(std::move(displayName)) {}

  // The key of the text shown for an answer the popup has no text of its own for.
  const std::string SocialErrorKey;
  const std::function<void()> LoggedInAction;
  const std::function<void()> CloseButtonAction;
  const bool RequireAcceptingTOS;
  // Put into the user-name field when the popup opens.
  const std::string DisplayName;
};

}  // namespace fernwake::backend
