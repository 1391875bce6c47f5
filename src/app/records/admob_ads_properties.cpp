#include "app/records/admob_ads_properties.h"

#include <utility>

#include "host/core/log.h"

namespace fernwake::app {
namespace {

int32_t AtLeastOne(int32_t cacheSize, std::string_view what) {
  if (cacheSize >= 1) return cacheSize;
  host::EngineLog::Warning("[AdMobAdsBaseProperties] " + std::string(what) + "." +
                           std::string(AdMobAdsBaseProperties::CacheSizeKey) + " is " + std::to_string(cacheSize) +
                           "; read as 1");
  return 1;
}

}  // namespace

AdMobAdsBaseProperties::AdMobAdsBaseProperties(const IPropertyDictionary& node)
    : _enabled(node.GetProperty<bool>(EnabledKey)),
      _cacheSize(AtLeastOne(node.GetProperty<int32_t>(CacheSizeKey), node.FullBaseKey())) {}

AdMobAdsBaseProperties::AdMobAdsBaseProperties(bool enabled, int32_t cacheSize, std::string_view what)
    : _enabled(enabled), _cacheSize(AtLeastOne(cacheSize, what)) {}

void AdMobAdsBaseProperties::RequireAdId(const std::string& adId, std::string_view what) {
  if (!adId.empty() || !_enabled) return;
  host::EngineLog::Warning("[AdMobAdsBaseProperties] " + std::string(what) +
                           " has an empty ad unit id; the format is off");
  _enabled = false;
}

std::string AdMobAdsBaseProperties::MissingPlatformAdId(std::string_view platform) {
  host::EngineLog::Warning("[AdMobAdsBaseProperties] No ad ids available for " + std::string(platform) + ".");
  return {};
}

AdMobVideoAdsBaseProperties::AdMobVideoAdsBaseProperties(const IPropertyDictionary& node)
    : AdMobAdsBaseProperties(node),
      _playStoreAdId(node.GetProperty(PlayStoreAdIdKey)),
      _iOSAdId(node.GetProperty(iOSAdIdKey)) {
  RequireAdId(_playStoreAdId, node.FullBaseKey());
}

AdMobVideoAdsBaseProperties::AdMobVideoAdsBaseProperties(bool enabled, int32_t cacheSize, std::string playStoreAdId,
                                                         std::string_view what)
    : AdMobAdsBaseProperties(enabled, cacheSize, what), _playStoreAdId(std::move(playStoreAdId)) {
  RequireAdId(_playStoreAdId, what);
}

AdMobInterstitialAdsProperties::AdMobInterstitialAdsProperties(const IPropertyDictionary& node)
    : AdMobAdsBaseProperties(node),
      _playstorePayerAdId(node.GetProperty(PlaystorePayerAdIdKey)),
      _playstoreNonPayerAdId(node.GetProperty(PlaystoreNonPayerAdIdKey)),
      _iOSPayerAdId(node.GetProperty(iOSPayerAdIdKey)),
      _iOSNonPayerAdId(node.GetProperty(iOSNonPayerAdIdKey)),
      _smartSegmentationEnabled(node.GetProperty<bool>(SmartSegmentationEnabledKey)) {
  RequireAdId(_playstorePayerAdId, node.FullBaseKey() + "." + std::string(PlaystorePayerAdIdKey));
  RequireAdId(_playstoreNonPayerAdId, node.FullBaseKey() + "." + std::string(PlaystoreNonPayerAdIdKey));
}

AdMobInterstitialAdsProperties::AdMobInterstitialAdsProperties(bool enabled, int32_t cacheSize, std::string payerAdId,
                                                               std::string nonPayerAdId, bool smartSegmentationEnabled)
    : AdMobAdsBaseProperties(enabled, cacheSize, PropertiesBaseKey),
      _playstorePayerAdId(std::move(payerAdId)),
      _playstoreNonPayerAdId(std::move(nonPayerAdId)),
      _smartSegmentationEnabled(smartSegmentationEnabled) {
  RequireAdId(_playstorePayerAdId, PropertiesBaseKey);
  RequireAdId(_playstoreNonPayerAdId, PropertiesBaseKey);
}

namespace {
template <class T>
T Read(const IPropertyDictionaryRoot& root) {
  return root.GetPropertyDictionary(T::PropertiesBaseKey, [](const IPropertyDictionary& node) { return T(node); });
}
}  // namespace

AdMobManagerProperties::AdMobManagerProperties(const IPropertyDictionaryRoot& root)
    : AdMobManagerProperties(Read<AdMobVideoAdsProperties>(root), Read<AdMobRewardedInterstitialAdsProperties>(root),
                             Read<AdMobAppOpenAdsProperties>(root), Read<AdMobInterstitialAdsProperties>(root)) {}

}  // namespace fernwake::app
