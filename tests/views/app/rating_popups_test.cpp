/*
 * Runs the rating question and the feedback form through the popup manager, with real pointer
 * clicks on their buttons where the path matters. The rating popup has two states: a no to the
 * first question leads to a second one, and the request's denied action waits until that is
 * answered or closed. The form passes its text to a submitter, which shows a spinner while it
 * sends and then a success or an error notice. Web addresses, opened pages and server replies are
 * all replaced, so each outcome can be read back.
 */
#include "views/app/rating_popups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/device/user.h"
#include "app/popups/generic_popup_request.h"
#include "foundation/build/game_constants.h"
#include "foundation/routines/routine_runner.h"
#include "host/loop/app.h"
#include "host/net/fake_transport.h"
#include "host/testing/pointer_actions.h"
#include "popups/generic_popup.h"
#include "popups/spinner_popup.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

constexpr const char* kSocialPage = "https://social.fern.test/fernwake";
constexpr const char* kRatingFormUrl = "https://forms.fern.test/rating/formResponse";

class RatingPopupsTest : public testing::EconomyPopupTest {
 protected:
  // The addresses go into static settings, and the submitter goes into the model before the popups
  // are initialized. The destructor resets both static parts for later tests.
  RatingPopupsTest() {
    host::Application::ResetForTesting();
    foundation::VRNGameConstants::Settings().FacebookUrl = kSocialPage;
    foundation::VRNGameConstants::Settings().FeedbackFormUrl = kRatingFormUrl;
    fx.model.Feedback = &submitter;
    fx.Initialize({RateUsPopup::Template(), SubmitFeedbackPopup::Template(), popups::GenericPopup::Template(),
                   popups::SpinnerPopup::Template()});
  }
  ~RatingPopupsTest() override {
    foundation::VRNGameConstants::ResetSettingsForTesting();
    host::Application::ResetForTesting();
  }

