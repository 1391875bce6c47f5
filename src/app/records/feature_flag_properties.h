#pragma once
// The balance's on/off switches for whole features (group "featureFlags"). Every flag is a required
// boolean, so a balance that forgets one fails when Properties is built instead of silently turning
// a feature off. Flags are read once per build: a server override applies from the next game start
// or session restart.

#include <array>
#include <string_view>

#include "app/properties/property_dictionary.h"

namespace fernwake::app {

class FeatureFlagProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "featureFlags";
  // The balance keys in accessor order.
  static constexpr std::array<std::string_view, 23> Keys = {
      "cashBuildingsForGoldAfterMaxEnabled",
      "aboutYouPopupsModalBackgroundClickableEnabled",
      "aboutYouPopupsCloseButtonEnabled",
      "vipEnabled",
      "hudBarsAlternativeCalculation",
      "hudBarsCompactView",
      "hudBarsEnableTooltips",
      "buildingPropertyPreviewInShop",
      "showConsentPopupAfterTutorial",
      "hudVideoEnabled",
      "comeBackRewardNotificationsEnabled",
      "nativeSharingButtonsEnabled",
      "sessionRestarterEnabled",
      "trashEnabled",
      "speedupWithVideoButtonEnabled",
      "movieTheaterEnabled",
      "giftShopEnabled",
      "dailyBonusEnabled",
      "weatherEnabled",
      "contentPackRewardExclusiveBannerEnabled",
      "skipInitialTutorialEnabled",
      "saleBannerForRegularBundlesEnabled",
      "giftShopGrayscaleEnabled",
  };

  explicit FeatureFlagProperties(const IPropertyDictionary& node);

  bool CashBuildingsForGoldAfterMaxEnabled() const { return _flags[0]; }
  bool AboutYouPopupsModalBackgroundClickableEnabled() const { return _flags[1]; }
  bool AboutYouPopupsCloseButtonEnabled() const { return _flags[2]; }
  bool VIPEnabled() const { return _flags[3]; }
  bool HudBarsAlternativeCalculation() const { return _flags[4]; }
  bool HudBarsCompactView() const { return _flags[5]; }
  bool HudBarsEnableTooltips() const { return _flags[6]; }
  bool BuildingPropertyPreviewInShop() const { return _flags[7]; }
  bool ShowConsentPopupAfterTutorial() const { return _flags[8]; }
  bool HUDVideoButtonEnabled() const { return _flags[9]; }
  bool ComeBackRewardNotificationsEnabled() const { return _flags[10]; }
  bool NativeSharingButtonsEnabled() const { return _flags[11]; }
  bool SessionRestarterEnabled() const { return _flags[12]; }
  bool TrashEnabled() const { return _flags[13]; }
  bool SpeedupWithVideoButtonEnabled() const { return _flags[14]; }
  bool MovieTheaterEnabled() const { return _flags[15]; }
  bool GiftShopEnabled() const { return _flags[16]; }
  bool DailyBonusEnabled() const { return _flags[17]; }
  bool WeatherEnabled() const { return _flags[18]; }
  bool ContentPackRewardExclusiveBannerEnabled() const { return _flags[19]; }
  bool SkipInitialTutorialEnabled() const { return _flags[20]; }
  bool SaleBannerForRegularBundlesEnabled() const { return _flags[21]; }
  bool GiftShopGrayscaleEnabled() const { return _flags[22]; }

 private:
  std::array<bool, Keys.size()> _flags{};
};

}  // namespace fernwake::app
