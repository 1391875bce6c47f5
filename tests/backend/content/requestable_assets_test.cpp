// The content CDN's client over the fake transport: the list pull, the download queue, the handles
// and the cache on a real temporary folder. The trusted clock and the host's real time move by
// hand, so the time-outs, retries and cooldowns take no real time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/web/web_fixture.h"
#include "backend/content/content_fixture.h"
#include "backend/content/content_paths.h"
#include "backend/content/requestable_assets.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/log.h"
#include "support/temp_folder.h"

namespace fernwake::backend {
namespace {

namespace fs = std::filesystem;
using foundation::DateTime;
using host::FakeTransport;
using testing::Bytes;
using testing::SolidPng;
using testing::ZipOf;

// Reply bodies are strings. Building from the iterator range keeps zero bytes, which zip data
// contains and which would end a C string early.
std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The title goes into the manifest, so archives made for different keys differ in content and
// therefore in their hashes.
std::string HudArchive(const std::string& title = "Spring") {
  const std::string manifest = R"({"Texts": {"Title": {"Text": ")" + title +
                               R"("}}, "Images": {"HUDButton": {"ImagePath": "hud.png"}}})";
  return AsText(ZipOf({{"manifest.json", Bytes(manifest)}, {"hud.png", SolidPng(8, 8)}}));
}

// Runs a real client against scripted replies. The save dictionary belongs to the fixture and not
// to the client, so a test can destroy the client, edit what it saved and start another from it.
class RequestableAssetsTest : public app::testing::WebTest {
 protected:
  RequestableAssetsTest() { ContentPaths::Configure("https://cdn.fern.test/", data.Path()); }
  ~RequestableAssetsTest() override {
    // The client goes first, while the paths are still configured and the save and runner it was
    // given still exist.
    client.reset();
    ContentPaths::Configure("", "");
  }

  // Registering a URL again replaces its reply. Tests use this to turn a failing download into a
  // good one, or to publish a newer list.
  void ServeList(const std::string& json) { fx.http->On("GET", ContentPaths::ManifestURL(), FakeTransport::Reply::Answer(200, json)); }
  void ServeArchive(const std::string& key, FakeTransport::Reply reply) {
    fx.http->On("GET", ContentPaths::ArchiveURL(key, "en"), std::move(reply));
  }
  void ServeArchive(const std::string& key) { ServeArchive(key, FakeTransport::Reply::Answer(200, HudArchive(key))); }
  void Start() { client = std::make_unique<RequestableAssets>(save, zodurodRunner); }
  // The old client is destroyed before the new one is made, so two clients never work on the same
  // save and runner at once. Without the Serialize call the new one would start from an older
  // state.
  void Restart() {
    client->Serialize();
    client.reset();
    Start();
  }
  // A frame can be as long as a test likes: Frames(1, 119.0) passes almost two minutes in one
  // step, while the default gives replies and routines a few short frames to move on.
  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }
  // The paths asked for, in order.
  std::vector<std::string> Gets() const {
    std::vector<std::string> urls;
    // Keeps what follows the last /v4/, whose length is the 4 added: a URL ending in
    // /v4/Spring/en.zip becomes Spring/en.zip. It relies on each requested URL having that part.
    for (const auto& request : fx.http->Requests()) urls.push_back(request.url.substr(request.url.rfind("/v4/") + 4));
    return urls;
  }
  std::unique_ptr<events::RequestableAsset> Handle(const std::string& key, std::optional<DateTime> expiry = {}) {
    return client->CreateAsset(key, expiry);
  }
  std::string Folder(const std::string& key) const { return (fs::path(data.Path()) / "DownloadedAssets" / key).string(); }

  fernwake::testing::TempFolder data{"fernwake-cdn"};
  persistence::StorageDictionary save;
  foundation::RoutineRunner zodurodRunner{"ZodurodRoutineRunner"};
  std::unique_ptr<RequestableAssets> client;
};

