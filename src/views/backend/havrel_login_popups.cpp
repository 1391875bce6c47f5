/*
 * Runs two account forms, one for signing in and one for registering, through the same steps:
 * block input, check the fields, send the name and a hashed password to the server, switch social
 * sign-in on, then show a success notice whose OK button closes the form. The login popup can open
 * the registration popup in its own sequence and hands it Finish, so a completed registration
 * closes both. Server answers come back through callbacks wrapped in WhileShowing, and each
 * failure path makes the form interactable again for another try. Initialize stores the server
 * pointer, and without one the confirm buttons do nothing.
 */
#include "views/backend/havrel_login_popups.h"

#include <optional>
#include <utility>

#include "app/popups/generic_popup_request.h"
#include "app/web/security_utils.h"
#include "backend/havrel/havrel_exception.h"
#include "backend/havrel/havrel_utils.h"
#include "backend/havrel/havrel_webservice.h"
#include "foundation/build/game_constants.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/math/color.h"
#include "host/ui/image.h"
#include "popups/template_parts.h"
#include "views/backend/popup_answers.h"

namespace fernwake::views {

namespace {

using account_popups::WhileShowing;
using foundation::Localization;
using persistence::HavrelAPIResponseCode;
using persistence::HavrelErrorResponse;
namespace parts = popups::parts;

// Keeps a follow-up in the sequence of the popup that asked for it. Request() is read only once
// the popup is known to be open; otherwise the follow-up is dropped.
void RequestInOwnSequence(popups::Popup& popup, std::shared_ptr<app::PopupRequest> request) {
  app::PopupManager* manager = popup.PopupManager();
  if (manager == nullptr || !popup.IsOpen()) return;
  manager->RequestInSequence(popup.Request()->ParentPopupSequence(), std::move(request));
}

// An unset field reads as empty text, so the login form reports it like a field the player left
// blank.
std::string FieldText(const host::Ref<host::InputField>& field) { return field ? field->text() : std::string(); }

// The typed text and the placeholder share one area of 600 by 90 inside the 640 by 100 box;
// centred, that leaves 20 units at the sides and 5 above and below.
host::InputField& Field(host::GameObject& panel, const std::string& name, host::Vector2 position,
                        const char* placeholderKey) {
  host::GameObject& object = parts::Element(name, panel, {640, 100}, position);
  object.Add<host::Image>().SetColor(host::Color{1, 1, 1, 0.9f});
  auto& field = object.Add<host::InputField>();
  field.textComponent = &parts::Label("Text", object, {600, 90});
  // What the player types is shown as typed.
  field.textComponent->SetSupportRichText(false);
  field.placeholder = &parts::Label("Placeholder", object, {600, 90}, {0, 0}, placeholderKey);
  return field;
}

// Besides building the button, enters it in the popup's _buttons list. The close buttons are made
// with parts::Button directly and so stay out of that list.
ui::buttons::VRNButton& PopupButton(popups::ToggleableInteractionPopup& popup, host::GameObject& panel,
                                    const std::string& name, host::Vector2 size, host::Vector2 position,
                                    const char* key) {
  ui::buttons::VRNButton& button = parts::Button(name, panel, size, position, key);
  popup._buttons.push_back(&button);
  return button;
}

// A notice without title, close control or dismissal; its OK button runs `ok`.
std::shared_ptr<app::GenericPopupRequest> SuccessNotice(const char* analyticsName, foundation::LocalizedString body,
                                                         std::function<void()> ok) {
  auto notice = std::make_shared<app::GenericPopupRequest>(analyticsName, false);
  // The callers put the closing of their form into `ok`. If the notice could be dismissed without
  // it, the form would remain behind it, still non-interactable.
  notice->SetTexts(nullptr, std::move(body), nullptr, nullptr).SetGreenOkButton(std::move(ok)).SetDismissable(false);
  return notice;
}

}  // namespace

// ---------------------------------------------------------------- login

void HavrelLoginPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  ToggleableInteractionPopup::Initialize(model, popupViewModel);
  // May be null; the methods below test it before each use.
  _havrelInstance = model.HavrelServer();
}

void HavrelLoginPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  ToggleableInteractionPopup::OnPopupOpen(request);
  if (ui::VRNText* body = _bodyText.get()) {
    // Asked at each opening, so the text follows the server's current type. Without a server it
    // names the username and password type.
    const auto type = _havrelInstance != nullptr ? _havrelInstance->SocialAuthenticationType()
                                                 : foundation::HavrelAuthenticationType::UsernamePassword;
    body->SetLocalizedString(Localization::Format(
        Localization::Key("login_text"), {Localization::Literal(foundation::VRNGameConstants::GetSocialName(type))}));
  }
}

void HavrelLoginPopup::ShowError(foundation::LocalizedString text) {
  RequestInOwnSequence(*this, app::GenericPopupRequest::HavrelErrorPopup(std::move(text)));
}

// Ends the form after a sign-in, whether from its own success notice or from a registration it
// opened. Confirming has left the form non-interactable, so that is undone first; ClosePopup gets
// true when the close animation cannot be played.
void HavrelLoginPopup::Finish() {
  SetInteractable(true);
  ClosePopup(!CanPlayCloseAnimation());
}

void HavrelLoginPopup::OnConfirmButtonClicked() {
  if (!IsOpen() || !Interactable() || _havrelInstance == nullptr || PopupManager() == nullptr) return;
  // Stays off until the server answers, so a second press is turned away by the test above and one
  // sign-in runs at a time. Every way out of this method and its callbacks that keeps the form
  // open has to switch it on again.
  SetInteractable(false);
  const std::string username = FieldText(_usernameField);
  const std::string password = FieldText(_passwordField);
  // No length checks here: an account made elsewhere may have a name the registration refuses.
  if (username.empty() || password.empty()) {
    // The name is reported first: with both fields empty the message is about the name, and with a
    // name but no password it is about the password.
    ShowError(Localization::Key(username.empty() ? "TQP_USERNAME_EMPTY" : "TQP_PASSWORD_EMPTY"));
    SetInteractable(true);
    return;
  }
  ui::IHavrelServer* server = _havrelInstance;
  // The registration form hashes with the same function. The two must change together, or an
  // account registered here could not be signed in to with the same password.
  server->AuthenticateUserName(
      username, app::SecurityUtils::ToHashedString(password),
      WhileShowing(*this,
                   [server](HavrelLoginPopup& popup, const std::optional<std::string>& signedInName) {
                     // Built here, where the signed-in name is at hand, but requested only after
                     // social sign-in has been switched on. A missing name is shown as empty text.
                     auto notice = SuccessNotice(
                         "havrel_login_success",
                         Localization::Format(Localization::Key("login_user_success"),
                                              {Localization::Literal(signedInName.value_or(""))}),
                         WhileShowing(popup, [](HavrelLoginPopup& login) { login.Finish(); }));
                     // Signing in takes two server calls, and the form stays non-interactable
                     // between them. The notice waits for the second one, so a success is not
                     // announced when that call fails.
                     server->SetSocialAuthenticationAllowed(
                         true, WhileShowing(popup, [notice](HavrelLoginPopup& login) { RequestInOwnSequence(login, notice); }),
                         // Signed in, but switching sign-in on failed: the player may try again.
                         WhileShowing(popup, [](HavrelLoginPopup& login) {
                           login.SetInteractable(true);
                           login.ShowError(Localization::Key("social_code_error"));
                         }));
                   }),
      WhileShowing(*this, [](HavrelLoginPopup& popup, const HavrelErrorResponse& error) {
        backend::HavrelException exception(error);
        // An unknown name and a wrong password share one message, which does not tell the player
        // which of the two was wrong.
        if (error.ErrorCode == HavrelAPIResponseCode::AccountNotFound ||
            error.ErrorCode == HavrelAPIResponseCode::InvalidCredential) {
          popup.ShowError(Localization::Key("TQP_INVALID_USERNAME_OR_PASSWORD"));
        } else {
          host::EngineLog::Warning(Localization::Format(std::string(UnhandledResponseFormat),
                                                        {Localization::Literal("HavrelLoginPopup"),
                                                         Localization::Literal(persistence::ToString(error.ErrorCode)),
                                                         Localization::Literal(error.ErrorMessage)})
                                       ->Translate());
          // The code and the server's message go to the log above; the error popup gets no text
          // from here.
          popup.ShowError(nullptr);
        }
        // Reached for every error code; without it a refused sign-in would leave the form stuck.
        popup.SetInteractable(true);
      }));
}

