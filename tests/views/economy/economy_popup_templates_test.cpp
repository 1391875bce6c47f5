/*
 * Instantiates the economy popup templates one after another over the shipped assets the fixture
 * loads, then checks their keys, their screen names and the log they leave behind.
 */
#include "views/economy/economy_popup_templates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "economy_popup_fixture.h"

namespace fernwake::views {
using namespace economy;
namespace {

class EconomyPopupTemplatesTest : public testing::EconomyPopupTest {};

// Each template builds its popup under its own key from the shipped art, without a failing lookup.
TEST_F(EconomyPopupTemplatesTest, EveryPopupShipsItsTemplateUnderItsKey) {
  std::set<std::string> keys;
  for (const popups::PopupTemplate& entry : EconomyPopupTemplates()) {
    SCOPED_TRACE(std::string(entry.Key().Key()));
    // insert reports false for a repeated key. The comparison after the loop could not reveal a
    // duplicate, because a set keeps one copy.
    EXPECT_TRUE(keys.insert(std::string(entry.Key().Key())).second);
    popups::Popup& popup = entry.Instantiate(&fx.popupsObject);
    EXPECT_EQ(popup.ViewType(), entry.Key());
    EXPECT_FALSE(popup.AnalyticsScreenName().empty());
  }
  EXPECT_EQ(keys, (std::set<std::string>{"StartingCurrenciesPopup", "DailyBonusPopup", "AppealLevelUpPopup", "LevelUpPopup",
                                         "ReceiveRewardPopup", "CollectVideoMultipliedRewardPopup",
                                         "WatchVideoAdConfirmationPopup", "GiftBoxRewardPopup", "GiftShopPopup",
                                         "RewardedInterstitialPopup", "RewardPreviewPopup", "GetMorePopup"}));
  // The fixture clears the log at the end of its constructor, so these counts cover the work above
  // and not the asset loading.
  EXPECT_EQ(Logs().Count(host::LogLevel::Warning) + Logs().Count(host::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace fernwake::views