TEST_F(RequestableAssetsTest, ARequestBeforeTheListWaitsAndTwoHandlesOfOneKeyShareItsDownload) {
  ServeList(R"({"_assets": [{"_key": "Spring", "_version": 2}]})");
  ServeArchive("Spring");
  host::LogCapture log;
  Start();
  auto first = Handle("Spring");
  auto second = Handle("Spring");
  std::vector<std::string> heard;
  first->AssetDownloadedEvent.Subscribe([&](events::RequestableAsset& asset) {
    // The cache holds the content by the time the handlers run.
    heard.push_back(asset.Downloaded() ? "first" : "first too early");
  });
  second->AssetDownloadedEvent.Subscribe([&](events::RequestableAsset&) { heard.push_back("second"); });
  first->DownloadAsset();
  second->DownloadAsset();
  // No frame has run yet, so nothing has been sent. Both calls have been merged into one queued
  // request for the key.
  ASSERT_EQ(client->AssetRequests().size(), 1u);
  EXPECT_FALSE(client->HasPulledAvailableAssets());
  Frames(5);
  // The handlers run in the order in which the handles asked, and first sees its content as
  // downloaded from inside its own handler.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
  // The list comes before the archive because a key can be looked up only once the list is there.
  // One archive request serves both handles.
  EXPECT_EQ(Gets(), (std::vector<std::string>{"manifest.json", "Spring/en.zip"}));
  EXPECT_TRUE(fs::exists(fs::path(Folder("Spring")) / "en" / "hud.png"));
  EXPECT_TRUE(log.Contains(host::LogLevel::Log, "[RequestableAssets] Pulled the asset list: 1 assets"));
  EXPECT_TRUE(log.Contains(host::LogLevel::Log, "[RequestableAssets] Downloaded 'Spring' (en)"));

  auto loaded = first->LoadAsset();
  ASSERT_NE(loaded, nullptr);
  std::shared_ptr<host::Sprite> sprite;
  std::string error;
  EXPECT_TRUE(loaded->TryGetImage("HUDButton", sprite, error)) << error;
  EXPECT_EQ(first->LoadAsset(), loaded);  // loaded once, kept

  // A request of cached content is answered at once and only ever extends the expiry.
  const DateTime later(2027, 6, 1, 0, 0, 0, foundation::DateTimeKind::Utc);
  bool answered = false;
  // No frame runs between this call and the check, so the callback must have been called from
  // inside Request.
  client->Request("Spring", later, [&] { answered = true; });
  EXPECT_TRUE(answered);
  // December 2026 is earlier than the stored June 2027, so the expiry stays. The empty callback
  // must be accepted too.
  client->Request("Spring", DateTime(2026, 12, 2, 0, 0, 0, foundation::DateTimeKind::Utc), {});
  EXPECT_EQ(client->DownloadedAssets().at("Spring")->ExpirationDateTime(), later);
  EXPECT_EQ(client->DownloadedAssets().at("Spring")->Version(), 2);

  client->Serialize();
  EXPECT_EQ(save.Get<int32_t>("CDNVersion", 0), 4);
  Restart();
  // No frame has run since the restart, so the answer comes from the save and the files on disk
  // and not from a new list or download.
  EXPECT_TRUE(Handle("Spring")->Downloaded());
  EXPECT_EQ(client->DownloadedAssets().at("Spring")->ExpirationDateTime(), later);
}

