#pragma once
// The root of the heads-up display. Bound once by the game scene's bootstrapper, it hands each HUD
// button, bar and toggle its collaborators in a fixed order, keeps the HUD non-interactable while a
// level view plays a level-up, opens the popups behind its own buttons, switches the habitats'
// food-need icons off when the feed-mode popup closes, and hides the employees bar and the HUD's
// photo-mode toggle for the whole game.
//
// Every element and every collaborator may be absent: an element is bound only when it and all of
// its collaborators are there. The collaborators go with the game; the view checks the popup
// manager's lifetime before it touches any of them again.

#include <memory>
#include <vector>

#include "app/popups/hud_region.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "economy/boosts/boosts_manager.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/canvas_group.h"
#include "host/ui/rect_transform.h"
#include "island/buildings_manager.h"
#include "island/cranes/limited_work_manager.h"
#include "island/islands_manager.h"
#include "popups/hud/hud_currency_bar.h"
#include "popups/hud/hud_region_updater.h"
#include "popups/popup_model.h"
#include "ui/flying/building_currency_animator.h"
#include "ui/flying/currency_animation_spawner.h"
#include "ui/flying/currency_animator.h"
#include "ui/ports/ad_consent.h"
#include "ui/ports/buildings.h"
#include "ui/ports/cards.h"
#include "ui/ports/islands.h"
#include "ui/ports/live_events.h"
#include "ui/ports/quests.h"
#include "ui/ports/shop.h"
#include "views/hud/hud_boost_buttons.h"
#include "views/hud/hud_currency_animator_target_finder.h"
#include "views/hud/hud_event_buttons.h"
#include "views/hud/hud_feature_buttons.h"
#include "views/hud/hud_island_elements.h"
#include "views/hud/hud_level_views.h"
#include "views/hud/hud_premium_shop_button.h"
#include "views/hud/hud_toggles.h"
#include "views/hud/hud_widgets.h"

namespace fernwake::views {

class HUDView : public host::Behaviour {
 public:
  // What Initialize hands on; each none when the game does not have it.
  struct Collaborators {
    economy::GameState* gameState = nullptr;
    const app::Properties* balanceRoot = nullptr;
    app::PopupManager* popupManager = nullptr;
    // The level views read the reward distributor from it when a dropped reward is paid.
    popups::PopupModel* popupModel = nullptr;
    ui::IBuildingWarehouseManager* buildingWarehouseManager = nullptr;
    island::BuildingsManager* buildingsManager = nullptr;
    island::IslandsManager* islandsManager = nullptr;
    island::LimitedWorkManager* craneManager = nullptr;
    island::LimitedWorkManager* helicopterManager = nullptr;
    ui::IQuestsManager* questsManager = nullptr;
    ui::IPhotoModeView* photoModeView = nullptr;
    popups::HUDRegionUpdater* hudRegionUpdater = nullptr;
    ui::IStoryChaptersManager* storyChaptersManager = nullptr;
    ui::ICardPackManager* cardPackManager = nullptr;
    app::DialogIntermediary* dialogManager = nullptr;
    ui::ICardsManager* cardsManager = nullptr;
    ui::IHUDVideoButtonManager* hudVideoButtonManager = nullptr;
    ui::ISpecialDealsManager* specialDealsManager = nullptr;
    app::TutorialIntermediary* tutorialManager = nullptr;
    // The running tutorial manager the event strips ask, or none.
    app::ITutorialManager* tutorials = nullptr;
    ui::EventRoster* eventRoster = nullptr;
    economy::BoostsManager* boostsManager = nullptr;
    // The premium-shop button reads it as optional: without one no event runs.
    ui::EventDirector* eventDirector = nullptr;
    ui::ShopManager* shopManager = nullptr;
    // The scene's flyer animators, with which the HUD's target finder registers.
    ui::CurrencyAnimator* currencyAnimator = nullptr;
    ui::BuildingCurrencyAnimator* buildingCurrencyAnimator = nullptr;
  };

  // The regions hidden for the whole game: the employees bar and the photo-mode toggle.
  static app::HUDRegionFlags& TempDisabledRegions();
  static void ResetTempDisabledRegionsForTesting();

