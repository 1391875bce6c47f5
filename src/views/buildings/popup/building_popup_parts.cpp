/*
 * Shows the level pips, the upgrade and styles tabs and the power replenish button, and turns
 * clicks into calls on the upgrade module, the popup manager or the game state. Show or Initialize
 * stores what the clicks will need, and each handler tests it again before acting, because a
 * module or manager may have gone in between. Click subscriptions are made once and last through
 * hiding and showing again, whereas Hide drops the tab subscription and the module. Callbacks that
 * run later hold a Ref or a LifetimePtr and test it first.
 */
#include "views/buildings/popup/building_popup_parts.h"

#include "app/popups/hud_popup_requests.h"
#include "foundation/text/localization.h"
#include "foundation/values/date_time.h"
#include "ui/audio/audio_manager.h"

namespace fernwake::views {

using foundation::Localization;

// ---- BuildingLevelContainer ----

void BuildingLevelContainer::Initialize(int32_t level) {
  // With level 2 and four icons, pips 0 and 1 are filled and 2 and 3 are cleared. A level above
  // the icon count fills them all. The index is made signed, so a negative level clears every pip
  // instead of being compared as a huge unsigned number.
  for (size_t i = 0; i < _levelIcons.size(); ++i) {
    if (LevelIcon* icon = _levelIcons[i].get()) icon->SetFilled(static_cast<int64_t>(i) < level);
  }
}

// ---- UpgradeStylesView ----

void UpgradeStylesView::BindButtons() {
  // Show runs this each time, so the guard keeps a second showing from subscribing again, which
  // would run a handler twice for one click.
  if (!_clicks.empty()) return;
  auto bind = [this](const host::Ref<ui::buttons::VRNButton>& button, void (UpgradeStylesView::*handler)()) {
    if (ui::buttons::VRNButton* b = button.get()) {
      _clicks.push_back(host::EventSubscription<>::WhileAlive(*b, b->onClick, {this, handler}));
    }
  };
  bind(_timedUpgradeButton, &UpgradeStylesView::OnTimedUpgradeClicked);
  bind(_instantUpgradeButton, &UpgradeStylesView::OnInstantUpgradeClicked);
  bind(_shopButton, &UpgradeStylesView::OnShopClicked);
}

void UpgradeStylesView::Show(const app::TARNBuildingProperties& buildingProperties,
                             buildings::UpgradeBuildingModule& upgradeModule, app::PopupManager& popupManager,
                             std::shared_ptr<app::PopupSequence> sequence) {
  BindButtons();
  _buildingProperties = &buildingProperties;
  _upgradeModule = host::LifetimePtr<buildings::UpgradeBuildingModule>(upgradeModule);
  // The raw pointer doesn't turn null when the manager goes, so the lifetime token stored beside
  // it is what the handlers test before using it.
  _popupManager = &popupManager;
  _popupManagerLifetime = popupManager.Lifetime();
  // Held weakly, so a hidden or forgotten view doesn't keep the sequence alive.
  _sequence = sequence;
  gameObject().SetActive(true);
  if (BuildingInfoTabController* tabs = _tabController.get()) {
    tabs->Initialize();
    _tabChanged = host::EventSubscription<BuildingInfoTab>::WhileAlive(*tabs, tabs->TabChangedEvent,
                                                                        {this, &UpgradeStylesView::OnTabChanged});
    tabs->SelectTab(BuildingInfoTab::Upgrade);
    // An earlier showing may have left Upgrade selected, which raises no change.
    OnTabChanged(tabs->SelectedTabId().value_or(BuildingInfoTab::Upgrade));
  } else {
    // Without a tab controller nothing can raise a change, so the upgrade content is opened
    // directly.
    OnTabChanged(BuildingInfoTab::Upgrade);
  }
  UpdateVisuals();
}

// Resetting the module makes IsShown false and turns the upgrade clicks and UpdateVisuals into
// no-ops; the null properties do the same for the shop click. The click subscriptions stay for the
// next Show.
void UpgradeStylesView::Hide() {
  _tabChanged.Reset();
  _upgradeModule.reset();
  _buildingProperties = nullptr;
  _sequence.reset();
  gameObject().SetActive(false);
}

void UpgradeStylesView::OnTabChanged(BuildingInfoTab tab) {
  if (_upgradeContent) _upgradeContent->SetActive(tab == BuildingInfoTab::Upgrade);
  if (_stylesContent) _stylesContent->SetActive(tab == BuildingInfoTab::Styles);
}

void UpgradeStylesView::UpdateVisuals() {
  buildings::UpgradeBuildingModule* module = _upgradeModule.get();
  if (module == nullptr) return;
  const bool canUpgrade = module->CanUpgrade();
  auto showButton = [](const host::Ref<ui::buttons::VRNButton>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
  };
  showButton(_timedUpgradeButton, canUpgrade);
  showButton(_instantUpgradeButton, canUpgrade);
  showButton(_shopButton, !canUpgrade);
  if (_upgradeDurationText) _upgradeDurationText->gameObject().SetActive(canUpgrade);
  auto showReward = [](const host::Ref<ui::CurrencyView>& view, const app::Currency& reward, bool shown) {
    ui::CurrencyView* v = view.get();
    if (v == nullptr) return;
    // A reward that isn't valid hides its view, which is then not initialized with it.
    const bool visible = shown && reward.IsValid();
    v->gameObject().SetActive(visible);
    if (visible) v->Initialize(reward);
  };
  // When no upgrade is possible the module isn't asked for its rewards; an invalid currency is
  // passed in their place and both views are hidden.
  showReward(_timedUpgradeRewardView, canUpgrade ? module->TimedUpgradeReward() : app::Currency::Invalid(), canUpgrade);
  showReward(_instantUpgradeRewardView, canUpgrade ? module->InstantUpgradeReward() : app::Currency::Invalid(),
             canUpgrade);
  // Costs and duration are asked for only while an upgrade is possible, so past this point the
  // cost views would otherwise keep their last contents.
  if (!canUpgrade) return;
  if (_timedUpgradeCostView) _timedUpgradeCostView->Initialize(module->TimedUpgradeCost());
  if (_instantUpgradeCostView) _instantUpgradeCostView->Initialize(module->InstantUpgradeCost());
  if (_upgradeDurationText) {
    _upgradeDurationText->SetLocalizedString(
        Localization::TimeSpan(foundation::TimeSpan::FromSeconds(module->UpgradeDurationSeconds()), false));
  }
}

void UpgradeStylesView::CloseAllOpenPopups() {
  if (_popupManager != nullptr && !_popupManagerLifetime.expired()) _popupManager->CloseAllOpenPopups(false);
}

void UpgradeStylesView::OnTimedUpgradeClicked() {
  buildings::UpgradeBuildingModule* module = _upgradeModule.get();
  // Asked again at the click, since the buttons show the answer of the last UpdateVisuals and the
  // module may have changed since.
  if (module == nullptr || !module->CanUpgrade()) return;
  ui::AudioManager::PlayClip(ui::Clip::Click, false, 1.0f, 0.0f);
  host::Ref<UpgradeStylesView> self(*this);
  // The popups close from the module's callback rather than at the click. It captures a Ref, not
  // this, so it does nothing if the view has been destroyed by then.
  module->StartUpgrade(module->TimedUpgradeCost(), nullptr, [self] {
    if (self) self->CloseAllOpenPopups();
  });
}

void UpgradeStylesView::OnInstantUpgradeClicked() {
  buildings::UpgradeBuildingModule* module = _upgradeModule.get();
  if (module == nullptr || !module->CanUpgrade()) return;
  ui::AudioManager::PlayClip(ui::Clip::Click, false, 1.0f, 0.0f);
  host::Ref<UpgradeStylesView> self(*this);
  module->UpgradeImmediately(module->InstantUpgradeCost(), [self] {
    if (self) self->CloseAllOpenPopups();
  });
}

void UpgradeStylesView::OnShopClicked() {
  if (_buildingProperties == nullptr || _popupManager == nullptr || _popupManagerLifetime.expired()) return;
  // The shop is requested before the open popups are closed, in the sequence given to Show if that
  // still exists.
  _popupManager->RequestInSequence(_sequence.lock(), std::make_shared<app::ShopPopupRequest>(*_buildingProperties, false));
  CloseAllOpenPopups();
}

void UpgradeStylesView::OnDestroy() {
  _tabChanged.Reset();
  _clicks.clear();
  _upgradeModule.reset();
}

// ---- PowerView ----

void PowerView::Initialize(buildings::PowerModule& powerModule, std::weak_ptr<const void> buildingLifetime,
                           economy::GameState& gameState) {
  // Initialize may run again for another module, so the click is bound only while no subscription
  // is active.
  if (!_click.Active() && _replenishButton) {
    _click = host::EventSubscription<>::WhileAlive(*_replenishButton, _replenishButton->onClick,
                                                   {this, &PowerView::OnReplenishClicked});
  }
  _powerModule = host::LifetimePtr<buildings::PowerModule>(powerModule, std::move(buildingLifetime));
  _gameState = &gameState;
  if (_replenishCostView) {
    // The price shown is that of this moment. OnReplenishClicked asks the module again, so the
    // player pays the price at the click.
    _replenishCostView->Initialize(foundation::CurrencyType::Cash, powerModule.PowerReplenishCashCost());
  }
}

// The click stays subscribed, but OnReplenishClicked returns early until the next Initialize.
void PowerView::Deinitialize() {
  _powerModule.reset();
  _gameState = nullptr;
}

void PowerView::OnReplenishClicked() {
  buildings::PowerModule* module = _powerModule.get();
  if (module == nullptr || _gameState == nullptr) return;
  ui::AudioManager::PlayClip(ui::Clip::Click, false, 1.0f, 0.0f);
  const app::Currency cost("Cash", module->PowerReplenishCashCost());
  // A copy, so the callback still aims at the module that was paid for even if the view is given
  // another one or deinitialized meanwhile.
  host::LifetimePtr<buildings::PowerModule> target = _powerModule;
  // The spend may wait for the get-more popup: by its answer the module may be gone.
  _gameState->SpendCurrencies(cost, foundation::CurrenciesSpentReason::ReplenishPower,
                              [target](bool success, const std::optional<app::Currencies>&,
                                       const std::optional<app::StorePurchase>&) {
                                if (!success) return;
                                if (buildings::PowerModule* m = target.get()) m->Replenish();
                              });
}

void PowerView::OnDestroy() {
  _click.Reset();
  Deinitialize();
}

}  // namespace fernwake::views
