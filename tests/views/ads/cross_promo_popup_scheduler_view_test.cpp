// The scene side of the cross-promotion popup on the headless host's clocks: the retry for a new
// promotion runs in real time (also while the game's time scale is 0), and a held promotion's
// popup never opens in the scene's first minute, then at the next 5 s poll.

#include <gtest/gtest.h>

#include "app/popups/settings_popup_requests.h"
#include "economy/state/game_state_fixture.h"
#include "host/core/game_object.h"
#include "host/net/fake_transport.h"
#include "host/render/image_codec.h"
#include "support/temp_folder.h"
#include "views/ads/cross_promo_popup_scheduler_view.h"

namespace fernwake::views::testing {
namespace {

using R = host::FakeTransport::Reply;
constexpr const char* kService = "https://promo.fern.test/crosspromo";
constexpr const char* kCreative = "https://cdn.fern.test/creatives/harbour.png";

// Sets up a scheduler whose promotion server, balance values and scene clock are all under the
// test's control. Tests call Build with a service address first and then attach the view to the
// scheduler.
class SchedulerViewTest : public economy::testing::GameStateTest {
 protected:
  SchedulerViewTest() {
    ads::CrossPromoConstants::SetPersistentDataPath(folder.Path());
    // Sixteen pixels of four channels each make a valid 4 by 4 picture, so the creative can really
    // be decoded once it is fetched.
    std::vector<uint8_t> rgba(16 * 4, 120), png;
    std::string error;
    EXPECT_TRUE(host::EncodePng(4, 4, rgba, png, error));
    fx.http->On("GET", kCreative, R::Answer(200, std::string(png.begin(), png.end())));
    fx.http->On("POST", kService,
                R::Answer(200, R"({"version": "1", "rules": {"version": "0.2", "games": [
                  {"id": 1, "name": "Harbour Tales", "app_id": "test.fern.harbour",
                   "download_url": "https://store.fern.test/details?id=test.fern.harbour"}],
                  "ads": {"interstitial": [{"id": 4, "game": 1, "asset": ")" +
                                     std::string(kCreative) + R"("}]}}})"));
    // The scheduler's own limits are kept low: 10 s after the level began and level 1 are enough,
    // which leaves the view's first-minute rule as the one that holds the popup back.
    balance = app::PropertiesFileParser::ParsePropertyFileFormat(
        "crossPromo.timeBetweenPopupSeconds = 600\ncrossPromo.timeSinceBeginLevelSeconds = 10\n"
        "crossPromo.minimumLevel = 1\n");
    properties = balance->GetNestedPropertyDictionary(
        "crossPromo", [](const app::IPropertyDictionary& node) { return std::make_unique<app::CrossPromoProperties>(node); });
  }
  // The scheduler exists only in tests that called Build. The data path is static state, so it is
  // cleared for the tests that follow.
  ~SchedulerViewTest() override {
    if (scheduler) scheduler->Release();
    ads::CrossPromoConstants::SetPersistentDataPath("");
  }

  // An empty address stands for a game without promotions. The scheduler reads the scene time
  // through the lambda, so a test can move sceneSeconds independently of the host's clock.
  void Build(const std::string& service) {
    crossPromo = std::make_unique<ads::CrossPromo>("test.fern.park", service, ads::CrossPromoIdentity{"device-1", nullptr});
    scheduler = std::make_unique<ads::CrossPromoPopupScheduler>(persistence::StorageDictionary{}, popups, *state,
                                                                crossPromo.get(), *properties, tutorials,
                                                                [this] { return sceneSeconds; });
    scheduler->CrossPromoAdChangedEvent.Subscribe([this](std::shared_ptr<ads::CrossPromoAd>) { ++changes; });
  }

  fernwake::testing::TempFolder folder{"crosspromo-view"};
  // The Build above hides the base class's function of the same name; the using declaration at the
  // end of the class brings back the overload without arguments that is called here.
  std::unique_ptr<economy::GameState> state = Build();
  std::unique_ptr<app::PropertyDictionary> balance;
  std::unique_ptr<app::CrossPromoProperties> properties;
  app::TutorialIntermediary tutorials{persistence::StorageDictionary{}};
  std::unique_ptr<ads::CrossPromo> crossPromo;
  std::unique_ptr<ads::CrossPromoPopupScheduler> scheduler;
  double sceneSeconds = 0;
  int changes = 0;
  using GameStateTest::Build;
};

TEST_F(SchedulerViewTest, WithoutPromotionsItAsksAgainEveryMinuteOfRealTimeEvenAtTimeScaleZero) {
  Build("");
  auto& view = host::GameObject::Create("CrossPromoPopupScheduler").Add<CrossPromoPopupSchedulerView>();
  view.Initialize(*scheduler);
  fx.host.SetTimeScale(0);
  fx.Step(59);
  EXPECT_EQ(changes, 0);
  // The two steps add up to 61 s, just past the first retry at 60 s.
  fx.Step(2);
  EXPECT_EQ(changes, 1);
  // Now at 181 s, the retries at 120 s and 180 s have been added, which makes three.
  fx.Step(120);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(scheduler->HeldCrossPromoAd(), nullptr);
  EXPECT_TRUE(view.IsWaitingForPromotion());
}

TEST_F(SchedulerViewTest, ThePopupWaitsForTheScenesFirstMinuteThenOpensAtTheNextPoll) {
  Build(kService);
  fx.Step(8);  // the first rules after the 5 s wait for the advertising id, then the creative
  scheduler->TryGetCrossPromoAd();
  ASSERT_NE(scheduler->HeldCrossPromoAd(), nullptr);
  auto& view = host::GameObject::Create("CrossPromoPopupScheduler").Add<CrossPromoPopupSchedulerView>();
  view.Initialize(*scheduler);
  sceneSeconds = 30;  // past "timeSinceBeginLevelSeconds" but within the scene's first minute
  // The scheduler alone would already allow the popup at 30 s, so the wait that follows comes from
  // the view.
  EXPECT_TRUE(scheduler->CanShowPopup());
  // Twenty seconds span several 5 s polls, so a missing poll cannot explain why no popup was
  // requested.
  fx.Step(20);
  EXPECT_FALSE(popups.IsPopupRequested<app::CrossPromoPopupRequest>());
  sceneSeconds = 61;
  // Six seconds are longer than one poll interval, so a poll falls inside them. The host has run
  // only 34 s in total, which shows that the first minute is counted on sceneSeconds.
  fx.Step(6);
  EXPECT_TRUE(popups.IsPopupRequested<app::CrossPromoPopupRequest>());
}

}  // namespace
}  // namespace fernwake::views::testing
