/*
 * Gathers the templates of the economy popups into one list for whoever registers them; a popup
 * left out of it is not offered through this function.
 */
#include "economy/popups/economy_popup_templates.h"

#include "economy/popups/daily_bonus_popup.h"
#include "economy/popups/gift_box_reward_popup.h"
#include "economy/popups/level_up_popups.h"
#include "economy/popups/receive_reward_popup.h"
#include "economy/popups/reward_preview_popup.h"
#include "economy/popups/rewarded_interstitial_popup.h"
#include "economy/popups/starting_currencies_popup.h"
#include "economy/popups/video_reward_popups.h"

namespace fernwake::economy {

const std::vector<popups::PopupTemplate>& EconomyPopupTemplates() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls don't build the templates again.
  static const std::vector<popups::PopupTemplate> kTemplates{
      StartingCurrenciesPopup::Template(),
      DailyBonusPopup::Template(),
      AppealLevelUpPopup::Template(),
      ReceiveRewardPopup::Template(),
      CollectVideoMultipliedRewardPopup::Template(),
      WatchVideoAdConfirmationPopup::Template(),
      GiftBoxRewardPopup::Template(),
      RewardedInterstitialPopup::Template(),
      RewardPreviewPopup::Template(),
  };
  return kTemplates;
}

}  // namespace fernwake::economy
