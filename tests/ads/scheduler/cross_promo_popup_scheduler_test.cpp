// The popup scheduler over a real package on the fake transport: when the popup may open (a held
// promotion, the level, the wait since the last popup, the scene time, no tutorial), what the
// popup's close does, and the stored time of the last popup.

#include <gtest/gtest.h>

#include "ads/crosspromo/cross_promo.h"
#include "app/popups/settings_popup_requests.h"
#include "economy/state/game_state_fixture.h"
#include "host/net/fake_transport.h"
#include "host/render/image_codec.h"
#include "support/temp_folder.h"

namespace fernwake::ads::testing {
namespace {

using R = host::FakeTransport::Reply;
constexpr const char* kService = "https://promo.fern.test/crosspromo";
constexpr const char* kCreative = "https://cdn.fern.test/creatives/spring.png";

// Reports every tutorial as finished and none as running until a test sets active. The events are
// members because the interface hands them out by reference.
class StubTutorials final : public app::ITutorialManager {
 public:
  bool InitialTutorialFinished() const override { return true; }
  bool HasActiveTutorial() const override { return active; }
  foundation::TutorialType ActiveTutorialType() const override { return foundation::TutorialType{}; }
  bool IsTutorialFinished(foundation::TutorialType) const override { return true; }
  host::Event<foundation::TutorialType>& TutorialStartedEvent() override { return started; }
  host::Event<foundation::TutorialType>& TutorialStoppedEvent() override { return stopped; }
  host::Event<foundation::TutorialType>& TutorialFinishedEvent() override { return finished; }
  host::Event<>& NoNewTutorialStartedEvent() override { return none; }
  bool active = false;
  host::Event<foundation::TutorialType> started, stopped, finished;
  host::Event<> none;
};

class SchedulerTest : public economy::testing::GameStateTest {
 protected:
  // The crossPromo member is built before this body runs. The replies registered here are still in
  // time, because the first request goes out only while the test runs the host.
  SchedulerTest() {
    CrossPromoConstants::SetPersistentDataPath(folder.Path());
    // 64 bytes are 4 by 4 pixels of 4 channels, encoded below so that the creative's reply is a
    // real image.
    std::vector<uint8_t> rgba(16 * 4, 90), png;
    std::string error;
    EXPECT_TRUE(host::EncodePng(4, 4, rgba, png, error));
    fx.http->On("GET", kCreative, R::Answer(200, std::string(png.begin(), png.end())));
    // The ad names its game by id and its creative by the URL answered above; the raw string is
    // interrupted to splice that URL in.
    fx.http->On("POST", kService,
                R::Answer(200, R"({"version": "1", "rules": {"version": "0.2", "uuid": "r", "games": [
                  {"id": 1, "name": "Harbour Tales", "app_id": "test.fern.harbour",
                   "download_url": "https://store.fern.test/details?id=test.fern.harbour"}],
                  "ads": {"interstitial": [{"id": 4, "game": 1, "weight": 1, "asset": ")" +
                                     std::string(kCreative) + R"("}]}}})"));
    tutorials.SetTutorialManager(&stub);
    balance = app::PropertiesFileParser::ParsePropertyFileFormat(
        "crossPromo.timeBetweenPopupSeconds = 3600\ncrossPromo.timeSinceBeginLevelSeconds = 180\n"
        "crossPromo.minimumLevel = 2\n");
    properties = balance->GetNestedPropertyDictionary(
        "crossPromo", [](const app::IPropertyDictionary& node) { return std::make_unique<app::CrossPromoProperties>(node); });
  }
  // The data path is set through a static function, so without this it would still point at this
  // fixture's folder in later tests.
  ~SchedulerTest() override {
    tutorials.SetTutorialManager(nullptr);
    CrossPromoConstants::SetPersistentDataPath("");
  }

  // The scene time is read through the callback, so a test moves it by setting sceneSeconds,
  // independently of the clock.
  std::unique_ptr<CrossPromoPopupScheduler> Scheduler(persistence::StorageDictionary node = {}) {
    return std::make_unique<CrossPromoPopupScheduler>(std::move(node), popups, *state, &crossPromo, *properties,
                                                      tutorials, [this] { return sceneSeconds; });
  }

  // Declared first and so destroyed last, after crossPromo.
  fernwake::testing::TempFolder folder{"crosspromo-scheduler"};
  std::unique_ptr<economy::GameState> state = Build();
  std::unique_ptr<app::PropertyDictionary> balance;
  std::unique_ptr<app::CrossPromoProperties> properties;
  StubTutorials stub;
  app::TutorialIntermediary tutorials{persistence::StorageDictionary{}};
  CrossPromo crossPromo{"test.fern.park", kService, CrossPromoIdentity{"device-1", nullptr}};
  double sceneSeconds = 0;
};

TEST_F(SchedulerTest, ThePopupOpensOnceEveryConditionHoldsInTheirOrder) {
  auto scheduler = Scheduler();
  std::vector<bool> changes;
  scheduler->CrossPromoAdChangedEvent.Subscribe([&](std::shared_ptr<CrossPromoAd> ad) { changes.push_back(ad != nullptr); });
  // A try that finds nothing still raises the event, with null.
  scheduler->TryGetCrossPromoAd();  // nothing fetched yet
  EXPECT_EQ(changes, std::vector<bool>{false});
  fx.Run(8);  // the first request after the 5 s wait for the advertising id, then the creative
  scheduler->TryGetCrossPromoAd();
  ASSERT_NE(scheduler->HeldCrossPromoAd(), nullptr);
  // The extra parentheses keep the preprocessor from splitting the braced list at its comma.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  EXPECT_LE(scheduler->TimeToNextPopup(), 0.0f);  // a new game may show it at once

  // From here each refusal has one cause: 200 s is past the 180 needed, so first the level alone
  // refuses, then the tutorial, then the scene time at 179 s. The bound is inclusive, since 180
  // passes.
  sceneSeconds = 200;
  EXPECT_FALSE(scheduler->CanShowPopup());  // level 1 of 2
  state->EarnLevels(1);
  stub.active = true;
  EXPECT_FALSE(scheduler->CanShowPopup());  // a tutorial runs
  stub.active = false;
  sceneSeconds = 179;
  EXPECT_FALSE(scheduler->CanShowPopup());
  sceneSeconds = 180;
  ASSERT_TRUE(scheduler->CanShowPopup());
  scheduler->ShowCrossPromo();
  EXPECT_TRUE(popups.IsPopupRequested<app::CrossPromoPopupRequest>());

  // Called by hand in place of the popup's close. It lets go of the promotion, raises the change
  // with null and starts the 3600 s wait.
  scheduler->ShowedPromo();
  EXPECT_EQ(scheduler->HeldCrossPromoAd(), nullptr);
  EXPECT_EQ(changes.back(), false);
  EXPECT_NEAR(scheduler->TimeToNextPopup(), 3600.0f, 1.0f);
  scheduler->TryGetCrossPromoAd();
  EXPECT_FALSE(scheduler->CanShowPopup());  // an hour between popups

  // The time of the last popup is kept with the game.
  persistence::StorageDictionary saved = scheduler->Serialize();
  clock.Advance(1800);
  // The clock moved 1800 s after the save and 1800 of the 3600 s remain, so the save holds the
  // moment of the last popup rather than the seconds left, and time away from the game counts
  // towards the wait.
  auto restored = Scheduler(saved);
  EXPECT_NEAR(restored->TimeToNextPopup(), 1800.0f, 1.0f);
  restored->Release();
  scheduler->Release();
}

}  // namespace
}  // namespace fernwake::ads::testing
