/*
 * Connects the HUD's elements to the game's services once, then turns clicks and events into popup
 * requests and switch changes. Initialize keeps a few pointers, binds the elements, subscribes to
 * the level views and to closing popups, and finally asks for the disabled regions to be hidden.
 * Click handlers that need the game go through Manager or CurrentIsland, which give null once the
 * popup manager's lifetime has ended. The two handlers for class-wide switches need neither. The
 * set of disabled regions is shared by the whole process and read when a view is constructed.
 */
#include "views/hud/hud_view.h"

#include "app/popups/generic_popup_request.h"
#include "app/popups/hud_popup_requests.h"
#include "app/popups/settings_popup_requests.h"
#include "island/island.h"
#include "island/ports/building_models.h"
#include "island/requests/road_selection_popup_request.h"
#include "island/requests/zoo_entrance_popup_request.h"
#include "ui/audio/audio_manager.h"
#include "ui/ports/habitats.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

namespace {
// Serves both the first initialisation and the test reset, so the two cannot drift apart.
app::HUDRegionFlags DefaultTempDisabledRegions() {
  return app::HUDRegionFlags{app::HUDRegionType::EmployeesBar, app::HUDRegionType::PhotoModeToggle};
}
}  // namespace

app::HUDRegionFlags& HUDView::TempDisabledRegions() {
  // A function-local static is built on first use, so a view can read it whenever it is
  // constructed. Callers get a mutable reference, and their changes last until the reset.
  static app::HUDRegionFlags regions = DefaultTempDisabledRegions();
  return regions;
}

void HUDView::ResetTempDisabledRegionsForTesting() { TempDisabledRegions() = DefaultTempDisabledRegions(); }

