/*
 * Feeds three HUD elements with island data: a worker bar and two badge buttons. Each one stores
 * raw manager pointers next to a weak lifetime token, and tests the token before it uses the
 * pointers again. Values reach the worker bar by two paths: flyers raise the total, while job
 * events redraw the same total with a new free count. The buttons recompute their badge from the
 * manager on each event instead of keeping a count. Initialize has to run before a button can show
 * a badge or open a popup.
 */
#include "views/hud/hud_island_elements.h"

#include <algorithm>

#include "foundation/text/localization.h"
#include "island/island.h"

namespace fernwake::views {

using foundation::decimal;
using foundation::Localization;

// ---- worker bars ----

void LimitedWorkCurrencyBarHUD::Initialize(island::LimitedWorkManager& limitedWorkerManager) {
  _limitedWorkerManager = &limitedWorkerManager;
  _poolLifetime = limitedWorkerManager.Lifetime();
  HUDCurrencyTweenHelper::Initialize(_iconTweener.get());
  _jobCountChanged = host::EventSubscription<int32_t, int32_t>::WhileAlive(
      _poolLifetime, limitedWorkerManager.JobCountChangedEvent, {this, &LimitedWorkCurrencyBarHUD::OnJobCountChanged});
  // The pool's total is read only here; from now on it grows by the amounts of landed flyers.
  _endValue = decimal(static_cast<long long>(limitedWorkerManager.TotalWorkerCount()));
  UpdateValue(_endValue);
}

void LimitedWorkCurrencyBarHUD::UpdateValue(const decimal& value) {
  _currentValue = value;
  // Once the pool is gone its pointer is not touched and nothing counts as occupied, so the label
  // shows the whole total as free.
  const island::LimitedWorkManager* pool = _poolLifetime.expired() ? nullptr : _limitedWorkerManager;
  const int64_t total = value.ToInt64();
  const int64_t occupied = pool != nullptr ? pool->OccupiedWorkerCount() : 0;
  // The shown total lags behind the pool until a flyer lands, so jobs can exceed it: with a shown
  // total of 2 and 3 occupied, 2 - 3 = -1 becomes 0 and the label reads "0/2".
  const int64_t free = std::max<int64_t>(total - occupied, 0);
  if (ui::VRNText* label = _currencyLabel.get()) {
    label->SetLocalizedString(Localization::Format("{0}/{1}", {Localization::Integer(free), Localization::Integer(total)}));
  }
}

// Redraws at the value now on screen, not at _endValue, so a job that starts during a tween does
// not make the total jump.
void LimitedWorkCurrencyBarHUD::OnJobCountChanged(int32_t, int32_t) { UpdateValue(_currentValue); }

void LimitedWorkCurrencyBarHUD::FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency,
                                                              const app::Currency& currency, bool animateHudElement) {
  // Adds to the target, not to the shown value, so flyers that land during a tween are not lost:
  // from 3, two flyers of 1 set targets 4 and then 5, wherever the tween stands.
  _endValue = _endValue + decimal(static_cast<long long>(currency.Value()));
  if (animateHudElement) {
    TweenTo(_currentValue, _endValue);
  } else {
    UpdateValue(_endValue);
  }
  HUDCurrencyTweenHelper::FlyingCurrencyFinishedPlaying(flyingCurrency, currency, animateHudElement);
}

void LimitedWorkCurrencyBarHUD::OnDestroy() {
  _jobCountChanged.Reset();
  _limitedWorkerManager = nullptr;
  HUDCurrencyTweenHelper::OnDestroy();
}

// ---- warehouse ----

void HUDWarehouseButton::Initialize(app::PopupManager& popupManager,
                                    ui::IBuildingWarehouseManager& buildingWarehouseManager,
                                    island::IslandsManager& islandsManager) {
  _popupManager = &popupManager;
  _buildingWarehouseManager = &buildingWarehouseManager;
  _islandsManager = &islandsManager;
  _gameLifetime = popupManager.Lifetime();
  HUDCurrencyTweenHelper::Initialize(_tweener.get());
  using Removed = decltype(_buildingRemoved);
  _buildingRemoved = Removed::WhileAlive(buildingWarehouseManager.Lifetime(),
                                         buildingWarehouseManager.WarehouseBuildingRemovedEvent(),
                                         {this, &HUDWarehouseButton::OnBuildingRemoved});
  _viewedSlotsChanged = host::EventSubscription<>::WhileAlive(buildingWarehouseManager.Lifetime(),
                                                              buildingWarehouseManager.ViewedSlotsChangedEvent(),
                                                              {this, &HUDWarehouseButton::UpdateBadge});
  _islandChanged = decltype(_islandChanged)::WhileAlive(_gameLifetime, islandsManager.IslandChangedEvent,
                                                        {this, &HUDWarehouseButton::OnIslandChanged});
  // The event reports only later changes, so the island that is already current is passed in by
  // hand.
  OnIslandChanged(islandsManager.CurrentIsland());
  UpdateBadge();
}

