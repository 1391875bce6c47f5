// The rules text into games, buckets and campaigns; the picks on the package's seeded source; the
// daily caps, the installed games and the campaigns' dates; the creative cache and its downloads.

#include <map>
#include <set>

#include "cross_promo_fixture.h"
#include "host/net/fake_transport.h"

namespace fernwake::ads::testing {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;

// The dates are a raw piece of JSON that brings its own leading comma, so a test can leave one out
// or write it badly. The interstitials are ad ids separated by commas.
std::string Campaign(int id, const std::string& dates, const std::string& interstitials, int cap = 5) {
  return R"({"id": )" + std::to_string(id) + R"(, "cap": )" + std::to_string(cap) + dates +
         R"(, "ads": {"interstitial": [)" + interstitials + "]}}";
}

// One faulty head field or campaign date refuses the whole text, unlike a faulty game or ad, which
// is dropped by itself.
TEST_F(CrossPromoTest, RulesTextsAreAcceptedOrRefusedAsAWhole) {
  const std::string validDates = R"(, "start": "2026-06-01", "end": "2026-07-01")";
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  };
  RulesText base;
  base.interstitials = {AdItem(10, 1)};
  auto withCampaign = [&](const std::string& dates) {
    // Works on a copy, so each row has one campaign and differs from the plain rules in nothing
    // else.
    RulesText r = base;
    r.campaigns = {Campaign(7, dates, "10")};
    return r.Text();
  };
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = base.Text();
    // The text to replace must occur in the rules as written, spaces included; otherwise find
    // returns npos and replace throws.
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // The outer version may be a text or a number but not empty, while the inner one must match.
  // Dates have to be padded, year first and real days of the calendar: month 13 and 31 June are
  // refused although their form is right.
  const std::vector<Case> cases = {
      {"plain rules", base.Text(), true},
      {"not json", "<html>", false},
      {"no version", replaced(R"("version": "1", )", ""), false},
      {"empty version", replaced(R"("version": "1")", R"("version": "")"), false},
      {"a number as version", replaced(R"("version": "1")", R"("version": 3)"), true},
      {"other rules version", replaced(R"("version": "0.2")", R"("version": "0.3")"), false},
      {"lifetime as a numeric text", replaced(R"("lifetime": 600)", R"("lifetime": "600")"), true},
      {"lifetime not a number", replaced(R"("lifetime": 600)", R"("lifetime": "soon")"), false},
      {"campaign dates yyyy-MM-dd", withCampaign(validDates), true},
      {"campaign start missing", withCampaign(R"(, "end": "2026-07-01")"), false},
      {"campaign end missing", withCampaign(R"(, "start": "2026-06-01")"), false},
      {"campaign dates day first", withCampaign(R"(, "start": "01/06/2026", "end": "01/07/2026")"), false},
      {"campaign dates month first", withCampaign(R"(, "start": "06/01/2026", "end": "07/01/2026")"), false},
      {"campaign dates without padding", withCampaign(R"(, "start": "2026-6-1", "end": "2026-7-1")"), false},
      {"campaign month 13", withCampaign(R"(, "start": "2026-13-01", "end": "2026-12-01")"), false},
      {"campaign 31 June", withCampaign(R"(, "start": "2026-06-31", "end": "2026-07-01")"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rules(c.text) != nullptr, c.accepted) << c.name;
  }
}

TEST_F(CrossPromoTest, ItemsOutsideTheirRangesOrWithoutAGameAreDroppedOneByOne) {
  RulesText r;
  r.games.push_back(Game(4, kAppId));                                        // this app itself
  r.games.push_back(R"({"id": 5, "name": "No link", "app_id": "test.fern.five"})");
  // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit id can hold.
  r.games.push_back(R"({"id": 4294967296, "app_id": "x", "download_url": "https://s/x"})");
  // Ids 10 and 14 are the two that stay. Item 14 has odd values that can still be read: its weight
  // of -5 becomes 0 and its cap, the text 2.9, becomes 2.
  r.interstitials = {AdItem(10, 1),
                     AdItem(11, 9),                                           // unknown game
                     AdItem(12, 4),                                           // promotes this app
                     AdItem(13, 5),                                           // game without a URL
                     R"({"id": -1, "game": 1, "asset": "https://cdn/a.png"})",  // id below range
                     R"({"id": 14, "game": 2, "weight": -5, "cap": "2.9", "asset": "https://cdn/b.png"})",
                     R"({"id": "15", "game": "3", "weight": 3000000000, "asset": "https://cdn/c.png"})"};
  auto ads = Rules(r.Text());
  ASSERT_NE(ads, nullptr);
  const auto& bucket = ads->Bucket(PromoAdType::Interstitial).Ads;
  ASSERT_EQ(bucket.size(), 2u);
  EXPECT_EQ(bucket[0]->Id, 10u);
  EXPECT_EQ(bucket[1]->Id, 14u);
  EXPECT_EQ(bucket[1]->Weight, 0.0f);  // negative weights count as 0
  EXPECT_EQ(bucket[1]->MaxViews, 2);   // fraction dropped
  // The index is the place in the text, counted from 0 with dropped entries included. The ad with
  // id -1 is the fifth, so it is [4]; the oversized game id follows three standard games and two
  // added ones, so it is [5].
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "[CrossPromoSDK] Skipped an ad: rules.ads.interstitial[4].id"));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "[CrossPromoSDK] Skipped a game: rules.games[5].id"));
  EXPECT_EQ(ads->RulesTag(), "u-1");
  // The lifetime of 600 seconds counts from the device clock at the time the rules are read.
  EXPECT_EQ(ads->ExpirationDate(), DateTime::UtcNow().AddSeconds(600));
}

