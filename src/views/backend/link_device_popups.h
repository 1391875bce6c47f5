#pragma once
// The device-linking popups. On the old device the player asks for a short-lived code and sees it
// counting down; on the new device they type it, see whose account it names (display name and
// level) and confirm, which links this device's account to that one and reads the account data
// again. Each popup takes no presses while its backend call runs. A failure to get a code is only
// logged; a typed code that fails shows the error popup with the text for its answer.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/popups/account_popup_requests.h"
#include "foundation/text/localized_string.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "host/ui/input_field.h"
#include "popups/popup_template.h"
#include "popups/toggleable_interaction_popup.h"
#include "ui/buttons/vrn_button.h"
#include "ui/ports/backend.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {

class LinkHavrelErrorPopupConverter {
 public:
  LinkHavrelErrorPopupConverter() = delete;
  // The error popup's text for a backend answer of the linking calls.
  static foundation::LocalizedString ToUserErrorMessage(persistence::HavrelAPIResponseCode code);
};

// Holds the running game's login manager for the linking popups.
class LinkPopupLoginManager {
 public:
  void Take(ui::ISocialLoginManager* manager);
  ui::ISocialLoginManager* Get() const { return _lifetime.expired() ? nullptr : _manager; }

 private:
  ui::ISocialLoginManager* _manager = nullptr;
  std::weak_ptr<const void> _lifetime;
};

// The start of the flow: get a code for another device, or use one from another device.
class LinkDevicePopup final : public popups::ToggleableInteractionPopup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::LinkDevicePopup;
  static constexpr const char* ScreenName = "link_device";

  // Authored.
  host::Ref<ui::buttons::VRNButton> _getCodeButton;
  host::Ref<ui::buttons::VRNButton> _useCodeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnGetCode();
  void OnUseCode();

  static LinkDevicePopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;

 private:
  LinkPopupLoginManager _socialLoginManager;
};

// The code for the other device, with its remaining validity; closes when the code expires.
class LinkCodeGetPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::LinkCodeGetPopup;
  static constexpr const char* ScreenName = "link_get_code";

  // Authored.
  host::Ref<ui::VRNText> _codeLabel;
  host::Ref<ui::VRNText> _bodyText;
  host::Ref<ui::VRNText> _timerLabel;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  static LinkCodeGetPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnDestroy() override;

 private:
  // Shows the time left; false once the code has expired and the popup closes.
  bool UpdateTimer();
  host::Routine UpdateRoutine();
  void StopUpdate();

  backend::AccountLinkingCode _linkCode;
  std::optional<host::Routine> _updateRoutine;
};

// The code typed on the new device; confirming looks up whose account it names.
class LinkCodeUsePopup final : public popups::ToggleableInteractionPopup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::LinkCodeUsePopup;
  static constexpr const char* ScreenName = "link_use_code";

  // Authored.
  host::Ref<host::InputField> _inputField;
  host::Ref<ui::buttons::VRNButton> _confirmButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnConfirmClicked() { Confirm(); }
  void OnEndEdit(const std::string& text);
  // Sends the typed code without the blanks around it, or shows that an empty one is invalid.
  void Confirm();

  static LinkCodeUsePopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnDestroy() override;

 private:
  LinkPopupLoginManager _socialLoginManager;
  host::EventSubscription<const std::string&> _endEdit;
};

// Whose account the code names; confirming links this device's account to it.
class LinkConfirmPopup final : public popups::ToggleableInteractionPopup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::LinkConfirmPopup;
  static constexpr const char* ScreenName = "link_confirm";
  static constexpr const char* LinkFailedMessage = "Couldn't link accounts with the given code, as it was not valid";

  // Authored.
  host::Ref<ui::VRNText> _displayNameLabel;
  host::Ref<ui::VRNText> _levelLabel;
  host::Ref<ui::buttons::VRNButton> _confirmButton;
  host::Ref<ui::buttons::VRNButton> _cancelButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnConfirm();
  void OnCancel();

  static LinkConfirmPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;

 private:
  LinkPopupLoginManager _socialLoginManager;
  ui::IHavrelServer* _havrelServer = nullptr;
};

}  // namespace fernwake::views
