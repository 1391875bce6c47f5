/*
 * Checks that each ad record reads its settings from its own named node of the balance, and how it
 * treats poor values. BuildAdMob parses the text and builds the record, and the tests then query
 * its getters.
 */
#include "app/records/admob_ads_properties.h"

#include <gtest/gtest.h>

#include <string>

#include "app/properties/properties_file_parser.h"

namespace fernwake::app {
namespace {

// T supplies the node name through PropertiesBaseKey and a constructor taking the node. The parsed
// tree is destroyed on return, so T must copy what it needs and keep no reference to the node.
template <class T>
T BuildAdMob(const std::string& text) {
  auto root = PropertiesFileParser::ParsePropertyFileFormat(text);
  return static_cast<const IPropertyDictionaryRoot&>(*root).GetPropertyDictionary(
      T::PropertiesBaseKey, [](const IPropertyDictionary& node) { return T(node); });
}

TEST(AdMobAdsPropertiesTest, ReadsThePlayStoreUnitsAndPicksTheInterstitialByPayingStatus) {
  auto video = BuildAdMob<AdMobVideoAdsProperties>(
      "admobVideos.enabled = true\nadmobVideos.cacheSize = 2\n"
      "admobVideos.playstoreAdId = standin-video-1\nadmobVideos.iosAdId = standin-video-ios\n");
  EXPECT_TRUE(video.Enabled());
  EXPECT_EQ(video.CacheSize(), 2);
  EXPECT_EQ(video.GetAdId(), "standin-video-1");
  EXPECT_EQ(video.iOSAdId(), "standin-video-ios");

  auto interstitial = BuildAdMob<AdMobInterstitialAdsProperties>(
      "admobInterstitials.enabled = true\nadmobInterstitials.cacheSize = 1\n"
      "admobInterstitials.playstorePayerAdId = payer\nadmobInterstitials.playstoreNonPayerAdId = nonpayer\n"
      "admobInterstitials.iosPayerAdId = a\nadmobInterstitials.iosNonPayerAdId = b\n"
      "admobInterstitials.smartSegmentationEnabled = true\n");
  // The argument is the paying status: true picks the payer unit, false the non-payer one.
  EXPECT_EQ(interstitial.GetAdId(true), "payer");
  EXPECT_EQ(interstitial.GetAdId(false), "nonpayer");
  EXPECT_TRUE(interstitial.SmartSegmentationEnabled());
}

TEST(AdMobAdsPropertiesTest, BadValuesReadSafelyAndAMissingKeyThrows) {
  auto small = BuildAdMob<AdMobAppOpenAdsProperties>(
      "admobAppOpenAds.enabled = true\nadmobAppOpenAds.cacheSize = 0\n"
      "admobAppOpenAds.playstoreAdId = unit\nadmobAppOpenAds.iosAdId = unit\n");
  // A cache size of 0 is raised to 1.
  EXPECT_EQ(small.CacheSize(), 1);
  auto noUnit = BuildAdMob<AdMobRewardedInterstitialAdsProperties>(
      "admobRewardedInterstitial.enabled = true\nadmobRewardedInterstitial.cacheSize = 1\n"
      "admobRewardedInterstitial.playstoreAdId = \nadmobRewardedInterstitial.iosAdId = x\n");
  // The text says enabled, but an empty Play Store unit turns the ad off, even though the iOS unit
  // is set.
  EXPECT_FALSE(noUnit.Enabled());
  // Both ad unit keys are absent here, so building the record throws; the exception type is left
  // open.
  EXPECT_ANY_THROW(BuildAdMob<AdMobVideoAdsProperties>("admobVideos.enabled = true\nadmobVideos.cacheSize = 1\n"));
}

}  // namespace
}  // namespace fernwake::app
