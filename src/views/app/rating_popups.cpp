/*
 * Runs two popups that hold their progress in a few fields and end through the shared close path.
 * The rating question is driven by its state value: the click handlers check that the popup is
 * open and in the matching state, then either switch the state or close, and closing settles which
 * of the request's two actions runs. The feedback form passes its text to a submitter owned
 * elsewhere and waits for that submitter's event before it closes. Build creates the object tree
 * and fills the references the other methods use, so those methods test most references for null
 * before touching them.
 */
#include "views/app/rating_popups.h"

#include <algorithm>
#include <utility>

#include "foundation/build/social_media_links.h"
#include "foundation/general/game_utilities.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "popups/template_parts.h"

namespace fernwake::views {
using namespace popups;
using foundation::Localization;

namespace {

// P is deduced from both the popup and the handler, so the handler must be declared by the popup's
// own class. An inherited one names its base class and does not match, which is why the close
// button below is subscribed by hand. The same button comes back, so wiring and storing fit in one
// expression.
template <class P>
ui::buttons::VRNButton& Wired(P& popup, ui::buttons::VRNButton& button, void (P::*handler)()) {
  button.onClick.Subscribe({&popup, handler});
  return button;
}

}  // namespace

// ---------------------------------------------------------------- rate us

void RateUsPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  if (_likePlayingText) {
    _likePlayingText->SetLocalizedString(Localization::Format(Localization::Key("rating_do_like_playing"),
                                                              {foundation::VRNUtilities::GameTitleLocalization()}));
  }
  // Puts the first question back on every opening, so a popup that was last closed on the feedback
  // question does not start there.
  UpdateState(RateState::RateUs);
}

// Hiding runs before showing because of the partition. With state SendFeedback, an object listed
// in both records is first set inactive by the RateUs record and then active by the SendFeedback
// one; in the opposite order it would end hidden. If several records name the state, the picture
// of the last one in the list stays.
void RateUsPopup::UpdateState(RateState state) {
  _state = state;
  // The other state's records first, so that an object listed for both ends up shown.
  std::vector<const VisualisationSettings*> ordered;
  for (const VisualisationSettings& settings : _rateStateSettings) ordered.push_back(&settings);
  std::stable_partition(ordered.begin(), ordered.end(),
                        [state](const VisualisationSettings* settings) { return settings->_rateState != state; });
  for (const VisualisationSettings* settings : ordered) {
    const bool shown = settings->_rateState == state;
    for (const host::Ref<host::GameObject>& object : settings->_activeObjects) {
      if (object) object->SetActive(shown);
    }
    if (shown && _rateImage) _rateImage->SetSprite(settings->_rateImageSprite);
  }
}

void RateUsPopup::OnRateAgreedClicked() {
  if (!IsOpen() || _state != RateState::RateUs) return;
  auto request = GetRequest<app::RateUsPopupRequest>();
  // Both actions leave the request before the agreed one runs. The close that follows then finds
  // no denied action, so a yes cannot also count as a no, and a second click cannot run the agreed
  // action again.
  app::RateUsPopupRequest::Action agreed = std::exchange(request->RateAgreedAction, nullptr);
  request->RateDeniedAction = nullptr;
  if (agreed) agreed();
  OnCloseClicked();
}

// The request is left untouched here. Its denied action stays in place until the popup closes,
// whichever way the feedback question is answered.
void RateUsPopup::OnRateDeniedClicked() {
  if (!IsOpen() || _state != RateState::RateUs) return;
  UpdateState(RateState::SendFeedback);
}

void RateUsPopup::OnFeedbackAgreedClicked() {
  if (!IsOpen() || _state != RateState::SendFeedback) return;
  foundation::SocialMediaLinks::OpenFacebook();
  OnCloseClicked();
}

void RateUsPopup::OnFeedbackDeniedClicked() {
  if (!IsOpen() || _state != RateState::SendFeedback) return;
  OnCloseClicked();
}

// The feedback answers and the close button all end here, which is what makes the denied action
// run for them. It is taken out of the request before it is called, so closing again from inside
// the action cannot run it twice. After the first yes it is already null and the popup just
// closes.
void RateUsPopup::OnCloseClicked() {
  if (!IsOpen()) return;
  auto request = GetRequest<app::RateUsPopupRequest>();
  app::RateUsPopupRequest::Action denied = std::exchange(request->RateDeniedAction, nullptr);
  request->RateAgreedAction = nullptr;
  if (denied) denied();
  Popup::OnCloseClicked();
}