TEST_F(RequestableAssetsTest, TheListAnswerDecidesWhatIsOfferedAndAtWhichVersion) {
  struct Case {
    std::string name, list;
    bool pulled;
    int version;  // of the downloaded "Spring"; -1: nothing downloaded
  };
  // The first three are refused as a whole and count as not pulled. The rest are accepted: a
  // missing version reads as 0, the first of two equal keys wins, and a list without Spring is
  // still a good list.
  const std::vector<Case> cases = {
      {"not json", "<html>", false, -1},
      {"no assets", R"({"assets": []})", false, -1},
      {"assets not a list", R"({"_assets": {"_key": "Spring"}})", false, -1},
      {"no version", R"({"_assets": [{"_key": "Spring"}]})", true, 0},
      {"the first of two entries", R"({"_assets": [{"_key": "Spring", "_version": 3}, {"_key": "Spring", "_version": 5}]})",
       true, 3},
      {"another key", R"({"_assets": [{"_key": "Autumn", "_version": 3}]})", true, -1},
  };
  // Each case starts from nothing: no recorded requests, no cached files and an empty save.
  // Otherwise the Spring downloaded by one case would answer the request of the next.
  for (const Case& c : cases) {
    fx.http->Clear();
    fs::remove_all(fs::path(data.Path()) / "DownloadedAssets");
    save = persistence::StorageDictionary();
    ServeList(c.list);
    ServeArchive("Spring");
    host::LogCapture log;
    Start();
    client->Request("Spring", DateTime(2027, 1, 1, 0, 0, 0, foundation::DateTimeKind::Utc), {});
    Frames(5);
    EXPECT_EQ(client->HasPulledAvailableAssets(), c.pulled) << c.name;
    auto it = client->DownloadedAssets().find("Spring");
    // Keeps an absent entry apart from one with version 0: -1 is used only when Spring is not in
    // the cache at all.
    EXPECT_EQ(it == client->DownloadedAssets().end() ? -1 : it->second->Version(), c.version) << c.name;
    if (!c.pulled) {
      EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "[RequestableAssets] Invalid JSON received. Can't parse manifest."))
          << c.name;
      // Pulled again a minute later, with no limit.
      const size_t pulls = Gets().size();
      Frames(1, 30.0);
      EXPECT_EQ(Gets().size(), pulls) << c.name;
      // 30 and 31 seconds make 61, just past the minute, while the check after the first 30 shows
      // that the retry does not come early. The two short frames let the request go out.
      Frames(1, 31.0);
      Frames(2);
      EXPECT_EQ(Gets().size(), pulls + 1) << c.name;
      EXPECT_EQ(Gets().back(), "manifest.json") << c.name;
    }
    // Destroyed inside the loop because the next case replaces the save that this client works on.
    client.reset();
  }
}

// Follows the queue through two failures of A. The first turns A, B, C into B, C, A and starts the
// pause; after it B and C arrive, A fails again, and the second pause ends with A succeeding.
TEST_F(RequestableAssetsTest, AFailedDownloadMovesBehindTheOthersAndTheQueuePausesTwoMinutes) {
  ServeList(R"({"_assets": [{"_key": "A"}, {"_key": "B"}, {"_key": "C"}]})");
  ServeArchive("A", FakeTransport::Reply::Answer(500, "broken"));
  ServeArchive("B");
  ServeArchive("C");
  host::LogCapture log;
  Start();
  std::vector<std::string> arrived;
  std::vector<std::unique_ptr<events::RequestableAsset>> handles;
  for (const char* key : {"A", "B", "C"}) {
    handles.push_back(Handle(key));
    handles.back()->AssetDownloadedEvent.Subscribe([&arrived](events::RequestableAsset& a) { arrived.push_back(a.Key()); });
    handles.back()->DownloadAsset();
  }
  Frames(5);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "[RequestableAssets] Error downloading asset: Web request failed: \nUrl: "))
      << ::testing::PrintToString(log.Texts(host::LogLevel::Warning));
  EXPECT_TRUE(client->IsCoolingDown());
  ASSERT_EQ(client->AssetRequests().size(), 3u);
  EXPECT_EQ(client->AssetRequests()[0]->Key(), "B");
  EXPECT_EQ(client->AssetRequests()[2]->Key(), "A");
  // A request made meanwhile only joins the queue.
  Frames(1, 119.0);
  EXPECT_EQ(Gets(), (std::vector<std::string>{"manifest.json", "A/en.zip"}));
  Frames(1, 1.0);
  Frames(10);
  // A's failure holds up the whole queue and not just A: B and C are asked for only after the
  // pause. The last A is the retry, still answered with 500.
  EXPECT_EQ(Gets(), (std::vector<std::string>{"manifest.json", "A/en.zip", "B/en.zip", "C/en.zip", "A/en.zip"}));
  EXPECT_EQ(arrived, (std::vector<std::string>{"B", "C"}));
  // The failed one keeps its handlers: alone now, it is tried again after the next pause.
  ServeArchive("A");
  Frames(1, 120.0);
  Frames(5);
  EXPECT_EQ(arrived, (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_TRUE(client->AssetRequests().empty());
}

TEST_F(RequestableAssetsTest, AKeyTheListLacksTellsItsHandlesOnceAndStaysNotDownloaded) {
  ServeList(R"({"_assets": [{"_key": "Spring"}]})");
  Start();
  auto missing = Handle("Winter");
  auto unsafe = Handle("..");
  int heard = 0;
  missing->AssetUnavailableEvent.Subscribe([&](events::RequestableAsset&) { ++heard; });
  // Asking twice must neither queue a second request nor raise the event twice, as the single
  // queued request and the count of one below show.
  missing->DownloadAsset();
  missing->DownloadAsset();
  // A key that cannot be a folder name is refused before anything is sent for it.
  unsafe->DownloadAsset();
  EXPECT_TRUE(unsafe->Unavailable());
  // Only Winter is queued. It has to wait for the list to learn that it is missing, while the
  // unsafe key was settled without it.
  EXPECT_EQ(client->AssetRequests().size(), 1u);
  Frames(5);
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(missing->Unavailable());
  EXPECT_FALSE(missing->Downloaded());
  EXPECT_EQ(missing->LoadAsset(), nullptr);
  EXPECT_TRUE(client->AssetRequests().empty());
  // Neither key led to an archive request: Winter is checked against the list before its URL is
  // asked for.
  EXPECT_EQ(Gets(), std::vector<std::string>{"manifest.json"});
}

TEST_F(RequestableAssetsTest, AStalledDownloadTimesOutAndTheNextTryAfterTheCooldownSucceeds) {
  ServeList(R"({"_assets": [{"_key": "Spring"}]})");
  ServeArchive("Spring", FakeTransport::Reply::Stall());
  host::LogCapture log;
  Start();
  auto handle = Handle("Spring");
  handle->DownloadAsset();
  // Enough short frames for the list to arrive and the archive request to start, so the seconds
  // counted below belong to the download.
  Frames(3);
  ASSERT_TRUE(client->IsPullingAsset());
  Frames(28, 1.0);
  EXPECT_TRUE(client->IsPullingAsset());
  // The download is still running after 28 seconds and given up by 31, so the time-out has to fall
  // between the two. Whole-second frames leave no room for a tighter bound.
  Frames(3, 1.0);
  EXPECT_FALSE(client->IsPullingAsset());
  EXPECT_TRUE(client->IsCoolingDown());
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "custom timeout"));
  EXPECT_FALSE(fs::exists(Folder("Spring")));
  ServeArchive("Spring");
  // A time-out starts the same two-minute pause as an error reply, and the waiting handle is
  // served by the retry without asking again.
  Frames(1, 120.0);
  Frames(5);
  EXPECT_TRUE(handle->Downloaded());
}

