#pragma once
// The HUD elements that read the islands: the crane and helicopter bars (free and total workers of a
// pool), the warehouse button (badge for unseen stored buildings; it reopens the warehouse when a
// building taken from it has been placed) and the building-shop button (badge for buildings not yet
// seen in the shop). All three buttons receive flyers and bump when one lands.
//
// The managers go with the game: each element checks the popup manager's lifetime before it
// touches them again, and its subscriptions end with the game.

#include <memory>
#include <optional>

#include "app/currency/currency.h"
#include "app/popups/hud_popup_requests.h"
#include "app/popups/popup_manager.h"
#include "foundation/values/decimal.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/ui/rect_transform.h"
#include "island/buildings_manager.h"
#include "island/cranes/limited_work_manager.h"
#include "island/islands_manager.h"
#include "popups/hud/hud_currency_tween_helper.h"
#include "ui/buttons/badge_view.h"
#include "ui/ports/buildings.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "views/island/ports/building_builder.h"

namespace fernwake::views {

// Free and total workers of one pool, "{0}/{1}". The total follows the pool through its "Crane"
// flyers; the free number follows its jobs at once.
class LimitedWorkCurrencyBarHUD : public popups::HUDCurrencyTweenHelper {
 public:
  using decimal = foundation::decimal;

  // Authored.
  host::Ref<ui::tweening::Tweener> _iconTweener;
  host::Ref<ui::VRNText> _currencyLabel;

  // Once, by the HUD view. The pool must outlive the bar, or carry a lifetime that ends first (it
  // does: the pool's token).
  void Initialize(island::LimitedWorkManager& limitedWorkerManager);

  const decimal& ShownValue() const { return _currentValue; }
  const decimal& EndValue() const { return _endValue; }

  void FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency, const app::Currency& currency,
                                     bool animateHudElement) override;

 protected:
  void UpdateValue(const decimal& value) override;
  void OnDestroy() override;

 private:
  void OnJobCountChanged(int32_t used, int32_t total);

  island::LimitedWorkManager* _limitedWorkerManager = nullptr;
  std::weak_ptr<const void> _poolLifetime;
  host::EventSubscription<int32_t, int32_t> _jobCountChanged;
  decimal _currentValue;
  decimal _endValue;
};

class HUDWarehouseButton : public popups::HUDCurrencyTweenHelper {
 public:
  // Authored.
  host::Ref<host::GameObject> _badgeObject;
  host::Ref<host::RectTransform> _maskTransform;
  host::Ref<ui::tweening::Tweener> _tweener;

  void Initialize(app::PopupManager& popupManager, ui::IBuildingWarehouseManager& buildingWarehouseManager,
                  island::IslandsManager& islandsManager);
  // The warehouse, as a single popup; the same request each time.
  void OnClicked();

  host::RectTransform* MaskTransform() const { return _maskTransform.get(); }
  const std::shared_ptr<app::BuildingWarehousePopupRequest>& PopupRequest() const { return _popupRequest; }
  // The builder of the current island that the button listens to, or none.
  const IBuildingBuilder* FollowedBuilder() const { return _buildingBuilder; }

  void FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency, const app::Currency& currency,
                                     bool animateHudElement) override;

 protected:
  void UpdateValue(const foundation::decimal& value) override;
  void OnDestroy() override;

 private:
  void UpdateBadge();
  void OnBuildingRemoved(const app::TARNBuildingProperties& building);
  void OnIslandChanged(island::Island* island);
  void OnStopBuilding(IBuildingPreview& preview);
  bool GameAlive() const;

  app::PopupManager* _popupManager = nullptr;
  ui::IBuildingWarehouseManager* _buildingWarehouseManager = nullptr;
  island::IslandsManager* _islandsManager = nullptr;
  IBuildingBuilder* _buildingBuilder = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  std::shared_ptr<app::BuildingWarehousePopupRequest> _popupRequest =
      std::make_shared<app::BuildingWarehousePopupRequest>();
  host::EventSubscription<const app::TARNBuildingProperties&> _buildingRemoved;
  host::EventSubscription<> _viewedSlotsChanged;
  host::EventSubscription<island::Island*> _islandChanged;
  host::EventSubscription<IBuildingPreview&> _stopBuilding;
};

class HUDShopButton : public popups::HUDCurrencyTweenHelper {
 public:
  // Authored.
  host::Ref<ui::buttons::BadgeView> _newBuildingsCountBadge;
  host::Ref<host::RectTransform> _maskTransform;
  host::Ref<ui::tweening::Tweener> _tweener;

  void Initialize(app::PopupManager& popupManager, island::BuildingsManager& buildingsManager);
  // The building shop on no tab, as a single popup.
  void OnShopClicked();

  host::RectTransform* MaskTransform() const { return _maskTransform.get(); }

 protected:
  void UpdateValue(const foundation::decimal&) override {}
  void OnDestroy() override;

 private:
  void UpdateBadge();

  app::PopupManager* _popupManager = nullptr;
  island::BuildingsManager* _buildingsManager = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  host::EventSubscription<> _viewedHistoryChanged;
};

}  // namespace fernwake::views
