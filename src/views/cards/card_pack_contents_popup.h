#pragma once
// What one card pack can hold, before the player buys it: the pack's name and picture, the
// guaranteed and the rare rewards with their rarity and chance (only what the player could receive
// now), and the two ways to buy it: its tokens and, when it has one, its store product.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/cards_popup_requests.h"
#include "cards/card_pack.h"
#include "cards/card_pack_manager.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/ui/image.h"
#include "host/ui/scroll_view.h"
#include "popups/frame_rate_hold.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/collections/ui_sprite_collection.h"
#include "ui/currency/currency_views.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/text/vrn_text.h"
#include "views/cards/card_pack_contents_rules.h"

namespace fernwake::views {

// The picture of a pack of that type.
ui::UISpriteType CardPackSpriteOf(foundation::CardPackType type);

class CardPackContentsPopupBottomAreaView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::GameObject> _storeButtonObject;
  host::Ref<ui::VRNText> _storePriceText;
  host::Ref<ui::buttons::VRNButton> _tokenButton;
  host::Ref<ui::CurrencyView> _tokenCostView;

  // The store price (counting one view of the product) when the pack has one; the token cost,
  // its button working while the player can afford it.
  void UpdateView(economy::GameState* gameState, economy::GameStats* gameStats, const cards::CardPack& cardPack);
};

class CardPackContentsPopupRewardItemView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _iconImage;
  host::Ref<host::Image> _frameImage;
  host::Ref<host::Image> _borderImage;
  host::Ref<ui::FrameGradient> _previewContainerGradient;
  host::Ref<ui::VRNText> _nameText;
  host::Ref<ui::VRNText> _rarityText;
  host::Ref<host::GameObject> _chanceObject;
  host::Ref<ui::VRNText> _chanceText;
  host::Ref<host::GameObject> _raysObject;

  void UpdateView(const app::RewardItemProperties& item);
  const app::RewardItemProperties* Shown() const { return _shown; }

  static CardPackContentsPopupRewardItemView& Build(host::GameObject& parent);

 private:
  const app::RewardItemProperties* _shown = nullptr;
};

class CardPackContentsPopupRewardGroupView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::VRNText> _titleText;
  host::Ref<host::GameObject> _itemContainer;

  // The title, and one item view per reward, made under the container.
  void UpdateView(const std::string& titleKey, const CardPackContentItems& items);
  const std::vector<host::Ref<CardPackContentsPopupRewardItemView>>& Items() const { return _items; }

  static CardPackContentsPopupRewardGroupView& Build(host::GameObject& parent, host::Vector2 position);

 private:
  std::vector<host::Ref<CardPackContentsPopupRewardItemView>> _items;
};

class CardPackContentsPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::CardPackContentsPopup;
  static constexpr const char* ScreenName = "card_pack_contents";
  static constexpr const char* GuaranteedRewardsKey = "guaranteed_rewards";
  static constexpr const char* RareRewardsKey = "rare_rewards";

  // Authored.
  host::Ref<ui::VRNText> _titleText;
  host::Ref<host::Image> _cardPackImage;
  host::Ref<CardPackContentsPopupBottomAreaView> _bottomArea;
  host::Ref<host::ScrollView> _scrollView;
  host::Ref<host::GameObject> _rightColumn;
  host::Ref<ui::buttons::VRNButton> _storeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnIAPClicked();
  void OnTokensClicked();

  const std::vector<host::Ref<CardPackContentsPopupRewardGroupView>>& Groups() const { return _groups; }
  bool PurchaseInFlight() const { return _purchaseInFlight; }

  static CardPackContentsPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void DestroyGroups();

  popups::PopupModel* _model = nullptr;
  popups::FrameRateHold _frameRate{app::FPSLimitRequestSource::CardPackContentsPopup};
  std::vector<const app::TARNBuildingProperties*> _applicableBuildings;
  cards::CardPack* _cardPack = nullptr;
  std::shared_ptr<app::FERNStoreProduct> _storeProduct;
  std::vector<host::Ref<CardPackContentsPopupRewardGroupView>> _groups;
  bool _purchaseInFlight = false;
  bool _initialized = false;
  std::vector<host::EventSubscription<>> _clicks;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::views
