// The expansion-discount event on a park past the festival terrain's level, in the game's scenes
// over the shipped balance and a feed file: the organizer starts the event, the HUD shows its
// button, the event's start action opens the buy-expansion popup at the discounted price, and at
// the end date, once the popup is closed, the event completes, its button goes and the roster is
// empty; the game then quits with the button still bound to the event's dropped timer.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/records/grid_tile_properties.h"
#include "economy/state/game_state.h"
#include "events/feed/live_ops_settings.h"
#include "events/kinds/emergency_expansions_event.h"
#include "host/storage/resources.h"
#include "island/expansions/expansion_block.h"
#include "island/island.h"
#include "root/festival_island.h"
#include "root/scene_fixture.h"
#include "views/hud/hud_event_buttons.h"
#include "views/hud/hud_view.h"
#include "views/island/buy_expansion_popup.h"
#include "views/island/expansion_popups.h"

namespace fernwake::root {
namespace {

using foundation::DateTime;

class EventParkSceneTest : public testing::SceneTest {
 protected:
  EventParkSceneTest() { UseBalance(ShippedBalanceText()); }
  ~EventParkSceneTest() override {
    events::LiveOpsSettings::Settings().FeedFile.clear();
    // Back to the shipped island for the tests that follow.
    testing::UseShippedIsland();
  }
  void TearDown() override { Reboot(); }
};

TEST_F(EventParkSceneTest, TheDiscountRunsOnAParkPastTheFestivalTerrainsLevel) {
  testing::UseIslandWithFestivalPlaza();
  const DateTime start = clock.UtcNow().AddMinutes(2);
  const long long startUnix = (start - DateTime::UnixEpoch()).Ticks() / 10'000'000;
  const std::string feed = ::testing::TempDir() + "event_park_feed.json";
  std::ofstream(feed) << "{\"events\":[{\"id\":1001,\"event_type\":\"EmergencyExpansionsEvent\",\"cancelled\":false,"
                         "\"minimum_days_played\":0,\"unlock_level\":6,\"date_format\":\"UTC\",\"start_date\":\"a\","
                         "\"start_timestamp\":" << startUnix << ",\"end_date\":\"b\",\"end_timestamp\":" << startUnix + 600
                      << ",\"discount_multiplier\":0.5,\"discount_type\":\"CashCost\"}]}";
  events::LiveOpsSettings::Settings().FeedFile = feed;

  SaveWithInitialTutorialFinished();
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  game.PopupManager().CloseAllPopups(true);
  fx.Step(2);
  island::Island& park = *game.IslandsManager().CurrentIsland();
  const auto* record = dynamic_cast<const app::SpecialGridTileProperties*>(
      game.Properties().BuildingPropertiesList().GetGridTileProperties("festivalGrounds"));
  ASSERT_NE(record, nullptr);
  island::GridTile* grounds = nullptr;
  ASSERT_TRUE(park.TryBuildSpecialGridTile(*record, {75, 115}, foundation::BuildingObtainSource::Initial, grounds));
  const int32_t wanted = game.Properties().AllEventsProperties().FestivalTerrainUnlockLevel();
  game.GameState().EarnLevels(wanted - game.GameState().Level());
  // The level-up popups come one after another.
  for (int i = 0; i < 20; ++i) {
    fx.Step(2);
    if (!game.PopupManager().TopPopupRequest()) break;
    game.PopupManager().CloseAllPopups(true);
  }
  auto* organizer = game.EventRoster().FindOrganizerById("R-1001");
  ASSERT_NE(organizer, nullptr);

  // Two minutes to the start, the level-up popups closed as they come.
  for (int i = 0; i < 60 * 200 && organizer->State() != events::EventOrganizerState::Active; ++i) {
    clock.Advance(fx.frameDelta);
    fx.Step();
    if (i % 30 == 0) game.PopupManager().CloseAllPopups(true);
  }
  for (int i = 0; i < 120; ++i) {
    clock.Advance(fx.frameDelta);
    fx.Step();
    if (i % 30 == 0) game.PopupManager().CloseAllPopups(true);
  }
  ASSERT_EQ(organizer->State(), events::EventOrganizerState::Active);

  // The HUD shows the event's button.
  views::HUDView* hud = scene->_hudView.get();
  ASSERT_NE(hud, nullptr);
  views::EventButtonBaseView* button = nullptr;
  for (views::BaseHUDEventButtonsView* row :
       {static_cast<views::BaseHUDEventButtonsView*>(hud->_horizontalHUDEventButtonsView.get()),
        static_cast<views::BaseHUDEventButtonsView*>(hud->_verticalHUDEventButtonsView.get())}) {
    if (row == nullptr) continue;
    for (const auto& shown : row->EventButtonViews())
      if (shown && shown->gameObject().activeInHierarchy() && shown->Organizer() == organizer) button = shown.get();
  }
  ASSERT_NE(button, nullptr) << "no event button on the HUD";

  // The event's start action opens the buy-expansion popup of the nearest block, at half the cash.
  auto* discount = dynamic_cast<events::EmergencyExpansionsEventOrganizer*>(organizer);
  ASSERT_NE(discount, nullptr);
  discount->HandleEventCalendarPlayAction();
  for (int i = 0; i < 60; ++i) {
    clock.Advance(fx.frameDelta);
    fx.Step();
  }
  auto* popup = Find<views::BuyExpansionPopup>("Game");
  ASSERT_NE(popup, nullptr) << "no buy-expansion popup";
  ASSERT_TRUE(popup->gameObject().activeInHierarchy());
  island::ExpansionBlock* block = popup->SelectedBlock();
  ASSERT_NE(block, nullptr);
  const app::Currency full = block->CashPrice().BaseCurrency();
  ASSERT_GT(full.Value(), 0);
  EXPECT_EQ(block->CashPrice().CurrentCurrency().Value(), full.Value() / 2);
  views::ExpansionRequirementView& cash = *popup->_cashPriceRequirementView;
  EXPECT_TRUE(cash._discountBadgeRoot->activeInHierarchy());
  EXPECT_EQ(cash._discountPercentageText->text(), "-50%");

  // At the end date the event waits for the popup; once it is closed the event completes, its
  // button goes and the roster is empty.
  for (int i = 0; i < 60 * 600; ++i) {
    clock.Advance(fx.frameDelta);
    fx.Step();
  }
  EXPECT_FALSE(fx.logs.Contains(host::LogLevel::Log, "EventCompleted(R-1001"));
  game.PopupManager().CloseAllPopups(true);
  for (int i = 0; i < 120; ++i) {
    clock.Advance(fx.frameDelta);
    fx.Step();
  }
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "EventCompleted(R-1001"));
  EXPECT_EQ(game.EventRoster().FindOrganizerById("R-1001"), nullptr);
  EXPECT_TRUE(hud->_horizontalHUDEventButtonsView->EventButtonViews().empty());
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace fernwake::root
