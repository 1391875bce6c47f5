#pragma once
// The rate-us question and the feedback form.
//
// RateUsPopup asks whether the player likes the game, with yes and no only. Yes runs the request's
// agreed action (the store review); no turns the popup into a second question inviting feedback,
// whose yes opens the maker's social page. The request's denied action runs exactly once on every
// close that does not follow the first yes (the second question's answers and the close button
// alike). The request is not dismissable, so the modal background and the back key leave it open.
//
// SubmitFeedbackPopup is a text form posted by the game's FeedbackSubmitter. It closes only when the
// thank-you notice of a successful sending is answered; after a failure it stays open with the text.

#include <memory>
#include <string>
#include <vector>

#include "app/feedback/feedback_submitter.h"
#include "app/popups/popup_types.h"
#include "app/popups/rating_popup_requests.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/render/sprite.h"
#include "host/ui/image.h"
#include "host/ui/input_field.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {
using namespace popups;

class RateUsPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::RateUsPopup;
  static constexpr const char* ScreenName = "rate_us";

  enum class RateState : int32_t { RateUs = 0, SendFeedback = 1 };

  // Scene data: what one state shows. Several records may name one state, and an object may be
  // listed for both states (it then shows in both).
  struct VisualisationSettings {
    RateState _rateState = RateState::RateUs;
    std::shared_ptr<host::Sprite> _rateImageSprite;
    std::vector<host::Ref<host::GameObject>> _activeObjects;
  };

  // Authored.
  host::Ref<host::Image> _rateImage;
  host::Ref<ui::VRNText> _likePlayingText;
  std::vector<VisualisationSettings> _rateStateSettings;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  void OnRateAgreedClicked();
  void OnRateDeniedClicked();
  void OnFeedbackAgreedClicked();
  void OnFeedbackDeniedClicked();
  // The close button: runs the denied action (when the first yes has not taken it), then closes.
  void OnCloseClicked() override;

  RateState State() const { return _state; }
  // Shows the state's objects and picture; the other state's objects hide unless listed for both.
  void UpdateState(RateState state);

  // The template with stand-in art: the picture, the question, the two pairs of answers, each pair
  // shown in its own state, and the close button.
  static RateUsPopup& Build();
  static PopupTemplate Template();

  // Wired by Build to the answer buttons.
  host::Ref<ui::buttons::VRNButton> _rateAgreedButton;
  host::Ref<ui::buttons::VRNButton> _rateDeniedButton;
  host::Ref<ui::buttons::VRNButton> _feedbackAgreedButton;
  host::Ref<ui::buttons::VRNButton> _feedbackDeniedButton;
  host::Ref<ui::buttons::VRNButton> _closeButton;

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;

 private:
  RateState _state = RateState::RateUs;
};

class SubmitFeedbackPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::SubmitFeedbackPopup;
  static constexpr const char* ScreenName = "feedback";
  // The stand-in template's limit (scene data).
  static constexpr int DefaultCharacterLimit = 500;

  // Authored.
  host::Ref<host::InputField> _inputField;
  host::Ref<ui::VRNText> _characterLimitText;
  host::Ref<ui::VRNText> _descriptionText;
  host::Ref<ui::buttons::VRNButton> _submitButton;
  host::Ref<ui::buttons::VRNButton> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  void OnInputChanged(const std::string& text);
  void OnSubmitClicked();

  static SubmitFeedbackPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnDestroy() override;

 private:
  void Refresh();
  void OnFeedbackSubmitted();

  app::FeedbackSubmitter* _feedbackSubmitter = nullptr;
  std::weak_ptr<const void> _feedbackSubmitterLifetime;
  app::User* _user = nullptr;
  host::EventSubscription<> _feedbackSubmitted;
  host::EventSubscription<const std::string&> _inputChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
