/*
 * Runs the ad consent flow on a headless host: the static manager, the requester installed behind
 * it, and a scripted consent service. A test scripts the service's answers, makes a request, steps
 * frames until the answer has come back, then checks the consent, the recorded events and the
 * retries. The service and the manager hold process-wide state, which the fixture resets before
 * and after each test. Later tests cover the growing retry delays, the privacy options with their
 * failure notice, and the dummy requester.
 */
#include "ads/consent/ad_consent_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/consent/admob_ad_consent_requester.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/popup_manager.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/event_subscription.h"
#include "host/sdk/ads_consent_service.h"
#include "host/testing/headless_host.h"

namespace fernwake::ads {
namespace {

using host::sdk::AdsConsentService;
using host::sdk::ConsentAnswer;

// A fresh requester over the scripted consent service, installed for the process, with the events
// it raises recorded. Frames are one second long, so waits read as seconds.
class ConsentTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the requester already exists when it is
  // installed.
  ConsentTest() {
    AdsConsentService::ResetForTesting();
    foundation::MainThreadDispatcher::Initialize();
    AdConsentManager::Install(&requester);
  }
  ~ConsentTest() override {
    // This body runs before the members are destroyed, so the manager lets go of the requester
    // while it is still alive.
    AdsConsentService::ResetForTesting();
    AdConsentManager::Install(nullptr);
    foundation::MainThreadDispatcher::ResetForTesting();
  }

  // Runs frames until the request has answered (or `frames` ran); the answer, if any.
  std::optional<bool> Request(int frames = 5) {
    // Shared with the callback instead of captured by reference, because a request that outlasts
    // `frames` may still answer after this function has returned.
    auto answer = std::make_shared<std::optional<bool>>();
    AdConsentManager::RequestConsent([answer](bool success) { *answer = success; });
    for (int i = 0; i < frames && !answer->has_value(); ++i) {
      // Joined before the step, so that an answer given on a worker thread is already there when
      // the frame runs and the result does not hang on thread timing.
      AdsConsentService::JoinWorkers();
      fx.Step();
    }
    // Empty means that no answer came in time, which differs from false. A silent request
    // therefore fails a test that expects false.
    return *answer;
  }
  void Seconds(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      AdsConsentService::JoinWorkers();
      fx.Step();
    }
  }

  // The order of the members matters: the runner comes before the requester that gets its address,
  // and `events` before the subscription that writes into it. Destruction goes the other way
  // round, so the recording ends first.
  host::HeadlessHost fx{1.0f};
  foundation::RoutineRunner runner{"AdMobAdConsentRequester"};
  AdMobAdConsentRequester requester{[] { AdConsentManager::RaiseConsentChanged(); }, &runner};
  std::vector<bool> events;
  host::EventSubscription<bool> recorded{AdConsentManager::ConsentChangedEvent(),
                                         [this](bool consent) { events.push_back(consent); }};
};

