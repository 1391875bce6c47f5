#pragma once
// The building shop: a row of main tabs, one per group of building types, each showing a group
// content with its own sub-tabs, each sub-tab a virtualised grid of the shop buildings of its
// types; beside the grid the info panel of the selected building; above them the shop's currency
// bars and the sale banners. Buying spends nothing here: the building, its price and its
// construction time go to build mode through the build confirmation, which places and pays.
//
// Each group content keeps its selection for the popup's life and the tab controllers keep their
// tabs, so the next opening shows the last tab and building again. A buy pressed while the popup
// is closing (or after a buy already closed it) is ignored.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/hud_popup_requests.h"
#include "app/popups/popup_types.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/ui/layout_element.h"
#include "island/buildings_manager.h"
#include "island/islands_manager.h"
#include "popups/frame_rate_hold.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "popups/tutorial_manager_port.h"
#include "ui/buttons/vrn_button.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/ports/shop.h"
#include "ui/recycler/recycler_scroll_rect.h"
#include "ui/timers/sale_banner_view.h"
#include "views/hud/popup_currency_bars.h"
#include "views/shop/building_shop_item_view.h"
#include "views/shop/building_shop_rules.h"
#include "views/shop/shop_building_info_content.h"

namespace fernwake::views {

class ShopBuildingsRecyclerScrollRect final
    : public ui::recycler::RecyclerScrollRect<BuildingShopItemElement, BuildingShopItemView> {
 public:
  static constexpr int32_t MinColumns = 2;
  static constexpr int32_t MaxColumns = 3;

  using RecyclerScrollRect::RecyclerScrollRect;

  // Everything outlives the list's showings.
  void Initialize(island::BuildingsManager& buildingsManager, economy::GameState& gameState, ShopSelection& selection,
                  const app::Properties& properties);
  // Fills the grid with the shop buildings of the type and selects the selection's building when
  // the grid holds it, else the first.
  void Show(foundation::BuildingType type);
  // The seen, unlocked buildings join the viewed history; the grid empties.
  void Hide();
  // Selects the first element of the building; none when the grid does not hold it.
  void TryScrollToBuilding(const app::TARNBuildingProperties& building);
  // Selects the selection's element among those sharing a bit with the type, else the first of them.
  void TryScrollToBuilding(foundation::BuildingType type);
  float ColumnsSize() const { return static_cast<float>(Columns()) * BuildingShopItemElement::ElementWidth; }
  // The element of the grid showing that building; none without one.
  BuildingShopItemElementPtr FindElement(const app::TARNBuildingProperties& building) const;

 protected:
  void InitializeElementView(BuildingShopItemView& view, const ElementPtr& element) override;
  void DeinitializeElementView(BuildingShopItemView& view) override { view.Deinitialize(); }

 private:
  void SelectElement(const BuildingShopItemElementPtr& element);

  island::BuildingsManager* _buildingsManager = nullptr;
  economy::GameState* _gameState = nullptr;
  ShopSelection* _selection = nullptr;
  const app::Properties* _properties = nullptr;
  foundation::BuildingType _type = foundation::BuildingType::None;
};

class ShopBuildingContent final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ShopBuildingsRecyclerScrollRect> _list;
  foundation::BuildingType _buildingType = foundation::BuildingType::None;

  foundation::BuildingType BuildingType() const { return _buildingType; }
  void Show();
  void Hide();
  // columns × 215 plus the list rectangle's left offset minus its right offset.
  float PreferredContainerWidth() const;
};

class TARNShopPopupBuildingContent final : public host::Behaviour {
 public:
  using BuyAction = ShopBuildingInfoContent::BuyAction;
  using BuyExtraAction = ShopBuildingInfoContent::BuyExtraAction;

  // Authored: in layout order.
  std::vector<host::Ref<ShopBuildingContent>> _subContents;
  host::Ref<ShopBuildingContentTabController> _tabController;

  // Once per game. The model's managers and the panel outlive the popup's showings.
  void Initialize(popups::PopupModel& model, BuyAction buyAction, BuyExtraAction buyExtraAction,
                  ShopBuildingInfoContent& infoContent, const ShopPopupTabDependencies& dependencies);
  void Show(foundation::BuildingType type);
  void Hide();
  // Every bit of the type is among the sub-contents' types.
  bool CanShow(foundation::BuildingType type) const;
  void ScrollToElement(const app::TARNBuildingProperties& building);
  void ScrollToElement(foundation::BuildingType type);
  host::RectTransform* GetTabMask(foundation::BuildingType type) const;
  float PreferredContainerWidth() const;
  void OnFilterButtonClicked();

  ShopSelection* Selection() const { return _selection.get(); }
  ShopBuildingContent* ActiveSubContent() const { return _activeSubContent.get(); }
  foundation::BuildingType BuildingTypes() const { return _buildingTypes; }

  // The type of the sub-content shown, whenever it changes, and when shown.
  host::Event<foundation::BuildingType> ContentChangedEvent;

 protected:
  void OnDestroy() override;

