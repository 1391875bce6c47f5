// The store-rating question: qualification by new tokens from the game API's server properties (with
// the bounds on that outside input), the conditions of a request one at a time, the answers and the
// delay after a yes, and what a save keeps.

#include "device/rating/rating_requester.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/native/native_bindings.h"
#include "app/popups/rating_popup_requests.h"
#include "economy/state/game_state_fixture.h"
#include "host/loop/app.h"
#include "support/minimal_balance.h"
#include "support/tutorial_managers.h"

namespace fernwake::device {
namespace {

using persistence::StorageDictionary;

// Answers from inside PrepareForReview, so a rating request has run its course when
// TryRequestRating returns and tests need not wait. The counters tell asking the store apart from
// opening its page.
class FakeReviewBinding final : public IStoreReviewBinding {
 public:
  void PrepareForReview(std::function<void(bool)> callback) override {
    ++prepared;
    callback(ready);
  }
  void OpenAppReview() override { ++opened; }
  bool ready = true;
  int prepared = 0;
  int opened = 0;
};

// Removes the existing rating keys from the minimal balance before adding its own, so that no key
// appears twice in the parsed text.
std::string RatingBalance(int minimumLevel, int sessionSeconds, int delayDays) {
  return fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(), "ratingRequester.") +
         "ratingRequester.minimumLevel = " + std::to_string(minimumLevel) +
         "\nratingRequester.minimumSessionLengthSeconds = " + std::to_string(sessionSeconds) +
         "\nratingRequester.delayAfterRatingDays = " + std::to_string(delayDays) +
         "\nratingRequester.useInAppReview = true\n";
}

class RatingRequesterTest : public economy::testing::GameStateTest {
 protected:
  RatingRequesterTest() {
    host::Application::ResetForTesting();
    tutorials.SetTutorialManager(&tutorialManager);
  }
  // The requester goes first, as it works with the web service, popups, state and tutorials. The
  // tutorial manager is detached because that member is destroyed before the intermediary pointing
  // at it.
  ~RatingRequesterTest() override {
    if (requester) requester->Release();
    requester.reset();
    tutorials.SetTutorialManager(nullptr);
    host::Application::ResetForTesting();
  }

  // Builds a requester from a saved node and the given limits, replacing the former one.
  // References from an earlier call, and the old binding pointer, are dead afterwards. The old
  // requester is destroyed before balance is replaced, since it was built from that object's
  // properties.
  RatingRequester& Requester(StorageDictionary node = {}, int minimumLevel = 1, int sessionSeconds = 60, int delayDays = 30) {
    if (requester) requester->Release();
    requester.reset();
    balance = std::make_unique<app::Properties>(
        app::PropertiesFileParser::ParsePropertyFileFormat(RatingBalance(minimumLevel, sessionSeconds, delayDays)),
        "test");
    auto fake = std::make_unique<FakeReviewBinding>();
    // Ownership moves into the requester below; this raw pointer stays usable only as long as that
    // requester lives.
    binding = fake.get();
    requester = std::make_unique<RatingRequester>(std::move(node), web, popups, *state, balance->FeatureFlagProperties(),
                                                  balance->RatingRequesterProperties(), tutorials, std::move(fake));
    // The subscription comes after construction, so a qualification reached inside the constructor
    // is not counted.
    qualifiedEvents = 0;
    requester->QualifiedForRatingChangedEvent.Subscribe([this] { ++qualifiedEvents; });
    return *requester;
  }
  void Pull(const std::string& tokens) { web.HandlePullResponse("userId = 3\nadjust_tokens = " + tokens + "\n"); }
  // Counts in steps of 11 but adds 12 each time, so the total exceeds the argument: 66 makes six
  // steps and 72, above the usual minimum of 60, while 44 makes four steps and 48, below it.
  void Play(int seconds) {
    for (int played = 0; played < seconds; played += 11) state->AddPlayTime(12.0f);
  }
  // Gives the first open rating question, or null if none is open, which tests use as the sign
  // that nothing was asked.
  std::shared_ptr<app::RateUsPopupRequest> RateUs() const {
    for (const auto& request : popups.OpenedPopupRequests())
      if (auto rate = std::dynamic_pointer_cast<app::RateUsPopupRequest>(request)) return rate;
    return nullptr;
  }
  // Runs the chosen action before closing the popup. The assertion leaves only this helper, so a
  // test goes on after a missing popup, though marked as failed.
  void Answer(bool agree) {
    auto popup = RateUs();
    ASSERT_NE(popup, nullptr);
    (agree ? popup->RateAgreedAction : popup->RateDeniedAction)();
    popups.ClosePopup(popup, true);
  }