TEST_F(CrossPromoTest, WeightedPicksDrawFromThePackagesOwnSource) {
  auto ad = [](uint32_t id, float weight) {
    auto a = std::make_shared<Ad>();
    a->Id = id;
    a->Weight = weight;
    return a;
  };
  EXPECT_EQ(GetRandomFromList({}), nullptr);
  // With a single ad the weight does not matter, so even 0 is drawn.
  const auto lone = ad(1, 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(GetRandomFromList({lone}), lone);
  // When the weights add up to nothing, the first ad is the answer, not a random one.
  const std::vector<std::shared_ptr<Ad>> zeros = {ad(1, 0), ad(2, 0), ad(3, 0)};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(GetRandomFromList(zeros), zeros[0]);

  // The weight of -50 counts as 0, which leaves a total of 4: ad 2 should get a quarter of the
  // 4000 draws and ad 3 the other three quarters.
  const std::vector<std::shared_ptr<Ad>> list = {ad(1, -50), ad(2, 1), ad(3, 3)};
  std::map<uint32_t, int> counts;
  for (int i = 0; i < 4000; ++i) ++counts[GetRandomFromList(list)->Id];
  EXPECT_EQ(counts[1], 0);  // a negative weight is never drawn and takes nothing from the others
  // The standard deviation here is about 27, so a margin of 120 is wide enough for chance and
  // still catches a wrong share.
  EXPECT_NEAR(counts[2], 1000, 120);
  EXPECT_NEAR(counts[3], 3000, 120);

  // The same seed gives the same sequence, so the engine's shared source is not what is drawn.
  auto sequence = [&] {
    // Seeding inside the lambda makes both calls start from the same point.
    CrossPromoRandom::Seed(5);
    std::vector<uint32_t> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(GetRandomFromList(list)->Id);
    return ids;
  };
  EXPECT_EQ(sequence(), sequence());

  // The shuffle keeps the ad with the negative weight, which a weighted pick passes over.
  const auto shuffled = WeightedShuffle(list);
  EXPECT_EQ(shuffled.size(), 3u);
}

TEST_F(CrossPromoTest, DailyCapsOfAdsAndGamesHoldUntilTheNextLocalDay) {
  RulesText r;
  r.games[0] = Game(1, "test.fern.one", 3);  // the game's interstitials: 3 a day
  // Ad 10 has its own cap of 2 and ad 11 has none, but both promote game 1 and share its 3.
  r.interstitials = {AdItem(10, 1, 1, 2), AdItem(11, 1, 1, 0)};
  auto ads = Rules(r.Text());
  ASSERT_NE(ads, nullptr);
  CacheAll(*ads);
  // Captures by reference, so after the restart below it reads the new ads and the new statistics.
  auto viewable = [&] {
    std::vector<uint32_t> ids;
    for (const auto& ad : ads->Bucket(PromoAdType::Interstitial).Viewable(*statistics)) ids.push_back(ad->Id);
    return ids;
  };
  EXPECT_EQ(viewable(), (std::vector<uint32_t>{10, 11}));
  statistics->AddAdView(10, PromoAdType::Interstitial, 1u, std::nullopt);
  EXPECT_EQ(viewable(), (std::vector<uint32_t>{10, 11}));
  statistics->AddAdView(10, PromoAdType::Interstitial, 1u, std::nullopt);
  EXPECT_EQ(viewable(), (std::vector<uint32_t>{11}));  // ad cap 2 reached; cap 0 has no limit

  // A restart keeps the day's counts.
  statistics = std::make_shared<CrossPromoStatistics>(statistics->Serialize());
  // The creatives need no second CacheAll: the files are still on disk, and the same URL gives the
  // same file name.
  ads = Rules(r.Text());
  EXPECT_EQ(viewable(), (std::vector<uint32_t>{11}));
  // Two views of ad 10 and this one of ad 11 make 3, so the game's cap also stops ad 11, which has
  // none of its own.
  statistics->AddAdView(11, PromoAdType::Interstitial, 1u, std::nullopt);
  EXPECT_TRUE(viewable().empty());  // the game's 3 a day

  // The next day at noon: the day's counts start from zero and both ads are back.
  SetDay(DateTime(2026, 6, 11, 12, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(viewable(), (std::vector<uint32_t>{10, 11}));
}

TEST_F(CrossPromoTest, InstalledGamesAndCampaignsDecideTheInterstitial) {
  RulesText r;
  // Ad 10 promotes game 1, which is marked as installed below, and ad 20 promotes game 2.
  r.interstitials = {AdItem(10, 1), AdItem(20, 2)};
  r.campaigns = {Campaign(7, R"(, "start": "2026-06-01", "end": "2026-06-20")", "10")};
  auto ads = Rules(r.Text());
  ASSERT_NE(ads, nullptr);
  CacheAll(*ads);
  host::DevicePlugins::Script().installedPackages.insert("test.fern.one");

  // The campaign offers the installed game; the global bucket would not.
  auto first = ads->GetInterstitial();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Id(), 10u);
  ASSERT_NE(first->Campaign(), nullptr);
  for (int i = 0; i < 10; ++i) {
    EXPECT_NE(ads->Bucket(PromoAdType::Interstitial).Viewable(*statistics).front()->Id, 10u);
  }

  // Once the campaign has ended by the local clock, the global bucket answers without it.
  SetDay(DateTime(2026, 6, 21, 12, 0, 0, DateTimeKind::Utc));
  // The clock now stands on the day after the campaign's last one. Ad 10 is still installed, so ad
  // 20 is the one left.
  auto later = ads->GetInterstitial();
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->Id(), 20u);
  EXPECT_EQ(later->Campaign(), nullptr);
}

TEST_F(CrossPromoTest, ACampaignCappedAtZeroIsNeverActive) {
  RulesText r;
  r.interstitials = {AdItem(10, 1)};
  // The two campaigns differ in id and cap. For a campaign 0 means no views at all, whereas for an
  // ad it means no limit.
  r.campaigns = {Campaign(7, R"(, "start": "2026-06-01", "end": "2026-06-20")", "10", 0),
                 Campaign(8, R"(, "start": "2026-06-01", "end": "2026-06-20")", "10", 1)};
  auto ads = Rules(r.Text());
  ASSERT_NE(ads, nullptr);
  EXPECT_FALSE(ads->Campaigns()[0]->IsActive(*statistics));
  EXPECT_TRUE(ads->Campaigns()[1]->IsActive(*statistics));
  // The last argument names campaign 8, whose cap of 1 is reached by this one view.
  statistics->AddAdView(10, PromoAdType::Interstitial, 1u, 8u);
  EXPECT_FALSE(ads->Campaigns()[1]->IsActive(*statistics));
}

TEST_F(CrossPromoTest, ABannerListHoldsEachGameOnceCampaignAdsFirst) {
  RulesText r;
  // Games 1 and 2 have two banners each and game 3 has one, so a list with one banner per game
  // holds three.
  r.banners = {AdItem(30, 1), AdItem(31, 1), AdItem(32, 2), AdItem(33, 2), AdItem(34, 3)};
  // Two things are tolerated here: the campaign has no cap, which does not count as 0, and 999 is
  // the id of no ad.
  r.campaigns = {R"({"id": 7, "start": "2026-06-01", "end": "2026-06-20", "ads": {"banner": [34, 999]}})"};
  auto ads = Rules(r.Text());
  ASSERT_NE(ads, nullptr);
  CacheAll(*ads);
  // The choice between two banners of a game may vary, so the rules for the list are checked over
  // several rounds.
  for (int round = 0; round < 10; ++round) {
    const auto banners = ads->GetBanners();
    ASSERT_EQ(banners.size(), 3u);
    EXPECT_EQ(banners[0]->Id(), 34u);
    EXPECT_NE(banners[0]->Campaign(), nullptr);
    std::set<std::string> games;
    for (const auto& b : banners) games.insert(b->Creative().Game->AppId);
    EXPECT_EQ(games.size(), 3u);
    // Each promotion is handed back before the next round asks for new ones.
    for (const auto& b : banners) b->Release();
  }
}

TEST_F(CrossPromoTest, CreativeUrlsGetHashNamesInTheCacheFolder) {
  // The extension comes from the path alone, so a .jpg in the query does not count. Upper case and
  // .jpeg become .jpg, and a path without a usable extension, or no URL at all, falls back to
  // .png.
  const std::vector<std::pair<std::string, std::string>> urls = {
      {"https://cdn.fern.test/promo", ".png"},
      {"https://cdn.fern.test/a/..", ".png"},
      {"https://cdn.fern.test/a/b.JPG?size=2", ".jpg"},
      {"https://cdn.fern.test/a/b.jpeg#x", ".jpg"},
      {"https://cdn.fern.test/a/b.png?v=.jpg", ".png"},
      {"", ".png"},
  };
  std::set<std::string> names;
  for (const auto& [url, extension] : urls) {
    const std::string name = CrossPromoConstants::CacheFileName(url);
    EXPECT_TRUE(CrossPromoConstants::IsCacheFileName(name)) << url;
    EXPECT_EQ(name.substr(name.size() - 4), extension) << url;
    // The name has to be the same each time, or a stored creative would not be found again.
    EXPECT_EQ(CrossPromoConstants::CacheFileName(url), name);
    names.insert(name);
  }
  // A set drops duplicates, so equal sizes mean that no two URLs share a file.
  EXPECT_EQ(names.size(), urls.size());
  EXPECT_FALSE(CrossPromoConstants::IsCacheFileName("promo"));
}

TEST_F(CrossPromoTest, ACutWriteNeverCountsAsDownloadedAndTheCleanUpKeepsOnlyUsedCreatives) {
  RulesText r;
  r.interstitials = {AdItem(10, 1), AdItem(20, 2)};
  auto ads = Rules(r.Text());
  ASSERT_NE(ads, nullptr);
  const auto& ad = ads->Bucket(PromoAdType::Interstitial).Ads[0];
  const std::vector<uint8_t> png = Png();
  // What a kill in the middle of a write leaves: part of the bytes in the partial file.
  host::FileSystem::Current().CreateDirectories(CrossPromoConstants::CacheDir());
  {
    // The bytes go into the partial file next to the final name, which itself does not exist yet.
    auto file = host::FileSystem::Current().OpenWrite(ad->AssetFile + CrossPromoConstants::PartialSuffix);
    file->Write(std::span<const uint8_t>(png.data(), png.size() / 2));
    file->Close();
  }
  // Half a file must not pass for a creative, and without a creative there is no promotion to
  // show.
  EXPECT_FALSE(ad->Downloaded());
  EXPECT_EQ(CrossPromoAd::TryCreate(ad, nullptr, statistics, kAppId), nullptr);
  // Has the form of a cache name but belongs to no ad in the rules, so the clean-up should take
  // it.
  const std::string stale = CrossPromoConstants::CacheDir() + "/" + CrossPromoConstants::CacheFileName("old");
  host::FileSystem::Current().OpenWrite(stale)->Close();
  // The save file holds rules and counts, so the clean-up has to leave it alone.
  host::FileSystem::Current().OpenWrite(CrossPromoConstants::SaveFilePath())->Close();

  ads->CleanCache();
  EXPECT_FALSE(host::FileSystem::Current().FileExists(ad->AssetFile + CrossPromoConstants::PartialSuffix));
  EXPECT_FALSE(host::FileSystem::Current().FileExists(stale));
  EXPECT_TRUE(host::FileSystem::Current().FileExists(CrossPromoConstants::SaveFilePath()));

  ASSERT_TRUE(ad->StoreCreative(png));
  EXPECT_TRUE(ad->Downloaded());
  // The second clean-up runs with a finished creative in place and must keep it, since an ad still
  // uses it.
  ads->CleanCache();
  EXPECT_TRUE(ad->Downloaded());
  EXPECT_NE(CrossPromoAd::TryCreate(ad, nullptr, statistics, kAppId), nullptr);
}

TEST_F(CrossPromoTest, AStalledCreativeFailsAfterThirtySecondsAndFreesTheQueue) {
  RulesText r;
  r.interstitials = {AdItem(10, 1)};
  r.banners = {AdItem(30, 2)};
  const std::string stalled = "https://cdn.fern.test/creatives/ad10.png";
  const std::string answered = "https://cdn.fern.test/creatives/ad30.png";
  // The first creative gets no answer while the second would get one at once, so a wait for the
  // second is due to the queue.
  fx.http->On("GET", stalled, host::FakeTransport::Reply::Stall());
  const std::vector<uint8_t> png = Png();
  fx.http->On("GET", answered, host::FakeTransport::Reply::Answer(200, std::string(png.begin(), png.end())));
  foundation::RoutineRunner runner("CrossPromoBehaviour");
  auto ads = Rules(r.Text(), &runner);
  ASSERT_NE(ads, nullptr);
  const auto& interstitial = ads->Bucket(PromoAdType::Interstitial).Ads[0];
  const auto& banner = ads->Bucket(PromoAdType::Banner).Ads[0];
  fx.Run(25);
  // After 25 seconds the first download is still within its limit, and the banner has to wait
  // behind it.
  EXPECT_TRUE(interstitial->Downloading);
  EXPECT_FALSE(banner->Downloaded());
  // Makes 31 seconds in all, just past the limit of 30.
  fx.Run(6);
  EXPECT_TRUE(interstitial->DownloadFailed);
  EXPECT_FALSE(interstitial->Downloaded());
  fx.Step(3);
  EXPECT_TRUE(banner->Downloaded());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "made no progress for 30 s"));
  // The ads were given the runner's address, so they are released while it still exists.
  ads->Release();
  runner.Release();
}

