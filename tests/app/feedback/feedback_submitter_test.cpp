/*
 * Tests sending the feedback form, from the player's text to the notice that ends the attempt.
 * SubmitFeedback requests a spinner popup and posts three fields through a routine that advances
 * with the frames; the outcome withdraws the spinner and shows either a success or an error
 * notice. The submitter reports itself busy in between and ignores further texts. A fake transport
 * supplies the answers and a real popup manager holds the popups, so the tests look at the actual
 * popup stack.
 */
#include "app/feedback/feedback_submitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/device/user.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/popup_test_support.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/web/web_fixture.h"
#include "foundation/build/game_constants.h"
#include "foundation/routines/routine_runner.h"
#include "host/net/fake_transport.h"

namespace fernwake::app {
namespace {

using R = host::FakeTransport::Reply;

constexpr const char* kFormUrl = "https://forms.fern.test/feedback/formResponse";

class FeedbackSubmitterTest : public testing::WebTest {
 protected:
  // The form address is a process-wide setting and the dialog manager is attached by pointer, so
  // the destructor undoes both for the next test.
  FeedbackSubmitterTest() {
    foundation::VRNGameConstants::Settings().FeedbackFormUrl = kFormUrl;
    dialogIntermediary.SetDialogManager(&dialogs);
    submitter.FeedbackSubmittedEvent.Subscribe([this] { ++submitted; });
  }
  ~FeedbackSubmitterTest() override {
    dialogIntermediary.SetDialogManager(nullptr);
    foundation::VRNGameConstants::ResetSettingsForTesting();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The screen names of the generic popups open now, bottom first, and whether the spinner is open.
  std::vector<std::string> OpenNotices() const {
    std::vector<std::string> names;
    for (const auto& request : manager.OpenedPopupRequests()) {
      if (auto* generic = dynamic_cast<const GenericPopupRequest*>(request.get())) {
        names.push_back(generic->AnalyticsScreenName);
      }
    }
    return names;
  }
  // Compares with the submitter's own request object and looks at open popups only: a spinner
  // still waiting in the queue gives false here, though IsPopupRequested gives true.
  bool SpinnerOpen() const {
    const auto& open = manager.OpenedPopupRequests();
    return std::find(open.begin(), open.end(), submitter.SpinnerRequest()) != open.end();
  }
  // Null when the top popup is of another type or none is open, so callers first check that a
  // notice is there.
  std::shared_ptr<GenericPopupRequest> TopNotice() const {
    return std::dynamic_pointer_cast<GenericPopupRequest>(manager.TopPopupRequest());
  }

  // Declaration order matters: the manager is built from the intermediary and the submitter from
  // the manager and the runner, so each comes after what it uses and is destroyed before it.
  testing::FakeDialogManager dialogs;
  DialogIntermediary dialogIntermediary;
  PopupManager manager{dialogIntermediary};
  foundation::RoutineRunner game{"GameRoutineRunner"};
  FeedbackSubmitter submitter{manager, game};
  int submitted = 0;
};

// The text travels in the body as an encoded field, whatever it holds; the address stays the
// build's.
TEST_F(FeedbackSubmitterTest, ASendingPostsTheThreeFieldsBehindTheSpinnerAndThanksThePlayer) {
  // The answer is delayed so that the busy state and the open spinner can be observed first.
  fx.http->On("POST", kFormUrl, R::Answer(200).After(3));
  persistence::StorageDictionary node;
  node.Set(User::UserKeyKey, std::string("FRIEND-42"));
  random.Ints({1 << 22});
  User user(node);
  // Holds the characters that mean something in a form body or an address (& and = split fields, %
  // starts an escape) plus a line break and a two-byte UTF-8 letter. Unencoded, the text would
  // break into several fields.
  const std::string text = "Great park!\nBut: a=b&c?d#e / 100% \xC3\xA9";
  submitter.SubmitFeedback(text, &user);
  EXPECT_TRUE(submitter.IsSubmittingFeedback());
  EXPECT_TRUE(SpinnerOpen());
  Frame();
  ASSERT_EQ(fx.http->Requests().size(), 1u);
  const auto& sent = fx.http->Requests()[0];
  EXPECT_EQ(sent.url, kFormUrl);
  EXPECT_EQ(sent.timeoutSeconds, 10);
  EXPECT_EQ(SentFieldNames(0), (std::vector<std::string>{FeedbackSubmitter::FriendCodeEntry,
                                                         FeedbackSubmitter::GameVersionEntry,
                                                         FeedbackSubmitter::FeedbackTextEntry}));
  EXPECT_EQ(SentField(0, FeedbackSubmitter::FriendCodeEntry), "FRIEND-42");
  EXPECT_EQ(SentField(0, FeedbackSubmitter::GameVersionEntry), foundation::VRNGameConstants::GameVersion);
  EXPECT_EQ(SentField(0, FeedbackSubmitter::FeedbackTextEntry), text);

  Frames(10);
  EXPECT_FALSE(submitter.IsSubmittingFeedback());
  EXPECT_FALSE(SpinnerOpen());
  EXPECT_EQ(OpenNotices(), (std::vector<std::string>{FeedbackSubmitter::SuccessScreenName}));
  // Success alone does not raise the event; the player has to answer the notice first.
  EXPECT_EQ(submitted, 0);
  // Its button (or its dismissal) tells the form that the feedback is in.
  TopNotice()->GreenButton->GetAction()();
  EXPECT_TRUE(TopNotice()->Dismissable());
  TopNotice()->CloseAction();
  // The button's action and the close action raise the event once each. Running the button's
  // action does not close the popup, which is why TopNotice still finds it afterwards.
  EXPECT_EQ(submitted, 2);
}

TEST_F(FeedbackSubmitterTest, EveryResultButSuccessLogsItsErrorAndShowsTheErrorNotice) {
  struct Case {
    const char* name;
    R reply;
    const char* error;
  };
  const Case cases[] = {
      {"timeout", R::Stall(), "Request timeout"},
      {"refused", R::Fail(host::HttpFailure::CannotConnect), "Cannot connect to destination host"},
      {"error status", R::Answer(500, "down"), "HTTP/1.1 500 Internal Server Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fx.logs.Clear();
    fx.http->On("POST", kFormUrl, c.reply);
    submitter.SubmitFeedback("feedback", nullptr);
    fx.Run(9.5);
    if (c.reply.stall) {
      EXPECT_TRUE(submitter.IsSubmittingFeedback()) << "still waiting at 9.5 s";
    }
    // 9.5 s plus 1 s is 10.5 s, just past the 10 s timeout, so the stalled request has failed by
    // now; the other two replies end earlier.
    fx.Run(1);
    EXPECT_FALSE(submitter.IsSubmittingFeedback());
    EXPECT_FALSE(SpinnerOpen());
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, c.error));
    EXPECT_EQ(OpenNotices(), (std::vector<std::string>{FeedbackSubmitter::ErrorScreenName}));
    // Clears the notice so that the next case's list holds its own notice alone.
    manager.CloseAllPopups(true);
  }
  EXPECT_EQ(submitted, 0);
  EXPECT_EQ(fx.http->Requests().size(), 3u) << "nothing is retried";
  EXPECT_EQ(SentField(0, FeedbackSubmitter::FriendCodeEntry), "") << "a player without a user key sends an empty one";
}

TEST_F(FeedbackSubmitterTest, AnEmptyTextOrASecondPressWhileSendingSendsNothingMore) {
  fx.http->On("POST", kFormUrl, R::Answer(200).After(20));
  submitter.SubmitFeedback("", nullptr);
  EXPECT_FALSE(submitter.IsSubmittingFeedback());
  submitter.SubmitFeedback("first", nullptr);
  submitter.SubmitFeedback("second", nullptr);
  // Enough frames for the first answer to arrive and for a queued second text to go out; one
  // request in total shows that the second press was dropped, not postponed.
  Frames(40);
  ASSERT_EQ(fx.http->Requests().size(), 1u);
  EXPECT_EQ(SentField(0, FeedbackSubmitter::FeedbackTextEntry), "first");
  submitter.SubmitFeedback("third", nullptr);
  Frames(40);
  EXPECT_EQ(fx.http->Requests().size(), 2u) << "a new sending once the first has ended";
}

TEST_F(FeedbackSubmitterTest, WithoutAFormAddressNothingLeavesAndTheErrorShowsAtOnce) {
  foundation::VRNGameConstants::Settings().FeedbackFormUrl.clear();
  submitter.SubmitFeedback("feedback", nullptr);
  EXPECT_FALSE(submitter.IsSubmittingFeedback());
  EXPECT_FALSE(SpinnerOpen());
  EXPECT_EQ(OpenNotices(), (std::vector<std::string>{FeedbackSubmitter::ErrorScreenName}));
  // The error was already visible without a frame; these frames show that no request follows
  // later.
  Frames(5);
  EXPECT_TRUE(fx.http->Requests().empty());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "no address for the feedback form"));
}

