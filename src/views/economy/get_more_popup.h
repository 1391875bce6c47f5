#pragma once
// The get-more popup: when the player lacks a currency it offers the balance's trade deals for it,
// or the missing cards of an animal at their purchase price; at a building's limit, an extra copy
// for gold. Items come from a pool; the popup's
// bars show the currencies involved and, while a content shows, its target finder makes bought
// currencies fly into them instead of into the HUD.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/get_more_popup_request.h"
#include "app/popups/popup_sequence.h"
#include "app/popups/popup_types.h"
#include "app/records/animal_properties.h"
#include "app/records/card_properties.h"
#include "app/records/currency_deal_properties.h"
#include "economy/state/game_state.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/render/sprite.h"
#include "host/ui/image.h"
#include "island/buildings_manager.h"
#include "island/islands_manager.h"
#include "island/ports/building_builder.h"
#include "popups/card_frame_view.h"
#include "popups/frame_rate_hold.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "popups/tutorial_manager_port.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/currency_views.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/pool/template_pool.h"
#include "ui/ports/buildings.h"
#include "ui/ports/cards.h"
#include "ui/text/vrn_text.h"
#include "views/hud/hud_widgets.h"
#include "views/hud/popup_currency_bars.h"

namespace fernwake::views {

// One side of a deal; a card also carries what its preview and name need.
struct GetMoreCurrencyData {
  app::Currency currency;
  bool isCard = false;
  std::string stringReference;
  foundation::AnimalType animalType{};
  foundation::AnimalRarity animalRarity{};
};

class BaseGetMoreItemView : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  // Authored.
  host::Ref<ui::VRNText> _itemNameText;

  void Deinitialize() override;
  virtual void OnPurchasePressed() = 0;
  virtual void UpdateVisuals() = 0;
  // Between Initialize and the return to the pool.
  bool IsBound() const { return _gameState != nullptr; }

 protected:
  void Bind(economy::GameState& gameState, app::PopupManager* popupManager,
            std::shared_ptr<app::PopupSequence> popupSequence);
  economy::GameState* GameState() const;
  void OnDestroy() override;

  app::PopupManager* _popupManager = nullptr;
  std::weak_ptr<app::PopupSequence> _popupSequence;

 private:
  void OnBalanceChanged(const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) {
    UpdateVisuals();
  }

  economy::GameState* _gameState = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceChanged;
};

// One trade or card offer.
class GetMoreItemView final : public BaseGetMoreItemView {
 public:
  static constexpr const char* AmountFormatKey = "Xtimes";

  // Authored.
  host::Ref<host::Image> _profitCurrencyImage;
  host::Ref<popups::AnimalCardPreviewView> _profitAnimalCardPreviewView;
  host::Ref<ui::VRNText> _profitAmountText;
  host::Ref<ui::buttons::VRNButton> _costCardCurrencyTradeButton;
  host::Ref<ui::buttons::VRNButton> _costCurrencyTradeButton;
  host::Ref<CardCurrencyView> _costCardCurrencyView;
  host::Ref<ui::CurrencyView> _costCurrencyView;

  void Initialize(economy::GameState& gameState, app::PopupManager* popupManager,
                  std::shared_ptr<app::PopupSequence> popupSequence, GetMoreCurrencyData costData,
                  GetMoreCurrencyData profitData, foundation::CurrencyDealOptionType dealType,
                  std::function<void()> onPurchaseCallback);
  void OnPurchasePressed() override;
  void UpdateVisuals() override;
  void Deinitialize() override;

  const GetMoreCurrencyData& CostData() const { return _costData; }
  const GetMoreCurrencyData& ProfitData() const { return _profitData; }

  static const host::Template<GetMoreItemView>& Template();

 protected:
  void OnDestroy() override;

 private:
  // The spend's answer, for the values captured at the press. The item is named as the flyers'
  // source only while it still shows the same deal.
  static void OnSpent(host::Ref<GetMoreItemView> item, uint64_t binding, economy::GameState* gameState,
                      std::weak_ptr<const void> gameLifetime, app::Currency profit, bool success);
  void Subscribe();

  GetMoreCurrencyData _costData;
  GetMoreCurrencyData _profitData;
  foundation::CurrencyDealOptionType _dealType = foundation::CurrencyDealOptionType::Buy;
  std::function<void()> _onPurchaseCallback;
  // Counts the item's bindings: an answer for an older one must not name the item.
  uint64_t _binding = 0;
  host::EventSubscription<> _cardTradeClicked;
  host::EventSubscription<> _tradeClicked;
};

class GetMoreItemViewObjectPool final : public ui::TemplatePool<GetMoreItemView> {
 public:
  using TemplatePool::TemplatePool;
};

