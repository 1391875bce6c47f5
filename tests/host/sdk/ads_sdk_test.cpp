/*
 * Checks the scripted ads SDK: the test queues or sets an answer, then loads, shows or initialises
 * and looks at the callbacks that arrive. A loaded ad takes its handlers before it is shown, and
 * the outcome queued for the show decides which events they get. The SDK keeps its state in static
 * members, so the fixture resets it around each test. Answers may come from a worker thread, which
 * is why the helpers join the workers before they read a result.
 */
#include "host/sdk/ads_sdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host::sdk {
namespace {

class AdsSdkTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps a script from leaking in from an earlier test or out to a later
  // one.
  AdsSdkTest() { AdsSdk::ResetForTesting(); }
  ~AdsSdkTest() override { AdsSdk::ResetForTesting(); }

  // Returns null when nothing was filled. The callback writes to locals by reference and may run
  // on a worker, so the join has to come before the return.
  std::shared_ptr<FullScreenAd> LoadOne(AdFormat format, std::optional<AdError>* error = nullptr) {
    std::shared_ptr<FullScreenAd> loaded;
    AdsSdk::Load(format, "standin-unit", AdRequest{}, [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
      loaded = std::move(ad);
      if (error) *error = std::move(e);
    });
    AdsSdk::JoinWorkers();
    return loaded;
  }

  // The events a show raises, in order, as "opened", "impression", "reward", "paid", "closed", "failed".
  std::vector<std::string> Play(AdFormat format, ShowOutcome outcome) {
    // The outcome has to be in the queue before the show that is meant to use it.
    AdsSdk::QueueShow(outcome);
    auto ad = LoadOne(format);
    // Held by shared pointers that the handlers copy, so the list and its lock last as long as a
    // handler does.
    auto events = std::make_shared<std::vector<std::string>>();
    auto mutex = std::make_shared<std::mutex>();
    auto add = [events, mutex](const char* name) {
      std::lock_guard lock(*mutex);
      events->push_back(name);
    };
    ad->SetHandlers({[add] { add("opened"); }, [add] { add("closed"); }, [add](const AdError&) { add("failed"); },
                     [add] { add("impression"); }, [add](const AdValue&) { add("paid"); }});
    ad->Show([add](const AdReward&) { add("reward"); });
    // Once the workers are joined nothing adds to the list any more, so it can be read without the
    // lock.
    AdsSdk::JoinWorkers();
    return *events;
  }
};

TEST_F(AdsSdkTest, EachScriptedShowRaisesItsEventsInOrder) {
  struct Case {
    AdFormat format;
    ShowOutcome outcome;
    std::vector<std::string> events;
  };
  // The reward comes only with a rewarded format watched to the end, and before the paid event.
  // NoPaid drops just the paid event, Failed replaces the whole series with one event, and Never
  // raises none.
  const std::vector<Case> cases = {
      {AdFormat::Rewarded, ShowOutcome::Watched, {"opened", "impression", "reward", "paid", "closed"}},
      {AdFormat::Rewarded, ShowOutcome::Skipped, {"opened", "impression", "paid", "closed"}},
      {AdFormat::Rewarded, ShowOutcome::NoPaid, {"opened", "impression", "reward", "closed"}},
      {AdFormat::RewardedInterstitial, ShowOutcome::Failed, {"failed"}},
      {AdFormat::Interstitial, ShowOutcome::Watched, {"opened", "impression", "paid", "closed"}},
      {AdFormat::AppOpen, ShowOutcome::Never, {}},
  };
  // The order must be the same whether the answers come on the calling thread or on a worker.
  for (bool worker : {false, true}) {
    AdsSdk::SetAnswerOnWorkerThread(worker);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(AdFormatName(c.format)) + " " + std::string(ShowOutcomeName(c.outcome)));
      EXPECT_EQ(Play(c.format, c.outcome), c.events);
    }
  }
}

TEST_F(AdsSdkTest, NoFillAnswersWithTheReasonAndAnEmptyUnitNeverFills) {
  AdsSdk::QueueFill(false);
  AdsSdk::SetNoFillReason("Request Error: No fill.");
  std::optional<AdError> error;
  EXPECT_EQ(LoadOne(AdFormat::Rewarded, &error), nullptr);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, "Request Error: No fill.");
  EXPECT_NE(LoadOne(AdFormat::Rewarded), nullptr);  // the queue is used up: the default fills

  std::shared_ptr<FullScreenAd> loaded;
  AdsSdk::Load(AdFormat::Interstitial, "", AdRequest{}, [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) {
    loaded = std::move(ad);
  });
  EXPECT_EQ(loaded, nullptr);
}

TEST_F(AdsSdkTest, AnAdShowsOnceAndNotAfterDestroy) {
  auto ad = LoadOne(AdFormat::Interstitial);
  EXPECT_TRUE(ad->CanShowAd());
  ad->Show();
  EXPECT_FALSE(ad->CanShowAd());
  ad->Show();
  // The second Show is not counted, as the ad was used up by the first.
  EXPECT_EQ(AdsSdk::ShowCalls(), 1);
  auto other = LoadOne(AdFormat::Interstitial);
  other->Destroy();
  EXPECT_FALSE(other->CanShowAd());
}

TEST_F(AdsSdkTest, InitialisationAnswersNowLateNeverOrThrows) {
  int answers = 0;
  auto count = [&](const InitializationStatus&) { ++answers; };
  AdsSdk::Initialize(count);
  EXPECT_EQ(answers, 1);

  AdsSdk::ResetForTesting();
  AdsSdk::SetInitAnswer(InitAnswer::Late);
  AdsSdk::Initialize(count);
  // Still the one answer from before the reset: a late answer waits for CompleteInitialization.
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(AdsSdk::Initialized());
  AdsSdk::CompleteInitialization();
  EXPECT_EQ(answers, 2);

  AdsSdk::SetInitAnswer(InitAnswer::Never);
  AdsSdk::Initialize(count);
  // Completing does not force an answer out of a start that is set to give none.
  AdsSdk::CompleteInitialization();
  EXPECT_EQ(answers, 2);

  AdsSdk::SetInitAnswer(InitAnswer::Throw);
  EXPECT_THROW(AdsSdk::Initialize(count), AdsSdkException);
}

TEST_F(AdsSdkTest, APresenterDecidesTheShow) {
  // Keeps the presenter's answer function, so the test can end the show at a moment of its
  // choosing.
  std::function<void(ShowOutcome)> answer;
  AdsSdk::SetPresenter([&](AdFormat, const std::string&, std::function<void(ShowOutcome)> a) { answer = std::move(a); });
  auto ad = LoadOne(AdFormat::Rewarded);
  bool rewarded = false, closed = false;
  // The handlers go by position, as in Play, and the second is the one for closing; the events
  // without a handler are passed over.
  ad->SetHandlers({nullptr, [&] { closed = true; }, nullptr, nullptr, nullptr});
  ad->Show([&](const AdReward&) { rewarded = true; });
  EXPECT_FALSE(closed);
  ASSERT_TRUE(answer);
  answer(ShowOutcome::Skipped);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(rewarded);
}

}  // namespace
}  // namespace host::sdk
