/*
 * Keeps the view and click counts of ads and campaigns in two sets: running totals that wait to be
 * reported, and daily view counts that the caps are checked against. A view raises both sets, a
 * click only the totals. The daily set belongs to one stored date and is cleared once the local
 * day differs, which is checked on load, on each view and on each daily read. Reporting goes in
 * steps: snapshot the totals, write the report, then subtract the snapshot once the server has
 * accepted it. The counters are loaded from and saved to a save object under the same keys.
 */
#include "ads/crosspromo/cross_promo_statistics.h"

#include <charconv>
#include <vector>

#include "analytics/orvik/orvik_analytics.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::ads {

using persistence::SaveObject;

namespace {

// Tolerates damaged saves: absent data or an absent key gives an empty map, and a value that is
// not a map is logged and dropped.
CrossPromoStatistics::Counts ReadCounts(const SaveObject& storage, std::string_view key) {
  CrossPromoStatistics::Counts out;
  const auto& data = storage.Data();
  if (!data) return out;
  const auto found = data->find(std::string(key));
  if (found == data->end()) return out;
  const persistence::SaveMap* map = found->second.AsMap();
  if (!map) {
    CrossPromoLogger().LogWarning("The counter " + std::string(key) + " is not a map; it starts empty.");
    return out;
  }
  for (const auto& [id, value] : *map) {
    if (const auto* count = value.template If<uint32_t>()) {
      out.insert_or_assign(id, *count);
    } else {
      CrossPromoLogger().LogWarning("A count of " + std::string(key) + " of the wrong kind reads as 0: " + id);
      // The id stays in the map with 0, so later views count up from there; reports leave out zero
      // counts.
      out.insert_or_assign(id, 0u);
    }
  }
  return out;
}

// Ids are keyed by their decimal text, the form the saved maps use. A count at UINT32_MAX stays
// there instead of wrapping to 0.
void Increment(CrossPromoStatistics::Counts& counts, uint32_t id) {
  const std::string key = std::to_string(id);
  auto it = counts.find(key);
  if (it == counts.end()) {
    counts.insert_or_assign(key, 1u);
  } else if (it->second < UINT32_MAX) {
    counts.insert_or_assign(key, it->second + 1);
  }
}

uint32_t CountOf(const CrossPromoStatistics::Counts& counts, uint32_t id) {
  auto it = counts.find(std::to_string(id));
  return it == counts.end() ? 0u : it->second;
}

// Takes sent counts off the held ones and keeps the rest: 7 held and 5 sent leaves 2. Ids that
// reach 0 are erased, so an emptied map reads as nothing to report.
void Subtract(CrossPromoStatistics::Counts& counts, const CrossPromoStatistics::Counts& reported) {
  std::vector<std::string> emptied;
  for (const auto& [key, sent] : reported) {
    auto it = counts.find(key);
    if (it == counts.end()) continue;
    // The min stops unsigned wrap-around: 3 held and 5 sent gives 0, not a huge count.
    const uint32_t left = it->second - std::min(it->second, sent);
    if (left == 0) {
      emptied.push_back(key);
    } else {
      counts.insert_or_assign(key, left);
    }
  }
  for (const std::string& key : emptied) counts.erase(key);
}

// The whole text must be a non-zero uint32: "12" passes, while "", "-1", "12a", "0" and
// "4294967296" fail.
bool ParseId(const std::string& text, uint32_t& id) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  return error == std::errc() && end == text.data() + text.size() && id != 0;
}

// The "ads" or "campaigns" part; adds the written views and clicks to `sum`.
void AddCountList(ReportGenerator& report, const char* key, const CrossPromoStatistics::Counts& views,
                  const CrossPromoStatistics::Counts& clicks, uint64_t& sum) {
  std::vector<std::string> ids;
  for (const auto& [id, count] : views) ids.push_back(id);
  for (const auto& [id, count] : clicks) {
    // Adds only ids with clicks but no views, so no id is listed twice.
    if (!views.contains(id)) ids.push_back(id);
  }
  if (ids.empty()) return;
  std::vector<ReportGenerator> items;
  for (const std::string& text : ids) {
    uint32_t id = 0;
    if (!ParseId(text, id)) continue;
    const uint32_t viewCount = views.contains(text) ? views.at(text) : 0u;
    const uint32_t clickCount = clicks.contains(text) ? clicks.at(text) : 0u;
    if (viewCount == 0 && clickCount == 0) continue;
    ReportGenerator item;
    item.AddValue("id", text);
    if (viewCount != 0) item.AddValue("views", std::to_string(viewCount));
    if (clickCount != 0) item.AddValue("clicks", std::to_string(clickCount));
    sum += viewCount;
    sum += clickCount;
    items.push_back(std::move(item));
  }
  report.AddList(key, std::move(items));
}

void LogAdEvent(const char* name, uint32_t adId, PromoAdType type) {
  analytics::OrvikParams params;
  params.insert_or_assign("ad_id", analytics::OrvikValue(adId));
  params.insert_or_assign("ad_type", analytics::OrvikValue(static_cast<int32_t>(type)));
  analytics::OrvikAnalytics::LogEvent(name, params);
}

}  // namespace

