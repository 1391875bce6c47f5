#pragma once
// The requests of the popups that hand out rewards and take purchases, and of the quit popup.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ads/ads_manager.h"
#include "app/currency/currency.h"
#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"
#include "app/properties/properties.h"
#include "app/rewards/reward.h"
#include "app/shop/store_purchase.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

// The back key's question whether to leave the game.
class QuitGamePopupRequest final : public PopupRequest {
 public:
  QuitGamePopupRequest() : PopupRequest(PopupTypes::QuitGamePopupGame, true, true, true, false, false) {}
};

// The starting currencies, waiting for the popups before it; not dismissable.
class StartingCurrenciesPopupRequest final : public PopupRequest {
 public:
  StartingCurrenciesPopupRequest() : PopupRequest(PopupTypes::StartingCurrenciesPopup, true, false, true, false, false) {}
};

// The daily bonus, waiting for the popups before it; not dismissable.
class DailyBonusPopupRequest final : public PopupRequest {
 public:
  explicit DailyBonusPopupRequest(std::function<void()> onPopupClosed = nullptr)
      : PopupRequest(PopupTypes::DailyBonusPopup, true, false, true, false, false),
        OnPopupClosed(std::move(onPopupClosed)) {}

  const std::function<void()> OnPopupClosed;
};

// The new zoo level with what it adds to the park's profit and capacity; opens over other popups
// at once, not dismissable, with every HUD region hidden.
class AppealLevelUpPopupRequest final : public PopupRequest {
 public:
  AppealLevelUpPopupRequest(int32_t level, int64_t profitReward, int64_t capacityReward)
      : PopupRequest(PopupTypes::AppealLevelUpPopup, false, false, true, false, false, HUDRegionFlags::All),
        Level(level),
        ProfitReward(profitReward),
        CapacityReward(capacityReward) {}

  const int32_t Level;
  const int64_t ProfitReward;
  const int64_t CapacityReward;
};

// A new player level with what it unlocks; opens over other popups at once, not dismissable, with
// every HUD region hidden. It grants nothing: the level's reward follows as a receive-reward popup.
class LevelUpPopupRequest final : public PopupRequest {
 public:
  explicit LevelUpPopupRequest(int32_t level)
      : PopupRequest(PopupTypes::LevelUpPopup, false, false, true, false, false, HUDRegionFlags::All), Level(level) {}

  const int32_t Level;
};

// A reward shown as a list of items; closing it pays the reward (when the popup distributes it) and
// hands it to the collect callback. Not dismissable.
class ReceiveRewardPopupRequest final : public PopupRequest {
 public:
  ReceiveRewardPopupRequest(app::Reward reward, foundation::CurrenciesEarnedReason currenciesEarnedReason,
                            foundation::WarehouseSource warehouseSource, const app::Properties& properties,
                            bool enqueue, std::function<void(const app::Reward&)> onCollect, bool distributeRewards,
                            foundation::RewardHeaderTitleType rewardHeaderTitleType =
                                foundation::RewardHeaderTitleType::Default,
                            std::optional<std::string> subTitleText = std::nullopt)
      : PopupRequest(PopupTypes::ReceiveRewardPopup, enqueue, false, true, false, false),
        Reward(std::move(reward)),
        CurrenciesEarnedReason(currenciesEarnedReason),
        WarehouseSource(warehouseSource),
        Properties(properties),
        OnCollect(std::move(onCollect)),
        DistributeRewards(distributeRewards),
        RewardHeaderTitleType(rewardHeaderTitleType),
        SubTitleText(std::move(subTitleText)) {}

  const app::Reward Reward;
  const foundation::CurrenciesEarnedReason CurrenciesEarnedReason;
  const foundation::WarehouseSource WarehouseSource;
  const app::Properties& Properties;
  const std::function<void(const app::Reward&)> OnCollect;
  const bool DistributeRewards;
  const foundation::RewardHeaderTitleType RewardHeaderTitleType;
  const std::optional<std::string> SubTitleText;
};

// What a gift box's custom reward area shows instead of the regular one.
enum class GiftBoxCustomRewardType : int32_t { GoldPass = 0 };

// A gift box that opens into a reward; not dismissable.
class GiftBoxRewardPopupRequest final : public PopupRequest {
 public:
  GiftBoxRewardPopupRequest(foundation::GiftBoxType giftBoxType, std::function<void()> onContinueCallback,
                            std::function<void()> onCloseCallback, bool enqueue, bool openInstant,
                            std::optional<GiftBoxCustomRewardType> customRewardType,
                            std::shared_ptr<app::RewardedInterstitialAdsManager> rewardedInterstitialAdsManager,
                            bool hasRewardedInterstitial)
      : PopupRequest(PopupTypes::GiftBoxRewardPopup, enqueue, false, true, false, false),
        GiftBoxType(giftBoxType),
        OnContinueCallback(std::move(onContinueCallback)),
        OnCloseCallback(std::move(onCloseCallback)),
        OpenInstant(openInstant),
        CustomRewardType(customRewardType),
        RewardedInterstitialAdsManager(std::move(rewardedInterstitialAdsManager)),
        HasRewardedInterstitial(hasRewardedInterstitial) {}

  const foundation::GiftBoxType GiftBoxType;
  const std::function<void()> OnContinueCallback;
  const std::function<void()> OnCloseCallback;
  const bool OpenInstant;
  const std::optional<GiftBoxCustomRewardType> CustomRewardType;
  const std::shared_ptr<app::RewardedInterstitialAdsManager> RewardedInterstitialAdsManager;
  const bool HasRewardedInterstitial;
};

// Offers store products that cover a price the player cannot pay; the callback gets the outcome and
// the store purchase.
class GetMoreCurrencyIAPPopupRequest final : public PopupRequest {
 public:
  GetMoreCurrencyIAPPopupRequest(Currencies purchasePrice, app::PurchaseCallback purchaseCallback)
      : PopupRequest(PopupTypes::GetMoreCurrencyIAPPopup, false, true, true, false, false),
        PurchasePrice(std::move(purchasePrice)),
        PurchaseCallback(std::move(purchaseCallback)) {}

  const Currencies PurchasePrice;
  const app::PurchaseCallback PurchaseCallback;
};

}  // namespace fernwake::app
