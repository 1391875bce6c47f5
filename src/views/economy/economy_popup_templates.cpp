/*
 * Gathers the templates of the economy popups into one list that callers get by reference, so they
 * all read the same vector. A further popup joins the list through its include here and its
 * Template() call in the initializer.
 */
#include "views/economy/economy_popup_templates.h"

#include "views/economy/daily_bonus_popup.h"
#include "views/economy/get_more_popup.h"
#include "views/economy/gift_box_reward_popup.h"
#include "views/economy/gift_shop_popup.h"
#include "views/economy/level_up_popups.h"
#include "views/economy/receive_reward_popup.h"
#include "views/economy/reward_preview_popup.h"
#include "views/economy/rewarded_interstitial_popup.h"
#include "views/economy/starting_currencies_popup.h"
#include "views/economy/video_reward_popups.h"

namespace fernwake::views {
using namespace economy;

const std::vector<popups::PopupTemplate>& EconomyPopupTemplates() {
  // Filled on the first call only, so each Template() in the list runs once and no other file's
  // static has to exist earlier.
  static const std::vector<popups::PopupTemplate> kTemplates{
      StartingCurrenciesPopup::Template(),
      DailyBonusPopup::Template(),
      AppealLevelUpPopup::Template(),
      LevelUpPopup::Template(),
      ReceiveRewardPopup::Template(),
      CollectVideoMultipliedRewardPopup::Template(),
      WatchVideoAdConfirmationPopup::Template(),
      GiftBoxRewardPopup::Template(),
      GiftShopPopup::Template(),
      RewardedInterstitialPopup::Template(),
      RewardPreviewPopup::Template(),
      GetMorePopup::Template(),
  };
  return kTemplates;
}

}  // namespace fernwake::views
