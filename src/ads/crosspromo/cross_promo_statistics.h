#pragma once
// The view and click counters of the cross-promotion: the totals since the last report the service
// accepted, and the day counters (per ad, campaign and game) that cap how often something is shown
// on one local day. Kept in the node "CrossPromoStatistics" of the package's save file.

#include <cstdint>
#include <optional>
#include <string>

#include "ads/crosspromo/cross_promo_constants.h"
#include "ads/crosspromo/report_generator.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/values/date_time.h"
#include "persistence/savegame/save_object.h"

namespace fernwake::ads {

class CrossPromoStatistics {
 public:
  using Counts = fernwake::OrderedMap<std::string, uint32_t>;

  static constexpr const char* AdViewsKey = "AdViews";
  static constexpr const char* AdClicksKey = "AdClicks";
  static constexpr const char* CampaignViewsKey = "CampaignViews";
  static constexpr const char* CampaignClicksKey = "CampaignClicks";
  static constexpr const char* ViewsTodayDateKey = "ViewsTodayDate";
  static constexpr const char* AdViewsTodayKey = "AdViewsToday";
  static constexpr const char* CampaignViewsTodayKey = "CampaignViewsToday";
  static constexpr const char* GameViewsTodayKey = "GameViewsToday";

  // The report totals as they went out, so that an accepted report takes away only what it carried.
  struct Snapshot {
    Counts adViews, adClicks, campaignViews, campaignClicks;
  };

  // Reads the eight keys; a counter entry of the wrong kind reads as 0 (logged).
  explicit CrossPromoStatistics(const persistence::SaveObject& storage);

  // `gameId` is the interstitial's game (day counter per game), none for other types.
  void AddAdView(uint32_t adId, PromoAdType type, std::optional<uint32_t> gameId, std::optional<uint32_t> campaignId);
  void AddAdClick(uint32_t adId, PromoAdType type, std::optional<uint32_t> campaignId);
  void CampaignClick(uint32_t campaignId);

  uint32_t GetAdViewsToday(uint32_t adId);
  uint32_t GetGameViewsToday(uint32_t gameId);
  uint32_t GetCampaignViewsToday(uint32_t campaignId);

  bool AnythingToReport() const;
  Snapshot ReportSnapshot() const;
  // Takes the reported counts away from the totals (counts added since stay); the day counters stay.
  void ServerAcceptedReport(const Snapshot& reported);
  // Appends "ads", "campaigns" and "sum" to an extended report.
  void GenerateReport(ReportGenerator& report, bool extended) const;

  persistence::SaveObject Serialize() const;

 private:
  void DayCheck();

  Counts adViews_, adClicks_, campaignViews_, campaignClicks_;
  foundation::DateTime viewsTodayDate_;
  Counts adViewsToday_, campaignViewsToday_, gameViewsToday_;
};

}  // namespace fernwake::ads
