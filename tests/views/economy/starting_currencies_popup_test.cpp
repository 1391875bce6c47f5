/*
 * Runs the starting-currencies popup over a real StartingCurrenciesManager, with a scripted video
 * budget, and checks the doubling offers and the payout. The balance text feeds the properties,
 * these feed the manager, and the popup reaches the manager through the fixture's model. When
 * doubling is offered, the popup starts from half of each amount and a press on a double button
 * restores the full one. Nothing is paid until the collect button is pressed; the payout then
 * arrives in `earned` as one entry.
 */
#include "views/economy/starting_currencies_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "economy/rewards/rewards_fixture.h"
#include "economy/startingcurrencies/country_bindings.h"
#include "economy_popup_fixture.h"
#include "popups/fake_tutorial_manager.h"
#include "foundation/routines/routine_runner.h"
#include "host/testing/pointer_actions.h"

namespace fernwake::views {
using namespace economy;
namespace {

using app::Currencies;
using economy::testing::Country;

// Sets the current character, so the popup has a known portrait to show and the test a sprite to
// compare with.
struct Character final : popups::testing::FakeTutorialManager {
  Character() { Current = foundation::TutorialCharacterType::CorvelDefault; }
};

// Amounts are 1000 Cash and 25 Gold. Halved for an offer they become 500 and 12, as 25 / 2 is
// rounded down; the odd number makes that rounding visible.
constexpr const char* kBalance =
    "startingCurrencies.cashValue = 1000\n"
    "startingCurrencies.doubleWithVideoActiveInCountries = [US]\n"
    "startingGoldAbTest.testId = 4\n"
    "startingGoldAbTest.startDate = 2026-01-01\n"
    "startingGoldAbTest.endDate = 2026-01-01\n"
    "startingGoldAbTest.abValues = [25]\n";

class StartingCurrenciesPopupTest : public testing::EconomyPopupTest {
 protected:
  StartingCurrenciesPopupTest() {
    const app::IPropertyDictionary* group = nullptr;
    const app::IPropertyDictionary* gold = nullptr;
    EXPECT_TRUE(tree->TryGetPropertyDictionary("startingCurrencies", group));
    EXPECT_TRUE(tree->TryGetPropertyDictionary("startingGoldAbTest", gold));
    properties = std::make_unique<app::StartingCurrenciesProperties>(*group, *gold);
    // The manager pays through this callback, so a payout is recorded here instead of changing a
    // wallet.
    manager = std::make_unique<StartingCurrenciesManager>(
        persistence::StorageDictionary(),
        [this](const Currencies& c, foundation::CurrenciesEarnedReason r, const void*) { earned.emplace_back(c, r); },
        videos, stepLog, *properties, abTests);
    // The model is filled before Initialize, so the popup finds its managers when it is made.
    fx.model.StartingCurrencies = manager.get();
    fx.model.Tutorials = &character;
    fx.Initialize({StartingCurrenciesPopup::Template()});
  }
  // The manager is a member of this class and goes before the inherited fixture, so the model must
  // drop its pointer first.
  ~StartingCurrenciesPopupTest() override { fx.model.StartingCurrencies = nullptr; }

