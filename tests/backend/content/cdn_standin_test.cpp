// The content client against the backend stand-in on 127.0.0.1 over curl, serving the shipped
// data/cdn folder: a download lands in the cache and loads; a stalled archive times out after 30 s
// without progress and the try after the 2 minute pause succeeds; a broken literal archive fails
// and leaves no folder. The trusted clock and the host's time move by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/web/web_fixture.h"
#include "backend/content/content_paths.h"
#include "backend/content/loaded_asset_keys.h"
#include "backend/content/requestable_assets.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/log.h"
#include "host/net/curl_transport.h"
#include "support/backend_standin.h"
#include "support/temp_folder.h"

namespace fernwake::backend {
namespace {

namespace fs = std::filesystem;

class CdnStandinTest : public app::testing::WebTest {
 protected:
  ~CdnStandinTest() override {
    client.reset();
    host::Http::SetTransport(fx.http);
    ContentPaths::Configure("", "");
  }
  void StartOn(fernwake::testing::BackendStandin& standin) {
    ASSERT_TRUE(standin.Running()) << standin.Failure();
    host::Http::SetTransport(curl);
    ContentPaths::Configure(standin.Url() + "cdn/", data.Path());
    client = std::make_unique<RequestableAssets>(save, zodurodRunner);
  }
  // Frames of `seconds` until `done` holds, for at most five seconds of real time.
  bool FramesUntil(const std::function<bool()>& done, double seconds = 1.0 / 60.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Frame(seconds);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  fernwake::testing::TempFolder data{"fernwake-cdn-standin"};
  persistence::StorageDictionary save;
  std::shared_ptr<host::CurlTransport> curl = std::make_shared<host::CurlTransport>();
  foundation::RoutineRunner zodurodRunner{"ZodurodRoutineRunner"};
  std::unique_ptr<RequestableAssets> client;
};

TEST_F(CdnStandinTest, TheShippedContentDownloadsAndLoads) {
  fernwake::testing::BackendStandin standin;
  StartOn(standin);
  auto handle = client->CreateAsset("ExpansionSale", std::nullopt);
  handle->DownloadAsset();
  ASSERT_TRUE(FramesUntil([&] { return handle->Downloaded(); }));
  EXPECT_TRUE(fs::exists(fs::path(data.Path()) / "DownloadedAssets" / "ExpansionSale" / "en" / "manifest.json"));
  auto loaded = handle->LoadAsset();
  ASSERT_NE(loaded, nullptr);
  std::shared_ptr<host::Sprite> sprite;
  std::string error;
  for (const char* image : {LoadedAssetImageKey::HUDButton, LoadedAssetImageKey::AnnouncementBanner,
                            LoadedAssetImageKey::CalendarBanner}) {
    EXPECT_TRUE(loaded->TryGetImage(image, sprite, error)) << error;
  }
  foundation::LocalizedString text;
  TextStyleType style;
  for (const char* key : {LoadedAssetTextKey::Title, LoadedAssetTextKey::Subtitle, LoadedAssetTextKey::Description}) {
    EXPECT_TRUE(loaded->TryGetText(key, text, style, error)) << error;
  }
}

TEST_F(CdnStandinTest, AStalledArchiveTimesOutAndTheTryAfterThePauseSucceeds) {
  fernwake::testing::BackendStandin standin({"--cdn-stall", "1"});
  host::LogCapture log;
  StartOn(standin);
  auto handle = client->CreateAsset("ExpansionSale", std::nullopt);
  handle->DownloadAsset();
  ASSERT_TRUE(FramesUntil([&] { return client->IsPullingAsset(); }));
  // Nothing arrives: 30 s later the download fails and the queue pauses.
  ASSERT_TRUE(FramesUntil([&] { return client->IsCoolingDown(); }, 1.0));
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "custom timeout"));
  EXPECT_FALSE(handle->Downloaded());
  Frame(120.0);
  ASSERT_TRUE(FramesUntil([&] { return handle->Downloaded(); }));
  EXPECT_NE(handle->LoadAsset(), nullptr);
}

TEST_F(CdnStandinTest, ABrokenArchiveFailsAndLeavesNoFolder) {
  fernwake::testing::TempFolder cdn{"fernwake-cdn-broken"};
  std::ofstream(cdn.File("manifest.json")) << R"({"_assets": [{"_key": "Broken", "_version": 1}]})";
  fs::create_directories(fs::path(cdn.Path()) / "Broken");
  std::ofstream(fs::path(cdn.Path()) / "Broken" / "en.zip") << "PK but not really a zip archive";
  fernwake::testing::BackendStandin standin({"--cdn", cdn.Path()});
  host::LogCapture log;
  StartOn(standin);
  auto handle = client->CreateAsset("Broken", std::nullopt);
  handle->DownloadAsset();
  ASSERT_TRUE(FramesUntil([&] { return client->IsCoolingDown(); }));
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Failed to extract zip for 'Broken'"));
  EXPECT_FALSE(fs::exists(fs::path(data.Path()) / "DownloadedAssets" / "Broken" / "en"));
  EXPECT_EQ(client->AssetRequests().size(), 1u);  // kept for the next try
}

}  // namespace
}  // namespace fernwake::backend