  // Looks a popup up by its type key among those the view has created, so it is meant to be called
  // after a request for that type.
  template <class P>
  P& ViewOf() const {
    auto it = fx.view.CreatedPopups().find(std::string(P::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return *dynamic_cast<P*>(it->second.get());
  }

  // Declared before the submitter, which takes the runner in its constructor and must be destroyed
  // first.
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::FeedbackSubmitter submitter{fx.Manager(), runner};
};

TEST_F(RatingPopupsTest, EveryPathRunsTheDeniedActionOnceUnlessTheFirstAnswerIsYes) {
  enum Press { RateYes, RateNo, FeedbackYes, FeedbackNo, Close };
  struct Case {
    const char* name;
    // The buttons are pressed in this order, with one frame after each. For no and then yes, two
    // presses give one denied call and open the social page, while the agreed action is left
    // alone.
    std::vector<Press> presses;
    int agreed;
    int denied;
    bool socialPage;
  };
  const Case cases[] = {
      {"yes", {RateYes}, 1, 0, false},
      {"no, then no", {RateNo, FeedbackNo}, 0, 1, false},
      {"no, then yes", {RateNo, FeedbackYes}, 0, 1, true},
      {"the close button at the question", {Close}, 0, 1, false},
      {"the close button at the feedback question", {RateNo, Close}, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened pages add up in static state, so each case starts with an empty list.
    host::Application::ResetForTesting();
    int agreed = 0;
    int denied = 0;
    fx.Manager().RequestSinglePopup(
        std::make_shared<app::RateUsPopupRequest>([&agreed] { ++agreed; }, [&denied] { ++denied; }));
    RateUsPopup& popup = ViewOf<RateUsPopup>();
    ASSERT_TRUE(popup.IsOpen());
    EXPECT_EQ(popup.State(), RateUsPopup::RateState::RateUs);
    EXPECT_EQ(Shown(popup._likePlayingText), "Do you like playing Fernwake?");
    for (Press press : c.presses) {
      ui::buttons::VRNButton* button = press == RateYes       ? popup._rateAgreedButton.get()
                                       : press == RateNo      ? popup._rateDeniedButton.get()
                                       : press == FeedbackYes ? popup._feedbackAgreedButton.get()
                                       : press == FeedbackNo  ? popup._feedbackDeniedButton.get()
                                                              : popup._closeButton.get();
      host::Click(button->gameObject());
      fx.Step();
    }
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(agreed, c.agreed);
    EXPECT_EQ(denied, c.denied);
    EXPECT_EQ(host::Application::OpenedUrls(),
              c.socialPage ? std::vector<std::string>{kSocialPage} : std::vector<std::string>{});
    // Ten frames pass before the same popup is requested again for the next case.
    fx.Step(10);
  }
}

TEST_F(RatingPopupsTest, TheBackKeyAndTheBackgroundLeaveTheQuestionOpenInEitherState) {
  int denied = 0;
  fx.Manager().RequestSinglePopup(std::make_shared<app::RateUsPopupRequest>(nullptr, [&denied] { ++denied; }));
  RateUsPopup& popup = ViewOf<RateUsPopup>();
  for (const bool second : {false, true}) {
    SCOPED_TRACE(second ? "feedback question" : "rating question");
    // The first round tests the rating question; the second moves on to the feedback question
    // before trying the same two ways out.
    if (second) popup.OnRateDeniedClicked();
    popup.OnBackButtonPressed();
    popup.OnModalBackgroundClicked();
    EXPECT_TRUE(popup.IsOpen());
  }
  // This also covers the step between the states: a no to the first question has not yet run the
  // denied action.
  EXPECT_EQ(denied, 0);
  // The second state's answers show, the first's are hidden.
  EXPECT_TRUE(popup._feedbackAgreedButton->gameObject().activeInHierarchy());
  EXPECT_FALSE(popup._rateAgreedButton->gameObject().activeInHierarchy());
}

// An object listed for both states ends up shown in each, and the shown state's picture wins,
// whatever order the records stand in.
TEST_F(RatingPopupsTest, TheShownStatesRecordsApplyLast) {
  fx.Manager().RequestSinglePopup(std::make_shared<app::RateUsPopupRequest>(nullptr, nullptr));
  RateUsPopup& popup = ViewOf<RateUsPopup>();
  host::GameObject& shared = host::GameObject::Create("Shared", &popup.gameObject());
  host::GameObject& onlyFeedback = host::GameObject::Create("OnlyFeedback", &popup.gameObject());
  auto rateSprite = host::Sprite::Create(nullptr, {0, 0, 10, 10}, {0.5f, 0.5f}, 100);
  auto feedbackSprite = host::Sprite::Create(nullptr, {0, 0, 10, 10}, {0.5f, 0.5f}, 100);
  using S = RateUsPopup::RateState;
  // The shared object shows why the order matters. If the records were applied as listed,
  // switching to the feedback state would show it with the first record and then hide it again
  // with the rating record.
  popup._rateStateSettings = {
      {S::SendFeedback, feedbackSprite, {host::Ref<host::GameObject>(shared), host::Ref<host::GameObject>(onlyFeedback)}},
      {S::RateUs, rateSprite, {host::Ref<host::GameObject>(shared)}},
      {S::SendFeedback, nullptr, {}},
  };
  // Returning to the first state checks that the switch works both ways and that the object used
  // only for feedback is hidden again.
  for (const S state : {S::RateUs, S::SendFeedback, S::RateUs}) {
    popup.UpdateState(state);
    EXPECT_TRUE(shared.activeSelf());
    EXPECT_EQ(onlyFeedback.activeSelf(), state == S::SendFeedback);
  }
  EXPECT_EQ(popup._rateImage->sprite(), rateSprite);
  popup.UpdateState(S::SendFeedback);
  // Two records belong to this state. The first sets the feedback picture and the last replaces it
  // with none, so an empty picture counts as a value and is not skipped.
  EXPECT_EQ(popup._rateImage->sprite(), nullptr) << "the last record of the state puts its (empty) picture";
}

// Reuses the rating fixture with its submitter and form address, and adds a shortcut that opens
// the form.
class FeedbackFormTest : public RatingPopupsTest {
 protected:
  SubmitFeedbackPopup& OpenForm() {
    fx.Manager().RequestSinglePopup(std::make_shared<app::SubmitFeedbackPopupRequest>());
    return ViewOf<SubmitFeedbackPopup>();
  }
};

TEST_F(FeedbackFormTest, TheSubmitButtonNeedsTextAndTheCounterFollowsTheInput) {
  SubmitFeedbackPopup& form = OpenForm();
  EXPECT_EQ(Shown(form._descriptionText), "Tell us how we can make Fernwake even better.");
  EXPECT_FALSE(form._submitButton->interactable());
  EXPECT_EQ(Shown(form._characterLimitText), "0/500");
  form._inputField->Type("Hi");
  EXPECT_TRUE(form._submitButton->interactable());
  EXPECT_EQ(Shown(form._characterLimitText), "2/500");
  // Two deletions empty the field again, so the button must follow the text in both directions and
  // not only switch on at the first letter.
  form._inputField->DeleteBackward();
  form._inputField->DeleteBackward();
  EXPECT_FALSE(form._submitButton->interactable());
  // The click goes to a button that is not interactable, which must keep it from reaching the
  // submitter.
  host::Click(form._submitButton->gameObject());
  fx.Step();
  EXPECT_FALSE(submitter.IsSubmittingFeedback()) << "an empty form sends nothing";
}

// A sending that times out after 10 s shows the error notice over the form, which keeps its text.
TEST_F(FeedbackFormTest, ATimedOutSendingShowsTheErrorAndTheFormKeepsItsText) {
  // A stalled reply leaves the request open, so only the timeout can end the sending.
  fx.ui.fx.http->On("POST", kRatingFormUrl, host::FakeTransport::Reply::Stall());
  SubmitFeedbackPopup& form = OpenForm();
  form._inputField->Type("The feeding is confusing");
  host::Click(form._submitButton->gameObject());
  fx.Step();
  EXPECT_TRUE(submitter.IsSubmittingFeedback());
  // While the request runs, the spinner lies over the form.
  EXPECT_EQ(fx.Manager().TopPopupRequest(), submitter.SpinnerRequest());
  // Eleven seconds are just past the 10 s limit.
  fx.ui.fx.Run(11);
  EXPECT_FALSE(submitter.IsSubmittingFeedback());
  auto notice = std::dynamic_pointer_cast<app::GenericPopupRequest>(fx.Manager().TopPopupRequest());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->AnalyticsScreenName, app::FeedbackSubmitter::ErrorScreenName);
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Warning, "Request timeout"));
  // Once the notice is closed, the form below must be usable again: still open, with its text and
  // an active button, so the player can try once more.
  fx.Manager().ClosePopup(notice, true);
  fx.Step(10);
  EXPECT_TRUE(form.IsOpen());
  EXPECT_EQ(form._inputField->text(), "The feeding is confusing");
  EXPECT_TRUE(form._submitButton->interactable());
}

TEST_F(FeedbackFormTest, ASuccessfulSendingClosesTheFormOnceTheThankYouIsAnswered) {
  fx.ui.fx.http->On("POST", kRatingFormUrl, host::FakeTransport::Reply::Answer(200));
  SubmitFeedbackPopup& form = OpenForm();
  form._inputField->Type("Love the dinosaurs");
  host::Click(form._submitButton->gameObject());
  fx.Step(5);
  auto notice = std::dynamic_pointer_cast<app::GenericPopupRequest>(fx.Manager().TopPopupRequest());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->AnalyticsScreenName, app::FeedbackSubmitter::SuccessScreenName);
  EXPECT_TRUE(form.IsOpen()) << "open until the thank-you is answered";
  fx.Manager().ClosePopup(notice, true);
  // The manager's close does not stand for the player's answer here, so the test runs the notice's
  // close action itself; the form closes after that.
  notice->CloseAction();
  fx.Step(10);
  EXPECT_FALSE(form.IsOpen());

  // Opened again, the form starts empty.
  OpenForm();
  // The reference taken before still points to the form on screen, because the popup object is
  // reused for the second opening.
  EXPECT_EQ(form._inputField->text(), "");
}

}  // namespace
}  // namespace fernwake::views
