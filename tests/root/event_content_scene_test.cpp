// The expansion-discount event with downloadable content, in the game's scenes over the shipped
// balance and a feed file that names the content's key: the content CDN answers on the fake
// transport with the shipped list and an archive of the shipped "en" content. The first archive
// request stalls, so the running event's HUD button shows no picture; after the time-out and the
// queue's pause the next try succeeds and the button's image holds the downloaded "HUDButton".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/records/grid_tile_properties.h"
#include "backend/content/content_fixture.h"
#include "backend/content/content_paths.h"
#include "economy/state/game_state.h"
#include "events/feed/live_ops_settings.h"
#include "host/net/fake_transport.h"
#include "host/storage/resources.h"
#include "host/ui/image.h"
#include "island/island.h"
#include "root/festival_island.h"
#include "root/scene_fixture.h"
#include "support/temp_folder.h"
#include "views/hud/hud_event_buttons.h"
#include "views/hud/hud_view.h"

namespace fernwake::root {
namespace {

namespace fs = std::filesystem;
using backend::ContentPaths;
using foundation::DateTime;
using host::FakeTransport;

class EventContentSceneTest : public testing::SceneTest {
 protected:
  EventContentSceneTest() {
    UseBalance(ShippedBalanceText());
    ContentPaths::Configure("https://cdn.fern.test/", cache.Path());
  }
  ~EventContentSceneTest() override {
    events::LiveOpsSettings::Settings().FeedFile.clear();
    ContentPaths::Configure("", "");
    testing::UseShippedIsland();
  }
  void TearDown() override { Reboot(); }

  // The shipped "en" content of the key, zipped as the CDN serves it.
  static std::string ShippedArchive(const std::string& key) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
    const fs::path folder = fs::path(FERNWAKE_SOURCE_DIR) / "data/cdn" / key / "en";
    for (const auto& entry : fs::directory_iterator(folder))
      entries.emplace_back(entry.path().filename().string(),
                           backend::testing::Bytes(backend::testing::ReadFile(entry.path())));
    const std::vector<uint8_t> zip = backend::testing::ZipOf(entries);
    return std::string(zip.begin(), zip.end());
  }

  // Frames with the trusted clock moving with them; popups that come on their own are closed.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(fx.frameDelta);
      fx.Step();
      if (i % 30 == 0) game->PopupManager().CloseAllPopups(true);
    }
  }

  // The HUD's shown button of the organizer, if any.
  views::EventButtonBaseView* ButtonOf(const ui::EventOrganizer* organizer) const {
    views::HUDView* hud = scene->_hudView.get();
    if (hud == nullptr) return nullptr;
    for (views::BaseHUDEventButtonsView* row :
         {static_cast<views::BaseHUDEventButtonsView*>(hud->_horizontalHUDEventButtonsView.get()),
          static_cast<views::BaseHUDEventButtonsView*>(hud->_verticalHUDEventButtonsView.get())}) {
      if (row == nullptr) continue;
      for (const auto& shown : row->EventButtonViews())
        if (shown && shown->gameObject().activeInHierarchy() && shown->Organizer() == organizer) return shown.get();
    }
    return nullptr;
  }

  fernwake::testing::TempFolder cache{"fernwake-scene-cdn"};
  GameBootstrapper* scene = nullptr;
  Game* game = nullptr;
};

