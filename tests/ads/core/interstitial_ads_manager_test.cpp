/*
 * Closes popups in front of the interstitial manager and checks which closes open an ad, what is
 * counted and which level is saved. Make builds a game state and a manager over it, PlaySeconds
 * moves the session on, ClosePopup raises the event the manager follows, and the fake provider's
 * show count gives the outcome. Make comes first, because the played time and the manager belong
 * to what it builds. The provider group and its pool last for the whole test, so the show count
 * runs on across Make calls. A show stays open until the test calls Answer.
 */
#include "ads/core/interstitial_ads_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/core/fake_format_group.h"
#include "app/popups/reward_popup_requests.h"
#include "economy/state/game_state_fixture.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::ads {
namespace {

using testing::FakeFormatGroup;
using testing::FakeVideoProvider;
using testing::ScriptedConsent;

// Counts both calls separately, so a test can tell sound that is still off (one mute, no unmute)
// from sound that came back.
struct InterstitialAudio final : IAdAudio {
  void Mute() override { ++mutes; }
  void Unmute() override { ++unmutes; }
  int mutes = 0, unmutes = 0;
};

// Stands for a popup that is not a level-up popup, so its close is judged by the in-game rule.
struct PlainPopup final : app::PopupRequest {
  PlainPopup() : PopupRequest(app::PopupTypes::GenericPopup, false, true, true, false, false) {}
};

// Raises the purchase event with an empty product, which is enough to start the quiet time.
struct Purchases final : IStorePurchases {
  void Buy() { PurchaseSuccessEvent.Raise(app::FERNStoreProduct{}); }
};

// Interval 60 s in the session, 10 minutes in all for in-game ones, every 3 levels after 5 minutes
// for level-up ones, at most 2 a session, 300 s after a purchase, up to player level 3.
const app::InterstitialAdsProperties kInterstitialDefaults(60, 10, 15, 3, 5, 2, 300, 3);

class InterstitialTest : public economy::testing::GameStateTest {
 protected:
  InterstitialTest() {
    AdConsentManager::Install(&consent);
    pool = std::make_unique<AdProviderPool>(runner, criticalProcesses,
                                            std::vector<std::shared_ptr<IAdProviderGroup>>{group});
    // The group's caching routine waits for a frame before it loads the providers. Tests that make
    // no Load call of their own rely on these steps to begin with a loaded interstitial.
    fx.Step(3);
  }
  ~InterstitialTest() override {
    // The manager was built on the pool, so it goes first. The consent is uninstalled here because
    // it is a member that is about to be destroyed.
    manager.reset();
    pool.reset();
    AdConsentManager::Install(nullptr);
  }
  // A game state at the level with so many minutes played in all, and a manager over it.
  InterstitialAdsManager& Make(int32_t level, int64_t totalMinutes, const app::InterstitialAdsProperties& values = kInterstitialDefaults,
                               persistence::StorageDictionary node = {}) {
    // The old manager was given the state and records that are replaced below, so it has to go
    // before them.
    manager.reset();
    persistence::StorageDictionary saved;
    saved.Set(economy::GameState::LevelKey, level);
    saved.Set(economy::GameState::TotalMinutesPlayedKey, totalMinutes);
    state = Build(saved);
    // Copied into the fixture, because a caller may pass a temporary that is gone once Make
    // returns, while the manager built on it stays.
    records = std::make_unique<app::InterstitialAdsProperties>(values);
    manager = std::make_unique<InterstitialAdsManager>(std::move(node), *state, popups, *pool, criticalProcesses,
                                                       purchases, *records, stats, audio);
    return *manager;
  }
  void PlaySeconds(int seconds) {
    // Time moves in ticks of 11, so the amount is rounded up: 55 gives 5 ticks, 60 and 66 both
    // give 6, and 0 gives none.
    for (int played = 0; played < seconds; played += 11) state->SecondPlayed11();
  }
  // Raises the closed event directly; the popup need not have been opened before.
  void ClosePopup(std::shared_ptr<app::PopupRequest> request) { popups.FirePopupClosedEvent(request, false); }
  FakeVideoProvider& Interstitials() { return group->Provider(AdType::Interstitial); }

