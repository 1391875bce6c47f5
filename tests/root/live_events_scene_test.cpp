// The live events in the running game over the shipped balance: a feed file given to the game is
// pulled once as the game starts, and its record becomes an organizer of the roster on the next
// frame; a food-multiplier event's start button leads to a facility of its food on the park, or
// to the building shop's storage of that food when the park has none.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "app/popups/hud_popup_requests.h"
#include "app/records/building_properties.h"
#include "buildings/building_popup_request.h"
#include "buildings/facility_building.h"
#include "events/feed/live_ops_settings.h"
#include "events/kinds/munching_madness_event.h"
#include "island/island.h"
#include "root/scene_fixture.h"
#include "support/temp_folder.h"

namespace fernwake::root {
namespace {

using foundation::DateTime;

class LiveEventsSceneTest : public testing::SceneTest {
 protected:
  LiveEventsSceneTest() { UseBalance(ShippedBalanceText()); }
  ~LiveEventsSceneTest() override {
    events::LiveOpsSettings::Settings().FeedFile.clear();
    if (!feedFile.empty()) std::remove(feedFile.c_str());
  }

  // The game shuts down as it does between sessions, before the scene goes.
  void TearDown() override { Reboot(); }

  Game& StartedGame() {
    SaveWithInitialTutorialFinished();
    GameBootstrapper* scene = BootToGame();
    EXPECT_NE(scene, nullptr);
    Game& game = *scene->Model()->Game();
    game.PopupManager().CloseAllPopups(true);
    fx.Step(2);
    return game;
  }
  static long long Unix(DateTime date) { return (date.ToUniversalTime() - DateTime::UnixEpoch()).Ticks() / 10'000'000; }

  // A folder of each test's own: ctest runs the tests side by side.
  ::fernwake::testing::TempFolder feeds{"live-events-feed"};
  std::string feedFile;
};

TEST_F(LiveEventsSceneTest, AFeedFileBecomesAnOrganizerOfTheRunningGame) {
  const long long now = Unix(clock.UtcNow());
  feedFile = feeds.File("feed.json");
  std::ofstream(feedFile) << "{\"events\":[{\"id\":1001,\"event_type\":\"EmergencyExpansionsEvent\",\"cancelled\":false,"
                             "\"minimum_days_played\":0,\"unlock_level\":6,\"date_format\":\"UTC\",\"start_date\":\"soon\","
                             "\"start_timestamp\":" << now + 3600 << ",\"end_date\":\"later\",\"end_timestamp\":"
                          << now + 7200 << ",\"discount_multiplier\":0.5,\"discount_type\":\"CashCost\"}]}";
  events::LiveOpsSettings::Settings().FeedFile = feedFile;
  Game& game = StartedGame();
  events::EventOrganizerBase* organizer = game.EventRoster().FindOrganizerById("R-1001");
  ASSERT_NE(organizer, nullptr);
  EXPECT_EQ(organizer->EventType(), foundation::EventType::EmergencyExpansions);
  // A new park is below the festival terrain's level: nothing is announced.
  EXPECT_EQ(organizer->State(), events::EventOrganizerState::Pending);
  EXPECT_FALSE(fx.logs.Contains(host::LogLevel::Log, "No live-ops service is configured"));
}

TEST_F(LiveEventsSceneTest, TheFoodEventsButtonLeadsToAFacilityOfItsFoodElseToTheShop) {
  Game& game = StartedGame();
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "No live-ops service is configured"));
  const DateTime now = clock.UtcNow();
  auto organizer = [&](const char* id, foundation::MunchingMadnessFoodType food) {
    // A level far ahead keeps it from announcing anything by itself.
    events::MunchingMadnessEventOrganizerSpecs specs(events::MunchingMadnessEventSpecs(id, "", foundation::decimal(2), food),
                                                     0, 99, std::nullopt, now.AddDays(1), now.AddDays(2), "", "");
    return dynamic_cast<events::MunchingMadnessEventOrganizer*>(
        game.EventRoster().CreateOrUpdateEventOrganizer(foundation::EventType::MunchingMadness, specs, true));
  };
  island::Island& park = *game.IslandsManager().CurrentIsland();
  buildings::FacilityBuilding* store = nullptr;
  for (island::IslandBuilding* building : park.FindBuildings({})) {
    auto* facility = dynamic_cast<buildings::FacilityBuilding*>(building);
    if (facility != nullptr && facility->ProfitModule().MainProfitCurrencyType() == foundation::CurrencyType::FoodVegetables)
      store = facility;
  }
  ASSERT_NE(store, nullptr) << "a new park starts with a vegetable facility";

  auto* vegetables = organizer("R-1", foundation::MunchingMadnessFoodType::FoodVegetables);
  ASSERT_NE(vegetables, nullptr);
  vegetables->HandleEventCalendarPlayAction();
  EXPECT_TRUE(game.PopupManager().IsPopupRequested<buildings::BuildingPopupRequest>(
      [store](const buildings::BuildingPopupRequest& r) { return r.Building() == store && !r.HideBuyButtons(); }));
  EXPECT_FALSE(game.PopupManager().IsPopupRequested<app::ShopPopupRequest>());
  game.PopupManager().CloseAllPopups(true);
  fx.Step(2);

  // No fish facility on a new park: the shop opens on the fish storage that unlocks first.
  const app::FoodStorageBuildingProperties* first = nullptr;
  for (const app::TARNBuildingProperties* properties : game.Properties().BuildingPropertiesList().AllBuildings()) {
    auto* storage = dynamic_cast<const app::FoodStorageBuildingProperties*>(properties);
    if (storage == nullptr || storage->NeedsType() != foundation::CurrencyType::FoodFish || storage->UnlockLevels().empty())
      continue;
    if (first == nullptr || storage->UnlockLevels().front() < first->UnlockLevels().front()) first = storage;
  }
  ASSERT_NE(first, nullptr) << "the balance sells a fish storage";
  auto* fish = organizer("R-2", foundation::MunchingMadnessFoodType::FoodFish);
  ASSERT_NE(fish, nullptr);
  fish->HandleEventCalendarPlayAction();
  EXPECT_TRUE(game.PopupManager().IsPopupRequested<app::ShopPopupRequest>(
      [first](const app::ShopPopupRequest& r) { return r.BuildingProperties() == first; }));
  EXPECT_FALSE(game.PopupManager().IsPopupRequested<buildings::BuildingPopupRequest>());
}

}  // namespace
}  // namespace fernwake::root