// The login form stays interactable while the registration is up, so nothing has to be restored if
// the player backs out. Finish is wrapped in WhileShowing, which ties it to this popup rather than
// to a raw pointer.
void HavrelLoginPopup::OnRegisterClicked() {
  if (!IsOpen() || !Interactable()) return;
  RequestInOwnSequence(*this, std::make_shared<backend::HavrelRegisterPopupRequest>(
                                  "social_code_error", WhileShowing(*this, [](HavrelLoginPopup& login) { login.Finish(); }),
                                  nullptr, true, true, ""));
}

void HavrelLoginPopup::OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) {
  ToggleableInteractionPopup::OnPopupRequestClosed(request, instant);
  // The cast gives null for a null request or one of another type; those end at the next line, as
  // does a login request without a close action.
  auto* login = dynamic_cast<backend::HavrelLoginPopupRequest*>(request.get());
  if (login == nullptr || !login->CloseAction) return;
  // Reports the state at the moment of closing, not what this popup did. Closing without signing
  // in gives false, unless the player was already authenticated with a username; without a server
  // it is false too.
  login->CloseAction(_havrelInstance != nullptr && PopupManager() != nullptr &&
                     _havrelInstance->IsAuthenticatedWithUsername());
}

// Fills the Refs that the instance methods read, and binds the buttons to their handlers. A part
// left unset here is skipped or read as empty by those methods.
HavrelLoginPopup& HavrelLoginPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("HavrelLoginPopup", {900, 1000});
  auto& popup = frame.root.Add<HavrelLoginPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {800, 100}, {0, 420}, "log_in");
  auto& close = parts::Button("CloseButton", panel, {100, 100}, {400, 440}, "close_symbol");
  close.onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});
  popup._bodyText = &parts::Label("Body", panel, {760, 100}, {0, 290});
  // With rich text off, characters that look like markup in the body are shown as they are.
  popup._bodyText->SetSupportRichText(false);
  popup._usernameField = &Field(panel, "UsernameField", {0, 150}, "user_name");
  popup._passwordField = &Field(panel, "PasswordField", {0, 20}, "password");
  PopupButton(popup, panel, "ConfirmButton", {340, 120}, {0, -160}, "log_in")
      .onClick.Subscribe({&popup, &HavrelLoginPopup::OnConfirmButtonClicked});
  PopupButton(popup, panel, "RegisterButton", {340, 100}, {0, -320}, "create_account")
      .onClick.Subscribe({&popup, &HavrelLoginPopup::OnRegisterClicked});
  return popup;
}

popups::PopupTemplate HavrelLoginPopup::Template() {
  return popups::PopupTemplate::Of<HavrelLoginPopup>(std::function<HavrelLoginPopup&()>(&HavrelLoginPopup::Build));
}

// ---------------------------------------------------------------- registration

void HavrelRegisterPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  ToggleableInteractionPopup::Initialize(model, popupViewModel);
  _havrelServer = model.HavrelServer();
  // The sentence does not depend on the request, so it is set once here, unlike the name, the
  // terms row and the tick, which OnPopupOpen sets each time.
  if (ui::VRNText* tos = _tosText.get()) {
    tos->SetLocalizedString(
        Localization::Format(Localization::Key("velto.register.haveReadFormat"), {Localization::Key("TQP_TOS")}));
  }
}

void HavrelRegisterPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  ToggleableInteractionPopup::OnPopupOpen(request);
  auto own = GetRequest<backend::HavrelRegisterPopupRequest>();
  // Puts in the name suggested by the request without notifying the field's listeners, as this is
  // not the player typing.
  if (host::InputField* field = _usernameField.get()) field->SetTextWithoutNotify(own->DisplayName);
  if (host::GameObject* row = _tosContainer.get()) row->SetActive(own->RequireAcceptingTOS);
  // When no acceptance is asked for, the row is hidden and the terms count as accepted; otherwise
  // validation would wait for a box the player cannot see. When it is asked for, this starts
  // false, matching the hidden tick.
  _termsAccepted = !own->RequireAcceptingTOS;
  if (host::GameObject* tick = _checkMark.get()) tick->SetActive(false);
}

void HavrelRegisterPopup::OnCheckboxClicked() {
  host::GameObject* tick = _checkMark.get();
  if (!IsOpen() || tick == nullptr) return;
  // The tick's active flag is the state, and _termsAccepted is copied from it after the flip, so
  // what the player sees and what validation gets stay equal. Without a tick object neither
  // changes.
  tick->SetActive(!tick->activeSelf());
  _termsAccepted = tick->activeSelf();
}

void HavrelRegisterPopup::OnTermsOfServiceClicked() {
  foundation::VRNGameConstants::OpenAddress(foundation::VRNGameConstants::Settings().TermsOfServiceUrl,
                                            "the terms of service");
}

void HavrelRegisterPopup::OnCloseClicked() {
  if (!IsOpen() || !Interactable()) return;
  // Runs before the base closes the popup, while the request can still be read. The successful
  // path closes through ClosePopup instead, so this action is for the player backing out.
  if (const auto& action = GetRequest<backend::HavrelRegisterPopupRequest>()->CloseButtonAction) action();
  ToggleableInteractionPopup::OnCloseClicked();
}

// Unlike the login form's version, this uses the active sequence and does not ask whether the
// popup is open; without a manager the error is dropped.
void HavrelRegisterPopup::ShowError(foundation::LocalizedString text) {
  if (app::PopupManager* manager = PopupManager()) {
    manager->RequestInActiveSequence(app::GenericPopupRequest::HavrelErrorPopup(std::move(text)));
  }
}

void HavrelRegisterPopup::OnConfirmButtonClicked() {
  if (!IsOpen() || !Interactable() || _havrelServer == nullptr || PopupManager() == nullptr) return;
  SetInteractable(false);
  const std::string username = FieldText(_usernameField);
  const std::string password = FieldText(_passwordField);
  std::optional<std::string> invalid;
  // Unlike the login form, this one holds the name and password to the registration's rules and
  // needs the terms accepted. A refusal puts a text key in `invalid`; if it left none, the general
  // error key is used.
  if (!backend::HavrelUtils::ValidateUsernamePasswordInput(username, password, _termsAccepted, invalid)) {
    ShowError(Localization::Key(invalid.value_or("social_code_error")));
    SetInteractable(true);
    return;
  }
  ui::IHavrelServer* server = _havrelServer;
  // Registering and switching sign-in on are two calls, as in the login form, and the form stays
  // non-interactable across both.
  server->RegisterUsernamePassword(
      username, app::SecurityUtils::ToHashedString(password),
      WhileShowing(*this,
                   [server](HavrelRegisterPopup& popup) {
                     server->SetSocialAuthenticationAllowed(
                         true, WhileShowing(popup, [](HavrelRegisterPopup& registered) {
                           // Copied from the request now and captured by value, so the notice's OK
                           // button does not have to read the request later.
                           std::function<void()> loggedIn =
                               registered.GetRequest<backend::HavrelRegisterPopupRequest>()->LoggedInAction;
                           RequestInOwnSequence(
                               registered,
                               SuccessNotice("havrel_register_success", Localization::Key("TQP_ACCOUNT_CREATED"),
                                             WhileShowing(registered, [loggedIn](HavrelRegisterPopup& done) {
                                               // The form is made interactable before the action
                                               // and the close, as in Finish of the login form.
                                               // When the login popup opened this one, loggedIn is
                                               // that Finish, so the login form is closed first and
                                               // this one after it.
                                               done.SetInteractable(true);
                                               if (loggedIn) loggedIn();
                                               done.ClosePopup(!done.CanPlayCloseAnimation());
                                             })));
                         }),
                         // The account exists but signing in with it failed: the player may try again.
                         WhileShowing(popup, [](HavrelRegisterPopup& registered) {
                           registered.SetInteractable(true);
                           registered.ShowError(Localization::Key("social_code_error"));
                         }));
                   }),
      WhileShowing(*this, [](HavrelRegisterPopup& popup, const HavrelErrorResponse& error) {
        // A taken name has its own message, as the player can act on it. Other codes are logged,
        // and the player sees the text whose key the opener put in the request.
        if (error.ErrorCode == HavrelAPIResponseCode::AccountExists) {
          popup.ShowError(Localization::Key("TQP_DUPLICATE_USER"));
        } else {
          backend::Utils::LogErrorResponse(error, "HavrelRegisterPopup", UnhandledErrorMessage);
          popup.ShowError(Localization::Key(popup.GetRequest<backend::HavrelRegisterPopupRequest>()->SocialErrorKey));
        }
        popup.SetInteractable(true);
      }));
}