  ScriptedConsent consent;
  app::CriticalProcesses criticalProcesses;
  // Shared with the pool, so a test loads and answers the same provider that the pool shows from.
  std::shared_ptr<FakeFormatGroup> group = std::make_shared<FakeFormatGroup>();
  std::unique_ptr<AdProviderPool> pool;
  std::unique_ptr<economy::GameState> state;
  InterstitialAudio audio;
  Purchases purchases;
  std::unique_ptr<app::InterstitialAdsProperties> records;
  std::unique_ptr<InterstitialAdsManager> manager;
};

// Each row gets a new manager, sets up what may hold the ad back and closes one popup. The kind of
// popup decides whether the level-up rule is asked before the in-game one.
TEST_F(InterstitialTest, TheRulesDecideWhetherAPopupsCloseShowsOne) {
  enum class Hold { None, Critical, Disabled, Purchased, PopupOpen, NothingLoaded };
  struct Case {
    const char* name;
    int32_t level;
    int64_t totalMinutes;
    // 66 gives six ticks and passes the interval of 60, 55 gives five and stays below it. Rows
    // that the level-up rule decides can do with 0.
    int sessionSeconds;
    bool levelUpPopup;
    Hold hold;
    // Total minutes the level-up rule asks for. The last row asks for 11 with 10 played, so that
    // rule does not apply and the in-game rule, which needs 10, opens the ad.
    int32_t levelMinutesPlayed;
    bool shown;
  } cases[] = {
      {"in-game once the interval and the minutes are played", 2, 10, 66, false, Hold::None, 5, true},
      {"in-game before the session's interval", 2, 10, 55, false, Hold::None, 5, false},
      {"in-game before the total minutes", 2, 9, 66, false, Hold::None, 5, false},
      {"in-game while another popup is open", 2, 10, 66, false, Hold::PopupOpen, 5, false},
      {"at the highest level", 3, 10, 66, false, Hold::None, 5, true},
      {"above the highest level", 4, 10, 66, false, Hold::None, 5, false},
      {"while something critical runs", 2, 10, 66, false, Hold::Critical, 5, false},
      {"while a subsystem holds them back", 2, 10, 66, false, Hold::Disabled, 5, false},
      {"after a purchase", 2, 10, 66, false, Hold::Purchased, 5, false},
      {"with no interstitial loaded", 2, 10, 66, false, Hold::NothingLoaded, 5, false},
      {"level-up once its minutes are played", 2, 5, 0, true, Hold::None, 5, true},
      {"level-up over another open popup", 2, 5, 0, true, Hold::PopupOpen, 5, true},
      // Too early for the level-up rule: the in-game rule decides.
      {"level-up before its minutes, in-game not allowed", 2, 4, 66, true, Hold::None, 5, false},
      {"level-up before its minutes, in-game allowed", 2, 10, 66, true, Hold::None, 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.level, c.totalMinutes, app::InterstitialAdsProperties(60, 10, 15, 3, c.levelMinutesPlayed, 2, 300, 3));
    // Set anew for each row, since an earlier row may have used up the ad or left it unloaded.
    Interstitials().Load(c.hold != Hold::NothingLoaded);
    PlaySeconds(c.sessionSeconds);
    if (c.hold == Hold::Critical) criticalProcesses.RegisterCriticalProcess(this);
    if (c.hold == Hold::Disabled) manager->PushDisableInterstitialsRequest(this);
    if (c.hold == Hold::Purchased) purchases.Buy();
    std::shared_ptr<app::PopupRequest> open;
    if (c.hold == Hold::PopupOpen) {
      open = std::make_shared<PlainPopup>();
      popups.RequestSinglePopup(open);
      ASSERT_TRUE(popups.IsShowingPopup());
    }
    // Shows of earlier rows are still in the total, so the difference is what belongs to this row.
    const int before = Interstitials().shows;
    ClosePopup(c.levelUpPopup ? std::shared_ptr<app::PopupRequest>(std::make_shared<app::LevelUpPopupRequest>(c.level))
                              : std::make_shared<PlainPopup>());
    EXPECT_EQ(Interstitials().shows - before, c.shown ? 1 : 0);
    if (Interstitials().lastSource != VideoSource::Unknown) {
      EXPECT_EQ(Interstitials().lastSource, VideoSource::Interstitial);
    }
    // A show left pending would reach into the next row.
    if (!Interstitials().pending.empty()) Interstitials().Answer(true);
    // Closing the open popup would be a close like any other.
    manager->Release();
    if (open) popups.ClosePopup(open, true);
    // The registration is held by the fixture and would hold back the ads of later rows. A disable
    // request needs no such step, because it goes with its manager.
    if (c.hold == Hold::Critical) criticalProcesses.UnregisterCriticalProcess(this);
  }
}

TEST_F(InterstitialTest, ALevelUpInterstitialMovesTheNextOneOnAndADueOneThatCannotShowStops) {
  // Five minutes meet the level-up rule but not the in-game rule, which needs ten, so a show here
  // comes from the level-up rule.
  Make(2, 5);
  EXPECT_EQ(manager->LevelUpNextInterstitialLevel(), 1);
  PlaySeconds(66);
  ClosePopup(std::make_shared<app::LevelUpPopupRequest>(2));
  ASSERT_EQ(Interstitials().shows, 1);
  // The player's level plus the step of 3: a show at level 2 makes 5 the next one.
  EXPECT_EQ(manager->LevelUpNextInterstitialLevel(), 5);
  Interstitials().Answer(true);
  fx.Step(2);

  // Due again at level 5; below it a level-up popup falls through to the in-game rule (whose
  // total minutes are not reached here, so nothing shows).
  ClosePopup(std::make_shared<app::LevelUpPopupRequest>(2));
  EXPECT_EQ(Interstitials().shows, 1);

  // Due, but held back: nothing shows, and the in-game rule is not tried either although it
  // would allow one.
  Make(2, 10);
  PlaySeconds(66);
  manager->PushDisableInterstitialsRequest(this);
  ClosePopup(std::make_shared<app::LevelUpPopupRequest>(2));
  manager->PopDisableInterstitialsRequest(this);
  EXPECT_EQ(Interstitials().shows, 1);
  // The held-back ad moves neither mark on: the level stays at 1 and the in-game mark at the first
  // interval.
  EXPECT_EQ(manager->LevelUpNextInterstitialLevel(), 1);
  EXPECT_EQ(manager->InGameNextInterstitialSecondsPlayed(), 60);
}

TEST_F(InterstitialTest, AShowingInterstitialCountsOnCloseAndNoSecondStacksOnIt) {
  Make(2, 10);
  PlaySeconds(66);
  ClosePopup(std::make_shared<PlainPopup>());
  ASSERT_EQ(Interstitials().shows, 1);
  EXPECT_EQ(audio.mutes, 1);
  // Opening is counted at the show; the manager's own count and the watched statistic wait for the
  // close.
  EXPECT_EQ(stats.Ads().NumberOfInterstitialsOpened(), 1);
  // Still showing: not counted yet, the sound stays off, and another close shows nothing.
  EXPECT_EQ(manager->InterstitialsShownCount(), 0);
  EXPECT_EQ(audio.unmutes, 0);
  fx.Step(2);
  // Another full interval is played, so the interval is not what stops the two closes below.
  PlaySeconds(66);
  ClosePopup(std::make_shared<PlainPopup>());
  ClosePopup(std::make_shared<app::LevelUpPopupRequest>(2));
  EXPECT_EQ(Interstitials().shows, 1);

  // Closing it counts it and brings the sound back; a skipped one counts towards the maximum too,
  // but not as watched.
  Interstitials().Answer(false);
  EXPECT_EQ(manager->InterstitialsShownCount(), 1);
  EXPECT_EQ(audio.unmutes, 1);
  EXPECT_EQ(stats.Ads().NumberOfInterstitialsWatched(), 0);
  fx.Step(2);
  // Loaded by hand, so the next close does not hinge on the pool having cached again.
  Interstitials().Load(true);
  PlaySeconds(66);
  ClosePopup(std::make_shared<PlainPopup>());
  ASSERT_EQ(Interstitials().shows, 2);
  Interstitials().Answer(true);
  EXPECT_EQ(stats.Ads().NumberOfInterstitialsWatched(), 1);

  // The session's maximum of 2 is reached.
  fx.Step(2);
  // Ad and interval are both in place again, which leaves the maximum to refuse this one.
  Interstitials().Load(true);
  PlaySeconds(66);
  ClosePopup(std::make_shared<PlainPopup>());
  EXPECT_EQ(Interstitials().shows, 2);
  EXPECT_FALSE(manager->IsReady());
  // A new game starts the count afresh.
  Make(2, 10);
  PlaySeconds(66);
  ClosePopup(std::make_shared<PlainPopup>());
  EXPECT_EQ(Interstitials().shows, 3);
  Interstitials().Answer(true);
}

// With a cooldown of 300, purchases fall at 0 and 200. At 400 the first would be over but the
// second is not, at 500 exactly 300 have passed since the second, and at 501 ads are ready again.
TEST_F(InterstitialTest, EachPurchaseRestartsTheQuietTime) {
  Make(2, 10);
  fx.Step(2);
  ASSERT_TRUE(manager->IsReady());
  purchases.Buy();
  EXPECT_FALSE(manager->IsReady());
  clock.Advance(200);
  purchases.Buy();
  clock.Advance(200);
  EXPECT_FALSE(manager->IsReady());
  clock.Advance(100);
  // Ends strictly after the cooldown.
  EXPECT_FALSE(manager->IsReady());
  clock.Advance(1);
  EXPECT_TRUE(manager->IsReady());
}

TEST_F(InterstitialTest, DisableRequestsAreHeldOncePerRequester) {
  Make(2, 10);
  fx.Step(2);
  // Its address serves as a second requester next to the test itself.
  int other = 0;
  manager->PushDisableInterstitialsRequest(this);
  manager->PushDisableInterstitialsRequest(this);
  manager->PushDisableInterstitialsRequest(&other);
  EXPECT_EQ(manager->DisableRequestCount(), 2u);
  // Two pushes by one requester count as one, so this single pop removes it. The other requester
  // still holds the ads back.
  manager->PopDisableInterstitialsRequest(this);
  EXPECT_FALSE(manager->IsReady());
  manager->PopDisableInterstitialsRequest(&other);
  // A pop without a matching request changes nothing.
  manager->PopDisableInterstitialsRequest(&other);
  EXPECT_TRUE(manager->IsReady());
}

TEST_F(InterstitialTest, TheNextLevelUpLevelIsSavedAndABadOneReadsAsOne) {
  persistence::StorageDictionary saved;
  saved.Set(InterstitialAdsManager::NextLevelUpInterstitialLevelStorageKey, int32_t{7});
  EXPECT_EQ(Make(2, 10, kInterstitialDefaults, saved).LevelUpNextInterstitialLevel(), 7);
  EXPECT_EQ(manager->Serialize().Get<int32_t>(InterstitialAdsManager::NextLevelUpInterstitialLevelStorageKey, 0), 7);

  // The rows cover two ways to be bad: whole numbers below 1, and a value of the wrong type.
  struct Case {
    const char* name;
    persistence::SaveValue value;
  } cases[] = {{"negative", persistence::SaveValue(int32_t{-4})},
               {"zero", persistence::SaveValue(int32_t{0})},
               {"text", persistence::SaveValue(std::string("five"))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    persistence::StorageDictionary bad;
    bad.InternalDictionary()->insert_or_assign(std::string(InterstitialAdsManager::NextLevelUpInterstitialLevelStorageKey),
                                               c.value);
    // Falls back to 1, the value a game without a saved level starts with.
    EXPECT_EQ(Make(2, 10, kInterstitialDefaults, bad).LevelUpNextInterstitialLevel(), 1);
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[InterstitialAdsManager] \"NextLevelUpInterstitialLevel\""));
  }
}

TEST_F(InterstitialTest, ReleaseStopsFollowingThePopups) {
  Make(2, 10);
  // The played time would allow an ad, so its absence below comes from Release.
  PlaySeconds(66);
  manager->Release();
  ClosePopup(std::make_shared<PlainPopup>());
  purchases.Buy();
  EXPECT_EQ(Interstitials().shows, 0);
  // Had the purchase been heard, the quiet time would have started and this would be false.
  EXPECT_TRUE(manager->IsReady());
}

}  // namespace
}  // namespace fernwake::ads
