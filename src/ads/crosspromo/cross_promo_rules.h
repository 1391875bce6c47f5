#pragma once
// The held rules of the cross-promotion: the promoted games, their ads in three global buckets
// (interstitial, banner, icon) and the campaigns over them, built from the service's answer text;
// the creative cache and its downloads; and the weighted picks that hand promotions to the game.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ads/crosspromo/cross_promo_constants.h"
#include "ads/crosspromo/cross_promo_statistics.h"
#include "ads/crosspromo/report_generator.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/json_value.h"
#include "foundation/values/date_time.h"
#include "host/routines/routine.h"
#include "persistence/savegame/save_object.h"

namespace fernwake::ads {

class CrossPromoAd;

struct AdGame {
  uint32_t Id = 0;
  // Interstitial views of the game per day; 0: no limit.
  int MaxViews = 0;
  std::string Name, AppId, DownloadUrl, UrlScheme;
  bool IsCurrentGame = false;

  bool IsInstalled() const;
};

class Ad {
 public:
  uint32_t Id = 0;
  std::shared_ptr<const AdGame> Game;
  PromoAdType Type = PromoAdType::Interstitial;
  float Weight = 0;
  // Views per day; 0: no limit.
  int MaxViews = 0;
  std::string AssetUrl;
  // The cache folder joined with the URL's cache name.
  std::string AssetFile;
  bool Downloading = false;
  bool DownloadFailed = false;

  bool Downloaded() const;
  // The text after the URL's last "/", cut before its last "."; empty for an empty URL.
  std::string CreativeName() const;
  bool UsesFile(std::string_view fileName) const;
  std::vector<uint8_t> LoadImage() const;
  bool IsMaxedOut(CrossPromoStatistics& statistics) const;
  // Writes the creative through a partial file renamed when complete; false (logged) on failure.
  bool StoreCreative(std::span<const uint8_t> bytes) const;
};

struct AdBucket {
  std::vector<std::shared_ptr<Ad>> Ads;
  bool SkipInstalledGames = false;

  // In bucket order: downloaded, not maxed out, game present and not this game, and not installed
  // where the bucket skips installed games.
  std::vector<std::shared_ptr<Ad>> Viewable(CrossPromoStatistics& statistics) const;
};

struct AdCampaign {
  uint32_t Id = 0;
  int MaxViews = 1;
  foundation::DateTime StartDate, EndDate;
  std::array<AdBucket, AdTypeCount> Buckets;

  // Views today below the cap, and the device's local now within [start, end).
  bool IsActive(CrossPromoStatistics& statistics) const;
};

// A weighted pick: none from an empty list, the only item of a one-item list, else the first item
// after which a uniform draw times the total weight is used up. Negative weights count as 0.
std::shared_ptr<Ad> GetRandomFromList(const std::vector<std::shared_ptr<Ad>>& list);
// The items in a weighted random order without replacement.
std::vector<std::shared_ptr<Ad>> WeightedShuffle(std::vector<std::shared_ptr<Ad>> list);

// "yyyy-MM-dd" as a local midnight, whatever the device's culture; none for any other form.
std::optional<foundation::DateTime> ParseRulesDate(std::string_view text);

class CrossPromoAds {
 public:
  static constexpr const char* RulesVer = "0.2";
  static constexpr int RulesDefaultLifeTime = 3600;
  static constexpr const char* JsonRulesKey = "JsonRules";
  static constexpr const char* CreationDateKey = "CreationDate";
  // A creative download that makes no progress this long (real seconds) counts as failed.
  static constexpr double DownloadStallSeconds = 30.0;

  // Rules created now from an answer; none (logged) when the text makes no valid rules. Downloads
  // start on `runner` when one is given.
  static std::unique_ptr<CrossPromoAds> TryProcessRules(const std::string& text, const foundation::JsonValue& parsed,
                                                        const CrossPromoConfig& config,
                                                        std::shared_ptr<CrossPromoStatistics> statistics,
                                                        foundation::RoutineRunner* runner,
                                                        const std::string& cleanAppId);
  // Stored rules with their stored creation date (now when missing); none when they no longer
  // make valid rules.
  static std::unique_ptr<CrossPromoAds> ProcessRules(const persistence::SaveObject& storage,
                                                     const CrossPromoConfig& config,
                                                     std::shared_ptr<CrossPromoStatistics> statistics,
                                                     foundation::RoutineRunner* runner,
                                                     const std::string& cleanAppId);
  ~CrossPromoAds();

  // The expiry lies after the device's UTC now.
  bool IsValid() const;
  std::shared_ptr<CrossPromoAd> GetInterstitial();
  std::vector<std::shared_ptr<CrossPromoAd>> GetBanners() { return GetList(PromoAdType::Banner); }
  std::vector<std::shared_ptr<CrossPromoAd>> GetIcons() { return GetList(PromoAdType::Icon); }
  void GenerateReport(ReportGenerator& report) const;
  persistence::SaveObject Serialize() const;
  // Stops the downloads.
  void Release();

  const std::string& RulesTag() const { return rulesTag_; }
  const foundation::DateTime& ExpirationDate() const { return expirationDate_; }
  const AdBucket& Bucket(PromoAdType type) const { return adBuckets_[static_cast<int>(type)]; }
  const std::vector<std::shared_ptr<AdCampaign>>& Campaigns() const { return campaigns_; }

  // Deletes the cached creatives no ad of the global buckets uses, and leftover partial files.
  void CleanCache() const;
  // The ads to download, round-robin over the buckets (each bucket's list shuffled).
  std::vector<std::shared_ptr<Ad>> DownloadOrder() const;
  // The whole download routine: clean-up, then each ad of DownloadOrder, one at a time.
  host::Routine DownloadRoutine();
  // One ad: nothing when it is downloaded, failed before or running.
  host::Routine DownloadAd(std::shared_ptr<Ad> ad);

  // Views of the ads appended to `list`: one weighted pick per game not in the list yet, in a
  // weighted random order. Returns the appended ads.
  std::vector<std::shared_ptr<Ad>> ExtendList(const AdBucket& bucket, std::vector<std::shared_ptr<Ad>>& list);

 private:
  CrossPromoAds() = default;
  static std::unique_ptr<CrossPromoAds> Build(const std::string& text, const foundation::JsonValue& parsed,
                                              foundation::DateTime creationDate, const CrossPromoConfig& config,
                                              std::shared_ptr<CrossPromoStatistics> statistics,
                                              const std::string& cleanAppId);
  std::vector<std::shared_ptr<CrossPromoAd>> GetList(PromoAdType type);
  void StartDownloads(foundation::RoutineRunner* runner);

  std::shared_ptr<CrossPromoStatistics> statistics_;
  std::string appId_;
  std::string jsonRules_;
  std::array<AdBucket, AdTypeCount> adBuckets_;
  std::vector<std::shared_ptr<AdGame>> games_;
  std::vector<std::shared_ptr<AdCampaign>> campaigns_;
  std::string rulesTag_;
  foundation::DateTime creationDate_, expirationDate_;
  foundation::RoutineRunner* runner_ = nullptr;
  host::Routine downloadRoutine_;
  bool released_ = false;
};

}  // namespace fernwake::ads
