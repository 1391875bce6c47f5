#pragma once
// Sends the player's written feedback to the online form service: one form POST with the player's
// user key, the game version and the text, behind a blocking spinner, and a notice of the result.
// At most one sending runs at a time; nothing is retried or stored. The form service's address is
// a build setting (FERNWAKE_FEEDBACK_FORM_URL); a build without one sends nothing and shows the
// error notice at once.

#include <memory>
#include <string>

#include "app/popups/popup_manager.h"
#include "app/popups/spinner_popup_request.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::app {

class User;

class FeedbackSubmitter {
 public:
  // The form service's names of the three fields.
  static constexpr const char* FriendCodeEntry = "pfwib.4090297983";
  static constexpr const char* GameVersionEntry = "bwdzb.3515368720";
  static constexpr const char* FeedbackTextEntry = "gussc.896059678";
  static constexpr int TimeoutSeconds = 10;
  static constexpr const char* SpinnerTextKey = "sending_feedback_progress";
  static constexpr const char* SuccessScreenName = "feedback_success";
  static constexpr const char* ErrorScreenName = "feedback_error";

  // The popup manager and the runner must outlive the submitter.
  FeedbackSubmitter(PopupManager& popupManager, foundation::RoutineRunner& routineRunner);
  FeedbackSubmitter(const FeedbackSubmitter&) = delete;
  FeedbackSubmitter& operator=(const FeedbackSubmitter&) = delete;

  // Ignored while a sending runs and for an empty text. A player without a user key sends an empty
  // one.
  void SubmitFeedback(const std::string& feedbackText, const User* user);
  bool IsSubmittingFeedback() const { return _isSubmittingFeedback; }

  // The thank-you notice's button, or its dismissal, raises it.
  void FireFeedbackSubmittedEvent() { FeedbackSubmittedEvent.Raise(); }
  host::Event<> FeedbackSubmittedEvent;

  // The one spinner request every sending shows.
  const std::shared_ptr<SpinnerPopupRequest>& SpinnerRequest() const { return _spinnerPopupRequest; }
  // Expires with the submitter: the feedback popup follows its event.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  void OnSent(bool success, const std::string& error);
  void RequestErrorPopup();

  PopupManager& _popupManager;
  foundation::RoutineRunner& _routineRunner;
  std::shared_ptr<SpinnerPopupRequest> _spinnerPopupRequest;
  bool _isSubmittingFeedback = false;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::app