void HUDView::Initialize(const Collaborators& c) {
  if (_initialized) return;
  // Set before anything is bound, so even a call with empty collaborators uses up the one chance;
  // a later, fuller call binds nothing.
  _initialized = true;
  _popupManager = c.popupManager;
  _hudRegionUpdater = c.hudRegionUpdater;
  _islandsManager = c.islandsManager;
  // Without a popup manager this stays empty, which counts as expired, so Manager returns null and
  // the popup clicks do nothing.
  if (c.popupManager != nullptr) _gameLifetime = c.popupManager->Lifetime();
  app::PopupManager* popups = c.popupManager;

  // The pattern for the bindings below: a missing element or required collaborator skips that
  // element only. With no islands manager, for example, the warehouse button stays unbound and the
  // shop button can still be bound.
  if (auto* button = _warehouseButton.get(); button && popups && c.buildingWarehouseManager && c.islandsManager) {
    button->Initialize(*popups, *c.buildingWarehouseManager, *c.islandsManager);
  }
  if (c.gameState && c.balanceRoot && popups && c.popupModel) {
    if (HUDLevelView* view = _levelView.get()) view->Initialize(*c.gameState, *c.balanceRoot, *popups, *c.popupModel);
    if (HUDAppealView* view = _appealView.get()) view->Initialize(*c.gameState, *c.balanceRoot, *popups, *c.popupModel);
  }
  if (auto* button = _shopButton.get(); button && popups && c.buildingsManager) {
    button->Initialize(*popups, *c.buildingsManager);
  }
  if (auto* button = _questButton.get(); button && popups && c.questsManager) button->Initialize(*popups, *c.questsManager);
  if (auto* button = _storyChapterButtonView.get(); button && c.hudRegionUpdater && c.storyChaptersManager) {
    button->Initialize(*c.hudRegionUpdater, *c.storyChaptersManager);
  }
  if (auto* banner = _storyChapterTaskCompletedBannerView.get();
      banner && popups && c.dialogManager && c.storyChaptersManager && c.tutorialManager) {
    banner->Initialize(*popups, *c.dialogManager, *c.storyChaptersManager, *c.tutorialManager);
  }
  if (auto* button = _cardsButtonView.get(); button && popups && c.cardPackManager && c.cardsManager) {
    button->Initialize(*popups, *c.cardPackManager, *c.cardsManager);
  }
  // The bars take the shop as optional: without one no sale banner shows.
  if (popups && c.gameState) {
    if (auto* bar = _goldCurrencyBar.get()) bar->Initialize(popups, c.gameState, c.shopManager);
    if (auto* bar = _cashCurrencyBar.get()) bar->Initialize(popups, c.gameState, c.shopManager);
  }
  if (auto* bar = _craneCurrencyBar.get(); bar && c.craneManager) bar->Initialize(*c.craneManager);
  if (auto* bar = _helicopterCurrencyBar.get(); bar && c.helicopterManager) bar->Initialize(*c.helicopterManager);
  if (auto* toggle = _photoModeToggle.get(); toggle && c.photoModeView && c.hudRegionUpdater) {
    toggle->Initialize(*c.photoModeView, *c.hudRegionUpdater);
  }
  // These two toggles work on class-wide switches, so they need no collaborator.
  if (auto* toggle = _magnifyingGlassToggle.get()) toggle->Initialize();
  if (auto* toggle = _upgradesToggle.get()) toggle->Initialize();
  if (auto* button = _hudVideoButton.get(); button && c.hudVideoButtonManager && c.hudRegionUpdater) {
    button->Initialize(*c.hudVideoButtonManager, *c.hudRegionUpdater);
  }
  if (auto* button = _hudSpecialDealButtonView.get(); button && c.hudRegionUpdater && c.specialDealsManager) {
    button->Initialize(*c.hudRegionUpdater, *c.specialDealsManager);
  }
  if (c.eventRoster) {
    app::ITutorialManager* tutorials = c.tutorials;
    // Only the roster is required here. The balance root and tutorial manager are passed as
    // pointers and may be null; the boosts strip below needs the popup manager as well.
    if (auto* strip = _horizontalHUDEventButtonsView.get()) strip->Initialize(*c.eventRoster, c.balanceRoot, tutorials);
    if (auto* strip = _verticalHUDEventButtonsView.get()) strip->Initialize(*c.eventRoster, c.balanceRoot, tutorials);
    if (auto* strip = _hudAvailableEventBoostsButtonsView.get(); strip && popups) strip->Initialize(*c.eventRoster, *popups);
  }
  if (auto* strip = _hudBoostsButtonsView.get(); strip && popups && c.boostsManager) {
    strip->Initialize(*popups, *c.boostsManager);
  }
  if (auto* button = _hudPremiumShopButtonView.get(); button && c.balanceRoot) {
    button->Initialize(c.eventDirector, *c.balanceRoot);
  }
  if (auto* finder = _hudCurrencyAnimatorTargetFinder.get(); finder && c.currencyAnimator && c.buildingCurrencyAnimator) {
    finder->Initialize(*c.currencyAnimator, *c.buildingCurrencyAnimator);
  }

  if (HUDLevelView* view = _levelView.get()) {
    // Subscribed even when the view was not bound above, and tied to the view's own life as well
    // as to this one's.
    _levelViewLevelingUp = host::EventSubscription<bool>::WhileAlive(*view, view->IsLevelingUpChangedEvent,
                                                                     {this, &HUDView::OnIsLevelingUpChanged});
  }
  if (HUDAppealView* view = _appealView.get()) {
    _appealViewLevelingUp = host::EventSubscription<bool>::WhileAlive(*view, view->IsLevelingUpChangedEvent,
                                                                      {this, &HUDView::OnIsLevelingUpChanged});
  }
  if (popups != nullptr) {
    // The decltype takes the event's argument types from the field, so the two cannot disagree.
    // The lifetime was stored at the start of this method.
    _popupClosed = decltype(_popupClosed)::WhileAlive(_gameLifetime, popups->PopupClosedEvent, {this, &HUDView::OnPopupClosed});
  }
  // Sent after the photo-mode toggle may have asked to be shown; this is a separate request with
  // its own source.
  if (c.hudRegionUpdater != nullptr) c.hudRegionUpdater->RequestHide(_hudRegionHideRequest, true);
}

void HUDView::OnIsLevelingUpChanged(bool) {
  // Either view may end its sequence while the other still plays one: the HUD reacts again only
  // once neither does.
  const HUDLevelView* level = _levelView.get();
  const HUDAppealView* appeal = _appealView.get();
  // Both views are asked and the event's argument is ignored. If the level view finishes while the
  // appeal view still plays, this is false or true, so true, and the HUD stays locked until the
  // appeal view's own event.
  const bool levelingUp = (level != nullptr && level->IsLevelingUp()) || (appeal != nullptr && appeal->IsLevelingUp());
  if (host::CanvasGroup* group = _hudCanvasGroup.get()) group->interactable = !levelingUp;
}

