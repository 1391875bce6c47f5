#pragma once
// The special deal popup: the running deal's title, its rewards in a scrolling row of tiles, the
// time left, the price with the struck-through original price and the discount, and the button
// that buys the deal's product. It closes by itself once the deal is no longer running (expired or
// bought).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/special_deal_popup_request.h"
#include "app/properties/properties.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "popups/card_frame_view.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "shop/special_deals_manager.h"
#include "ui/buttons/iap_button.h"
#include "ui/pool/template_pool.h"
#include "ui/ports/buildings.h"
#include "ui/ports/store_purchases.h"
#include "ui/scrolling/dynamic_scroll_rect.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/timer_view.h"

namespace fernwake::views {

// One reward of the deal: a building, a currency or a card. Exactly one preview object shows.
class SpecialDealPopupItemView final : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  enum class Kind : int32_t { None = 0, Building = 1, Currency = 2, Card = 3 };
  static constexpr const char* CardAmountFormatKey = "Xtimes";

  // Authored.
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<popups::AnimalCardPreviewView> _animalCardPreviewView;
  host::Ref<ui::VRNText> _cardAmountText;
  host::Ref<host::Image> _currencyImage;
  host::Ref<ui::VRNText> _rewardAmountText;
  host::Ref<ui::VRNText> _rewardNameText;
  host::Ref<host::GameObject> _buildingPreview;
  host::Ref<host::GameObject> _cardPreview;
  host::Ref<host::GameObject> _currencyPreview;

  void Initialize(const app::TARNBuildingProperties& building);
  // A card currency shows as a card; a card that cannot be shown (no card or animal record) falls
  // back to the currency tile, with an error.
  void Initialize(const app::Currency& currency, const app::Properties* properties);
  void Deinitialize() override;

  Kind ShownKind() const { return _kind; }

  static const host::Template<SpecialDealPopupItemView>& Template();

 protected:
  void OnDestroy() override;

 private:
  void ShowOnly(Kind kind);
  void ShowCurrency(const app::Currency& currency);

  Kind _kind = Kind::None;
  bool _buildingShown = false;
};

class SpecialDealPopupItemViewObjectPool final : public ui::TemplatePool<SpecialDealPopupItemView> {
 public:
  using TemplatePool::TemplatePool;
};

class SpecialDealPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::SpecialDealPopup;
  static constexpr const char* ScreenName = "special_deal";
  static constexpr float ItemWidth = 220;
  static constexpr float ItemSpacing = 20;

  // Authored.
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::timers::DateTimeTimerView> _timerView;
  host::Ref<SpecialDealPopupItemViewObjectPool> _itemViewPool;
  host::Ref<host::GameObject> _itemParent;
  host::Ref<ui::DynamicScrollRect> _scrollRect;
  host::Ref<host::GameObject> _shadowContainer;
  host::Ref<ui::buttons::IAPButton> _iapButton;
  host::Ref<host::GameObject> _discountContainer;
  host::Ref<ui::VRNText> _discountLabel;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  // The button's click with the watcher's product: buys it unless a purchase of this popup runs.
  void OnBuyClicked(const ui::StoreProductPtr& product);
  shop::SpecialDeal* ShownDeal() const { return _deal.get(); }
  bool PurchaseRunning() const { return _purchaseRunning; }
  std::vector<SpecialDealPopupItemView*> ShownItems() const;

  static SpecialDealPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void OnIAPsChanged(ui::StoreProductPtr product, ui::StoreProductPtr oldPrice);
  void OnDealStateChanged();
  void ApplyMovementType();
  void AddItem(const std::function<void(SpecialDealPopupItemView&)>& initialize);
  void Forget();

  popups::PopupModel* _model = nullptr;
  ui::PurchaseHandler* _purchaseHandler = nullptr;
  std::unique_ptr<ui::ToggleableIAPWatcher> _iapWatcher;
  host::LifetimePtr<shop::SpecialDeal> _deal;
  std::vector<host::Ref<SpecialDealPopupItemView>> _shownItems;
  bool _purchaseRunning = false;
  host::EventSubscription<> _dealChanged;
  host::EventSubscription<> _movementTypeChanged;
  host::EventSubscription<ui::StoreProductPtr, ui::StoreProductPtr> _iapsChanged;
  // Expires with the view, so that a purchase answered after it went touches nothing.
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::views
