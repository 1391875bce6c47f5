// The HUD video button's offers: the state routine over play minutes, video readiness and the
// feature flag; one payment per offer however often the button is tapped; the reward draw's
// bounds; and what a save restores.

#include <gtest/gtest.h>

#include <string>

#include "ads/rewarded/hud_video_button_manager.h"
#include "rewarded_fixture.h"
#include "support/minimal_balance.h"
#include "support/scripted_random.h"

namespace fernwake::ads::testing {
namespace {

using State = HUDVideoButtonManager::State;

std::string HudBalance(const std::string& rewards) {
  return "hudVideoButton.availableIntervalMinutes = 30\n"
         "hudVideoButton.availableDurationSeconds = 120\n"
         "hudVideoButton.showAfterSeconds = 60\n" +
         rewards;
}

std::string RewardEntry(const std::string& currency, int min, int max, const std::string& weight = "1",
                        bool enabled = true) {
  const std::string k = "hudVideoButton." + currency + ".";
  return k + "type = hudVideoButtonReward\n" + k + "minimumAmount = " + std::to_string(min) + "\n" + k +
         "maximumAmount = " + std::to_string(max) + "\n" + k + "weight = " + weight + "\n" + k +
         "enabled = " + (enabled ? "true" : "false") + "\n";
}

class HUDVideoButtonTest : public RewardedTest {
 protected:
  void UseHud(const std::string& rewards, bool flag = true) {
    hudBalance = app::PropertiesFileParser::ParsePropertyFileFormat(HudBalance(rewards));
    hud = hudBalance->GetNestedPropertyDictionary(
        "hudVideoButton", [](const app::IPropertyDictionary& n) { return std::make_unique<app::HUDVideoButtonProperties>(n); });
    flagBalance = app::PropertiesFileParser::ParsePropertyFileFormat(
        std::string("featureFlags.hudVideoEnabled = ") + (flag ? "true" : "false") + "\n" +
        fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(), "featureFlags.hudVideoEnabled"));
    flags = flagBalance->GetNestedPropertyDictionary(
        "featureFlags", [](const app::IPropertyDictionary& n) { return std::make_unique<app::FeatureFlagProperties>(n); });
  }
  std::unique_ptr<HUDVideoButtonManager> Manager(persistence::StorageDictionary node = {}) {
    return std::make_unique<HUDVideoButtonManager>(
        std::move(node), *hud, HUDVideoButtonOffer::Services{budget, popups, properties, saveNow}, *state, runner,
        *flags);
  }
  void PlayMinutes(int minutes) {
    const int64_t target = state->TotalMinutesPlayed().Value() + minutes;
    while (state->TotalMinutesPlayed().Value() < target) state->AddPlayTime(20.0f);
  }
  int64_t Minutes() { return state->TotalMinutesPlayed().Value(); }
  int Shown() const {
    int n = 0;
    for (const std::string& call : Sent("Analytics")) n += call.find("HUDVideoButtonShown") != std::string::npos;
    return n;
  }

