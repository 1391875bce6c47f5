// The event calendar in the game's scenes over the shipped balance and the shipped Zov Uzid feed:
// on a park past the festival terrain's level, a press on the festival grounds opens the calendar
// with the running event, and its play button closes the calendar and opens the event's popup.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/popups/entrance_plaza_popup_requests.h"
#include "app/records/grid_tile_properties.h"
#include "economy/state/game_state.h"
#include "events/feed/live_ops_settings.h"
#include "host/storage/resources.h"
#include "host/testing/pointer_actions.h"
#include "island/island.h"
#include "root/festival_island.h"
#include "root/scene_fixture.h"
#include "support/temp_folder.h"
#include "tutorials/ports/milestones_events.h"
#include "views/events/event_calendar_popup.h"

namespace fernwake::root {
namespace {

using foundation::DateTime;

// Plays a festival event from a feed written for the test up to its popup. The feed, island and
// save are set up before the boot, then the grounds are built and the level raised, and frames run
// until the organizer is active. Feed path and island choice are shared settings that outlive the
// fixture, so the destructor puts them back, after TearDown has rebooted.
class EventCalendarSceneTest : public testing::SceneTest {
 protected:
  EventCalendarSceneTest() { UseBalance(ShippedBalanceText()); }
  ~EventCalendarSceneTest() override {
    events::LiveOpsSettings::Settings().FeedFile.clear();
    testing::UseShippedIsland();
  }
  void TearDown() override { Reboot(); }

  ::fernwake::testing::TempFolder feeds{"event-calendar-feed"};
  // Moves the event to the given number of seconds from the test clock's now, with an end seven
  // days (604,800 seconds) later. Ticks are 100 nanoseconds, so dividing by 10,000,000 gives Unix
  // seconds.
  std::string FeedStartingIn(double seconds) {
    const long long start = (clock.UtcNow().AddSeconds(seconds) - DateTime::UnixEpoch()).Ticks() / 10'000'000;
    std::string text = SourceFileText("data/events/zov-uzid.json");
    text = std::regex_replace(text, std::regex("\"start_timestamp\": [0-9]+"), "\"start_timestamp\": " + std::to_string(start));
    text = std::regex_replace(text, std::regex("\"end_timestamp\": [0-9]+"),
                              "\"end_timestamp\": " + std::to_string(start + 7 * 24 * 3600));
    const std::string path = feeds.File("feed.json");
    // The temporary stream closes at the end of this statement, so the text is fully written
    // before the path is returned.
    std::ofstream(path) << text;
    return path;
  }
  // The clock moves by the same delta as the frame, so the event's start comes nearer as frames
  // run. Popups are closed at frames 0, 30, 60 and so on, which means a call for a single frame
  // closes them too.
  void Run(Game& game, int frames, bool closePopups) {
    for (int i = 0; i < frames; ++i) {
      clock.Advance(fx.frameDelta);
      fx.Step();
      if (closePopups && i % 30 == 0) game.PopupManager().CloseAllPopups(true);
    }
  }
  template <class R>
  static bool Opened(Game& game) {
    for (const auto& request : game.PopupManager().OpenedPopupRequests())
      if (dynamic_cast<const R*>(request.get()) != nullptr) return true;
    return false;
  }
};

TEST_F(EventCalendarSceneTest, TheFestivalGroundsOpenTheCalendarWhosePlayButtonOpensTheEvent) {
  testing::UseIslandWithFestivalPlaza();
  events::LiveOpsSettings::Settings().FeedFile = FeedStartingIn(60);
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
  // Earns just the difference, which lands on the unlock level: from level 2 with an unlock level
  // of 10, it earns 8.
  game.GameState().EarnLevels(game.Properties().AllEventsProperties().FestivalTerrainUnlockLevel() -
                              game.GameState().Level());
  events::EventOrganizerBase* organizer = game.EventRoster().FindOrganizerById("R-1010");
  ASSERT_NE(organizer, nullptr);
  // Stops at the first active frame, or after 12,000 frames so that an event that never starts
  // fails the assertion below instead of hanging.
  for (int i = 0; i < 60 * 200 && organizer->State() != events::EventOrganizerState::Active; ++i) Run(game, 1, true);
  Run(game, 120, true);
  ASSERT_EQ(organizer->State(), events::EventOrganizerState::Active);
  game.PopupManager().CloseAllPopups(true);
  // From here on Run must not close popups, or it would remove the calendar under test.
  Run(game, 10, false);

  ASSERT_TRUE(grounds->OnPressed());
  Run(game, 30, false);
  auto* calendar = Find<views::EventCalendarPopup>("Game");
  ASSERT_NE(calendar, nullptr) << "no calendar";
  ASSERT_TRUE(calendar->gameObject().activeInHierarchy());
  ASSERT_TRUE(Opened<app::EventCalendarPopupRequest>(game));
  const auto shown = calendar->ShownItems();
  // Fatal because the first item is used next.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->EventIdentifier(), "R-1010");
  ASSERT_TRUE(shown[0]->_playButton->gameObject().activeInHierarchy());

  host::Click(shown[0]->_playButton->gameObject());
  Run(game, 60, false);
  EXPECT_FALSE(Opened<app::EventCalendarPopupRequest>(game));
  EXPECT_TRUE(Opened<tutorials::MilestonesEventPopupRequest>(game)) << "the event's popup did not open";
}

}  // namespace
}  // namespace fernwake::root
