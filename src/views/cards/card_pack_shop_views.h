#pragma once
// The card-pack shop, the cards screen's first tab: a row of the three paid packs (Wild, Explore,
// Basic) and the free pack. A paid pack shows its token cost and, when it has one, its store price;
// a click opens its contents popup, where it is bought with tokens. The free pack shows the
// countdown to the next one or the button that opens it after a video.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/popups/popup_manager.h"
#include "app/popups/popup_sequence.h"
#include "app/properties/properties.h"
#include "foundation/collections/random_provider.h"
#include "cards/card_pack.h"
#include "cards/card_pack_manager.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/ui/image.h"
#include "host/ui/scroll_view.h"
#include "ui/buttons/vrn_button.h"
#include "ui/buttons/watch_video_buttons.h"
#include "ui/currency/currency_views.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/ports/store_purchases.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/timer_view.h"
#include "ui/tweening/tweener.h"
#include "host/routines/routine.h"
#include "views/cards/card_count_views.h"
#include "views/hud/popup_currency_bars.h"

namespace fernwake::views {

// What both tabs' content views share.
class BaseCardsPopupContentView : public host::Behaviour {
 public:
  virtual void Show(std::shared_ptr<app::PopupSequence> popupSequence);
  virtual void Hide();
  virtual ui::CurrencyAnimationTarget* GetAnimationTarget(const std::string& currency) const = 0;
  bool IsActive() const { return _active; }

 protected:
  app::PopupManager* _popupManager = nullptr;
  std::shared_ptr<app::PopupSequence> _popupSequence;
  bool _active = false;
};

class CardPackTitleView final : public host::Behaviour {
 public:
  host::Ref<ui::VRNText> _titleText;
  void Initialize(const cards::CardPack& pack);
};

class CardPackInnerFrameView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _oldPackImage;
  host::Ref<host::Image> _newPackImage;
  host::Ref<ui::FrameGradient> _innerGradient;
  ui::FrameGradientType _normalGradientType = ui::FrameGradientType::None;
  ui::FrameGradientType _newVersionGradientType = ui::FrameGradientType::None;
  host::Ref<host::GameObject> _oldLayoutObject;
  host::Ref<host::GameObject> _newLayoutObject;

  void Initialize(const cards::CardPack& pack, bool isNewVersion);
  // Coloured: the packs in UIClip and the layout's gradient; otherwise greyed and unavailable.
  void UpdateVisuals(bool shouldShowColor);
  bool Coloured() const { return _coloured; }

 private:
  bool _isNewVersion = false;
  bool _coloured = true;
};

// Shuffled unlocked animals of one rarity of the pack, one after another on each image.
class CardPackAnimalCarousel final : public host::Behaviour {
 public:
  // Authored.
  foundation::AnimalRarity _animalRarity = foundation::AnimalRarity::Common;
  std::vector<host::Ref<host::Image>> _animalImages;

  void Initialize(const cards::CardPack& pack, const app::Properties& properties, int32_t level,
                  economy::GameStats& gameStats, foundation::IRandomProvider* random);
  // The next picture for the image: animals without a large portrait are skipped.
  void ShowNext(host::Image& image);
  const std::vector<foundation::AnimalType>& PossibleAnimals() const { return _possibleAnimalTypes; }

 private:
  std::vector<foundation::AnimalType> _possibleAnimalTypes;
  size_t _index = 0;
};

class BaseCardPackShopItemView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<CardPackTitleView> _titleView;
  host::Ref<CardPackInnerFrameView> _innerFrameView;
  host::Ref<CardPackAnimalCarousel> _animalCarousel;
  host::Ref<CardCountViewManager> _cardCountViewManager;
  // Optional: plays once the item's turn in the row's entrance comes.
  host::Ref<ui::tweening::Tweener> _entranceTweener;
  float _delayStep = 0.1f;

  struct Services {
    cards::CardPackManager* manager = nullptr;
    app::PopupManager* popupManager = nullptr;
    std::shared_ptr<app::PopupSequence> popupSequence;
    const app::Properties* properties = nullptr;
    economy::GameState* gameState = nullptr;
    economy::GameStats* gameStats = nullptr;
    foundation::IRandomProvider* random = nullptr;
    ui::PurchaseHandler* purchases = nullptr;
  };

  virtual void Deinitialize();
  virtual bool IsCardPackOpenable() const { return true; }
  virtual void OnItemClicked() = 0;
  virtual void UpdateVisuals();

  cards::CardPack* Pack() const { return _pack; }
  int32_t Position() const { return _position; }
  // The wait before the entrance plays.
  float EntranceDelay() const { return _delayStep * static_cast<float>(_position); }
  bool EntranceRunning() const { return _entranceRoutine.has_value(); }

 protected:
  void InitializeBase(cards::CardPack& pack, Services services, int32_t position);
  void OnDestroy() override { Deinitialize(); }

  cards::CardPack* _pack = nullptr;
  Services _s;
  int32_t _position = 0;

 private:
  host::Routine EntranceRoutine(float delay);

  host::EventSubscription<foundation::CardPackType> _openableChanged;
  std::optional<host::Routine> _entranceRoutine;
};

