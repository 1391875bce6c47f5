#pragma once
// The username login and registration popups, for builds whose social sign-in is the username
// sign-in. Both send only the hash of the typed password. After a successful sign-in or
// registration they switch social sign-in on; should that fail (no network, say), the popup takes
// presses again and shows the generic error text. The login popup tells its requester, when it
// closes, whether the backend is now signed in with a username account.

#include <memory>
#include <string>
#include <vector>

#include "backend/popups/account_popup_requests.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/ui/input_field.h"
#include "popups/popup_template.h"
#include "popups/toggleable_interaction_popup.h"
#include "ui/buttons/vrn_button.h"
#include "ui/ports/backend.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {

class HavrelLoginPopup final : public popups::ToggleableInteractionPopup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::HavrelLoginPopup;
  static constexpr const char* ScreenName = "havrel_login";
  static constexpr const char* UnhandledResponseFormat = "[{0}]: Unhandled API response: ({1}) {2}";

  // Authored.
  host::Ref<ui::VRNText> _bodyText;
  host::Ref<host::InputField> _usernameField;
  host::Ref<host::InputField> _passwordField;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) override;

  void OnConfirmButtonClicked();
  void OnRegisterClicked();

  static HavrelLoginPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;

 private:
  void ShowError(foundation::LocalizedString text);
  // Interactable again, then closed.
  void Finish();

  ui::IHavrelServer* _havrelInstance = nullptr;
};

class HavrelRegisterPopup final : public popups::ToggleableInteractionPopup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::HavrelRegisterPopup;
  static constexpr const char* ScreenName = "havrel_register";
  static constexpr const char* UnhandledErrorMessage = "Unhandled login errorcode";

  // Authored.
  host::Ref<host::InputField> _usernameField;
  host::Ref<host::InputField> _passwordField;
  host::Ref<host::GameObject> _checkMark;
  host::Ref<host::GameObject> _tosContainer;
  host::Ref<ui::VRNText> _tosText;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnConfirmButtonClicked();
  void OnCheckboxClicked();
  void OnTermsOfServiceClicked();
  // Runs the request's close-button action, then closes (only while interactable).
  void OnCloseClicked() override;

  bool TermsAccepted() const { return _termsAccepted; }

  static HavrelRegisterPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;

 private:
  void ShowError(foundation::LocalizedString text);

  ui::IHavrelServer* _havrelServer = nullptr;
  bool _termsAccepted = false;
};

}  // namespace fernwake::views