// Each row gives the scripted answers first, then what must follow. A failed or throwing update
// leaves nothing to manage and starts the retries. A failed or throwing form comes after a good
// update, so consent can be managed and nothing is retried. The worker rows expect the same as
// their main thread twins.
TEST_F(ConsentTest, EachAnswerOfTheServiceGivesItsConsentAndOneEvent) {
  struct Case {
    const char* name;
    ConsentAnswer update, form;
    bool decision, worker;
    bool success, hasConsent, canManage, retrying;
  } cases[] = {
      {"yes", ConsentAnswer::Ok, ConsentAnswer::Ok, true, false, true, true, true, false},
      // Closing the form without an error is a success even when the player refused.
      {"no", ConsentAnswer::Ok, ConsentAnswer::Ok, false, false, true, false, true, false},
      {"yes on a worker thread", ConsentAnswer::Ok, ConsentAnswer::Ok, true, true, true, true, true, false},
      {"update fails", ConsentAnswer::Error, ConsentAnswer::Ok, true, false, false, false, false, true},
      {"update fails on a worker thread", ConsentAnswer::Error, ConsentAnswer::Ok, true, true, false, false, false,
       true},
      {"update throws", ConsentAnswer::Throw, ConsentAnswer::Ok, true, false, false, false, false, true},
      {"form fails", ConsentAnswer::Ok, ConsentAnswer::Error, true, false, false, false, true, false},
      {"form throws", ConsentAnswer::Ok, ConsentAnswer::Throw, true, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsConsentService::ResetForTesting();
    AdsConsentService::SetUpdateAnswer(c.update);
    AdsConsentService::SetFormAnswer(c.form);
    AdsConsentService::SetDecision(c.decision);
    AdsConsentService::SetAnswerOnWorkerThread(c.worker);
    // The closing request of the previous row may have recorded events of its own.
    events.clear();
    EXPECT_EQ(Request(), c.success);
    EXPECT_EQ(AdConsentManager::HasConsent(), c.hasConsent);
    EXPECT_EQ(AdConsentManager::CanManageConsent(), c.canManage);
    // Comparing the whole list also catches a second event, and it demands one even when the
    // request failed or threw.
    EXPECT_EQ(events, std::vector<bool>{c.hasConsent});
    EXPECT_EQ(requester.IsRetrying(), c.retrying);
    // Each case starts over.
    AdsConsentService::SetUpdateAnswer(ConsentAnswer::Ok);
    // A request with a good update ends the retry that a failed row left waiting; otherwise its
    // delay could run out during a later row.
    Request();
  }
}

// For form errors the code decides the log level: 1 and 3 are errors, 2 and 4 are warnings.
TEST_F(ConsentTest, ServiceFailuresAreLoggedWithTheirContext) {
  struct Case {
    int code;
    host::LogLevel level;
  } cases[] = {{1, host::LogLevel::Error}, {2, host::LogLevel::Warning}, {3, host::LogLevel::Error},
               {4, host::LogLevel::Warning}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Cleared for each code, so that a match comes from this row's request.
    fx.logs.Clear();
    AdsConsentService::SetUpdateAnswer(ConsentAnswer::Ok);
    AdsConsentService::SetFormAnswer(ConsentAnswer::Error);
    AdsConsentService::SetErrorDetails(c.code, "no form");
    Request();
    EXPECT_TRUE(fx.logs.Contains(c.level, "[AdMobAdConsentRequester] 'RequestConsentIfRequired' failed with error code " +
                                              std::to_string(c.code) + ": no form"));
  }
  AdsConsentService::SetFormAnswer(ConsentAnswer::Throw);
  Request();
  // The expected text stops at the line break, so whatever the log says about the exception after
  // it is left open.
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error,
                               "[AdMobAdConsentRequester] 'LoadAndShowConsentFormIfRequired' threw an exception:\n"));
  AdsConsentService::SetUpdateAnswer(ConsentAnswer::Error);
  AdsConsentService::SetErrorDetails(7, "offline");
  Request();
  EXPECT_TRUE(
      fx.logs.Contains(host::LogLevel::Error, "[AdMobAdConsentRequester] 'Update' failed with error code 7: offline"));
}

TEST_F(ConsentTest, TheRoutineWaitsForAnAnswerThatNeverComes) {
  AdsConsentService::SetUpdateAnswer(ConsentAnswer::Never);
  host::Routine routine = AdConsentManager::RequestConsentRoutine();
  // The routine is stepped by hand here; true means that it is still waiting.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(routine.MoveNext());
  AdsConsentService::SetUpdateAnswer(ConsentAnswer::Ok);
  // Replaces the routine that is still waiting. The new request has to end although the first one
  // was never answered.
  routine = AdConsentManager::RequestConsentRoutine();
  bool ended = false;
  // The frame comes after the step, so an answer it delivers is seen by the next MoveNext. Five
  // rounds keep a failure from hanging the test.
  for (int i = 0; i < 5 && !ended; ++i) {
    ended = !routine.MoveNext();
    fx.Step();
  }
  EXPECT_TRUE(ended);
}

// The player said yes once; then the service was out of reach at the next start.
TEST_F(ConsentTest, ARetryThatSucceedsRaisesTheEventAndStartsOverAtThirtySeconds) {
  AdsConsentService::SetDecision(true);
  ASSERT_EQ(Request(), true);
  AdsConsentService::SetUpdateAnswer(ConsentAnswer::Error);
  events.clear();
  ASSERT_EQ(Request(), false);
  // A failed update hides the earlier yes; the retry below brings it back without asking the
  // player again.
  EXPECT_FALSE(AdConsentManager::HasConsent());
  EXPECT_EQ(events, std::vector<bool>{false});
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning,
                               "[AdMobAdConsentRequester] Retrying UpdateConsentInformation after 30 seconds"));

  AdsConsentService::SetUpdateAnswer(ConsentAnswer::Ok);
  // The delay is 30 seconds, but frames spent on delivering answers blur its start. After 25
  // seconds it cannot have run out, and after 35 it must have.
  Seconds(25);
  EXPECT_FALSE(AdConsentManager::HasConsent());
  Seconds(10);
  EXPECT_TRUE(AdConsentManager::HasConsent());
  EXPECT_EQ(events, (std::vector<bool>{false, true}));
  EXPECT_FALSE(requester.IsRetrying());
  EXPECT_EQ(requester.RetryDelaySeconds(), 30);
  EXPECT_EQ(AdsConsentService::FormShows(), 1);  // a retry never shows the form
}

