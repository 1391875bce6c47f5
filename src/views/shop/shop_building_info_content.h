#pragma once
// The building shop's info panel: the selected building's picture or animal, name, size, rarity
// and the stat rows of its kind, and below them the purchase area (the normal and the instant
// price with the construction time, or at the limit the get-extra or limit-reached block). Its
// buttons buy through the shop's actions, open the XP information popup, or scroll the island's
// camera to a copy already placed. Until a building is selected the panel's content is hidden.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/records/building_properties.h"
#include "economy/state/game_state.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "island/buildings_manager.h"
#include "island/islands_manager.h"
#include "popups/popup.h"
#include "popups/popup_model.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/currency_views.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/text/vrn_text.h"
#include "ui/widgets/rarity_banner.h"
#include "views/buildings/building_image.h"
#include "views/buildings/building_stat.h"
#include "views/hud/hud_widgets.h"
#include "views/shop/building_shop_item_view.h"
#include "views/shop/building_shop_rules.h"

namespace fernwake::views {

class ShopBuildingInfoContent final : public host::Behaviour {
 public:
  using BuyAction = std::function<void(const app::TARNBuildingProperties&, bool instant, const app::Currency& cost)>;
  using BuyExtraAction = std::function<void(const app::TARNBuildingProperties&)>;
  static constexpr float GoToScrollSeconds = 0.6f;

  // Authored.
  host::Ref<host::GameObject> _content;
  host::Ref<BuildingImage> _buildingImage;
  host::Ref<AnimalFrameView> _animalFrameView;
  host::Ref<host::Image> _specialFacilityBadge;
  host::Ref<ui::FrameGradient> _frameGradient;
  host::Ref<ui::VRNText> _sizeText;
  host::Ref<host::GameObject> _addingAnimalText;
  host::Ref<ui::widgets::RarityBanner> _rarityBanner;
  host::Ref<ui::VRNText> _nameText;
  host::Ref<host::GameObject> _statsBlock;
  host::Ref<host::GameObject> _decorationBodyText;
  // By ShopInfoStat.
  std::array<host::Ref<BuildingStat>, ShopInfoStatCount> _stats;
  host::Ref<host::GameObject> _purchaseButtonsBlock;
  host::Ref<host::GameObject> _priceBlock;
  host::Ref<host::GameObject> _instantPriceBlock;
  host::Ref<ui::buttons::VRNButton> _purchaseButton;
  host::Ref<ui::CurrencyView> _purchaseCurrencyView;
  host::Ref<ui::buttons::VRNButton> _instantButton;
  host::Ref<ui::CurrencyView> _instantCurrencyView;
  host::Ref<ui::VRNText> _constructionTimeText;
  host::Ref<host::GameObject> _toolsAmountBlock;
  host::Ref<host::GameObject> _getExtraBlock;
  host::Ref<ui::buttons::VRNButton> _getExtraButton;
  host::Ref<host::RectTransform> _purchaseButtonMaskTransform;
  host::Ref<host::GameObject> _limitReachedBlock;
  host::Ref<ui::VRNText> _limitReachedText;
  host::Ref<host::GameObject> _infoTextBlock;
  host::Ref<ui::VRNText> _infoText;
  host::Ref<host::GameObject> _undiscoveredBlock;
  host::Ref<ui::VRNText> _unlockLevelText;
  host::Ref<ui::VRNText> _getMoreXPButtonText;
  host::Ref<ui::buttons::VRNButton> _getMoreXPButton;
  host::Ref<ui::buttons::VRNButton> _goToButton;

  // Once, by the popup; the model's managers must outlive the popup's showing.
  void Initialize(popups::PopupModel& model, popups::Popup& parentPopup, BuyAction buyAction,
                  BuyExtraAction buyExtraAction);
  // Takes the element (none hides the content) and redraws.
  void Show(const BuildingShopItemElementPtr& element);
  host::RectTransform* PurchaseButtonMaskTransform() const { return _purchaseButtonMaskTransform.get(); }
  const BuildingShopItemElementPtr& SelectedElement() const { return _element; }

  void OnBuyButtonClicked(bool instant);
  void OnBuyExtraButtonClicked();
  void OnGetMoreXPClicked();
  void OnGoToClicked();

  // The panel of the stand-in art under the parent.
  static ShopBuildingInfoContent& Build(host::GameObject& parent, host::Vector2 size, host::Vector2 position);

 protected:
  void OnDestroy() override;

 private:
  void Draw();
  void DrawStats(const app::TARNBuildingProperties& building, bool limitReached);
  bool Live() const;

  island::BuildingsManager* _buildingsManager = nullptr;
  economy::GameState* _gameState = nullptr;
  app::PopupManager* _popupManager = nullptr;
  island::IslandsManager* _islandsManager = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  host::Ref<popups::Popup> _parentPopup;
  BuyAction _buyAction;
  BuyExtraAction _buyExtraAction;
  BuildingShopItemElementPtr _element;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