  std::unique_ptr<app::PropertyDictionary> hudBalance, flagBalance;
  std::unique_ptr<app::HUDVideoButtonProperties> hud;
  std::unique_ptr<app::FeatureFlagProperties> flags;
  std::unique_ptr<economy::GameState> state = Build();
};

// Where the routine is after the start wait, from the flag, the minutes since the last offer and
// whether a video is ready.
TEST_F(HUDVideoButtonTest, TheStateRoutineFollowsTheFlagPlayMinutesAndVideoReadiness) {
  struct Case {
    const char* name;
    bool flag;
    int64_t lastShown;
    int minutesPlayed;
    bool videoReady;
    State expected;
  };
  const Case cases[] = {
      {"flag off", false, 0, 0, true, State::Inactive},
      // The start wait's 61 s of play add a minute to these.
      {"a new game waits for the first interval", true, 0, 28, true, State::Pending},
      {"interval not passed", true, 10, 38, true, State::Pending},
      {"interval just passed", true, 10, 39, true, State::OfferActive},
      {"interval passed, no video", true, 10, 45, false, State::VideoUnavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseHud(RewardEntry("Cash", 10, 20), c.flag);
    persistence::StorageDictionary node;
    node.Set(HUDVideoButtonManager::LastShownAtMinutesPlayedKey, c.lastShown);
    state = Build();
    PlayMinutes(c.minutesPlayed);
    budget.SetReady(c.videoReady);
    auto manager = Manager(node);
    manager->StartTiming();
    EXPECT_EQ(manager->CurrentState(), c.flag ? State::PreStart : State::Inactive);
    fx.Run(61);
    EXPECT_EQ(manager->CurrentState(), c.expected);
    EXPECT_EQ(manager->CurrentOffer() != nullptr, c.expected == State::OfferActive);
    manager->Release();
  }
}

TEST_F(HUDVideoButtonTest, TheIntervalCountsPlayMinutesFromTheMakingOfAnOfferAndWaitsForAVideo) {
  UseHud(RewardEntry("Cash", 10, 20));
  PlayMinutes(100);
  auto manager = Manager();
  manager->StartTiming();
  fx.Run(61);
  ASSERT_NE(manager->Offer(), nullptr);
  const int64_t made = manager->LastShownAtMinutesPlayed();
  EXPECT_EQ(made, Minutes());
  EXPECT_EQ(Shown(), 1);

  // Collected a minute later: the next offer still waits for 30 minutes after the making.
  PlayMinutes(1);
  manager->Offer()->WatchVideo();
  budget.Confirm();
  budget.Answer(true);
  Collect(RewardPopups().at(0));
  fx.Step();
  EXPECT_EQ(manager->CurrentOffer(), nullptr);
  EXPECT_EQ(manager->CurrentState(), State::Pending);
  PlayMinutes(static_cast<int>(made + 29 - Minutes()));
  fx.Step();
  ASSERT_EQ(Minutes(), made + 29);
  EXPECT_EQ(manager->CurrentState(), State::Pending);

  // At the interval no video is ready: the offer comes as soon as one is.
  budget.SetReady(false);
  PlayMinutes(1);
  fx.Step();
  EXPECT_EQ(manager->CurrentState(), State::VideoUnavailable);
  budget.SetReady(true);
  fx.Step();
  EXPECT_EQ(manager->CurrentState(), State::OfferActive);
  EXPECT_EQ(manager->LastShownAtMinutesPlayed(), made + 30);
  manager->Release();
}

// Two taps, two confirmed videos and both watched, the second while the first reward popup waits:
// one popup, one payment, one save, and the save no longer holds the offer.
TEST_F(HUDVideoButtonTest, AnOfferPaysOnceHoweverOftenItsButtonIsTapped) {
  UseHud(RewardEntry("Gold", 5, 6));
  PlayMinutes(30);
  auto manager = Manager();
  manager->StartTiming();
  fx.Run(61);
  HUDVideoButtonOffer* offer = manager->Offer();
  ASSERT_NE(offer, nullptr);

  offer->WatchVideo();
  offer->WatchVideo();  // two questions open
  ASSERT_EQ(budget.confirmations.size(), 2u);
  EXPECT_EQ(budget.confirmations.front().source, foundation::VideoSource::HUDVideoButton);
  EXPECT_EQ(budget.confirmations.front().reward, app::Currency("Gold", 5));
  budget.Confirm();
  offer->WatchVideo();  // while the video plays the button is not visible
  EXPECT_EQ(budget.confirmations.size(), 1u);
  budget.Answer(true);
  EXPECT_TRUE(offer->IsClaimed());
  offer->WatchVideo();  // claimed: refused
  EXPECT_EQ(budget.confirmations.size(), 1u);
  budget.Confirm();  // the second question, confirmed with a second video cached and no gap
  budget.Answer(true);
  ASSERT_EQ(RewardPopups().size(), 1u);
  const auto popup = RewardPopups().front();
  EXPECT_EQ(popup->CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::HUDVideoButton);
  EXPECT_EQ(popup->WarehouseSource, foundation::WarehouseSource::HUDVideoButton);
  EXPECT_EQ(Amount(*popup, "Gold"), 5);

  int collected = 0;
  offer->RewardCollectedEvent.Subscribe([&](HUDVideoButtonOffer*) { ++collected; });
  Collect(popup);
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(offer->HasExpired());
  EXPECT_FALSE(manager->Serialize().Contains(HUDVideoButtonManager::CurrentOfferKey));
  offer->WatchVideo();
  EXPECT_TRUE(budget.confirmations.empty());
  fx.Step(2);
  EXPECT_EQ(manager->CurrentOffer(), nullptr);
  manager->Release();
}

TEST_F(HUDVideoButtonTest, AnUnwatchedVideoGrantsNothingAndTheOfferStays) {
  UseHud(RewardEntry("Cash", 10, 11));
  PlayMinutes(30);
  auto manager = Manager();
  manager->StartTiming();
  fx.Run(61);
  ASSERT_NE(manager->Offer(), nullptr);
  manager->Offer()->WatchVideo();
  budget.Confirm();
  budget.Answer(false);
  EXPECT_TRUE(RewardPopups().empty());
  EXPECT_FALSE(manager->Offer()->IsClaimed());
  manager->Offer()->WatchVideo();
  EXPECT_EQ(budget.confirmations.size(), 1u);
  manager->Release();
}

// The draw asks for the minimum to the excluded maximum; equal bounds draw nothing; a maximum
// below the minimum reads as the minimum, with a warning.
TEST_F(HUDVideoButtonTest, TheRewardIsDrawnWithinItsBounds) {
  struct Case {
    int min, max;
    int answer;
    bool draws;
    int64_t expected;
    bool warns;
  };
  const Case cases[] = {{1, 100, 99, true, 99, false}, {5, 5, 0, false, 5, false}, {10, 3, 0, false, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    logs.Clear();
    UseHud(RewardEntry("Cash", c.min, c.max));
    EXPECT_EQ(logs.Contains(host::LogLevel::Warning, "maximumAmount"), c.warns);
    fernwake::testing::ScriptedRandom random;
    random.Ints({c.answer}).Floats({0.0f});
    fernwake::testing::ScopedGlobalRandom scope(random);
    HUDVideoButtonOffer::Services services{budget, popups, properties, nullptr};
    auto offer = HUDVideoButtonOffer::CreateNew(services, hud->RewardProperties().at(0), 120);
    EXPECT_EQ(offer->Reward(), app::Currency("Cash", c.expected));
    if (c.draws) {
      ASSERT_EQ(random.IntUpperBounds().size(), 1u);
      EXPECT_EQ(random.Draws().front().min, static_cast<float>(c.min));
      EXPECT_EQ(random.IntUpperBounds().front(), c.max);
    } else {
      EXPECT_TRUE(random.IntUpperBounds().empty());
    }
    EXPECT_EQ(offer->ExpireTime(), clock.UtcNow().AddSeconds(120));
  }
}

TEST_F(HUDVideoButtonTest, WithoutRewardEntriesNoOfferIsMadeAndOneErrorIsLogged) {
  UseHud("");
  auto manager = Manager();
  manager->StartTiming();
  fx.Run(61);
  PlayMinutes(90);
  fx.Run(30);
  EXPECT_EQ(manager->CurrentState(), State::Pending);
  EXPECT_EQ(manager->CurrentOffer(), nullptr);
  EXPECT_EQ(Errors("no \"hudVideoButtonReward\" entry"), 1u);
  manager->Release();
}

TEST_F(HUDVideoButtonTest, ASavedOfferIsRestoredShownAtOnceOrDropped) {
  UseHud(RewardEntry("Cash", 10, 20));
  PlayMinutes(30);
  auto first = Manager();
  first->StartTiming();
  fx.Run(61);
  ASSERT_NE(first->Offer(), nullptr);
  const app::Currency reward = first->Offer()->Reward();
  persistence::StorageDictionary saved = first->Serialize();
  first->Release();
  first.reset();

  // Restored before expiry: shown at once, and counted as shown again.
  const int shownBefore = Shown();
  auto restored = Manager(saved);
  ASSERT_NE(restored->Offer(), nullptr);
  EXPECT_EQ(restored->Offer()->Reward(), reward);
  restored->StartTiming();
  EXPECT_EQ(restored->CurrentState(), State::OfferActive);
  fx.Step(2);
  EXPECT_EQ(Shown(), shownBefore + 1);
  EXPECT_TRUE(restored->Offer()->IsVisible());
  restored->Release();
  restored.reset();

  // Expired while the game was closed: passes the offer state once and goes Pending, never visible.
  clock.Advance(300);
  auto expired = Manager(saved);
  ASSERT_NE(expired->Offer(), nullptr);
  EXPECT_FALSE(expired->Offer()->IsVisible());
  std::vector<bool> offers;
  expired->OfferChangedEvent.Subscribe([&](app::IHUDVideoButtonOffer* offer) { offers.push_back(offer != nullptr); });
  expired->StartTiming();
  fx.Step(2);
  EXPECT_EQ(Shown(), shownBefore + 2);
  EXPECT_EQ(offers, std::vector<bool>{false});
  EXPECT_EQ(expired->CurrentState(), State::Pending);
  EXPECT_EQ(expired->CurrentOffer(), nullptr);
  expired->Release();

  // A reward that is no currency drops the offer; a negative minute count reads as 0.
  persistence::StorageDictionary bad;
  persistence::StorageDictionary offerNode;
  offerNode.Set(HUDVideoButtonOffer::RewardKey, app::Currency().Serialize());
  bad.Set(HUDVideoButtonManager::CurrentOfferKey, offerNode);
  bad.Set(HUDVideoButtonManager::LastShownAtMinutesPlayedKey, int64_t{-40});
  auto dropped = Manager(bad);
  EXPECT_EQ(dropped->CurrentOffer(), nullptr);
  EXPECT_EQ(dropped->LastShownAtMinutesPlayed(), 0);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "is no currency"));
  EXPECT_FALSE(dropped->Serialize().Contains(HUDVideoButtonManager::CurrentOfferKey));
  dropped->Release();
}

}  // namespace
}  // namespace fernwake::ads::testing