// False before Initialize and after OnDestroy through the null pointer, and after the game ends
// through the token.
bool HUDWarehouseButton::GameAlive() const { return _popupManager != nullptr && !_gameLifetime.expired(); }

void HUDWarehouseButton::UpdateBadge() {
  const bool hasNew = GameAlive() && _buildingWarehouseManager != nullptr && _buildingWarehouseManager->HasNewBuildings();
  if (host::GameObject* badge = _badgeObject.get()) badge->SetActive(hasNew);
}

void HUDWarehouseButton::OnBuildingRemoved(const app::TARNBuildingProperties&) { UpdateBadge(); }

void HUDWarehouseButton::OnIslandChanged(island::Island* island) {
  // The old island's builder is let go before any early return, so a null island or one without a
  // usable builder leaves the button following nothing.
  _stopBuilding.Reset();
  _buildingBuilder = nullptr;
  if (island == nullptr) return;
  // The buildings subsystem's builder serves both the island and the views; an island built
  // without one (a base island) has nothing to follow.
  auto* builder = dynamic_cast<IBuildingBuilder*>(island->BuildingBuilder());
  // The cast gives null both for a missing builder and for one of another type, so this single
  // test covers both.
  if (builder == nullptr) return;
  _buildingBuilder = builder;
  _stopBuilding = decltype(_stopBuilding)::WhileAlive(builder->Lifetime(), builder->StopBuildingEvent,
                                                      {this, &HUDWarehouseButton::OnStopBuilding});
}

void HUDWarehouseButton::OnStopBuilding(IBuildingPreview&) {
  if (!GameAlive() || _buildingWarehouseManager == nullptr) return;
  // The builder reports the end of any building, but only one taken from the warehouse brings the
  // popup back.
  if (!_buildingWarehouseManager->IsBuildingFromWarehouse()) return;
  // Works because the button reuses one request object: if it is already queued or open, it is not
  // asked for a second time.
  if (_popupManager->IsPopupRequested(_popupRequest)) return;
  _popupManager->RequestSinglePopup(_popupRequest);
}

void HUDWarehouseButton::OnClicked() {
  if (GameAlive()) _popupManager->RequestSinglePopup(_popupRequest);
}

// There is no number to show here, so a tween step just refreshes the badge.
void HUDWarehouseButton::UpdateValue(const decimal&) { UpdateBadge(); }

void HUDWarehouseButton::FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency, const app::Currency& currency,
                                                       bool animateHudElement) {
  UpdateBadge();
  HUDCurrencyTweenHelper::FlyingCurrencyFinishedPlaying(flyingCurrency, currency, animateHudElement);
}

void HUDWarehouseButton::OnDestroy() {
  _buildingRemoved.Reset();
  _viewedSlotsChanged.Reset();
  _islandChanged.Reset();
  _stopBuilding.Reset();
  _buildingWarehouseManager = nullptr;
  _islandsManager = nullptr;
  _buildingBuilder = nullptr;
  _popupManager = nullptr;
  HUDCurrencyTweenHelper::OnDestroy();
}

// ---- building shop ----

void HUDShopButton::Initialize(app::PopupManager& popupManager, island::BuildingsManager& buildingsManager) {
  _popupManager = &popupManager;
  _buildingsManager = &buildingsManager;
  _gameLifetime = popupManager.Lifetime();
  HUDCurrencyTweenHelper::Initialize(_tweener.get());
  UpdateBadge();
  _viewedHistoryChanged = host::EventSubscription<>::WhileAlive(
      _gameLifetime, buildingsManager.ViewedShopBuildingHistoryChangedEvent, {this, &HUDShopButton::UpdateBadge});
}

void HUDShopButton::UpdateBadge() {
  // Also covers a call after OnDestroy, which clears the manager pointer but leaves the token as
  // it is.
  if (_buildingsManager == nullptr || _gameLifetime.expired()) return;
  if (ui::buttons::BadgeView* badge = _newBuildingsCountBadge.get()) {
    badge->SetAmount(_buildingsManager->GetNewBuildingCount(foundation::BuildingType::AllBuildings));
  }
}

void HUDShopButton::OnShopClicked() {
  if (_popupManager == nullptr || _gameLifetime.expired()) return;
  // Each click makes a new request, unlike the warehouse button, which keeps one for its whole
  // life.
  _popupManager->RequestSinglePopup(std::make_shared<app::ShopPopupRequest>());
}

void HUDShopButton::OnDestroy() {
  _viewedHistoryChanged.Reset();
  _buildingsManager = nullptr;
  _popupManager = nullptr;
  HUDCurrencyTweenHelper::OnDestroy();
}

}  // namespace fernwake::views