class RegularCardPackShopItemView final : public BaseCardPackShopItemView {
 public:
  // Authored: the bottom area.
  host::Ref<host::GameObject> _storeButtonObject;
  host::Ref<ui::VRNText> _storePriceText;
  host::Ref<ui::buttons::VRNButton> _storeButton;
  host::Ref<ui::buttons::VRNButton> _tokenButton;
  host::Ref<ui::CurrencyView> _tokenCostView;
  host::Ref<ui::buttons::VRNButton> _frameButton;

  void Initialize(cards::CardPack& pack, Services services, int32_t position);
  void Deinitialize() override;
  void UpdateVisuals() override;
  void OnItemClicked() override;
  void OnContentsClicked();
  void OnIAPClicked();
  bool PurchaseInFlight() const { return _purchaseInFlight; }

 protected:
  // Once, at the first binding: the authored buttons are set by then.
  void BindClicks();

 private:
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceChanged;
  std::vector<host::EventSubscription<>> _clicks;
  bool _purchaseInFlight = false;
  host::LifetimeToken _lifetime;
};

class FreeCardPackShopItemView final : public BaseCardPackShopItemView {
 public:
  // Authored: the bottom area.
  host::Ref<ui::buttons::VRNButton> _frameButton;
  host::Ref<host::GameObject> _timerGroup;
  host::Ref<ui::timers::DateTimeTimerView> _timerView;
  host::Ref<host::GameObject> _watchVideoGroup;
  host::Ref<ui::buttons::VRNButton> _watchVideoButton;
  host::Ref<host::GameObject> _loadingObject;

  void Initialize(cards::CardPack& pack, Services services, int32_t position, app::BaseVideoAdsManager* videoBudget);
  void Deinitialize() override;
  bool IsCardPackOpenable() const override;
  void UpdateVisuals() override;
  void OnItemClicked() override;

 protected:
  // Once, at the first binding: the authored buttons are set by then.
  void BindClicks();

 private:
  app::BaseVideoAdsManager* _videoBudget = nullptr;
  host::EventSubscription<> _availabilityChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

class CardPackShopContentView final : public BaseCardsPopupContentView {
 public:
  // Authored: one item per paid pack type, the free item, the row and its scroll view, the bars.
  std::map<foundation::CardPackType, host::Ref<RegularCardPackShopItemView>> _regularItems;
  host::Ref<FreeCardPackShopItemView> _freeItem;
  host::Ref<host::GameObject> _row;
  host::Ref<host::ScrollView> _scrollView;
  host::Ref<StaticPopupCurrencyBarsView> _currencyBars;

  void Initialize(app::BaseVideoAdsManager* videoBudget, cards::CardPackManager& manager, BaseCardPackShopItemView::Services services);
  void Show(std::shared_ptr<app::PopupSequence> popupSequence) override;
  void Hide() override;
  ui::CurrencyAnimationTarget* GetAnimationTarget(const std::string& currency) const override;
  // The items in the row, in order.
  std::vector<BaseCardPackShopItemView*> RowItems() const;

 protected:
  void OnDestroy() override;

 private:
  void FillRow();
  void ReturnAll();

  app::BaseVideoAdsManager* _videoBudget = nullptr;
  cards::CardPackManager* _manager = nullptr;
  BaseCardPackShopItemView::Services _s;
  std::vector<BaseCardPackShopItemView*> _rowItems;
  std::vector<host::EventSubscription<>> _storeProductChanged;
};

}  // namespace fernwake::views