TEST_F(ConsentTest, FailedRetriesWaitLongerEachTime) {
  AdsConsentService::SetUpdateAnswer(ConsentAnswer::Error);
  Request();
  // Counted after the first request, so the total at the end covers the four retries alone.
  const int updatesBefore = AdsConsentService::UpdateCalls();
  // 30 s, 300 s, then doubling from there; each wait starts when the failed attempt has answered.
  const int waits[] = {30, 300, 600, 1200};
  for (int wait : waits) {
    SCOPED_TRACE(wait);
    // The word after the number matters: "after 30 seconds" does not match a line that says 300.
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "Retrying UpdateConsentInformation after " +
                                                              std::to_string(wait) + " seconds"));
    const int updates = AdsConsentService::UpdateCalls();
    int waited = 0;
    // The update count moves when the retry fires, so `waited` measures the delay in one-second
    // frames. If no retry comes, the loop stops at 5000 and the check below fails.
    while (AdsConsentService::UpdateCalls() == updates && waited < 5000) {
      Seconds(1);
      ++waited;
    }
    // The slack is needed because the extra second at the end of a round may already belong to the
    // next delay, so 299 counted for 300 passes.
    EXPECT_NEAR(waited, wait, 2);
    Seconds(1);  // the failure reaches the main thread
  }
  EXPECT_EQ(AdsConsentService::UpdateCalls(), updatesBefore + 4);
  // No event for a retry that changes nothing.
  EXPECT_EQ(events, std::vector<bool>{false});
}

TEST_F(ConsentTest, ANewRequestStopsTheRetries) {
  AdsConsentService::SetUpdateAnswer(ConsentAnswer::Error);
  Request();
  ASSERT_TRUE(requester.IsRetrying());
  AdsConsentService::SetUpdateAnswer(ConsentAnswer::Ok);
  ASSERT_EQ(Request(), true);
  EXPECT_FALSE(requester.IsRetrying());
  const int updates = AdsConsentService::UpdateCalls();
  // Longer than the first delay of 30 seconds, so a retry still pending would have called the
  // update by now.
  Seconds(40);
  EXPECT_EQ(AdsConsentService::UpdateCalls(), updates);
}

struct ManageFixture : ConsentTest {
  // The failure notices requested so far.
  int Failures() const {
    int failures = 0;
    // Returning false for each request keeps the search going, so all of them are counted; the
    // result of the search itself is not used.
    popups.IsPopupRequested<app::GenericPopupRequest>([&](const app::GenericPopupRequest& request) {
      if (request.AnalyticsScreenName == AdConsentManager::ConsentFailedScreenName) ++failures;
      return false;
    });
    return failures;
  }
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
};

TEST_F(ManageFixture, PrivacyOptionsThatCannotOpenShowTheNotice) {
  // Before any update: nothing to manage, so the notice shows at once and no event is raised.
  ASSERT_FALSE(AdConsentManager::CanManageConsent());
  AdConsentManager::ManageConsent(popups);
  EXPECT_EQ(Failures(), 1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(AdsConsentService::PrivacyOptionsShows(), 0);
  bool found = false;
  // Here the search stops at the first match. Going on would let a later request set `found` back
  // to false.
  popups.IsPopupRequested<app::GenericPopupRequest>([&](const app::GenericPopupRequest& request) {
    // The name is written out, so a change of the constant fails here, while Failures() would
    // follow it unnoticed.
    found = request.AnalyticsScreenName == "consent_failed_to_show" && request.GreenButton.has_value() &&
            !request.RedButton.has_value() && !request.GoldButton.has_value();
    return found;
  });
  EXPECT_TRUE(found);
}

TEST_F(ManageFixture, ThePrivacyOptionsChangeTheConsentAndRaiseTheEvent) {
  ASSERT_EQ(Request(), true);
  ASSERT_TRUE(AdConsentManager::CanManageConsent());
  // Drops the event of the request above, so that the lists below hold only what managing the
  // consent raised.
  events.clear();
  AdsConsentService::SetDecision(true);
  AdConsentManager::ManageConsent(popups);
  Seconds(3);
  EXPECT_TRUE(AdConsentManager::HasConsent());
  EXPECT_EQ(events, std::vector<bool>{true});
  EXPECT_EQ(Failures(), 0);

  // A form error: the notice, and the event all the same.
  AdsConsentService::SetPrivacyOptionsAnswer(ConsentAnswer::Error);
  AdConsentManager::ManageConsent(popups);
  Seconds(3);
  EXPECT_EQ(Failures(), 1);
  // The second event repeats an unchanged consent: managing raises one even when the form fails,
  // whereas a retry that changes nothing stays silent.
  EXPECT_EQ(events, (std::vector<bool>{true, true}));
}

// The dummy calls back before each call returns, so the answers are there without any frame being
// run.
TEST(AdConsentRequesterDummy, GivesConsentAndCannotManageIt) {
  AdConsentRequesterDummy dummy;
  std::vector<bool> answers;
  dummy.RequestConsent([&](bool success) { answers.push_back(success); });
  dummy.ManageConsent([&](bool success) { answers.push_back(success); });
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_TRUE(dummy.HasConsent());
  EXPECT_FALSE(dummy.CanManageConsent());
}

}  // namespace
}  // namespace fernwake::ads