  app::Device device{StorageDictionary()};
  app::WebService web{StorageDictionary(), device};
  app::TutorialIntermediary tutorials{StorageDictionary()};
  fernwake::testing::FinishedTutorials tutorialManager;
  std::unique_ptr<economy::GameState> state = GameStateTest::Build();
  std::unique_ptr<app::Properties> balance;
  std::unique_ptr<RatingRequester> requester;
  FakeReviewBinding* binding = nullptr;
  int qualifiedEvents = 0;
};

TEST_F(RatingRequesterTest, ANewTokenQualifiesOnceAndAKnownOneChangesNothing) {
  RatingRequester& rating = Requester();
  Pull("a,b");
  EXPECT_TRUE(rating.QualifiedForRating());
  EXPECT_EQ(qualifiedEvents, 1);
  EXPECT_EQ(rating.Tokens(), (std::vector<std::string>{"a", "b"}));
  Pull("a,b");
  // The event marks the change to qualified, not each pull, so a repeat of known tokens does not
  // raise it.
  EXPECT_EQ(qualifiedEvents, 1);
  // A pull without the key changes nothing; an empty piece counts as a token.
  web.HandlePullResponse("userId = 3\n");
  Pull("b,,a");
  // Tokens stay in order of arrival: a and b keep their places although the pull names them the
  // other way round, and the empty piece is appended.
  EXPECT_EQ(rating.Tokens(), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(qualifiedEvents, 1);
}

TEST_F(RatingRequesterTest, ThePropertiesOfThePullBeforeItAreReadAtOnce) {
  // The pull comes before the requester exists, so no event can reach it; the constructor has to
  // look at the properties already held by the web service.
  Pull("early");
  RatingRequester& rating = Requester();
  EXPECT_TRUE(rating.QualifiedForRating());
  EXPECT_EQ(rating.Tokens(), std::vector<std::string>{"early"});
}

TEST_F(RatingRequesterTest, OverlongTokensAreIgnoredAndOnlySoManyAreKept) {
  RatingRequester& rating = Requester();
  // One token is a single character over the limit and one exactly at it, which fixes the limit as
  // inclusive.
  Pull(std::string(RatingRequester::MaxTokenLength + 1, 'x') + "," + std::string(RatingRequester::MaxTokenLength, 'y'));
  EXPECT_EQ(rating.Tokens(), std::vector<std::string>{std::string(RatingRequester::MaxTokenLength, 'y')});
  EXPECT_EQ(logs.Texts(host::LogLevel::Warning).size(), 1u);

  std::string many;
  // One place is already taken by the long token, so of MaxTokens + 5 new ones only MaxTokens - 1
  // fit and six are left out.
  for (size_t i = 0; i < RatingRequester::MaxTokens + 5; ++i) many += (i ? "," : "") + std::to_string(i);
  Pull(many);
  EXPECT_EQ(rating.Tokens().size(), RatingRequester::MaxTokens);
  // The same pull again adds nothing and keeps the kept ones.
  Pull(many);
  EXPECT_EQ(rating.Tokens().size(), RatingRequester::MaxTokens);
  // The oldest token is still in front: at the limit newcomers are refused and nothing is pushed
  // out.
  EXPECT_EQ(rating.Tokens().front(), std::string(RatingRequester::MaxTokenLength, 'y'));
}

TEST_F(RatingRequesterTest, EachConditionOnItsOwnHoldsTheQuestionBack) {
  struct Case {
    const char* name;
    bool qualified;
    int playedSeconds;
    int minimumLevel;
    bool tutorialRunning;
    bool bindingReady;
    bool asked;
  };
  // The first row meets every condition, and each later row changes one field of it, so a missing
  // question can be put down to that condition alone.
  for (const Case& c : {Case{"all hold", true, 66, 1, false, true, true},
                        Case{"not qualified", false, 66, 1, false, true, false},
                        Case{"short session", true, 44, 1, false, true, false},
                        Case{"level too low", true, 66, 2, false, true, false},
                        Case{"tutorial running", true, 66, 1, true, true, false},
                        Case{"store not ready", true, 66, 1, false, false, false}}) {
    // A new state starts without the play time of the previous row. It must be built before the
    // requester, which takes a reference to it.
    state = GameStateTest::Build();
    // Replaces the last pull by one without tokens. The constructor reads the properties at once,
    // and the previous row's token would otherwise qualify this one.
    web.HandlePullResponse("userId = 3\n");
    RatingRequester& rating = Requester({}, c.minimumLevel, 60);
    // Set after Requester, which installs a new binding with ready back at true.
    binding->ready = c.bindingReady;
    tutorialManager.running = c.tutorialRunning;
    if (c.qualified) Pull(std::string("token-") + c.name);
    Play(c.playedSeconds);
    rating.TryRequestRating();
    EXPECT_EQ(RateUs() != nullptr, c.asked) << c.name;
    EXPECT_EQ(rating.IsShowingRatingRequest(), c.asked) << c.name;
    // An open question left over from this row would be found by RateUs in the next.
    popups.CloseAllPopups(true);
    tutorialManager.running = false;
  }
}

TEST_F(RatingRequesterTest, TheQuestionIsNeverOpenTwice) {
  RatingRequester& rating = Requester();
  Pull("a");
  Play(66);
  rating.TryRequestRating();
  rating.TryRequestRating();
  // Even a new token while the question is open does not lead to another one.
  Pull("b");
  rating.TryRequestRating();
  // The repeated calls stop before the store is asked, not merely before a second popup.
  EXPECT_EQ(binding->prepared, 1);
  int open = 0;
  for (const auto& request : popups.OpenedPopupRequests()) open += dynamic_cast<app::RateUsPopupRequest*>(request.get()) != nullptr;
  EXPECT_EQ(open, 1);
}

TEST_F(RatingRequesterTest, AfterAYesOnlyANewTokenAndTheDelayAskAgainAfterANoTheNextToken) {
  RatingRequester& rating = Requester({}, 1, 60, 30);
  Pull("a");
  Play(66);
  rating.TryRequestRating();
  Answer(true);
  EXPECT_EQ(binding->opened, 1);
  EXPECT_TRUE(rating.HasReviewed());
  // The answer uses up the qualification; token a is known and cannot bring it back.
  EXPECT_FALSE(rating.QualifiedForRating());
  EXPECT_EQ(rating.LastRatingRequest(), clock.UtcNow());

  // Without a new token nothing is asked, nor a day later with one.
  rating.TryRequestRating();
  EXPECT_EQ(RateUs(), nullptr);
  // Day 1: token b qualifies again, but 30 days have to pass after a yes. The further 29 days
  // below make exactly 30, so the bound is inclusive.
  clock.Advance(86400.0);
  Pull("b");
  rating.TryRequestRating();
  EXPECT_EQ(RateUs(), nullptr);
  // Thirty whole days after the answer it asks.
  clock.Advance(29 * 86400.0);
  rating.TryRequestRating();
  ASSERT_NE(RateUs(), nullptr);
  Answer(false);
  // Still the one opening from the yes; a no does not open the store page.
  EXPECT_EQ(binding->opened, 1);
  // The no takes back the earlier yes, and with it the delay, which is why token c is enough
  // further down without moving the clock.
  EXPECT_FALSE(rating.HasReviewed());

  // After a no the next new token is enough.
  rating.TryRequestRating();
  EXPECT_EQ(RateUs(), nullptr);
  Pull("c");
  rating.TryRequestRating();
  EXPECT_NE(RateUs(), nullptr);
}

TEST_F(RatingRequesterTest, ASaveKeepsTokensQualificationAndTheLastAnswer) {
  RatingRequester& rating = Requester();
  Pull("a");
  Play(66);
  rating.TryRequestRating();
  Answer(true);
  // Qualifies again after the yes, so the save holds a true flag next to the review and its time.
  Pull("b");
  const StorageDictionary saved = rating.Serialize();

  // Destroys the object behind rating, so only saved may be used from here on. The web service
  // still holds the pull with b alone, which means token a can only come from the save.
  RatingRequester& restored = Requester(saved);
  EXPECT_EQ(restored.Tokens(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(restored.QualifiedForRating());
  EXPECT_TRUE(restored.HasReviewed());
  EXPECT_EQ(restored.LastRatingRequest(), clock.UtcNow());
  EXPECT_FALSE(restored.IsShowingRatingRequest());
}

TEST_F(RatingRequesterTest, StoredValuesOfAnotherKindReadAsDefaultsWithALog) {
  // Each key gets a value of a kind it does not expect: a string for the list, the flag and the
  // time, a number for the other flag. The load must go on past each of them, giving four errors
  // and four defaults.
  StorageDictionary node;
  node.Set(RatingRequester::TokensKey, std::string("a"));
  node.Set(RatingRequester::QualifiedKey, std::string("yes"));
  node.Set(RatingRequester::LastRatingKey, std::string("yesterday"));
  node.Set(RatingRequester::HasReviewedKey, 3);
  RatingRequester& rating = Requester(node);
  EXPECT_TRUE(rating.Tokens().empty());
  EXPECT_FALSE(rating.QualifiedForRating());
  // The minimum date stands for no request so far.
  EXPECT_EQ(rating.LastRatingRequest(), foundation::DateTime::MinValue());
  EXPECT_FALSE(rating.HasReviewed());
  EXPECT_EQ(logs.Texts(host::LogLevel::Error).size(), 4u);
}

TEST(GenericStoreReviewBindingTest, IsReadyAtOnceAndOpensTheStorePageOfTheApp) {
  struct Bindings final : app::UnknownDeviceBindings {
    void RateThisApp(const std::string& appIdentifier) override { rated.push_back(appIdentifier); }
    std::vector<std::string> rated;
  } bindings;
  // Installed by address, so it has to be taken out again before this local goes out of scope.
  app::NativeBindings::Install(&bindings);
  GenericStoreReviewBinding review("org.fernwake.game");
  bool ready = false;
  // The callback writes to a local by reference and is expected to run before PrepareForReview
  // returns, as the check right after it relies on that.
  review.PrepareForReview([&](bool success) { ready = success; });
  EXPECT_TRUE(ready);
  review.OpenAppReview();
  app::NativeBindings::Install(nullptr);
  // Exactly one entry: preparing must not open the page, only OpenAppReview does, with the
  // identifier given to the constructor.
  EXPECT_EQ(bindings.rated, std::vector<std::string>{"org.fernwake.game"});
}

}  // namespace
}  // namespace fernwake::device