 private:
  foundation::BuildingType TargetSubTabType(foundation::BuildingType type) const;
  void OnSubTabChanged(foundation::BuildingType type);
  void OnSelectionChanged(const BuildingShopItemElementPtr& element);
  void OnBuy(const app::TARNBuildingProperties& building, bool instant);
  void OnBuyExtra(const app::TARNBuildingProperties& building);
  void Unsubscribe();

  island::BuildingsManager* _buildingsManager = nullptr;
  economy::GameState* _gameState = nullptr;
  app::PopupManager* _popupManager = nullptr;
  BuyAction _buyAction;
  BuyExtraAction _buyExtraAction;
  host::Ref<ShopBuildingInfoContent> _infoContent;
  foundation::BuildingType _buildingTypes = foundation::BuildingType::None;
  std::unique_ptr<ShopSelection> _selection;
  host::Ref<ShopBuildingContent> _activeSubContent;
  host::EventSubscription<foundation::BuildingType> _tabChanged;
  host::EventSubscription<const BuildingShopItemElementPtr&> _selectionChanged;
  host::EventSubscription<const app::TARNBuildingProperties&, bool> _buyPressed;
  host::EventSubscription<const app::TARNBuildingProperties&> _buyExtraPressed;
};

// The shop's cash, gold and crane bars and the level view.
class ShopPopupCurrencyBarsView final : public PopupCurrencyBarsView {};

// While the shop shows, flyers of its bars' currencies land on its bars.
class ShopPopupCurrencyAnimationTargetFinder final : public ui::CurrencyAnimatorTargetFinderBase {
 public:
  static constexpr int32_t FinderPriority = 3;

  // Authored.
  std::vector<ui::SerializedCurrencyAnimationTarget> _currencyAnimationTargets;

  int32_t Priority() const override { return FinderPriority; }
  // The first pair of the currency's type; none without one.
  ui::CurrencyAnimationTarget* FindCurrencyAnimationTarget(const app::Currency& currency) override;
};

// The countdown of a running sale of its currency; hidden while none runs.
class SaleEventBanner final : public host::Behaviour {
 public:
  // Authored.
  foundation::CurrencyType _currencyType = foundation::CurrencyType::Unknown;
  host::Ref<host::GameObject> _root;
  host::Ref<ui::timers::SaleBannerView> _saleBannerView;

  // None: no sale runs.
  void Initialize(ui::ShopManager* shopManager, std::weak_ptr<const void> gameLifetime);
  void UpdateBanner();

 protected:
  void OnEnable() override;
  void OnDestroy() override { _stateChanged.Reset(); }

 private:
  ui::ShopManager* _shopManager = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  bool _initialized = false;
  host::EventSubscription<> _stateChanged;
};

class TARNShopPopup final : public popups::Popup, public ui::ITARNShopPopup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::TARNShopPopup;

  // Authored.
  host::Ref<TARNShopPopupTabController> _tabController;
  host::Ref<ShopBuildingInfoContent> _infoContent;
  std::vector<host::Ref<TARNShopPopupBuildingContent>> _contents;
  host::Ref<ShopPopupCurrencyBarsView> _currencyBars;
  host::Ref<ShopPopupCurrencyAnimationTargetFinder> _currencyAnimationTargetFinder;
  host::Ref<host::LayoutElement> _containerLayoutElement;
  float _defaultContainerPreferredWidth = 0;
  std::vector<host::Ref<SaleEventBanner>> _saleBanners;
  host::Ref<ui::buttons::VRNButton> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  // The shop reports no screen of its own.
  std::string AnalyticsScreenName() const override { return {}; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  // For the tutorials.
  std::optional<foundation::BuildingType> SelectedTab() const override;
  host::RectTransform* GetTabMask(foundation::BuildingType type) const override;
  host::RectTransform* GetContentTabMask(foundation::BuildingType type) const override;
  void ScrollToElement(const app::TARNBuildingProperties& building) override;
  host::RectTransform* PurchaseButtonMaskTransform() const override;

  // The shop's buy actions.
  void BuyBuilding(const app::TARNBuildingProperties& building, bool instant, const app::Currency& cost);
  void BuyExtraBuilding(const app::TARNBuildingProperties& building);

  TARNShopPopupBuildingContent* ActiveContent() const { return _activeContent.get(); }
  bool HoldsFrameRate() const { return _frameRate.Held(); }

  static TARNShopPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void ShowContent(foundation::BuildingType type);
  void OnTabChanged(foundation::BuildingType type) { ShowContent(type); }
  void HideContents();

  island::IslandsManager* _islandsManager = nullptr;
  popups::ITutorialManagerCharacter* _tutorialManager = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  host::Ref<TARNShopPopupBuildingContent> _activeContent;
  // Set by the buy that closes the popup; a second press before it has closed is ignored.
  bool _bought = false;
  popups::FrameRateHold _frameRate{app::FPSLimitRequestSource::ShopPopup};
  host::EventSubscription<foundation::BuildingType> _tabChanged;
  std::vector<host::EventSubscription<foundation::BuildingType>> _contentChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
