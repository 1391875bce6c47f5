#pragma once
// The ad unit settings of the four full-screen formats (balance groups "admobVideos",
// "admobRewardedInterstitial", "admobAppOpenAds", "admobInterstitials"): whether the format is on,
// how many ads its provider keeps loaded, and its ad unit ids. Every key is required. A cache size
// below 1 reads as 1, and an empty ad unit id switches the format off, each with a warning. On
// this platform the Play Store units are used; the iOS ones are read and kept.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/properties/property_dictionary.h"

namespace fernwake::app {

class AdMobAdsBaseProperties {
 public:
  static constexpr std::string_view EnabledKey = "enabled";
  static constexpr std::string_view CacheSizeKey = "cacheSize";
  // Ad loading always uses the release units.
  static constexpr bool UseTestAdId = false;

  virtual ~AdMobAdsBaseProperties() = default;
  bool Enabled() const { return _enabled; }
  int32_t CacheSize() const { return _cacheSize; }
  // For a platform without ad ids: a warning, and the empty string.
  static std::string MissingPlatformAdId(std::string_view platform);

 protected:
  AdMobAdsBaseProperties(const IPropertyDictionary& node);
  AdMobAdsBaseProperties(bool enabled, int32_t cacheSize, std::string_view what);
  // Switches the format off when its unit id is empty.
  void RequireAdId(const std::string& adId, std::string_view what);

 private:
  bool _enabled;
  int32_t _cacheSize;
};

class AdMobVideoAdsBaseProperties : public AdMobAdsBaseProperties {
 public:
  static constexpr std::string_view PlayStoreAdIdKey = "playstoreAdId";
  static constexpr std::string_view iOSAdIdKey = "iosAdId";

  const std::string& PlayStoreAdId() const { return _playStoreAdId; }
  const std::string& iOSAdId() const { return _iOSAdId; }
  const std::string& GetAdId() const { return _playStoreAdId; }

 protected:
  explicit AdMobVideoAdsBaseProperties(const IPropertyDictionary& node);
  AdMobVideoAdsBaseProperties(bool enabled, int32_t cacheSize, std::string playStoreAdId, std::string_view what);

 private:
  std::string _playStoreAdId;
  std::string _iOSAdId;
};

// The published test units of the ads SDK, per format (Play Store, then iOS).
class AdMobVideoAdsProperties final : public AdMobVideoAdsBaseProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "admobVideos";
  static constexpr std::string_view PlayStoreTestAdId = "ca-app-pub-3940256099942544/5224354917";
  static constexpr std::string_view iOSTestAdId = "ca-app-pub-3940256099942544/1712485313";
  explicit AdMobVideoAdsProperties(const IPropertyDictionary& node) : AdMobVideoAdsBaseProperties(node) {}
  AdMobVideoAdsProperties(bool enabled, int32_t cacheSize, std::string adId)
      : AdMobVideoAdsBaseProperties(enabled, cacheSize, std::move(adId), PropertiesBaseKey) {}
  static std::string_view GetTestAdId() { return PlayStoreTestAdId; }
};

class AdMobRewardedInterstitialAdsProperties final : public AdMobVideoAdsBaseProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "admobRewardedInterstitial";
  static constexpr std::string_view PlayStoreTestAdId = "ca-app-pub-3940256099942544/5354046379";
  static constexpr std::string_view iOSTestAdId = "ca-app-pub-3940256099942544/6978759866";
  explicit AdMobRewardedInterstitialAdsProperties(const IPropertyDictionary& node) : AdMobVideoAdsBaseProperties(node) {}
  AdMobRewardedInterstitialAdsProperties(bool enabled, int32_t cacheSize, std::string adId)
      : AdMobVideoAdsBaseProperties(enabled, cacheSize, std::move(adId), PropertiesBaseKey) {}
  static std::string_view GetTestAdId() { return PlayStoreTestAdId; }
};

