/*
 * Builds rules texts from JSON pieces and turns them into CrossPromoAds. Game and AdItem write
 * single entries, RulesText puts them together, and Rules parses the result with the fixture's
 * config and statistics, so views a test adds count towards the caps of the ads it got. A
 * promotion needs its creative on disk, which is why tests call CacheAll before they ask for one.
 */
#pragma once
// What the cross-promotion tests stand on: a headless host with its fake transport, a fresh data
// folder, the device clock at a fixed day, a seeded package random source and a rules text
// builder with three made-up games.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/crosspromo/cross_promo_ad.h"
#include "ads/crosspromo/cross_promo_rules.h"
#include "foundation/text/json_vrn.h"
#include "host/loop/app.h"
#include "host/native/device_plugins.h"
#include "host/native/device_time.h"
#include "host/render/image_codec.h"
#include "host/storage/file_system.h"
#include "host/testing/headless_host.h"
#include "support/temp_folder.h"

namespace fernwake::ads::testing {

// Arguments are pasted in without escaping, so a quote in one breaks the JSON. The app id is added
// to the end of url, which is therefore a prefix.
inline std::string Game(int id, const std::string& appId, int cap = 0,
                        const std::string& url = "https://store.fern.test/details?id=") {
  return R"({"id": )" + std::to_string(id) + R"(, "cap": )" + std::to_string(cap) + R"(, "name": "Game )" +
         std::to_string(id) + R"(", "app_id": ")" + appId + R"(", "download_url": ")" + url + appId + R"("})";
}

// The asset's file name follows from the id, ad10.png for 10, and the download test answers by
// that name.
inline std::string AdItem(int id, int game, int weight = 1, int cap = 0) {
  return R"({"id": )" + std::to_string(id) + R"(, "game": )" + std::to_string(game) + R"(, "weight": )" +
         std::to_string(weight) + R"(, "cap": )" + std::to_string(cap) +
         R"(, "asset": "https://cdn.fern.test/creatives/ad)" + std::to_string(id) + R"(.png"})";
}

inline std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out;
}

struct RulesText {
  std::vector<std::string> games{Game(1, "test.fern.one"), Game(2, "test.fern.two"), Game(3, "test.fern.three")};
  std::vector<std::string> interstitials, banners, icons, campaigns;
  // Goes in directly before the games, so a text that is not empty must end with a comma.
  std::string extra;

  std::string Text() const {
    return R"({"version": "1", "status": "OK", "rules": {"version": "0.2", "uuid": "u-1", "lifetime": 600,)" + extra +
           R"("games": [)" + Join(games) + R"(], "ads": {"interstitial": [)" + Join(interstitials) +
           R"(], "banner": [)" + Join(banners) + R"(], "icon": [)" + Join(icons) + R"(]}, "campaigns": [)" +
           Join(campaigns) + "]}}";
  }
};

class CrossPromoTest : public ::testing::Test {
 protected:
  static constexpr const char* kAppId = "test.fern.park";

  CrossPromoTest() {
    CrossPromoConstants::SetPersistentDataPath(folder.Path());
    CrossPromoRandom::Seed(11);
    SetDay(foundation::DateTime(2026, 6, 10, 12, 0, 0, foundation::DateTimeKind::Utc));
    host::DevicePlugins::Script().installedPackages.clear();
    config.AppId = kAppId;
    config.EnableInterstitials = config.EnableBanners = config.EnableIcons = true;
  }
  ~CrossPromoTest() override {
    host::DevicePlugins::Script().installedPackages.clear();
    CrossPromoConstants::SetPersistentDataPath("");
  }

  static void SetDay(foundation::DateTime utc) { host::DeviceTime::SetUtcNowTicks(utc.Ticks()); }

  std::unique_ptr<CrossPromoAds> Rules(const std::string& text, foundation::RoutineRunner* runner = nullptr) {
    foundation::JsonValue parsed;
    // A text that does not parse leaves the value at its default and is still handed on, so
    // refusing it is up to TryProcessRules.
    try {
      parsed = foundation::vrn::Json::Deserialize(text);
    } catch (const std::exception&) {
    }
    return CrossPromoAds::TryProcessRules(text, parsed, config, statistics, runner, kAppId);
  }

  static std::vector<uint8_t> Png() {
    // 4 by 4 pixels with 4 bytes each.
    std::vector<uint8_t> rgba(4 * 4 * 4, 200), out;
    std::string error;
    EXPECT_TRUE(host::EncodePng(4, 4, rgba, out, error)) << error;
    return out;
  }
  // Every ad of every bucket gets its creative on disk.
  static void CacheAll(const CrossPromoAds& ads) {
    const std::vector<uint8_t> png = Png();
    for (int t = 0; t < AdTypeCount; ++t) {
      // A failed assertion leaves this helper but not the test that called it.
      for (const auto& ad : ads.Bucket(static_cast<PromoAdType>(t)).Ads) ASSERT_TRUE(ad->StoreCreative(png));
    }
  }

  // Declared first, so the host is built before the other members and destroyed after them.
  host::HeadlessHost fx;
  fernwake::testing::TempFolder folder{"crosspromo-test"};
  CrossPromoConfig config;
  // Tests act out a restart by replacing this with one read from its own serialized form. Rules
  // passes on the one held at the time of the call.
  std::shared_ptr<CrossPromoStatistics> statistics =
      std::make_shared<CrossPromoStatistics>(persistence::SaveObject());
};

}  // namespace fernwake::ads::testing
