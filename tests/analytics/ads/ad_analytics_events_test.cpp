/*
 * Checks the ad events as the analytics service receives them: event name, parameter order, value
 * type and value. The fixture makes the service available in its constructor, so each test can
 * call a method on events and read the result back through Sent. Tests that fire an event once
 * compare the whole parameter list through Only, while the test that loops over sources looks at
 * the newest event, because sent events pile up within a test.
 */
#include "analytics/ads/ad_analytics_events.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "analytics/facade/facade_fixture.h"

namespace fernwake::analytics {
namespace {

using foundation::SecondarySource;
using foundation::VideoSource;
using ServiceValue = std::variant<int64_t, double, std::string>;

class AdAnalyticsEventsTest : public testing::FacadeTest {
 protected:
  AdAnalyticsEventsTest() { MakeServiceAvailable(); }
  // The one event of that name: its parameters' names and values, in order.
  std::vector<std::pair<std::string, ServiceValue>> Only(const std::string& name) {
    // A wrong count is reported without stopping the test, so the size check below is what keeps
    // sent[0] from being read on an empty list. The caller then gets an empty list back.
    const auto sent = Sent(name);
    EXPECT_EQ(sent.size(), 1u) << name;
    std::vector<std::pair<std::string, ServiceValue>> out;
    if (sent.size() == 1)
      for (const auto& p : sent[0].parameters) out.emplace_back(p.name, p.value);
    return out;
  }
  AdAnalyticsEvents events;
};

TEST_F(AdAnalyticsEventsTest, RevenueAndImpressionCarryTheValueInMillionthsAndInUnits) {
  events.AdmobAdRevenue(12345, "USD", "Estimated", VideoSource::SpeedupTimerButton, SecondarySource::HabitatAnimal,
                        "Video");
  events.AdmobAdPaid(12345, "USD", "standin-video-1", "StandInMediationAdapter", "unknown_adsource", "Video");
  // The amount passes through unchanged here, as the 64-bit integer 12345. The variant comparison
  // also checks the type, so 12345.0 would not match.
  EXPECT_EQ(Only("ad_revenue"), (std::vector<std::pair<std::string, ServiceValue>>{
                                    {"revenue", int64_t{12345}},
                                    {"currency", std::string("USD")},
                                    {"precision", std::string("Estimated")},
                                    {"video_source", std::string("speedup_timer_button.habitat_animal")},
                                    {"ad_type", std::string("Video")}}));
  // The same 12345 is divided by a million for this event: 12345 / 1,000,000 = 0.012345, sent as a
  // double.
  EXPECT_EQ(Only("ad_impression"), (std::vector<std::pair<std::string, ServiceValue>>{
                                       {"value", 0.012345},
                                       {"currency", std::string("USD")},
                                       {"ad_source", std::string("unknown_adsource")},
                                       {"ad_unit_name", std::string("standin-video-1")},
                                       {"ad_platform", std::string("StandInMediationAdapter")},
                                       {"ad_format", std::string("Video")}}));
}

TEST_F(AdAnalyticsEventsTest, SourcesReadAsTheirTextsAndAMissingOneAsUnknownWithAnError) {
  struct Case {
    VideoSource source;
    SecondarySource secondary;
    std::string text;
  };
  // A secondary source is joined to the first with a dot, and Unknown adds no suffix at all.
  // Breeding has no text, so its suffix becomes "unknown" and the error checked after the loop is
  // logged. The texts cannot be derived from the enumerator names: HUDVideoButton reads
  // "hud_countdown_timer".
  const std::vector<Case> cases = {
      {VideoSource::GiftShop, SecondarySource::Unknown, "gift_shop"},
      {VideoSource::HUDVideoButton, SecondarySource::Building, "hud_countdown_timer.building"},
      {VideoSource::DoubleOngoingQuestReward, SecondarySource::Expansion, "double_ongoing_reward.expansion"},
      {VideoSource::MilestonesEventTaskQuest, SecondarySource::Breeding, "event_task_quest.unknown"},
  };
  for (const Case& c : cases) {
    events.AdmobAdRevenue(1, "EUR", "Precise", c.source, c.secondary, "Interstitial");
    const auto sent = Sent("ad_revenue");
    ASSERT_FALSE(sent.empty());
    // Earlier rounds have left their ad_revenue events in the list, so the last one belongs to
    // this case.
    auto source = Parameter(sent.back(), "video_source");
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(source->value, ServiceValue(c.text));
  }
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Can't find SecondarySource string for SecondarySource 'Breeding'"));
}

TEST_F(AdAnalyticsEventsTest, VideoAndInterstitialEventsSendTheirCounts) {
  events.VideoCanceled(1, 4, VideoSource::GiftShop);
  // The 7 arrives as abs_value, and the third argument, 6, does not appear in the event.
  events.InterstitialWatched(1, 7, 6);
  events.AdLoadedEvent(false, "No fill.");
  events.AdmobSmartSegmentationPredication();
  EXPECT_EQ(Only("video_canceled"), (std::vector<std::pair<std::string, ServiceValue>>{
                                        {"video_source", std::string("gift_shop")},
                                        {"delta", std::string("1")},
                                        {"abs_value", std::string("4")}}));
  EXPECT_EQ(Only("interstitial_watched"), (std::vector<std::pair<std::string, ServiceValue>>{
                                              {"delta", std::string("1")}, {"abs_value", std::string("7")}}));
  EXPECT_EQ(Only("ad_loaded")[0].second, ServiceValue(std::string("false")));
  // An empty list alone could also mean that nothing was sent, but Only has already expected
  // exactly one event of this name.
  EXPECT_TRUE(Only("admob_smart_segmentation_prediction").empty());
}

}  // namespace
}  // namespace fernwake::analytics