// The spinner waits behind a character dialog; the answer comes before the dialog ends. Closing the
// spinner would leave it queued, to open later with nobody to close it: it is taken out instead.
TEST_F(FeedbackSubmitterTest, ASpinnerStillQueuedWhenTheAnswerArrivesNeverOpens) {
  fx.http->On("POST", kFormUrl, R::Answer(200));
  std::vector<std::shared_ptr<PopupRequest>> opened;
  manager.PopupOpenedEvent.Subscribe([&opened](std::shared_ptr<PopupRequest> request) { opened.push_back(request); });
  dialogs.Active = true;
  submitter.SubmitFeedback("feedback", nullptr);
  // With a dialog active the spinner is requested but not open, which is the state this test needs
  // when the answer arrives.
  EXPECT_TRUE(manager.IsPopupRequested(submitter.SpinnerRequest()));
  Frames(5);
  EXPECT_FALSE(submitter.IsSubmittingFeedback());
  EXPECT_FALSE(manager.IsPopupRequested(submitter.SpinnerRequest()));

  dialogs.Active = false;
  // Announcing the end of the dialog lets the manager open what it held back: the success notice,
  // and nothing else.
  dialogs.Changed.Raise();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(OpenNotices(), (std::vector<std::string>{FeedbackSubmitter::SuccessScreenName}));
  manager.CloseAllOpenPopups(true);
  Frames(5);
  EXPECT_EQ(opened.size(), 1u) << "the spinner never opened";
  EXPECT_FALSE(manager.IsShowingPopup());
}

}  // namespace
}  // namespace fernwake::app
