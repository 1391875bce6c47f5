/*
 * Carries one feedback text from the player to the form service and shows how it went.
 * SubmitFeedback checks the input, builds the form, asks for the spinner and gives the request to
 * the routine runner, whose callback passes the result to OnSent. OnSent ends the sending, takes
 * the spinner away and requests either the error notice or the thank-you notice, and only the
 * latter leads to the submitted event. Callbacks handed to others may run after this object is
 * gone, so they hold a weak pointer from _lifetime and test it first.
 */
#include "app/feedback/feedback_submitter.h"

#include "app/device/user.h"
#include "app/popups/generic_popup_request.h"
#include "foundation/build/game_constants.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/net/http.h"

namespace fernwake::app {

using foundation::Localization;

FeedbackSubmitter::FeedbackSubmitter(PopupManager& popupManager, foundation::RoutineRunner& routineRunner)
    : _popupManager(popupManager),
      _routineRunner(routineRunner),
      _spinnerPopupRequest(std::make_shared<SpinnerPopupRequest>(Localization::Key(SpinnerTextKey))) {}

void FeedbackSubmitter::SubmitFeedback(const std::string& feedbackText, const User* user) {
  if (_isSubmittingFeedback || feedbackText.empty()) return;
  const std::string& url = foundation::VRNGameConstants::Settings().FeedbackFormUrl;
  // Checked before the sending flag is set, so this early return leaves the submitter ready for
  // another call.
  if (url.empty()) {
    host::EngineLog::Warning("[FeedbackSubmitter] This build has no address for the feedback form: nothing is sent");
    RequestErrorPopup();
    return;
  }

  // The text goes in the body as a form field, encoded by the client; the address is the build's.
  host::HttpForm form;
  // The field is present even without a key: a null user falls back to the error reporter's key,
  // then to an empty text.
  form.AddField(FriendCodeEntry, User::GetUserKey(user).value_or(std::string()));
  form.AddField(GameVersionEntry, foundation::VRNGameConstants::GameVersion);
  form.AddField(FeedbackTextEntry, feedbackText);

  // Set before the request starts, so a second call returns at the check above; OnSent clears it.
  _isSubmittingFeedback = true;
  _popupManager.RequestInActiveSequence(_spinnerPopupRequest);

  std::shared_ptr<host::HttpRequest> request = host::HttpRequest::PostForm(url, form);
  request->SetTimeout(TimeoutSeconds);
  std::weak_ptr<const void> alive = _lifetime.Get();
  _routineRunner.SendWebRequest(std::move(request), [this, alive](const std::shared_ptr<host::HttpRequest>& done) {
    // Has to come before any use of this, which would otherwise reach into a destroyed submitter.
    // The weak pointer does not keep the submitter alive.
    if (alive.expired()) return;
    OnSent(done->Result() == host::HttpResult::Success, done->Error());
  });
}

void FeedbackSubmitter::OnSent(bool success, const std::string& error) {
  // Cleared on success and failure alike, so the player can send again after an error.
  _isSubmittingFeedback = false;
  // Removed rather than closed: a spinner still queued (behind a dialog) is dropped, where a close
  // would leave it queued to open later with nobody left to close it.
  _popupManager.RemovePopupRequest(_spinnerPopupRequest, false);
  if (!success) {
    host::EngineLog::Warning("[FeedbackSubmitter] Sending the feedback failed: " + error);
    RequestErrorPopup();
    return;
  }
  auto popup = std::make_shared<GenericPopupRequest>(SuccessScreenName, false);
  popup->SetTexts(Localization::Key("thank_you"), Localization::Key("rating_appreciate_your_feedback"), nullptr,
                  nullptr);
  std::weak_ptr<const void> alive = _lifetime.Get();
  // Shared by the button and the dismissal, so listeners hear of the sending whichever way the
  // player leaves the notice.
  auto submitted = [this, alive] {
    if (!alive.expired()) FireFeedbackSubmittedEvent();
  };
  popup->SetGreenButton(Localization::Key("button.done"), nullptr, submitted);
  popup->SetDismissable(true, submitted);
  _popupManager.RequestInActiveSequence(std::move(popup));
}

// Serves both a missing address and a failed sending. No callback is attached, so closing this
// notice does not raise the submitted event.
void FeedbackSubmitter::RequestErrorPopup() {
  auto popup = std::make_shared<GenericPopupRequest>(ErrorScreenName, false);
  popup->SetTexts(Localization::Key("oops_three_dots"), Localization::Key("social_code_error"), nullptr, nullptr);
  popup->SetGreenButton(Localization::Key("button.done"));
  popup->SetDismissable(true);
  _popupManager.RequestInActiveSequence(std::move(popup));
}

}  // namespace fernwake::app