TEST_F(RequestableAssetsTest, AtStartTheCacheDropsStaleVersionsExpiredEntriesStrayFoldersAndUnsafeKeys) {
  ServeList(R"({"_assets": [{"_key": "Spring", "_version": 2}, {"_key": "Autumn"}]})");
  ServeArchive("Spring");
  ServeArchive("Autumn");
  Start();
  // Must lie after the clock's starting time, or Autumn would already be expired when first
  // requested, and less than two hours after it, so that the advance below passes it.
  const DateTime soon(2026, 12, 1, 13, 0, 0, foundation::DateTimeKind::Utc);
  const DateTime later(2027, 1, 1, 0, 0, 0, foundation::DateTimeKind::Utc);
  client->Request("Spring", later, {});
  client->Request("Autumn", soon, {});
  Frames(5);
  ASSERT_EQ(client->DownloadedAssets().size(), 2u);
  // Saved and destroyed before the save is edited, so the old client cannot write over the
  // changes.
  client->Serialize();
  client.reset();

  // Put into the save and the folder what the next start must clear away.
  fs::create_directories(fs::path(Folder("Stray")) / "en");
  std::ofstream(fs::path(Folder("Stray")) / "en" / "manifest.json") << "{}";
  std::ofstream(data.File("keep.dat")) << "outside the cache";
  persistence::StorageDictionary table = save.GetStorageDict("DownloadedAssets");
  persistence::StorageDictionary bad = table.GetStorageDict("Spring");
  persistence::StorageDictionary copy;
  copy.Set("Key", "..");
  copy.Set("Languages", bad.GetStorageDict("Languages"));
  table.Set("..", copy);
  persistence::StorageDictionary badRequest;
  // A saved request is input like any other: joined to the cache folder, this name would lead out
  // of the data folder, so it must be dropped when the queue is restored.
  badRequest.Set("Name", "../..");
  badRequest.Set("ExpirationDateTime", later);
  save.Set("AssetRequests", std::vector<persistence::StorageDictionary>{badRequest},
           [](const persistence::StorageDictionary& d) { return d; });

  // Spring is now at 3 while the cache holds 2, which makes the cached copy stale once the list
  // arrives.
  ServeList(R"({"_assets": [{"_key": "Spring", "_version": 3}]})");
  clock.Advance(2 * 3600.0);  // past Autumn's expiry
  host::LogCapture log;
  Start();
  // Checked before any frame runs: stray folders, expired entries and bad requests are cleared
  // during construction, without waiting for the list.
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                           "[RequestableAssets] Key 'Stray' was not found in the downloaded assets. Deleting the downloaded asset."));
  EXPECT_FALSE(fs::exists(Folder("Stray")));
  EXPECT_FALSE(fs::exists(fs::path(Folder("Autumn")) / "en"));
  EXPECT_TRUE(fs::exists(data.File("keep.dat")));
  EXPECT_EQ(client->DownloadedAssets().find(".."), client->DownloadedAssets().end());
  EXPECT_TRUE(client->AssetRequests().empty());
  // The newer Spring is fetched again and keeps its expiry.
  Frames(5);
  // No test code asks for Spring after the restart, so the client itself must have queued the
  // newer version.
  EXPECT_EQ(Gets().back(), "Spring/en.zip");
  ASSERT_NE(client->DownloadedAssets().find("Spring"), client->DownloadedAssets().end());
  EXPECT_EQ(client->DownloadedAssets().at("Spring")->Version(), 3);
  // The expiry comes from the old entry, since the list gives only a key and a version. Losing it
  // would change how long the content is kept.
  EXPECT_EQ(client->DownloadedAssets().at("Spring")->ExpirationDateTime(), later);
}