void HUDView::OnPopupClosed(std::shared_ptr<app::PopupRequest> request, bool) {
  // The cast gives null for an empty request or another popup type, so only a closing feed-mode
  // popup switches the icons off.
  if (std::dynamic_pointer_cast<app::FeedModePopupRequest>(request)) {
    ui::HabitatFoodNeedsBuildingModuleView::ToggleNeedsIcons(false);
  }
}

// The lifetime is tested before the raw pointer is handed out. Null therefore covers a view not
// yet bound, a game that has ended and a destroyed view.
app::PopupManager* HUDView::Manager() const { return _gameLifetime.expired() ? nullptr : _popupManager; }

island::Island* HUDView::CurrentIsland() const {
  // The popup manager's lifetime stands in for the islands manager's, since the collaborators go
  // with the game. Without a popup manager there is thus no current island, even if an islands
  // manager was given.
  if (Manager() == nullptr || _islandsManager == nullptr) return nullptr;
  return _islandsManager->CurrentIsland();
}

void HUDView::OnSettingsClicked() {
  if (app::PopupManager* manager = Manager()) manager->RequestSinglePopup(std::make_shared<app::SettingsPopupRequest>());
}

void HUDView::OnMagnifyingGlassClicked() {
  // Touches only class-wide state, so it works before Initialize too. The HUD's own toggle is not
  // called and has to learn of the flip from the change event.
  IsometricGridView::SetTilesHidden(!IsometricGridView::TilesHidden());
  ui::AudioManager::PlayClip(ui::Clip::ToggleClick, false, 1, 0);
}

void HUDView::OnShowUpgradesClicked() {
  // The same flip as HUDUpgradeToggle::PerformToggle, so the button and the toggle act on one
  // state.
  ui::UpgradeBuildingModuleView::ToggleUpgradeIcons(!ui::UpgradeBuildingModuleView::UpgradeIconsActive());
  ui::AudioManager::PlayClip(ui::Clip::ToggleClick, false, 1, 0);
}

void HUDView::OnRoadsClicked() {
  // The islands manager holds park islands only; with none open there is no road builder.
  island::Island* island = CurrentIsland();
  if (island == nullptr) return;
  // Manager needs no null test here: CurrentIsland has just returned an island, which it does only
  // when Manager is not null.
  Manager()->RequestSinglePopup(std::make_shared<island::RoadSelectionPopupRequest>(island->GetRoadBuilder()));
}

void HUDView::OnSocialClicked() {
  if (app::PopupManager* manager = Manager()) manager->RequestInActiveSequence(app::GenericPopupRequest::CreateWIPRequest());
}

void HUDView::OnFeedModeClicked() {
  if (app::PopupManager* manager = Manager()) manager->RequestSinglePopup(std::make_shared<app::FeedModePopupRequest>());
}

void HUDView::OnShowEntrancePopupClicked() {
  island::Island* island = CurrentIsland();
  if (island == nullptr) return;
  island::IZooEntranceBuilding* entrance = nullptr;
  // The type of the out-parameter selects which building is looked for. Both the result and the
  // pointer are tested because the request below dereferences it.
  if (!island->GetBuildingOfType(entrance) || entrance == nullptr) return;
  Manager()->RequestSinglePopup(std::make_shared<island::ZooEntrancePopupRequest>(*entrance));
}

void HUDView::OnPremiumShopClicked() {
  if (app::PopupManager* manager = Manager()) manager->RequestSinglePopup(std::make_shared<app::PremiumShopPopupRequest>());
}

host::RectTransform* HUDView::GetEventButtonMaskTransform(foundation::EventType eventType) const {
  if (const auto* strip = _horizontalHUDEventButtonsView.get()) {
    // A null mask from the horizontal strip does not end the search; the vertical strip's answer
    // is final, null included.
    if (host::RectTransform* mask = strip->GetEventButtonMaskTransform(eventType)) return mask;
  }
  if (const auto* strip = _verticalHUDEventButtonsView.get()) return strip->GetEventButtonMaskTransform(eventType);
  return nullptr;
}

void HUDView::OnDestroy() {
  // Handlers are detached before the pointers are cleared. The initialized flag stays set, so a
  // later Initialize still does nothing.
  _levelViewLevelingUp.Reset();
  _appealViewLevelingUp.Reset();
  _popupClosed.Reset();
  _popupManager = nullptr;
  _islandsManager = nullptr;
  _hudRegionUpdater = nullptr;
}

}  // namespace fernwake::views
