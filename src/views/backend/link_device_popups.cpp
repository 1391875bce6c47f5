/*
 * Carries device linking through four popups that hand data on in their request objects: a fetched
 * code goes into the request for the countdown popup, while a typed code and the metadata found
 * for it go into the request for the confirming popup. The three popups that call the backend
 * share one pattern: they check that they are open and interactable, switch interaction off, then
 * make the call with handlers wrapped in WhileShowing. The login manager is reached through
 * LinkPopupLoginManager, which yields null once the manager's lifetime has ended. The Build
 * methods assemble the panels in code, and Template hands Build to the popup system.
 */
#include "views/backend/link_device_popups.h"

#include <utility>

#include "app/popups/generic_popup_request.h"
#include "backend/havrel/havrel_webservice.h"
#include "foundation/text/localization.h"
#include "host/math/color.h"
#include "host/text/culture.h"
#include "host/ui/image.h"
#include "foundation/time/trusted_clock.h"
#include "popups/template_parts.h"
#include "views/backend/popup_answers.h"

namespace fernwake::views {

namespace {

using account_popups::WhileShowing;
using foundation::Localization;
using persistence::HavrelAPIResponseCode;
using persistence::HavrelErrorResponse;
namespace parts = popups::parts;

// Goes into the active sequence, unlike RequestInOwnSequence, so it needs only the manager and no
// open popup. Without a manager the error is not shown.
void ShowErrorPopup(app::PopupManager* manager, HavrelAPIResponseCode code) {
  if (manager == nullptr) return;
  manager->RequestInActiveSequence(
      app::GenericPopupRequest::HavrelErrorPopup(LinkHavrelErrorPopupConverter::ToUserErrorMessage(code)));
}

// Into the sequence of the request the popup shows.
void RequestInOwnSequence(popups::Popup& popup, std::shared_ptr<app::PopupRequest> request) {
  app::PopupManager* manager = popup.PopupManager();
  // The next line dereferences Request(), so a popup that is no longer open has to leave here; the
  // request is then dropped.
  if (manager == nullptr || !popup.IsOpen()) return;
  manager->RequestInSequence(popup.Request()->ParentPopupSequence(), std::move(request));
}

// A name, a code: text from outside, never read as markup.
void ShowLiteral(const host::Ref<ui::VRNText>& label, std::string text) {
  // Rich text goes off before the text is set, so a name such as <b>Ann</b> appears with its tags.
  // Literal, not Key, keeps a player called "confirm" from being treated as a text key.
  if (ui::VRNText* shown = label.get()) {
    shown->SetSupportRichText(false);
    shown->SetLocalizedString(Localization::Literal(std::move(text)));
  }
}

// Also enters the button in the popup's _buttons list, which belongs to the toggleable base. A
// button made directly with parts::Button would be absent from that list.
ui::buttons::VRNButton& PopupButton(popups::ToggleableInteractionPopup& popup, host::GameObject& panel,
                                    const std::string& name, host::Vector2 size, host::Vector2 position,
                                    const char* key) {
  ui::buttons::VRNButton& button = parts::Button(name, panel, size, position, key);
  popup._buttons.push_back(&button);
  return button;
}

// Takes the plain Popup type because LinkCodeGetPopup is not toggleable. The button is therefore
// not entered in a _buttons list, and a press goes straight to the popup's OnCloseClicked.
ui::buttons::VRNButton& CloseButton(popups::Popup& popup, host::GameObject& panel, host::Vector2 position) {
  auto& close = parts::Button("CloseButton", panel, {100, 100}, position, "close_symbol");
  close.onClick.Subscribe({&popup, &popups::Popup::OnCloseClicked});
  return close;
}

}  // namespace

// Two answers have a text of their own. The default covers every other code, so a code added to
// the enum later shows the general text until it gets a case here.
foundation::LocalizedString LinkHavrelErrorPopupConverter::ToUserErrorMessage(HavrelAPIResponseCode code) {
  switch (code) {
    case HavrelAPIResponseCode::LinkCodeInvalidOrExpired:
      return Localization::Key("link_invalid_or_expired");
    case HavrelAPIResponseCode::LinkingSameAccountBlocked:
      return Localization::Key("link_same_account");
    default:
      return Localization::Key("social_code_error");
  }
}

// Pointer and lifetime are replaced together, because Get judges the pointer by the lifetime
// alone. A null manager leaves an empty weak_ptr, which counts as expired, so Get returns null in
// that case too.
void LinkPopupLoginManager::Take(ui::ISocialLoginManager* manager) {
  _manager = manager;
  _lifetime = manager != nullptr ? manager->Lifetime() : std::weak_ptr<const void>();
}

// ---------------------------------------------------------------- link device

void LinkDevicePopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  ToggleableInteractionPopup::Initialize(model, popupViewModel);
  _socialLoginManager.Take(model.SocialLoginManager());
}

void LinkDevicePopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  ToggleableInteractionPopup::OnPopupOpen(request);
}

void LinkDevicePopup::OnGetCode() {
  ui::ISocialLoginManager* manager = _socialLoginManager.Get();
  // The manager is checked before interaction is switched off; otherwise a missing manager would
  // leave the popup locked with no answer coming to unlock it.
  if (!IsOpen() || !Interactable() || manager == nullptr) return;
  // Must come before the call: a second press then fails the check above, so one request runs at a
  // time. Both handlers switch interaction on again.
  SetInteractable(false);
  manager->GetLinkCode(WhileShowing(*this,
                                    [](LinkDevicePopup& popup, const backend::AccountLinkingCode& code) {
                                      popup.SetInteractable(true);
                                      // The code travels inside the request, and LinkCodeGetPopup
                                      // reads it back when it opens.
                                      RequestInOwnSequence(popup, std::make_shared<backend::LinkCodeGetPopupRequest>(code));
                                    }),
                       WhileShowing(*this, [](LinkDevicePopup& popup, const HavrelErrorResponse& error) {
                         // Only logged: the player may press again.
                         backend::Utils::LogErrorResponse(error, "LinkDevicePopup", error.ErrorMessage);
                         popup.SetInteractable(true);
                       }));
}

// No backend call is made here, so interaction stays on; the check only keeps the press from
// acting while OnGetCode waits for its answer.
void LinkDevicePopup::OnUseCode() {
  if (!IsOpen() || !Interactable()) return;
  RequestInOwnSequence(*this, std::make_shared<backend::LinkCodeUsePopupRequest>());
}

LinkDevicePopup& LinkDevicePopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("LinkDevicePopup", {900, 800});
  auto& popup = frame.root.Add<LinkDevicePopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {800, 100}, {0, 320}, "link_device");
  CloseButton(popup, panel, {400, 340});
  parts::Label("Body", panel, {760, 160}, {0, 150}, "link_device_body");
  // Both buttons are 120 high and their positions lie 160 apart, which leaves a gap of 40.
  // Changing a height means moving a position too.
  popup._getCodeButton = &PopupButton(popup, panel, "GetCodeButton", {360, 120}, {0, -40}, "link_get_code");
  popup._getCodeButton->onClick.Subscribe({&popup, &LinkDevicePopup::OnGetCode});
  popup._useCodeButton = &PopupButton(popup, panel, "UseCodeButton", {360, 120}, {0, -200}, "link_use_code");
  popup._useCodeButton->onClick.Subscribe({&popup, &LinkDevicePopup::OnUseCode});
  return popup;
}

popups::PopupTemplate LinkDevicePopup::Template() {
  return popups::PopupTemplate::Of<LinkDevicePopup>(std::function<LinkDevicePopup&()>(&LinkDevicePopup::Build));
}

// ---------------------------------------------------------------- the code

void LinkCodeGetPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  // Kept in a member because UpdateTimer reads the expiry at each step, and set before the routine
  // starts so that the first step sees this code. The popup must have been opened with a
  // LinkCodeGetPopupRequest, as the result is used unchecked.
  _linkCode = GetRequest<backend::LinkCodeGetPopupRequest>()->LinkCode;
  if (ui::VRNText* body = _bodyText.get()) {
    body->SetLocalizedString(Localization::Format(Localization::Key("link_get_code_body"),
                                                  {Localization::Key("link_transfer_to"), Localization::Key("link_device")}));
  }
  ShowLiteral(_codeLabel, _linkCode.Code);
  // Ends a countdown left from an earlier opening before its routine is overwritten below.
  StopUpdate();
  _updateRoutine = UpdateRoutine();
  StartRoutine(*_updateRoutine);
}

// The timer is updated before the first wait, so the label does not stay blank for a second. With
// 2.5 seconds left the steps see 2.5, 1.5, 0.5 and then -0.5, where the popup closes; closing can
// thus lag the expiry by up to about a second.
host::Routine LinkCodeGetPopup::UpdateRoutine() {
  while (UpdateTimer()) co_yield host::Seconds{1.0};
}

bool LinkCodeGetPopup::UpdateTimer() {
  // The trusted clock (the anti-cheat clock in the game), so a changed device clock changes nothing.
  const foundation::TimeSpan left = _linkCode.ExpirationDateTime() - foundation::TrustedClock::UtcNow();
  if (ui::VRNText* timer = _timerLabel.get()) timer->SetLocalizedString(Localization::TimeSpan(left, false));
  // Exactly zero already counts as expired. Returning false below ends the loop in UpdateRoutine.
  if (left > foundation::TimeSpan()) return true;
  ClosePopup(!CanPlayCloseAnimation());
  return false;
}

void LinkCodeGetPopup::StopUpdate() {
  // The update closing the popup stops by itself once its step returns.
  if (_updateRoutine && !_updateRoutine->Running()) StopRoutine(*_updateRoutine);
  _updateRoutine.reset();
}

void LinkCodeGetPopup::OnPopupClose(bool instant) {
  StopUpdate();
  Popup::OnPopupClose(instant);
}

// Covers a popup destroyed without being closed first. After a normal close the routine is already
// gone and StopUpdate has nothing to do.
void LinkCodeGetPopup::OnDestroy() {
  StopUpdate();
  Popup::OnDestroy();
}

LinkCodeGetPopup& LinkCodeGetPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("LinkCodeGetPopup", {900, 800});
  auto& popup = frame.root.Add<LinkCodeGetPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {800, 100}, {0, 320}, "link_get_code");
  CloseButton(popup, panel, {400, 340});
  // These three labels get no text key, since OnPopupOpen and UpdateTimer fill them.
  popup._bodyText = &parts::Label("Body", panel, {760, 200}, {0, 140});
  popup._codeLabel = &parts::Label("Code", panel, {600, 120}, {0, -60});
  popup._timerLabel = &parts::Label("Timer", panel, {600, 80}, {0, -200});
  return popup;
}

popups::PopupTemplate LinkCodeGetPopup::Template() {
  return popups::PopupTemplate::Of<LinkCodeGetPopup>(std::function<LinkCodeGetPopup&()>(&LinkCodeGetPopup::Build));
}

// ---------------------------------------------------------------- typing the code

void LinkCodeUsePopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  ToggleableInteractionPopup::Initialize(model, popupViewModel);
  _socialLoginManager.Take(model.SocialLoginManager());
  if (host::InputField* field = _inputField.get()) {
    // The subscription ends with the input field, but the handler holds a plain pointer to this
    // popup, so OnDestroy resets it as well.
    _endEdit = host::EventSubscription<const std::string&>::WhileAlive(
        *field, field->onEndEdit, host::Event<const std::string&>::Handler(this, &LinkCodeUsePopup::OnEndEdit));
  }
}

void LinkCodeUsePopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  ToggleableInteractionPopup::OnPopupOpen(request);
}

// The passed text is ignored because Confirm reads the field itself, which gives the button and
// the end of editing one path. If both fire for one entry, the second finds the popup not
// interactable while the lookup runs, so the code is sent once.
void LinkCodeUsePopup::OnEndEdit(const std::string& text) {
  (void)text;
  Confirm();
}

void LinkCodeUsePopup::Confirm() {
  if (!IsOpen() || !Interactable()) return;
  // A pasted code often brings a blank with it; the backend knows the code without one.
  const std::string code = host::Cultures::Trim(_inputField ? _inputField->text() : std::string());
  // Answered here without a backend call: blanks alone trim to nothing and get the same text as an
  // expired code. Interaction was not yet switched off, so nothing has to be restored.
  if (code.empty()) {
    ShowErrorPopup(PopupManager(), HavrelAPIResponseCode::LinkCodeInvalidOrExpired);
    return;
  }
  ui::ISocialLoginManager* manager = _socialLoginManager.Get();
  if (manager == nullptr) return;
  SetInteractable(false);
  manager->GetLinkCodeMetadata(
      code,
      WhileShowing(*this,
                   [](LinkCodeUsePopup& popup, const std::string& linkCode, const backend::AccountLinkingMetadata& metadata) {
                     if (app::PopupManager* popups = popup.PopupManager()) {
                       // Uses the code handed back with the answer, so the code and the metadata
                       // in the request belong together.
                       popups->RequestInActiveSequence(std::make_shared<backend::LinkConfirmPopupRequest>(linkCode, metadata));
                     }
                     popup.SetInteractable(true);
                   }),
      WhileShowing(*this, [](LinkCodeUsePopup& popup, const HavrelErrorResponse& error) {
        backend::Utils::LogErrorResponse(error, "LinkCodeUsePopup", error.ErrorMessage);
        // Here the answer's code picks the text, so an expired code and one from the same account
        // read differently. Interaction then returns for another try.
        ShowErrorPopup(popup.PopupManager(), error.ErrorCode);
        popup.SetInteractable(true);
      }));
}

void LinkCodeUsePopup::OnDestroy() {
  _endEdit.Reset();
  ToggleableInteractionPopup::OnDestroy();
}

LinkCodeUsePopup& LinkCodeUsePopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("LinkCodeUsePopup", {900, 800});
  auto& popup = frame.root.Add<LinkCodeUsePopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {800, 100}, {0, 320}, "link_use_code");
  CloseButton(popup, panel, {400, 340});
  parts::Label("Body", panel, {760, 120}, {0, 170}, "link_use_code_body");
  // The field's image, typed text and placeholder all hang on this one element, so moving it moves
  // them together.
  host::GameObject& input = parts::Element("Input", panel, {600, 110}, {0, 20});
  input.Add<host::Image>().SetColor(host::Color{1, 1, 1, 0.9f});
  popup._inputField = &input.Add<host::InputField>();
  popup._inputField->textComponent = &parts::Label("Text", input, {560, 100});
  popup._inputField->placeholder = &parts::Label("Placeholder", input, {560, 100}, {0, 0}, "link_enter_code");
  popup._confirmButton = &PopupButton(popup, panel, "ConfirmButton", {340, 120}, {0, -200}, "confirm");
  popup._confirmButton->onClick.Subscribe({&popup, &LinkCodeUsePopup::OnConfirmClicked});
  return popup;
}

popups::PopupTemplate LinkCodeUsePopup::Template() {
  return popups::PopupTemplate::Of<LinkCodeUsePopup>(std::function<LinkCodeUsePopup&()>(&LinkCodeUsePopup::Build));
}

// ---------------------------------------------------------------- confirming the account

void LinkConfirmPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  ToggleableInteractionPopup::Initialize(model, popupViewModel);
  _socialLoginManager.Take(model.SocialLoginManager());
  // Needed only after a successful link, to refresh the cached account data.
  _havrelServer = model.HavrelServer();
}

void LinkConfirmPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  ToggleableInteractionPopup::OnPopupOpen(request);
  auto own = GetRequest<backend::LinkConfirmPopupRequest>();
  ShowLiteral(_displayNameLabel, own->MetaData.DisplayName);
  if (ui::VRNText* level = _levelLabel.get()) level->SetLocalizedString(Localization::Integer(own->MetaData.PlayerLevel));
}

void LinkConfirmPopup::OnConfirm() {
  ui::ISocialLoginManager* manager = _socialLoginManager.Get();
  if (!IsOpen() || !Interactable() || manager == nullptr) return;
  SetInteractable(false);
  // This is the code whose account the labels show, taken from the request rather than asked for
  // again.
  const std::string code = GetRequest<backend::LinkConfirmPopupRequest>()->LinkCode;
  manager->LinkAccount(
      code,
      WhileShowing(*this,
                   [](LinkConfirmPopup& popup) {
                     app::PopupManager* popups = popup.PopupManager();
                     if (popups == nullptr) return;
                     // The notice's button outlives this popup, which it closes: it holds only the
                     // queue (by its lifetime) and the backend server, both the running game's.
                     std::weak_ptr<const void> alive = popups->Lifetime();
                     ui::IHavrelServer* server = popup._havrelServer;
                     auto notice = std::make_shared<app::GenericPopupRequest>("link_device_success", false);
                     notice
                         ->SetTexts(Localization::Key("link_device"), Localization::Key("link_account_success"), nullptr,
                                    nullptr)
                         .SetGreenOkButton([popups, alive, server] {
                           // The queue's lifetime is checked before either captured pointer is
                           // used; once it has expired, the press does nothing.
                           if (alive.expired()) return;
                           popups->CloseAllPopups(false);
                           if (server != nullptr) server->RefreshCachedMasterAccountData();
                         })
                         .SetDismissable(false);
                     // Stays not interactable until everything closes.
                     RequestInOwnSequence(popup, std::move(notice));
                   }),
      WhileShowing(*this, [](LinkConfirmPopup& popup, const HavrelErrorResponse& error) {
        // Logs the fixed message, where the other two popups log the backend's own. The player's
        // text still follows the error code.
        backend::Utils::LogErrorResponse(error, "LinkConfirmPopup", LinkFailedMessage);
        ShowErrorPopup(popup.PopupManager(), error.ErrorCode);
        popup.SetInteractable(true);
      }));
}

void LinkConfirmPopup::OnCancel() { OnCloseClicked(); }

LinkConfirmPopup& LinkConfirmPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("LinkConfirmPopup", {900, 800});
  auto& popup = frame.root.Add<LinkConfirmPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {800, 100}, {0, 320}, "link_confirm");
  parts::Label("Body", panel, {760, 100}, {0, 190}, "link_confirm_body");
  popup._displayNameLabel = &parts::Label("DisplayName", panel, {600, 90}, {0, 70});
  popup._levelLabel = &parts::Label("Level", panel, {600, 80}, {0, -40});
  // Each button is 320 wide and their positions lie 360 apart, leaving 40 between them.
  popup._cancelButton = &PopupButton(popup, panel, "CancelButton", {320, 120}, {-180, -230}, "cancel");
  popup._cancelButton->onClick.Subscribe({&popup, &LinkConfirmPopup::OnCancel});
  popup._confirmButton = &PopupButton(popup, panel, "ConfirmButton", {320, 120}, {180, -230}, "confirm");
  popup._confirmButton->onClick.Subscribe({&popup, &LinkConfirmPopup::OnConfirm});
  return popup;
}

popups::PopupTemplate LinkConfirmPopup::Template() {
  return popups::PopupTemplate::Of<LinkConfirmPopup>(std::function<LinkConfirmPopup&()>(&LinkConfirmPopup::Build));
}

}  // namespace fernwake::views