HavrelRegisterPopup& HavrelRegisterPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("HavrelRegisterPopup", {900, 1100});
  auto& popup = frame.root.Add<HavrelRegisterPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {800, 100}, {0, 470}, "create_account");
  auto& close = parts::Button("CloseButton", panel, {100, 100}, {400, 490}, "close_symbol");
  // Bound through the Popup base; the call is virtual, so it reaches the override above that runs
  // CloseButtonAction first.
  close.onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});
  popup._usernameField = &Field(panel, "UsernameField", {0, 300}, "user_name");
  popup._passwordField = &Field(panel, "PasswordField", {0, 170}, "password");
  // The checkbox and the terms link are children of this row, so hiding it in OnPopupOpen hides
  // both. Taking x as the centre, the checkbox covers -370 to -290 and the link -250 to 370,
  // within the row's -380 to 380.
  host::GameObject& tos = parts::Element("TermsRow", panel, {760, 100}, {0, 30});
  popup._tosContainer = &tos;
  ui::buttons::VRNButton& checkbox = PopupButton(popup, tos, "Checkbox", {80, 80}, {-330, 0}, "");
  checkbox.onClick.Subscribe({&popup, &HavrelRegisterPopup::OnCheckboxClicked});
  // A child of the checkbox, so it moves and hides with it. OnPopupOpen switches it off, so its
  // state in the template does not matter.
  host::GameObject& tick = parts::Element("CheckMark", checkbox.gameObject(), {60, 60});
  tick.Add<host::Image>().SetColor(host::Color{0.36f, 0.62f, 0.25f, 1});
  popup._checkMark = &tick;
  ui::buttons::VRNButton& terms = PopupButton(popup, tos, "TermsLink", {620, 90}, {60, 0}, "");
  terms.onClick.Subscribe({&popup, &HavrelRegisterPopup::OnTermsOfServiceClicked});
  // The link is built without a text key; its first label is kept so that Initialize can fill in
  // the terms sentence. A button without labels leaves the Ref unset, and Initialize then skips
  // it.
  if (!terms.texts().empty()) popup._tosText = terms.texts().front().get();
  PopupButton(popup, panel, "ConfirmButton", {340, 120}, {0, -200}, "create_account")
      .onClick.Subscribe({&popup, &HavrelRegisterPopup::OnConfirmButtonClicked});
  return popup;
}

popups::PopupTemplate HavrelRegisterPopup::Template() {
  return popups::PopupTemplate::Of<HavrelRegisterPopup>(std::function<HavrelRegisterPopup&()>(&HavrelRegisterPopup::Build));
}

}  // namespace fernwake::views
