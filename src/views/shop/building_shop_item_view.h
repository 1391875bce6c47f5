#pragma once
// One cell of the building shop's grid and what it shares with its group: the selection of a
// group content (which building the info panel describes, and the buy presses of its cells), the
// 215 x 270 item view with its frame, picture, price or limit buttons, lock and banners, and the
// main and sub-tab views with their badges of new buildings.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/building_properties.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "island/buildings_manager.h"
#include "ui/buttons/badge_view.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/currency_views.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/tabs/tab_controller.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "views/buildings/building_image.h"
#include "views/hud/hud_widgets.h"
#include "views/shop/building_shop_rules.h"

namespace fernwake::views {

// The gold or green look of a buy button, once the scene's button styles are loaded.
void ApplyShopButtonStyle(ui::buttons::VRNButton& button, foundation::ButtonStyleType style);

// A group content's selected cell and the buy presses of its cells. Lives as long as the popup.
class ShopSelection {
 public:
  explicit ShopSelection(island::BuildingsManager& buildingsManager) : _buildingsManager(&buildingsManager) {}
  ShopSelection(const ShopSelection&) = delete;
  ShopSelection& operator=(const ShopSelection&) = delete;

  island::BuildingsManager& BuildingsManager() const { return *_buildingsManager; }
  // None while nothing is selected.
  const BuildingShopItemElementPtr& SelectedBuildingShopItemElement() const { return _selected; }
  void SelectBuilding(BuildingShopItemElementPtr element);
  void BuyBuilding(const app::TARNBuildingProperties& building) { BuyButtonPressedEvent.Raise(building, false); }
  void BuyExtraBuilding(const app::TARNBuildingProperties& building) { BuyExtraButtonPressedEvent.Raise(building); }

  host::Event<const BuildingShopItemElementPtr&> SelectionChangedEvent;
  // (building, instant)
  host::Event<const app::TARNBuildingProperties&, bool> BuyButtonPressedEvent;
  host::Event<const app::TARNBuildingProperties&> BuyExtraButtonPressedEvent;

 private:
  island::BuildingsManager* _buildingsManager;
  BuildingShopItemElementPtr _selected;
};

class BuildingShopItemView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<BuildingImage> _buildingImage;
  host::Ref<AnimalFrameView> _animalFrameView;
  host::Ref<host::Image> _outerFrameImage;
  std::shared_ptr<host::Sprite> _commonFrameSprite, _rareFrameSprite, _greyFrameSprite;
  host::Ref<host::Image> _borderImage;
  host::Ref<host::GameObject> _rareBorder;
  host::Ref<ui::FrameGradient> _innerGradient;
  host::Ref<host::Image> _limitBackground;
  host::Ref<host::GameObject> _facilityBadge;
  host::Ref<host::Image> _facilityBadgeImage;
  host::Ref<host::GameObject> _limitBlock;
  host::Ref<ui::VRNText> _limitText;
  host::Ref<ui::buttons::VRNButton> _itemButton;
  host::Ref<ui::buttons::VRNButton> _quickBuyButton;
  host::Ref<ui::CurrencyView> _quickBuyCurrencyView;
  host::Ref<ui::buttons::VRNButton> _getExtraButton;
  host::Ref<host::GameObject> _limitReachedButton;
  host::Ref<host::GameObject> _lock;
  host::Ref<ui::VRNText> _lockLevelText;
  host::Ref<host::GameObject> _newBanner;
  host::Ref<host::GameObject> _extraBanner;
  host::Ref<host::GameObject> _selectionFrame;
  // Optional.
  host::Ref<ui::tweening::Tweener> _selectionTweener;
  host::Ref<ui::VRNText> _nameText;

  // The services outlive the view's binding (until Deinitialize).
  void Initialize(island::BuildingsManager& buildingsManager, ShopSelection& selection, economy::GameState& gameState,
                  const BuildingShopItemElementPtr& element);
  // Unsubscribes and releases the picture.
  void Deinitialize();

  void OnClicked();
  void OnBuyClicked();
  void OnBuyExtraClicked();

  const BuildingShopItemElementPtr& Element() const { return _element; }
  bool IsSelected() const { return _isSelected; }
  BuildingShopUnlockState UnlockState() const { return _unlockState; }

