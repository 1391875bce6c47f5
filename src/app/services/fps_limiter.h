#pragma once
// The frame-rate limit: the game runs at the limited rate unless something that animates asks for
// the full rate (popups while they open or close and some while they are open, the camera while it
// moves, a building preview while it is dragged). Static; the first use sets the limited rate.

#include <set>

namespace fernwake::app {

enum class FPSLimitRequestSource {
  BuildingBuilder = 0,
  CameraOperator = 1,
  BasePopup = 2,
  BuildingWarehousePopup = 3,
  LanguageSelectPopup = 4,
  LevelUpPopup = 5,
  QuestPopup = 6,
  ReceiveRewardPopup = 7,
  ShopPopup = 8,
  CardsPopup = 9,
  CurrencyDealsPopup = 10,
  CardPackPopup = 11,
  CardPackContentsPopup = 12,
  AppealLevelUpPopup = 13,
  GiftBoxRewardPopup = 14,
  CurrencyIAPShopPopup = 15,
  NotificationChannelPopup = 16,
  MilestonesEventPopup = 17,
  PremiumShopPopup = 18,
};

class FPSLimiter {
 public:
  FPSLimiter() = delete;
  static constexpr int LimitedFPSDefault = 30;
  static constexpr int UnlimitedFPSDefault = 60;

  static int LimitedFPS();
  static void SetLimitedFPS(int fps);
  static int UnlimitedFPS();
  static void SetUnlimitedFPS(int fps);

  // A requester already asking stays in the set once.
  static void PushUnlimitedFPSRequest(FPSLimitRequestSource requester);
  // Back to the limited rate once no requester is left.
  static void PopUnlimitedFPSRequest(FPSLimitRequestSource requester);

  // Forgets the requests and rates; the next use starts again (for tests).
  static void ResetForTesting();
};

}  // namespace fernwake::app