TEST_F(CrossPromoTest, StoreLinksOpenOnlyHttpsAndMarketWithEncodedReferrers) {
  struct Case {
    std::string downloadUrl, asset;
    std::optional<std::string> opened;
  };
  // %3D and %26 are the encoded = and &. They keep the whole utm list together as the value of the
  // one referrer parameter.
  const std::string referrer = "referrer=utm_source%3Dtest.fern.park%26utm_campaign%3D";
  // A link that already has a query gets the referrer after &, one without gets it after ?. The
  // campaign is the asset's file name without extension, with a space as %20 and & as %26. Schemes
  // other than https and market give no link.
  const std::vector<Case> cases = {
      {"https://store.fern.test/details?id=test.fern.one", "https://cdn/x/ad1.png",
       "https://store.fern.test/details?id=test.fern.one&" + referrer + "ad1%26utm_medium%3Dcrosspromo"},
      {"market://details", "https://cdn/x/spring sale&more.png",
       "market://details?" + referrer + "spring%20sale%26more%26utm_medium%3Dcrosspromo"},
      {"http://store.fern.test/x", "https://cdn/x/ad1.png", std::nullopt},
      {"javascript:alert(1)", "https://cdn/x/ad1.png", std::nullopt},
      {"intent://x#Intent;end", "https://cdn/x/ad1.png", std::nullopt},
  };
  const std::vector<uint8_t> png = Png();
  for (const Case& c : cases) {
    auto game = std::make_shared<AdGame>();
    game->AppId = "test.fern.one";
    game->DownloadUrl = c.downloadUrl;
    auto ad = std::make_shared<Ad>();
    ad->Game = game;
    ad->AssetUrl = c.asset;
    ad->AssetFile = CrossPromoConstants::CacheDir() + "/" + CrossPromoConstants::CacheFileName(c.asset);
    // The ad is put together by hand without a rules text, so its creative must be stored here or
    // TryCreate returns null.
    ASSERT_TRUE(ad->StoreCreative(png));
    auto promotion = CrossPromoAd::TryCreate(ad, nullptr, statistics, kAppId);
    ASSERT_NE(promotion, nullptr);
    EXPECT_EQ(promotion->StoreUrl(), c.opened) << c.downloadUrl;
  }
}