CrossPromoStatistics::CrossPromoStatistics(const SaveObject& storage)
    : adViews_(ReadCounts(storage, AdViewsKey)),
      adClicks_(ReadCounts(storage, AdClicksKey)),
      campaignViews_(ReadCounts(storage, CampaignViewsKey)),
      campaignClicks_(ReadCounts(storage, CampaignClicksKey)),
      viewsTodayDate_(storage.Get(ViewsTodayDateKey, foundation::DateTime::Today())),
      adViewsToday_(ReadCounts(storage, AdViewsTodayKey)),
      campaignViewsToday_(ReadCounts(storage, CampaignViewsTodayKey)),
      gameViewsToday_(ReadCounts(storage, GameViewsTodayKey)) {
  DayCheck();
}

// Any difference in date clears the daily counts, so a device clock set back does so too.
void CrossPromoStatistics::DayCheck() {
  const foundation::DateTime today = foundation::DateTime::Today();
  if (today.Date() == viewsTodayDate_.Date()) return;
  adViewsToday_.clear();
  campaignViewsToday_.clear();
  gameViewsToday_.clear();
  viewsTodayDate_ = today;
}

void CrossPromoStatistics::AddAdView(uint32_t adId, PromoAdType type, std::optional<uint32_t> gameId,
                                     std::optional<uint32_t> campaignId) {
  // Must come before the increments; otherwise the first view after midnight would land in the old
  // day's counts and be cleared by the next check.
  DayCheck();
  Increment(adViews_, adId);
  Increment(adViewsToday_, adId);
  LogAdEvent("ad_impression", adId, type);
  // Only interstitials count towards a game's daily views, matching the interstitial cap in
  // AdGame; a banner view leaves them alone.
  if (type == PromoAdType::Interstitial && gameId) Increment(gameViewsToday_, *gameId);
  if (campaignId) {
    Increment(campaignViews_, *campaignId);
    Increment(campaignViewsToday_, *campaignId);
  }
}

// Needs no day check, as clicks have no daily counts.
void CrossPromoStatistics::AddAdClick(uint32_t adId, PromoAdType type, std::optional<uint32_t> campaignId) {
  Increment(adClicks_, adId);
  LogAdEvent("ad_click", adId, type);
  if (campaignId) Increment(campaignClicks_, *campaignId);
}

void CrossPromoStatistics::CampaignClick(uint32_t campaignId) { Increment(campaignClicks_, campaignId); }

// Not const, since the read itself may start a new day: a cap reached yesterday reads as 0 views
// today.
uint32_t CrossPromoStatistics::GetAdViewsToday(uint32_t adId) {
  DayCheck();
  return CountOf(adViewsToday_, adId);
}

uint32_t CrossPromoStatistics::GetGameViewsToday(uint32_t gameId) {
  DayCheck();
  return CountOf(gameViewsToday_, gameId);
}

uint32_t CrossPromoStatistics::GetCampaignViewsToday(uint32_t campaignId) {
  DayCheck();
  return CountOf(campaignViewsToday_, campaignId);
}

bool CrossPromoStatistics::AnythingToReport() const {
  return !adViews_.empty() || !adClicks_.empty() || !campaignViews_.empty();
}

CrossPromoStatistics::Snapshot CrossPromoStatistics::ReportSnapshot() const {
  return Snapshot{adViews_, adClicks_, campaignViews_, campaignClicks_};
}

// Expects the snapshot that matches the accepted report, once. Views added while the report was
// under way survive: 10 in the snapshot and 12 held now leaves 2 for the next report.
void CrossPromoStatistics::ServerAcceptedReport(const Snapshot& reported) {
  Subtract(adViews_, reported.adViews);
  Subtract(adClicks_, reported.adClicks);
  Subtract(campaignViews_, reported.campaignViews);
  Subtract(campaignClicks_, reported.campaignClicks);
}

// Reads the live totals, not a snapshot, so the snapshot must be taken with no counting in
// between. One sum runs over both lists: 3 views of an ad under a campaign add 3 twice, giving 6.
void CrossPromoStatistics::GenerateReport(ReportGenerator& report, bool extended) const {
  if (!extended) return;
  uint64_t sum = 0;
  AddCountList(report, "ads", adViews_, adClicks_, sum);
  AddCountList(report, "campaigns", campaignViews_, campaignClicks_, sum);
  report.AddValue("sum", std::to_string(sum));
}

SaveObject CrossPromoStatistics::Serialize() const {
  SaveObject storage;
  storage.Set(AdViewsKey, adViews_);
  storage.Set(AdClicksKey, adClicks_);
  storage.Set(CampaignViewsKey, campaignViews_);
  storage.Set(CampaignClicksKey, campaignClicks_);
  // Saved beside the daily counts so that the constructor can tell whether they still belong to
  // today.
  storage.Set(ViewsTodayDateKey, viewsTodayDate_);
  storage.Set(AdViewsTodayKey, adViewsToday_);
  storage.Set(CampaignViewsTodayKey, campaignViewsToday_);
  storage.Set(GameViewsTodayKey, gameViewsToday_);
  return storage;
}

}  // namespace fernwake::ads