RateUsPopup& RateUsPopup::Build() {
  PopupFrame frame = BuildPopupFrame("RateUsPopup", {900, 1100});
  auto& popup = frame.root.Add<RateUsPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._rateImage = &parts::Element("RateImage", panel, {300, 300}, {0, 300}).Add<host::Image>();
  popup._likePlayingText = &parts::Label("LikePlaying", panel, {800, 120}, {0, 50});

  host::GameObject& rateAnswers = parts::Element("RateAnswers", panel, {800, 160}, {0, -350});
  popup._rateDeniedButton =
      &Wired(popup, parts::Button("RateDenied", rateAnswers, {360, 140}, {-200, 0}, "no"), &RateUsPopup::OnRateDeniedClicked);
  popup._rateAgreedButton =
      &Wired(popup, parts::Button("RateAgreed", rateAnswers, {360, 140}, {200, 0}, "yes"), &RateUsPopup::OnRateAgreedClicked);
  // Takes the same place and size as the rating answers. The two rows would overlap if both were
  // active, so UpdateState has to hide one of them.
  host::GameObject& feedbackAnswers = parts::Element("FeedbackAnswers", panel, {800, 160}, {0, -350});
  popup._feedbackDeniedButton = &Wired(popup, parts::Button("FeedbackDenied", feedbackAnswers, {360, 140}, {-200, 0}, "no"),
                                       &RateUsPopup::OnFeedbackDeniedClicked);
  popup._feedbackAgreedButton = &Wired(popup, parts::Button("FeedbackAgreed", feedbackAnswers, {360, 140}, {200, 0}, "yes"),
                                       &RateUsPopup::OnFeedbackAgreedClicked);
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {400, 500}, "cancel");
  // The pointer names the base class function, but the call is virtual, so a press reaches the
  // override above and the denied action still runs.
  popup._closeButton->onClick.Subscribe({static_cast<BasePopup*>(&popup), &BasePopup::OnCloseClicked});

  // Neither record has a sprite, so UpdateState sets a null picture in both states. The rows are
  // listed here because hiding and showing goes by these records, not by the buttons.
  popup._rateStateSettings = {
      {RateState::RateUs, nullptr, {host::Ref<host::GameObject>(rateAnswers)}},
      {RateState::SendFeedback, nullptr, {host::Ref<host::GameObject>(feedbackAnswers)}},
  };
  return popup;
}

PopupTemplate RateUsPopup::Template() {
  return PopupTemplate::Of<RateUsPopup>(std::function<RateUsPopup&()>(&RateUsPopup::Build));
}

// ---------------------------------------------------------------- feedback form

void SubmitFeedbackPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  // The submitter is kept as a plain pointer beside a weak lifetime token. The token must be
  // checked before the pointer is used, since the popup does not keep the submitter alive.
  _feedbackSubmitter = model.FeedbackSubmitter();
  _feedbackSubmitterLifetime =
      _feedbackSubmitter != nullptr ? _feedbackSubmitter->Lifetime() : std::weak_ptr<const void>();
  _user = model.User();
  Popup::Initialize(model, popupViewModel);
  // Initialize can run again on the same popup. An active subscription is kept, so one change of
  // text does not call the handler twice.
  if (_inputField && !_inputChanged.Active()) {
    _inputChanged = host::EventSubscription<const std::string&>::WhileAlive(
        *_inputField, _inputField->onValueChanged, {this, &SubmitFeedbackPopup::OnInputChanged});
  }
  // A filled list means the buttons are already wired. Without this return a second Initialize
  // would add another set, and one press would submit the text twice.
  if (!_clicks.empty()) return;
  if (_submitButton) {
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_submitButton, _submitButton->onClick,
                                                            {this, &SubmitFeedbackPopup::OnSubmitClicked}));
  }
  if (_closeButton) {
    _clicks.push_back(host::EventSubscription<>::WhileAlive(
        *_closeButton, _closeButton->onClick, {static_cast<BasePopup*>(this), &BasePopup::OnCloseClicked}));
  }
}

void SubmitFeedbackPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  // This subscription lasts for one opening and is dropped in OnPopupClose. Without a live
  // submitter the form still opens, but the error is logged and OnSubmitClicked does nothing.
  if (_feedbackSubmitter != nullptr && !_feedbackSubmitterLifetime.expired()) {
    _feedbackSubmitted = host::EventSubscription<>::WhileAlive(_feedbackSubmitterLifetime,
                                                               _feedbackSubmitter->FeedbackSubmittedEvent,
                                                               {this, &SubmitFeedbackPopup::OnFeedbackSubmitted});
  } else {
    host::EngineLog::Error("[SubmitFeedbackPopup] No running game sends feedback");
  }
  if (_descriptionText) {
    _descriptionText->SetLocalizedString(Localization::Format(Localization::Key("att_alt_popup_title"),
                                                              {foundation::VRNUtilities::GameTitleLocalization()}));
  }
  // Clearing the text this way raises no change event, so Refresh has to be called by hand or the
  // counter and button would keep the values of the last opening.
  if (_inputField) _inputField->SetTextWithoutNotify("");
  Refresh();
}

void SubmitFeedbackPopup::OnInputChanged(const std::string& text) {
  (void)text;
  Refresh();
}

// Derives the button and the counter from the field's current text. With a limit of 500, five
// characters give the values 5 and 500 and a pressable button; an empty field gives 0 and 500 and
// a disabled one. Without an input field both numbers are 0.
void SubmitFeedbackPopup::Refresh() {
  const int length = _inputField ? _inputField->length() : 0;
  if (_submitButton) _submitButton->SetInteractable(length > 0);
  if (_characterLimitText) {
    const int limit = _inputField ? _inputField->characterLimit() : 0;
    _characterLimitText->SetLocalizedString(Localization::Format(
        Localization::Key("progress"), {Localization::Integer(int32_t{length}), Localization::Integer(int32_t{limit})}));
  }
}

void SubmitFeedbackPopup::OnSubmitClicked() {
  if (!IsOpen() || !_inputField || _feedbackSubmitter == nullptr || _feedbackSubmitterLifetime.expired()) return;
  // Sending does not close the form. The text stays in the field until the submitter raises its
  // event, which leads to OnFeedbackSubmitted.
  _feedbackSubmitter->SubmitFeedback(_inputField->text(), _user);
}

void SubmitFeedbackPopup::OnFeedbackSubmitted() { OnCloseClicked(); }

// Dropped on closing, so a submission that finishes after the player has left the form does not
// try to close it again.
void SubmitFeedbackPopup::OnPopupClose(bool instant) {
  _feedbackSubmitted.Reset();
  Popup::OnPopupClose(instant);
}

void SubmitFeedbackPopup::OnDestroy() {
  _feedbackSubmitted.Reset();
  _inputChanged.Reset();
  _clicks.clear();
  _feedbackSubmitter = nullptr;
  Popup::OnDestroy();
}

// Subscribes no handlers, unlike the rating popup's Build. Initialize wires the buttons and the
// input field from the references stored here.
SubmitFeedbackPopup& SubmitFeedbackPopup::Build() {
  PopupFrame frame = BuildPopupFrame("SubmitFeedbackPopup", {900, 1200});
  auto& popup = frame.root.Add<SubmitFeedbackPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._descriptionText = &parts::Label("Description", panel, {800, 160}, {0, 420});
  host::GameObject& input = parts::Element("Input", panel, {800, 500}, {0, 60});
  input.Add<host::Image>().SetColor(host::Color{1, 1, 1, 0.9f});
  popup._inputField = &input.Add<host::InputField>();
  popup._inputField->SetCharacterLimit(DefaultCharacterLimit);
  popup._inputField->textComponent = &parts::Label("Text", input, {760, 460});
  popup._characterLimitText = &parts::Label("CharacterLimit", panel, {300, 60}, {250, -230});
  popup._submitButton = &parts::Button("SubmitButton", panel, {400, 140}, {0, -420}, "submit");
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {400, 550}, "cancel");
  return popup;
}

PopupTemplate SubmitFeedbackPopup::Template() {
  return PopupTemplate::Of<SubmitFeedbackPopup>(std::function<SubmitFeedbackPopup&()>(&SubmitFeedbackPopup::Build));
}

}  // namespace fernwake::views