class AdMobAppOpenAdsProperties final : public AdMobVideoAdsBaseProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "admobAppOpenAds";
  static constexpr std::string_view PlayStoreTestAdId = "ca-app-pub-3940256099942544/9257395921";
  static constexpr std::string_view iOSTestAdId = "ca-app-pub-3940256099942544/5575463023";
  explicit AdMobAppOpenAdsProperties(const IPropertyDictionary& node) : AdMobVideoAdsBaseProperties(node) {}
  AdMobAppOpenAdsProperties(bool enabled, int32_t cacheSize, std::string adId)
      : AdMobVideoAdsBaseProperties(enabled, cacheSize, std::move(adId), PropertiesBaseKey) {}
  static std::string_view GetTestAdId() { return PlayStoreTestAdId; }
};

class AdMobInterstitialAdsProperties final : public AdMobAdsBaseProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "admobInterstitials";
  static constexpr std::string_view PlaystorePayerAdIdKey = "playstorePayerAdId";
  static constexpr std::string_view PlaystoreNonPayerAdIdKey = "playstoreNonPayerAdId";
  static constexpr std::string_view iOSPayerAdIdKey = "iosPayerAdId";
  static constexpr std::string_view iOSNonPayerAdIdKey = "iosNonPayerAdId";
  static constexpr std::string_view SmartSegmentationEnabledKey = "smartSegmentationEnabled";
  static constexpr std::string_view PlayStoreTestAdId = "ca-app-pub-3940256099942544/1033173712";
  static constexpr std::string_view iOSTestAdId = "ca-app-pub-3940256099942544/4411468910";

  explicit AdMobInterstitialAdsProperties(const IPropertyDictionary& node);
  AdMobInterstitialAdsProperties(bool enabled, int32_t cacheSize, std::string payerAdId, std::string nonPayerAdId,
                                 bool smartSegmentationEnabled);

  const std::string& PlaystorePayerAdId() const { return _playstorePayerAdId; }
  const std::string& PlaystoreNonPayerAdId() const { return _playstoreNonPayerAdId; }
  const std::string& iOSPayerAdId() const { return _iOSPayerAdId; }
  const std::string& iOSNonPayerAdId() const { return _iOSNonPayerAdId; }
  bool SmartSegmentationEnabled() const { return _smartSegmentationEnabled; }
  const std::string& GetAdId(bool isPayer) const { return GetReleaseAdId(isPayer); }
  const std::string& GetReleaseAdId(bool isPayer) const { return isPayer ? _playstorePayerAdId : _playstoreNonPayerAdId; }
  const std::string& GetPayerAdId() const { return _playstorePayerAdId; }
  const std::string& GetNonPayerAdId() const { return _playstoreNonPayerAdId; }
  static std::string_view GetTestAdId() { return PlayStoreTestAdId; }

 private:
  std::string _playstorePayerAdId;
  std::string _playstoreNonPayerAdId;
  std::string _iOSPayerAdId;
  std::string _iOSNonPayerAdId;
  bool _smartSegmentationEnabled;
};

// The four formats' settings, as the ads SDK's manager takes them.
class AdMobManagerProperties {
 public:
  // From the balance root.
  explicit AdMobManagerProperties(const IPropertyDictionaryRoot& root);
  AdMobManagerProperties(AdMobVideoAdsProperties video, AdMobRewardedInterstitialAdsProperties rewardedInterstitial,
                         AdMobAppOpenAdsProperties appOpen, AdMobInterstitialAdsProperties interstitial)
      : VideoAdsProperties(std::move(video)),
        RewardedInterstitialAdsProperties(std::move(rewardedInterstitial)),
        AppOpenAdsProperties(std::move(appOpen)),
        InterstitialAdsProperties(std::move(interstitial)) {}
  const AdMobVideoAdsProperties VideoAdsProperties;
  const AdMobRewardedInterstitialAdsProperties RewardedInterstitialAdsProperties;
  const AdMobAppOpenAdsProperties AppOpenAdsProperties;
  const AdMobInterstitialAdsProperties InterstitialAdsProperties;
};

}  // namespace fernwake::app
