/*
 * Builds the record of a rewarded-interstitial ad budget: the base class reads the shared budget
 * keys, then the countdown is read from the same node.
 */
#include "app/records/rewarded_interstitial_ads_properties.h"

#include "app/records/grid_tile_properties.h"

namespace fernwake::app {

RewardedInterstitialAdsProperties::RewardedInterstitialAdsProperties(const IPropertyDictionary& node)
    : VideoAdsProperties(node), _countdownSeconds(node.GetProperty<int32_t>(CountdownSecondsKey)) {}

// Finds the node first and then delegates, so both constructors read the same keys.
RewardedInterstitialAdsProperties::RewardedInterstitialAdsProperties(const IPropertyDictionaryRoot& root,
                                                                     std::string_view baseKey)
    : RewardedInterstitialAdsProperties(records_detail::RootNode(root, baseKey)) {}

}  // namespace fernwake::app
