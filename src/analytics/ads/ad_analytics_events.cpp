/*
 * Turns ad events into named analytics events, each with its parameters, and hands them to
 * Analytics::LogEvent. The video, rewarded interstitial and app-open methods all go through
 * FireVideoEvent, so those events share one parameter layout; the others build their own. Enum
 * values become text through two lookup tables, and a value without an entry is still sent, as
 * "unknown". The class keeps no counters: deltas and totals come from the caller and are passed on
 * as they are.
 */
#include "analytics/ads/ad_analytics_events.h"

#include "analytics/facade/analytics.h"
#include "analytics/facade/analytics_value.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::analytics {

using foundation::SecondarySource;
using foundation::VideoSource;

// The texts can't be derived from the enumerator names: HUDVideoButton is sent as
// "hud_countdown_timer" and MilestonesEventTaskQuest as "event_task_quest". Changing a text
// changes what is reported for that source. The map is built on the first call and then shared,
// and its views point at string literals, so they stay valid for the whole run.
const std::map<VideoSource, std::string_view>& AdAnalyticsEvents::VideoSourceItems() {
  static const std::map<VideoSource, std::string_view> items = {
      {VideoSource::Unknown, "unknown"},
      {VideoSource::CheatMenu, "cheat_menu"},
      {VideoSource::Interstitial, "interstitial"},
      {VideoSource::CurrencyConversionSpeedup, "currency_conversion_speedup"},
      {VideoSource::SpeedupTimerButton, "speedup_timer_button"},
      {VideoSource::GiftShop, "gift_shop"},
      {VideoSource::DoubleDailyReward, "double_daily_reward"},
      {VideoSource::DoubleOngoingQuestReward, "double_ongoing_reward"},
      {VideoSource::DoubleDailyQuestReward, "double_daily_quest_reward"},
      {VideoSource::DoubleStartingCurrencies, "double_starting_currencies"},
      {VideoSource::MultiplyCashProfit, "multiply_cash_profit"},
      {VideoSource::CollectAllProfit, "collect_all_profit"},
      {VideoSource::DoubleWeeklyChallengeReward, "double_weekly_challenge_reward"},
      {VideoSource::WeeklyChallengeSpeedupCooldown, "weekly_challenge_speedup_cooldown"},
      {VideoSource::HUDVideoButton, "hud_countdown_timer"},
      {VideoSource::OpenFreeCardPack, "open_free_card_pack"},
      {VideoSource::BonusFreeCardPackReward, "bonus_free_card_pack_reward"},
      {VideoSource::AppOpen, "app_open"},
      {VideoSource::MovieTheater, "movie_theater"},
      {VideoSource::EventBoost, "event_boost"},
      {VideoSource::MilestonesEventTaskQuest, "event_task_quest"},
  };
  return items;
}

// AdmobAdRevenue appends these texts to the video source after a dot, so they form the second half
// of a combined value there.
const std::map<SecondarySource, std::string_view>& AdAnalyticsEvents::SecondarySourceItems() {
  static const std::map<SecondarySource, std::string_view> items = {
      {SecondarySource::Unknown, "unknown"},
      {SecondarySource::Building, "building"},
      {SecondarySource::Expansion, "expansion"},
      {SecondarySource::HabitatAnimal, "habitat_animal"},
      {SecondarySource::HabitatItem, "habitat_item"},
  };
  return items;
}

// VideoSource::Unknown has its own entry and gives "unknown" without a log. The same text together
// with an error log means that an enumerator is missing from the table, so a new VideoSource needs
// an entry there too.
std::string AdAnalyticsEvents::GetVideoSourceString(VideoSource source) {
  auto it = VideoSourceItems().find(source);
  if (it != VideoSourceItems().end()) return std::string(it->second);
  host::EngineLog::Error("Can't find VideoSource string for VideoSource '" +
                         foundation::EnumExtensions::EnumName(source) + "'");
  return "unknown";
}

// Works like GetVideoSourceString, on the other table: an unlisted value costs an error log but
// never the event.
std::string AdAnalyticsEvents::GetSecondarySourceString(SecondarySource secondarySource) {
  auto it = SecondarySourceItems().find(secondarySource);
  if (it != SecondarySourceItems().end()) return std::string(it->second);
  host::EngineLog::Error("Can't find SecondarySource string for SecondarySource '" +
                         foundation::EnumExtensions::EnumName(secondarySource) + "'");
  return "unknown";
}

// Takes the event name from the public methods and adds the same three parameters each time.
// VideoOpened(1, 12, VideoSource::GiftShop), for example, sends "video_opened" with video_source
// "gift_shop", delta 1 and abs_value 12.
void AdAnalyticsEvents::FireVideoEvent(const std::string& eventName, int32_t delta, int32_t absolute,
                                       VideoSource source) {
  Analytics::LogEvent(eventName, AnalyticsParams{{"video_source", GetVideoSourceString(source)},
                                                 {"delta", delta},
                                                 {"abs_value", absolute}});
}