  StartingCurrenciesPopup& Open() {
    fx.Manager().RequestSinglePopup(std::make_shared<app::StartingCurrenciesPopupRequest>());
    auto it = fx.view.CreatedPopups().find(std::string(StartingCurrenciesPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return *dynamic_cast<StartingCurrenciesPopup*>(it->second.get());
  }
  // Counts within the active event sequence; without one the result is 0, the same as for a
  // sequence with no such step.
  size_t DoubleRewardSteps() const {
    size_t count = 0;
    if (stepLog.ActiveSequence()) {
      for (const auto& step : stepLog.ActiveSequence()->Steps()) count += step.EventName() == "double_reward" ? 1 : 0;
    }
    return count;
  }
  // Reads the value the number displays at this moment, cut to a whole number, and not the target
  // it is counting towards.
  static int64_t Number(const host::Ref<ui::NumberTweenHelper>& number) {
    return static_cast<int64_t>(number->CurrentValue().ToDouble());
  }

  // The same country as in the balance's list for doubling with a video.
  Country country{"US"};
  Character character;
  // Parsed before the constructor body runs, which looks up its two groups in it.
  std::unique_ptr<app::PropertyDictionary> tree = app::PropertiesFileParser::ParsePropertyFileFormat(kBalance);
  std::unique_ptr<app::StartingCurrenciesProperties> properties;
  app::LocalAbTestManager abTests{persistence::StorageDictionary()};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::GameEventSequenceManager stepLog{persistence::StorageDictionary(), fx.ui.timing,
                                        app::GameEventSequenceProperties{10, 3}, runner, "FRIEND-1"};
  economy::testing::ScriptedVideoBudget videos;
  std::vector<std::pair<Currencies, foundation::CurrenciesEarnedReason>> earned;
  // Declared last and so destroyed first, before the video budget, step log, properties and test
  // manager it was built with.
  std::unique_ptr<StartingCurrenciesManager> manager;
};

struct OfferCase {
  const char* name;
  // Readiness is given twice because it is used twice: at opening it decides whether there is an
  // offer, at the press whether a video has to be watched.
  bool videoAtOpening;
  bool videoAtPress;
  bool watched;
  bool offer;
  Currencies paid;
  size_t doubleRewardSteps;
};

class StartingCurrenciesOfferTest : public StartingCurrenciesPopupTest,
                                    public ::testing::WithParamInterface<OfferCase> {};

// 1000 Cash and 25 Gold; the cash offer is taken when there is one, then the player collects.
TEST_P(StartingCurrenciesOfferTest, TheOffersDoubleWhatThePlayerCollects) {
  const OfferCase& c = GetParam();
  // Must be set before Open, since the offer is decided at opening.
  videos.ready = c.videoAtOpening;
  videos.watched = c.watched;

  StartingCurrenciesPopup& popup = Open();
  ASSERT_TRUE(popup.IsOpen());
  EXPECT_EQ(popup._doublingContainer->activeSelf(), c.offer);
  EXPECT_EQ(popup._subtitle->activeSelf(), c.offer);
  EXPECT_EQ(popup._tutorialCharacterImage->sprite(),
            ui::TutorialCharacterSpriteAssetCollection::GetAsset(foundation::TutorialCharacterType::CorvelDefault));
  // With an offer the numbers start at the halves, 500 and 12; without one the full 1000 and 25
  // show at once.
  EXPECT_EQ(Number(popup._cashNumber), c.offer ? 500 : 1000);
  EXPECT_EQ(Number(popup._goldNumber), c.offer ? 12 : 25);
  EXPECT_EQ(popup._raysObject->activeSelf(), !c.offer);

  if (c.offer) {
    videos.ready = c.videoAtPress;
    StartingCurrenciesMultipliedRewardView& cash = *popup._cashRewardView;
    EXPECT_TRUE(cash._doubleButton->IsInteractable());
    host::Click(cash._doubleButton->gameObject());
    fx.Step();
    // A press without a video ready doubles for free; with one ready, the video has to be watched
    // to the end.
    const bool doubled = c.watched || !c.videoAtPress;
    EXPECT_EQ(manager->StartingCashReward().IsMultiplied(), doubled);
    // After a video left early the button stays usable, so the player can try again.
    EXPECT_EQ(cash._doubleButton->IsInteractable(), !doubled);
    // The number counts up only once the flying currency has landed.
    EXPECT_EQ(Number(popup._cashNumber), 500);
    fx.ui.fx.Run(2.0);
    EXPECT_EQ(Number(popup._cashNumber), doubled ? 1000 : 500);
    // The offers are separate: doubling the cash leaves the gold at its half, and the rays wait
    // for both.
    EXPECT_FALSE(manager->StartingGoldReward().IsMultiplied());
    EXPECT_FALSE(popup._raysObject->activeSelf());
  }
  // Doubling changes what will be paid but pays nothing itself.
  EXPECT_TRUE(earned.empty());
  host::Click(popup._collectButton->gameObject());
  fx.Step();
  EXPECT_FALSE(popup.IsOpen());
  ASSERT_EQ(earned.size(), 1u);
  EXPECT_EQ(earned[0].first, c.paid);
  EXPECT_EQ(earned[0].second, foundation::CurrenciesEarnedReason::StartingCurrencies);
  EXPECT_TRUE(manager->HasCollectedAllCurrencies());
  EXPECT_EQ(DoubleRewardSteps(), c.doubleRewardSteps);
}

// The free doubling still logs one double_reward step, whereas the full amounts given at opening
// log none. In that last case `watched` has no effect, as no video is asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartingCurrenciesOfferTest,
    ::testing::Values(
        OfferCase{"WatchedVideoDoublesTheCashOnly", true, true, true, true, {{"Cash", 1000}, {"Gold", 12}}, 1},
        OfferCase{"VideoLeftEarlyDoublesNothing", true, true, false, true, {{"Cash", 500}, {"Gold", 12}}, 0},
        OfferCase{"NoVideoAtThePressDoublesForFree", true, false, true, true, {{"Cash", 1000}, {"Gold", 12}}, 1},
        OfferCase{"NoVideoAtOpeningDoublesBothAtOnce", false, false, true, false, {{"Cash", 1000}, {"Gold", 25}}, 0}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST_F(StartingCurrenciesPopupTest, TheDoubledSequenceWaitsOnUnscaledTime) {
  StartingCurrenciesPopup& popup = Open();
  ASSERT_TRUE(popup._doublingContainer->activeSelf());
  // With the time scale at 0, anything waiting on scaled time would stand still, so the sequence
  // can end below only if it counts unscaled time.
  fx.ui.fx.host.SetTimeScale(0);
  StartingCurrenciesMultipliedRewardView& gold = *popup._goldRewardView;
  host::Click(gold._doubleButton->gameObject());
  fx.Step();
  EXPECT_TRUE(gold.IsRunningDoubledSequence());
  // The checkmark starts after the wait, so it must still be idle one frame after the press.
  EXPECT_FALSE(gold._checkmarkTweener->IsPlaying());
  fx.Step(7);
  EXPECT_FALSE(gold.IsRunningDoubledSequence());
  // Either state proves that the checkmark was started; the test does not depend on how far it has
  // got.
  EXPECT_TRUE(gold._checkmarkTweener->IsPlaying() || gold._checkmarkTweener->IsAtEnd());
  // Puts the time scale back to normal before the fixture is torn down.
  fx.ui.fx.host.SetTimeScale(1);
}

TEST_F(StartingCurrenciesPopupTest, BothDoubledShowTheRays) {
  StartingCurrenciesPopup& popup = Open();
  for (StartingCurrenciesMultipliedRewardView* view : {popup._cashRewardView.get(), popup._goldRewardView.get()}) {
    // Checked at the start of both passes, so the second pass confirms that one doubled reward is
    // not enough for the rays.
    EXPECT_FALSE(popup._raysObject->activeSelf());
    host::Click(view->_doubleButton->gameObject());
    fx.Step();
    fx.ui.fx.Run(1.0);
  }
  EXPECT_TRUE(popup._raysObject->activeSelf());
  // The rays have an intro tween and one of their own, so one of the two must be playing.
  EXPECT_TRUE(popup._raysTweener->IsPlaying() || popup._raysInTweener->IsPlaying());
  host::Click(popup._collectButton->gameObject());
  fx.Step();
  ASSERT_EQ(earned.size(), 1u);
  // Doubling restores the full amount and does not multiply the half: Gold goes from 12 to 25, not
  // to 24.
  EXPECT_EQ(earned[0].first, (Currencies{{"Cash", 1000}, {"Gold", 25}}));
}

TEST_F(StartingCurrenciesPopupTest, AVideoThatReportsAfterTheCloseMovesNoView) {
  // The budget now keeps the callback until Finish, which leaves the gold video unanswered while
  // the popup is collected and closed.
  videos.answerLater = true;
  StartingCurrenciesPopup& popup = Open();
  host::Click(popup._goldRewardView->_doubleButton->gameObject());
  fx.Step();
  host::Click(popup._collectButton->gameObject());
  fx.Step();
  EXPECT_FALSE(popup.IsOpen());
  ASSERT_EQ(earned.size(), 1u);
  // An unanswered video counts as not doubled, so both halves are paid.
  EXPECT_EQ(earned[0].first, (Currencies{{"Cash", 500}, {"Gold", 12}}));
  // The answer arrives after the payout. It must not start the doubled sequence on the closed
  // view, pay a second time or log an error, and the frames below give a delayed effect the chance
  // to show.
  videos.Finish(true);
  EXPECT_FALSE(popup._goldRewardView->IsRunningDoubledSequence());
  fx.Step(10);
  EXPECT_EQ(earned.size(), 1u);
  EXPECT_EQ(Logs().Count(host::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace fernwake::views