  static const host::Template<BuildingShopItemView>& Template();

 protected:
  void OnDestroy() override;

 private:
  void OnSelectionChanged(const BuildingShopItemElementPtr& element);
  void Draw();
  void DrawSelection();

  island::BuildingsManager* _buildingsManager = nullptr;
  ShopSelection* _selection = nullptr;
  economy::GameState* _gameState = nullptr;
  BuildingShopItemElementPtr _element;
  app::Currency _cost = app::Currency::Invalid();
  bool _isSelected = false;
  BuildingShopUnlockState _unlockState = BuildingShopUnlockState::None;
  host::EventSubscription<const BuildingShopItemElementPtr&> _selectionChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

// What the shop's tab views read.
struct ShopPopupTabDependencies {
  island::BuildingsManager* buildingsManager = nullptr;
  // The game's: the tabs outlive it at a quit.
  std::weak_ptr<const void> gameLifetime;
};

// A main tab: the tutorial's mask target and a default button object shown with the tab.
class TARNShopPopupTabView : public ui::tabs::TabView<foundation::BuildingType> {
 public:
  // Authored.
  host::Ref<host::RectTransform> _tutorialMaskTarget;
  host::Ref<host::GameObject> _defaultButton;

  virtual void Initialize(const ShopPopupTabDependencies& /*dependencies*/) {}
  using TabView::Initialize;
  host::RectTransform* TutorialMaskTarget() const { return _tutorialMaskTarget.get(); }

 protected:
  void ShowInternal() override;
};

// Counts the new buildings of its tab id on a badge while it shows.
class ShopNewBuildingsBadge {
 public:
  void Start(const ShopPopupTabDependencies& dependencies, ui::buttons::BadgeView* badge,
             foundation::BuildingType type, bool showCount);
  void Stop() { _historyChanged.Reset(); }
  int Count() const { return _count; }

 private:
  void Update();

  island::BuildingsManager* _buildingsManager = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  host::Ref<ui::buttons::BadgeView> _badge;
  foundation::BuildingType _type = foundation::BuildingType::None;
  bool _showCount = true;
  int _count = 0;
  host::EventSubscription<> _historyChanged;
};

class TARNShopPopupBuildingTabView final : public TARNShopPopupTabView {
 public:
  // Authored.
  host::Ref<ui::buttons::BadgeView> _badgeView;

  void Initialize(const ShopPopupTabDependencies& dependencies) override { _dependencies = dependencies; }
  int BadgeCount() const { return _badge.Count(); }

 protected:
  void ShowInternal() override;
  void HideInternal() override { _badge.Stop(); }
  void OnDestroy() override {
    _badge.Stop();
    TARNShopPopupTabView::OnDestroy();
  }

 private:
  ShopPopupTabDependencies _dependencies;
  ShopNewBuildingsBadge _badge;
};

class ShopBuildingContentTabView final : public ui::tabs::TabView<foundation::BuildingType> {
 public:
  // Authored.
  host::Ref<host::RectTransform> _tutorialMaskTarget;
  host::Ref<ui::buttons::BadgeView> _badgeView;
  // Off shows 0.
  bool _showBadge = true;

  void SetDependencies(const ShopPopupTabDependencies& dependencies) { _dependencies = dependencies; }
  host::RectTransform* TutorialMaskTarget() const { return _tutorialMaskTarget.get(); }
  int BadgeCount() const { return _badge.Count(); }

 protected:
  void ShowInternal() override;
  void HideInternal() override { _badge.Stop(); }
  void OnDestroy() override {
    _badge.Stop();
    TabView::OnDestroy();
  }

 private:
  ShopPopupTabDependencies _dependencies;
  ShopNewBuildingsBadge _badge;
};

class TARNShopPopupTabController final
    : public ui::tabs::TabController<TARNShopPopupTabView, foundation::BuildingType> {
 public:
  void Initialize(const ShopPopupTabDependencies& dependencies);
};

class ShopBuildingContentTabController final
    : public ui::tabs::TabController<ShopBuildingContentTabView, foundation::BuildingType> {
 public:
  void Initialize(const ShopPopupTabDependencies& dependencies);
};

}  // namespace fernwake::views