void AdAnalyticsEvents::VideoOpened(int32_t d, int32_t a, VideoSource s) { FireVideoEvent("video_opened", d, a, s); }
void AdAnalyticsEvents::VideoWatched(int32_t d, int32_t a, VideoSource s) { FireVideoEvent("video_watched", d, a, s); }
void AdAnalyticsEvents::VideoCanceled(int32_t d, int32_t a, VideoSource s) { FireVideoEvent("video_canceled", d, a, s); }
void AdAnalyticsEvents::RewardedInterstitialOpened(int32_t d, int32_t a, VideoSource s) {
  FireVideoEvent("rewarded_interstitial_opened", d, a, s);
}
void AdAnalyticsEvents::RewardedInterstitialWatched(int32_t d, int32_t a, VideoSource s) {
  FireVideoEvent("rewarded_interstitial_watched", d, a, s);
}
void AdAnalyticsEvents::RewardedInterstitialCanceled(int32_t d, int32_t a, VideoSource s) {
  FireVideoEvent("rewarded_interstitial_canceled", d, a, s);
}
void AdAnalyticsEvents::AppOpenAdOpened(int32_t d, int32_t a, VideoSource s) { FireVideoEvent("app_open_ad_opened", d, a, s); }
void AdAnalyticsEvents::AppOpenAdWatched(int32_t d, int32_t a, VideoSource s) {
  FireVideoEvent("app_open_ad_watched", d, a, s);
}
void AdAnalyticsEvents::AppOpenAdCanceled(int32_t d, int32_t a, VideoSource s) {
  FireVideoEvent("app_open_ad_canceled", d, a, s);
}

// Plain interstitials carry no video_source, which is why they don't go through FireVideoEvent.
void AdAnalyticsEvents::InterstitialOpened(int32_t delta, int32_t absolute) {
  Analytics::LogEvent("interstitial_opened", AnalyticsParams{{"delta", delta}, {"abs_value", absolute}});
}

// The third argument, the old value, is accepted for the interface but not sent.
void AdAnalyticsEvents::InterstitialWatched(int32_t delta, int32_t absolute, int32_t) {
  Analytics::LogEvent("interstitial_watched", AnalyticsParams{{"delta", delta}, {"abs_value", absolute}});
}

// The revenue is sent as the integer it arrives as, without scaling, unlike the value in
// AdmobAdPaid. Keep the two apart when comparing amounts.
void AdAnalyticsEvents::AdmobAdRevenue(int64_t revenue, const std::string& currency, const std::string& precision,
                                       VideoSource source, SecondarySource secondarySource,
                                       const std::string& adType) {
  std::string videoSource = GetVideoSourceString(source);
  // Adds the detail only when there is one: SpeedupTimerButton with Building gives
  // "speedup_timer_button.building", while with Unknown it stays "speedup_timer_button" rather
  // than ending in ".unknown".
  if (secondarySource != SecondarySource::Unknown) videoSource += "." + GetSecondarySourceString(secondarySource);
  Analytics::LogEvent("ad_revenue", AnalyticsParams{{"revenue", revenue},
                                                    {"currency", currency},
                                                    {"precision", precision},
                                                    {"video_source", videoSource},
                                                    {"ad_type", AnalyticsValue::EnumerationNamed(adType)}});
}

// adValue is in millionths of the currency unit and is sent in whole units: 2500000 becomes 2.5.
// The cast comes before the division because dividing as integers would drop the fraction and send
// 2. Note the parameter names: adapter is sent as ad_platform and adUnitId as ad_unit_name.
void AdAnalyticsEvents::AdmobAdPaid(int64_t adValue, const std::string& currency, const std::string& adUnitId,
                                    const std::string& adapter, const std::string& adSource,
                                    const std::string& adType) {
  Analytics::LogEvent("ad_impression",
                      AnalyticsParams{{"value", static_cast<double>(adValue) / 1000000.0},
                                      {"currency", currency},
                                      {"ad_source", adSource},
                                      {"ad_unit_name", adUnitId},
                                      {"ad_platform", adapter},
                                      {"ad_format", AnalyticsValue::EnumerationNamed(adType)}});
}

// The result is sent as the text "true" or "false", not as a boolean, and message is included
// after a success as well as after a failure.
void AdAnalyticsEvents::AdLoadedEvent(bool success, const std::string& message) {
  Analytics::LogEvent("ad_loaded",
                      AnalyticsParams{{"success", std::string(success ? "true" : "false")}, {"message", message}});
}

// Sent without parameters; the event's name is all it reports.
void AdAnalyticsEvents::AdmobSmartSegmentationPredication() {
  Analytics::LogEvent("admob_smart_segmentation_prediction");
}

}  // namespace fernwake::analytics