TEST_F(CrossPromoTest, ClickingTwiceCountsOneViewAndClickAndOpensTheStoreTwice) {
  RulesText r;
  r.interstitials = {AdItem(10, 1)};
  r.campaigns = {Campaign(7, R"(, "start": "2026-06-01", "end": "2026-06-20")", "10")};
  auto ads = Rules(r.Text());
  ASSERT_NE(ads, nullptr);
  CacheAll(*ads);
  auto promotion = ads->GetInterstitial();
  ASSERT_NE(promotion, nullptr);
  const size_t opened = host::Application::OpenedUrls().size();
  // The first click also counts the view, as nothing has shown the ad before. The second click
  // opens the store again but adds no count.
  promotion->Click();
  promotion->Click();
  EXPECT_EQ(host::Application::OpenedUrls().size(), opened + 2);
  EXPECT_TRUE(promotion->IsViewed());
  ReportGenerator report;
  statistics->GenerateReport(report, true);
  // One view and one click for the ad and the same for its campaign add up to the sum of 4.
  EXPECT_EQ(report.GenerateReport(),
            R"({"ads": [{"id": "10","views": "1","clicks": "1"}],"campaigns": [{"id": "7","views": "1","clicks": "1"}],"sum": "4"})");
}

TEST_F(CrossPromoTest, ABannerCountsItsViewOnlyWhenFullyInsideTheViewport) {
  RulesText r;
  r.banners = {AdItem(30, 1)};
  auto ads = Rules(r.Text());
  ASSERT_NE(ads, nullptr);
  CacheAll(*ads);
  // Uses at, so an empty list ends the test with an exception and not with a bad access.
  auto banner = ads->GetBanners().at(0);
  const host::Rect viewport{0, 0, 512, 400};
  // 300 plus a height of 128 is 428, past the viewport's 400.
  banner->AddViewIfFullyVisible(host::Rect{0, 300, 512, 128}, viewport);  // reaches past the top
  EXPECT_FALSE(banner->IsViewed());
  // Ends at 511 of 512 and 128 of 400, so it lies wholly inside and counts.
  banner->AddViewIfFullyVisible(host::Rect{0, 0, 511, 128}, viewport);
  EXPECT_TRUE(banner->IsViewed());
  EXPECT_EQ(statistics->GetAdViewsToday(30), 1u);
}

}  // namespace
}  // namespace fernwake::ads::testing