  // Authored; each may be absent.
  host::Ref<HUDMagnifyingGlassToggle> _magnifyingGlassToggle;
  host::Ref<HUDUpgradeToggle> _upgradesToggle;
  host::Ref<HUDPhotoModeToggle> _photoModeToggle;
  host::Ref<HUDWarehouseButton> _warehouseButton;
  host::Ref<HUDLevelView> _levelView;
  host::Ref<HUDAppealView> _appealView;
  host::Ref<HUDShopButton> _shopButton;
  host::Ref<HUDQuestButton> _questButton;
  host::Ref<HUDStoryChapterButtonView> _storyChapterButtonView;
  host::Ref<HUDStoryChapterTaskCompletedBannerView> _storyChapterTaskCompletedBannerView;
  host::Ref<HUDCardsButton> _cardsButtonView;
  host::Ref<popups::HUDCurrencyBar> _goldCurrencyBar;
  host::Ref<popups::HUDCurrencyBar> _cashCurrencyBar;
  host::Ref<LimitedWorkCurrencyBarHUD> _craneCurrencyBar;
  host::Ref<LimitedWorkCurrencyBarHUD> _helicopterCurrencyBar;
  host::Ref<HUDVideoButtonView> _hudVideoButton;
  host::Ref<HUDSpecialDealButtonView> _hudSpecialDealButtonView;
  host::Ref<HorizontalHUDEventButtonsView> _horizontalHUDEventButtonsView;
  host::Ref<VerticalHUDEventButtonsView> _verticalHUDEventButtonsView;
  host::Ref<HUDAvailableEventBoostsButtonsView> _hudAvailableEventBoostsButtonsView;
  host::Ref<HUDBoostsButtonsView> _hudBoostsButtonsView;
  host::Ref<HUDPremiumShopButtonView> _hudPremiumShopButtonView;
  host::Ref<HUDCurrencyAnimatorTargetFinder> _hudCurrencyAnimatorTargetFinder;
  host::Ref<host::RectTransform> _feedModeButtonMaskTransform;
  host::Ref<host::RectTransform> _roadsButtonMaskTransform;
  host::Ref<host::CanvasGroup> _hudCanvasGroup;

  // The game scene's HUD, with a region for each part the game binds; the regions are to be
  // registered with the scene's region updater.
  static const host::Template<HUDView>& GameTemplate();

  // Once. A second call does nothing.
  void Initialize(const Collaborators& collaborators);
  bool IsInitialized() const { return _initialized; }

  void OnSettingsClicked();
  void OnMagnifyingGlassClicked();
  void OnShowUpgradesClicked();
  // Only on a park island.
  void OnRoadsClicked();
  void OnSocialClicked();
  void OnFeedModeClicked();
  // Only on an island with a park entrance.
  void OnShowEntrancePopupClicked();
  void OnPremiumShopClicked();

  // The event button's highlight rectangle: the horizontal strip's first, then the vertical one's.
  host::RectTransform* GetEventButtonMaskTransform(foundation::EventType eventType) const;

  HUDLevelView* LevelView() const { return _levelView.get(); }
  HUDAppealView* AppealView() const { return _appealView.get(); }
  HUDShopButton* ShopButton() const { return _shopButton.get(); }
  HUDStoryChapterButtonView* StoryChapterButtonView() const { return _storyChapterButtonView.get(); }
  host::RectTransform* FeedModeButtonMaskTransform() const { return _feedModeButtonMaskTransform.get(); }
  host::RectTransform* RoadsButtonMaskTransform() const { return _roadsButtonMaskTransform.get(); }
  const app::HUDRegionHideRequest& HideRequest() const { return _hudRegionHideRequest; }

 protected:
  void OnDestroy() override;

 private:
  void OnIsLevelingUpChanged(bool isLevelingUp);
  void OnPopupClosed(std::shared_ptr<app::PopupRequest> request, bool instant);
  // The popup manager while the game lives.
  app::PopupManager* Manager() const;
  island::Island* CurrentIsland() const;

  bool _initialized = false;
  app::PopupManager* _popupManager = nullptr;
  popups::HUDRegionUpdater* _hudRegionUpdater = nullptr;
  island::IslandsManager* _islandsManager = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  app::HUDRegionHideRequest _hudRegionHideRequest{app::HUDRegionHideRequestSource::HUD, TempDisabledRegions()};
  host::EventSubscription<bool> _levelViewLevelingUp;
  host::EventSubscription<bool> _appealViewLevelingUp;
  host::EventSubscription<std::shared_ptr<app::PopupRequest>, bool> _popupClosed;
};

// The flyers of the currencies the game scene's HUD receives.
std::vector<ui::FlyingCurrencyTemplate> GameFlyingCurrencyTemplates();

}  // namespace fernwake::views