// One building offer: the extra copy for its construction cost, or, locked, the level at which the
// next copy unlocks.
class BuildingItemView final : public BaseGetMoreItemView {
 public:
  // Authored.
  host::Ref<host::Image> _outerFrameImage;
  host::Ref<ui::FrameGradient> _innerFrameGradient;
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<host::GameObject> _unlockLevel;
  host::Ref<ui::VRNText> _unlockLevelText;
  host::Ref<ui::buttons::VRNButton> _purchaseButton;
  host::Ref<ui::CurrencyView> _purchaseButtonView;
  std::shared_ptr<host::Sprite> _defaultOuterFrameSprite;
  std::shared_ptr<host::Sprite> _grayOuterFrameSprite;

  // The islands manager may be none (the game does not hold it yet): the offer then buys nothing.
  void Initialize(economy::GameState& gameState, app::PopupManager* popupManager,
                  island::IslandsManager* islandsManager, std::shared_ptr<app::PopupSequence> popupSequence,
                  island::BuildingsManager& buildingsManager, popups::ITutorialManagerCharacter* tutorialManager,
                  const app::TARNBuildingProperties& buildingProperties, bool isLocked,
                  foundation::BuildingObtainSource obtainSource);
  // On a park island: the build confirmation in this item's sequence, then every open popup closes.
  void OnPurchasePressed() override;
  void UpdateVisuals() override;
  void Deinitialize() override;

  const app::TARNBuildingProperties* BuildingProperties() const { return _buildingProperties; }
  bool IsLocked() const { return _isLocked; }
  foundation::BuildingObtainSource ObtainSource() const { return _obtainSource; }

  static const host::Template<BuildingItemView>& Template();

 protected:
  void OnDestroy() override;

 private:
  island::IslandsManager* _islandsManager = nullptr;
  island::BuildingsManager* _buildingsManager = nullptr;
  // Kept for the build's placement rule; the builder asks no tutorial while none runs.
  popups::ITutorialManagerCharacter* _tutorialManager = nullptr;
  const app::TARNBuildingProperties* _buildingProperties = nullptr;
  bool _isLocked = false;
  foundation::BuildingObtainSource _obtainSource = foundation::BuildingObtainSource::Unknown;
  host::EventSubscription<> _purchaseClicked;
};

class BuildingItemViewObjectPool final : public ui::TemplatePool<BuildingItemView> {
 public:
  using TemplatePool::TemplatePool;
};

class GetMorePopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::GetMorePopup;
  static constexpr const char* ScreenName = "currency_deals";
  static constexpr int32_t MaxShownDealOptions = 3;
  static constexpr int32_t MaxShownCurrencies = 3;

  // Authored.
  host::Ref<GetMoreItemViewObjectPool> _getMoreItemViewPool;
  host::Ref<BuildingItemViewObjectPool> _buildingItemViewPool;
  host::Ref<host::GameObject> _itemViewParent;
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _subtitle;
  host::Ref<GetMorePopupCurrencyBarsView> _currencyBarsView;
  host::Ref<GetMorePopupCurrencyAnimationTargetFinder> _currencyAnimationTargetFinder;

  GetMorePopup() : _frameRate(app::FPSLimitRequestSource::CurrencyDealsPopup) {}

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnAddCashClicked();
  void OnAddGoldClicked();

  // The items shown now, in list order.
  std::vector<GetMoreItemView*> ShownItems() const;
  std::vector<BuildingItemView*> ShownBuildingItems() const;
  // The title and subtitle of an open reason, with or without currency deal data.
  static std::pair<foundation::LocalizedString, foundation::LocalizedString> Texts(
      app::GetMorePopupRequest::OpenReason reason, const app::CurrencyDealsRequestData* dealData);

  static GetMorePopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void ShowCurrencyDeals(const std::string& currencyName, const std::shared_ptr<app::PopupSequence>& sequence);
  void ShowCardDeal(const std::string& cardCurrency, int64_t amountNeededForLevel,
                    const std::shared_ptr<app::PopupSequence>& sequence);
  void ShowBuildingOffer(const app::TARNBuildingProperties& building, app::GetMorePopupRequest::OpenReason reason,
                         const std::shared_ptr<app::PopupSequence>& sequence);
  BuildingItemView* AddBuildingItem(const std::shared_ptr<app::PopupSequence>& sequence,
                                    island::BuildingsManager& buildingsManager,
                                    const app::TARNBuildingProperties& building, bool isLocked,
                                    foundation::BuildingObtainSource obtainSource);
  // None for a card without its card or animal record (logged).
  std::optional<GetMoreCurrencyData> MakeCurrencyData(const app::Currency& currency) const;
  GetMoreItemView* AddItem(const std::shared_ptr<app::PopupSequence>& sequence, GetMoreCurrencyData cost,
                           GetMoreCurrencyData profit, foundation::CurrencyDealOptionType dealType,
                           std::function<void()> onPurchase);

  // Read again at every opening: a restarted session brings a new game and balance.
  popups::PopupModel* _model = nullptr;
  economy::GameState* _gameState = nullptr;
  const app::Properties* _properties = nullptr;
  std::vector<host::Ref<GetMoreItemView>> _shownItems;
  std::vector<host::Ref<BuildingItemView>> _shownBuildingItems;
  popups::FrameRateHold _frameRate;
};

}  // namespace fernwake::views