TEST_F(EventContentSceneTest, AStalledDownloadLeavesTheButtonBareAndTheNextTryShowsTheDownloadedPicture) {
  testing::UseIslandWithFestivalPlaza();
  const DateTime start = clock.UtcNow().AddMinutes(2);
  const long long startUnix = (start - DateTime::UnixEpoch()).Ticks() / 10'000'000;
  const std::string feed = ::testing::TempDir() + "event_content_feed.json";
  std::ofstream(feed) << "{\"events\":[{\"id\":1003,\"event_type\":\"EmergencyExpansionsEvent\",\"cancelled\":false,"
                         "\"minimum_days_played\":0,\"unlock_level\":6,\"date_format\":\"UTC\",\"start_date\":\"a\","
                         "\"start_timestamp\":" << startUnix << ",\"end_date\":\"b\",\"end_timestamp\":" << startUnix + 3600
                      << ",\"announcement_key\":\"\",\"event_key\":\"ExpansionSale\","
                         "\"discount_multiplier\":0.5,\"discount_type\":\"CashCost\"}]}";
  events::LiveOpsSettings::Settings().FeedFile = feed;
  fx.http->On("GET", ContentPaths::ManifestURL(), FakeTransport::Reply::Answer(200, SourceFileText("data/cdn/manifest.json")));
  fx.http->On("GET", ContentPaths::ArchiveURL("ExpansionSale", "en"), FakeTransport::Reply::Stall());

  SaveWithInitialTutorialFinished();
  scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  game = scene->Model()->Game();
  game->PopupManager().CloseAllPopups(true);
  fx.Step(2);
  island::Island& park = *game->IslandsManager().CurrentIsland();
  const auto* record = dynamic_cast<const app::SpecialGridTileProperties*>(
      game->Properties().BuildingPropertiesList().GetGridTileProperties("festivalGrounds"));
  ASSERT_NE(record, nullptr);
  island::GridTile* grounds = nullptr;
  ASSERT_TRUE(park.TryBuildSpecialGridTile(*record, {75, 115}, foundation::BuildingObtainSource::Initial, grounds));
  game->GameState().EarnLevels(game->Properties().AllEventsProperties().FestivalTerrainUnlockLevel() -
                               game->GameState().Level());
  for (int i = 0; i < 20; ++i) {
    fx.Step(2);
    if (!game->PopupManager().TopPopupRequest()) break;
    game->PopupManager().CloseAllPopups(true);
  }
  auto* organizer = game->EventRoster().FindOrganizerById("R-1003");
  ASSERT_NE(organizer, nullptr);

  // Past the start: the archive request has stalled, so the running event's button has no picture.
  for (int i = 0; i < 60 * 200 && organizer->State() != events::EventOrganizerState::Active; ++i) Frames(1);
  Frames(120);
  ASSERT_EQ(organizer->State(), events::EventOrganizerState::Active);
  views::EventButtonBaseView* button = ButtonOf(organizer);
  ASSERT_NE(button, nullptr) << "no event button on the HUD";
  ui::widgets::EventImage* picture = button->_buttonEventImage.get();
  ASSERT_NE(picture, nullptr);
  host::Image* image = picture->gameObject().Get<host::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(picture->gameObject().activeInHierarchy());
  EXPECT_EQ(image->sprite(), nullptr);
  EXPECT_FALSE(organizer->EventAsset()->Downloaded());
  EXPECT_FALSE(fs::exists(fs::path(cache.Path()) / "DownloadedAssets" / "ExpansionSale"));

  // The CDN answers now; once the pause after the failure is over, the next try downloads the
  // content and the button shows its picture.
  fx.http->On("GET", ContentPaths::ArchiveURL("ExpansionSale", "en"),
              FakeTransport::Reply::Answer(200, ShippedArchive("ExpansionSale")));
  for (int i = 0; i < 60 * 240 && !organizer->EventAsset()->Downloaded(); ++i) Frames(1);
  Frames(5);
  ASSERT_TRUE(organizer->EventAsset()->Downloaded());
  EXPECT_TRUE(fs::exists(fs::path(cache.Path()) / "DownloadedAssets" / "ExpansionSale" / "en" / "hud_button.png"));
  ASSERT_EQ(ButtonOf(organizer), button);
  EXPECT_TRUE(picture->gameObject().activeInHierarchy());
  const std::shared_ptr<host::Sprite>& sprite = image->sprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_FALSE(sprite->missing);
  ASSERT_NE(sprite->texture, nullptr);
  EXPECT_EQ(sprite->texture->width(), 128);
  EXPECT_EQ(sprite->texture->height(), 128);
  std::vector<std::string> archiveGets;
  for (const auto& request : fx.http->Requests())
    if (request.url == ContentPaths::ArchiveURL("ExpansionSale", "en")) archiveGets.push_back(request.url);
  EXPECT_EQ(archiveGets.size(), 2u);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace fernwake::root