TEST_F(RequestableAssetsTest, SavedValuesOfTheWrongKindReadAsEmptyWithALog) {
  ServeList(R"({"_assets": [{"_key": "Spring"}]})");
  ServeArchive("Spring");
  save.Set("AssetRequests", 5);
  save.Set("DownloadedAssets", "none");
  save.Set("CDNVersion", "four");
  // The capture must exist before Start, because the saved values are read while the client is
  // constructed.
  host::LogCapture log;
  Start();
  EXPECT_TRUE(client->AssetRequests().empty());
  EXPECT_TRUE(client->DownloadedAssets().empty());
  // One error for each of the three spoiled values at the least, so none of them may be passed
  // over in silence.
  EXPECT_GE(log.Count(host::LogLevel::Error), 3u);
  // It works on from there, and the next save writes every node again.
  client->Request("Spring", DateTime(2027, 1, 1, 0, 0, 0, foundation::DateTimeKind::Utc), {});
  Frames(5);
  client->Serialize();
  EXPECT_EQ(save.Get<int32_t>("CDNVersion", 0), 4);
  EXPECT_TRUE(save.GetStorageDict("DownloadedAssets").Contains("Spring"));
}

TEST_F(RequestableAssetsTest, ACachedImageChangedOnDiskIsDeletedWhenItLoads) {
  ServeList(R"({"_assets": [{"_key": "Spring"}]})");
  ServeArchive("Spring");
  Start();
  auto handle = Handle("Spring");
  handle->DownloadAsset();
  Frames(5);
  ASSERT_TRUE(handle->Downloaded());
  // A valid picture of the same size in another colour, so the load can fail only because the
  // bytes no longer match the saved hash.
  const auto other = SolidPng(8, 8, 1);
  std::ofstream(fs::path(Folder("Spring")) / "en" / "hud.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(other.data()), static_cast<std::streamsize>(other.size()));
  host::LogCapture log;
  // The handle has not loaded anything before this, so there is no kept asset to return and the
  // files have to be read and checked.
  EXPECT_EQ(handle->LoadAsset(), nullptr);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                           "[RequestableAssets] Failed to load downloaded asset for 'Spring'. Deleting the downloaded asset."));
  EXPECT_TRUE(client->DownloadedAssets().empty());
  EXPECT_FALSE(handle->Downloaded());
  // Asked again, it downloads again.
  handle->DownloadAsset();
  Frames(5);
  EXPECT_NE(handle->LoadAsset(), nullptr);
}

}  // namespace
}  // namespace fernwake::backend
